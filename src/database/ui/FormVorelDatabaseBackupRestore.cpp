/*
 * Runs one dialog in two modes: FFormType 1 backs up into a folder, other values restore from a
 * file. The caller sets the mode before showing, because the captions and the starting path are
 * filled in by showEvent. The action button checks the path and asks where something would be
 * overwritten, then hands the work to TDatabaseMaintenance, whose lines come back through log
 * while that call is still running. Success accepts the dialog; a refusal or failure leaves it
 * open for another try.
 */
#include "FormVorelDatabaseBackupRestore.h"

#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmVorelDatabaseBackupRestore::TfrmVorelDatabaseBackupRestore(TDMVorelon &vorelon, TDatabaseMaintenance &maintenance,
                                                               QWidget *parent)
    : QDialog(parent), FVorelon(vorelon), FMaintenance(maintenance)
{
    setObjectName(QStringLiteral("frmVorelDatabaseBackupRestore"));
    ChooseFolder = [this](const QString &start) { return QFileDialog::getExistingDirectory(this, QString(), start); };
    ChooseFile = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start, tr("Vorelia Backup (*.fbk)"));
    };

    FGroup = new QGroupBox(this);
    labText = new QLabel(FGroup);
    labText->setWordWrap(true);
    labEdit = new QLabel(FGroup);
    edtPath = new QLineEdit(FGroup);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnBrowse = new QToolButton(FGroup);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("…"));
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->hide();
    btnAction = new QPushButton(this);
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *grid = new QGridLayout(FGroup);
    grid->addWidget(labText, 0, 0, 1, 3);
    grid->addWidget(labEdit, 1, 0);
    grid->addWidget(edtPath, 1, 1);
    grid->addWidget(btnBrowse, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAction);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FGroup);
    layout->addWidget(memLog, 1);
    layout->addLayout(buttons);

    // Wide enough for the text in a few lines and a path that can be read;
    // the engine's log below it gets room once it shows.
    edtPath->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    // retranslate measures the height of the wrapped text at this width, so it has to be set
    // before the first show.
    labText->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    memLog->setMinimumHeight(fontMetrics().lineSpacing() * 12);

    connect(btnBrowse, &QToolButton::clicked, this, &TfrmVorelDatabaseBackupRestore::btnBrowseClick);
    connect(btnAction, &QPushButton::clicked, this, &TfrmVorelDatabaseBackupRestore::btnActionClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Showing the dialog in backup mode puts the path back to the folder from the settings, dropping
// what was typed before; in restore mode the edit keeps its text. The hint passes follow
// retranslate so that they meet the captions of the current mode.
void TfrmVorelDatabaseBackupRestore::showEvent(QShowEvent *event)
{
    retranslate();
    if (FFormType == 1)
        edtPath->setText(Settings.BackupFolder);
    SetLabelHints(this);
    SetControlHints(this);
    QDialog::showEvent(event);
}

void TfrmVorelDatabaseBackupRestore::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// The mode's captions are derived from FFormType here and nowhere else, so a mode changed while
// the dialog is open shows only after another call.
void TfrmVorelDatabaseBackupRestore::retranslate()
{
    const bool backupMode = FFormType == 1;
    setWindowTitle(backupMode ? tr("Database Backup") : tr("Database Restore"));
    FGroup->setTitle(windowTitle());
    btnAction->setText(backupMode ? tr("Backup") : tr("Restore"));
    btnCancel->setText(tr("Cancel"));
    labText->setText(backupMode ? tr("The backup of current database will be created in the directory you suggest. A "
                                     "backup can be restored later in case of data loss, database problems or similar.")
                                : tr("Restoring a backup will overwrite the currently opened database."));
    labEdit->setText(backupMode ? tr("Target Directory:") : tr("Source File (Backup):"));
    // The lines the text takes at its narrowest, so no layout squeezes them.
    labText->setMinimumHeight(labText->heightForWidth(labText->minimumWidth()));
}

void TfrmVorelDatabaseBackupRestore::btnBrowseClick()
{
    if (FFormType == 1) {
        // The typed folder is the starting point only if it is non-empty and exists. The test for
        // empty is needed because QDir takes an empty path as the current directory, which would
        // pass as existing.
        const QString start = QDir(edtPath->text()).exists() && !edtPath->text().isEmpty() ? edtPath->text()
                                                                                           : FVorelon.FDatabasePath;
        const QString folder = ChooseFolder(start);
        if (!folder.isEmpty())
            edtPath->setText(folder);
    } else {
        // Unlike the backup branch, this starts from the settings and ignores what the edit holds.
        const QString file = ChooseFile(Settings.BackupFolder);
        if (!file.isEmpty())
            edtPath->setText(file);
    }
}

void TfrmVorelDatabaseBackupRestore::btnActionClick()
{
    if (FFormType == 1)
        backup();
    else
        restore();
}

// Grows the window only where the log needs it: at 500 x 200 with a size hint of 450 x 400 it
// becomes 500 x 400, so a width the user chose is kept. On a later run the log is already visible
// and the size stays as it is.
void TfrmVorelDatabaseBackupRestore::showLog()
{
    if (memLog->isVisible())
        return;
    memLog->show();
    resize(size().expandedTo(sizeHint()));
}

void TfrmVorelDatabaseBackupRestore::log(const QString &line)
{
    // The maintenance call returns only when the work is done, so the event loop gets no turn of
    // its own; without processEvents the lines would appear all at once at the end.
    memLog->appendPlainText(line);
    QCoreApplication::processEvents();
}

void TfrmVorelDatabaseBackupRestore::backup()
{
    QString folder = edtPath->text().trimmed();
    if (folder.isEmpty())
        return;
    // Both maintenance calls below get the folder with its slash: "D:/Backup" becomes
    // "D:/Backup/", while "D:/" stays unchanged.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QDir(folder).exists()) {
        if (!UserPrompt::current().askYesNo(ResString(rsSpecifiedDirectoryDoesNotExist)))
            return;
        if (!QDir().mkpath(folder)) {
            UserPrompt::current().showWarning(ResString(rsCannotCreateSpecifiedDirectory));
            return;
        }
    }
    // The backup's name is fixed, so a new one would silently replace the last good one.
    const QString target = FMaintenance.EngineBackupPath(folder);
    if (QFileInfo::exists(target)
        && !UserPrompt::current().askYesNo(ResString(rsFile) + QLatin1Char(' ') + target + QLatin1Char(' ')
                                           + ResString(rsAlreadyExists) + QLatin1Char('\n')
                                           + ResString(rsDoYouWantToReplaceIt)))
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    memLog->clear();
    showLog();
    const TDatabaseMaintenance::TResult result =
        FMaintenance.EngineBackup(folder, [this](const QString &line) { log(line); });
    // Taken back before the result is tested, so that neither message box appears under the wait
    // cursor. Override cursors are stacked, so each set needs exactly one restore.
    QApplication::restoreOverrideCursor();
    // On failure the dialog stays open with the engine's lines still readable; they are cleared
    // when the next run starts.
    if (!result.Ok) {
        UserPrompt::current().showError(result.Message);
        return;
    }
    UserPrompt::current().showInformation(ResString(rsBackupSuccessfullyCreated));
    accept();
}

void TfrmVorelDatabaseBackupRestore::restore()
{
    const QString file = edtPath->text().trimmed();
    if (!UserPrompt::current().askYesNo(ResString(rsRestoringBackupOverwritingCurrent) + QLatin1Char('\n')
                                        + ResString(rsAreYouSureThatYouWantToProceed)))
        return;
    // isFile is also false for a blank path and for a folder, so both end in the same warning as a
    // missing file, after the question has been answered.
    if (!QFileInfo(file).isFile()) {
        UserPrompt::current().showWarning(ResString(rsTheSpecifiedFileDoesNotExist));
        return;
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    memLog->clear();
    showLog();
    const TDatabaseMaintenance::TResult result = FMaintenance.Restore(file, [this](const QString &line) { log(line); });
    QApplication::restoreOverrideCursor();
    if (!result.Ok) {
        UserPrompt::current().showError(result.Message);
        return;
    }
    UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyRestored));
    accept();
}
