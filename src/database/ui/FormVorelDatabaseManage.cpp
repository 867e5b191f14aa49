/*
 * Gathers the work on databases in one window: switching, listing, creating, checking, backing up,
 * restoring and shrinking. The handlers take a path from the list or from FChoosers and pass it to
 * the database functions or to FMaintenance. Backup, restore and shrink show the progress page
 * between startProgress and endProgress, which must be paired because the first pushes a wait
 * cursor and the second pops it. The Close button accepts the dialog whatever was done, so the
 * outcome of the work is kept in the bDatabase flags.
 */
#include "FormVorelDatabaseManage.h"

#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "database/KnownDatabases.h"
#include "database/OpenDatabase.h"
#include "database/VorelDataBaseManagment.h"
#include "database/ui/DatabaseDialogs.h"
#include "framework/PlainHint.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/UserValueCombos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Leaves the caption empty; retranslate sets it, so that a language change reaches the button too.
QPushButton *button(const char *name, QWidget *parent)
{
    auto *result = new QPushButton(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

// The context is spelled out because a free function has no tr; it equals the class name, which
// puts the text among the dialog's own translations.
QString databaseFilter()
{
    return QCoreApplication::translate("TfrmVorelDatabaseManage", "Vorelia Database (*.fdb)");
}

}

TfrmVorelDatabaseManage::TfrmVorelDatabaseManage(TDMVorelon &vorelon, TDatabaseMaintenance &maintenance,
                                                 QWidget *parent)
    : QDialog(parent), FVorelon(vorelon), FMaintenance(maintenance)
{
    setObjectName(QStringLiteral("frmVorelDatabaseManage"));
    // Handlers that need a path from the user ask through FChoosers, so a chooser can be exchanged
    // without touching them. An empty result means cancelled.
    FChoosers.BackupFolder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QString(), start);
    };
    FChoosers.BackupFile = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start, tr("Vorelia Backup (*.fbk *.orvbk)"));
    };
    FChoosers.ExistingDatabase = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start, databaseFilter());
    };
    FChoosers.NewDatabase = [this](const QString &start) {
        // No overwrite question here: btnCreateClick may still change the extension, so the user
        // could be asked about another file than the one replaced. The creation asks about the
        // final name itself.
        return QFileDialog::getSaveFileName(this, QString(), start, databaseFilter(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };

    FPanels = new QStackedWidget(this);
    panMain = createMainPanel();
    panProgress = createProgressPanel();
    panDebug = createDebugPanel();
    FPanels->addWidget(panMain);
    FPanels->addWidget(panProgress);
    FPanels->addWidget(panDebug);
    btnClose = button("btnClose", this);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPanels, 1);
    layout->addLayout(bottom);

    acnShowDebug = new QAction(this);
    acnShowDebug->setObjectName(QStringLiteral("acnShowDebug"));
    acnShowDebug->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    acnShowDebug->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu or button here, so it has to be added to the dialog itself for
    // its shortcut to work.
    addAction(acnShowDebug);
    connect(acnShowDebug, &QAction::triggered, this, [this] { FPanels->setCurrentWidget(panDebug); });

    // Needs the three panels, the Close button and the action to exist, as it writes into them.
    // The hint passes come last, when the captions, the list and the labels are filled.
    retranslate();
    fillDatabaseList();
    refreshLabels();
    SetLabelHints(this);
    SetControlHints(this);
}

QWidget *TfrmVorelDatabaseManage::createMainPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panMain"));
    auto *layout = new QVBoxLayout(panel);
    // The index does two jobs: it makes the object name by which retranslate finds the box again,
    // and it is the position of the box's title in the array there. Boxes added in another order
    // still get the right title as long as the index matches.
    const auto group = [&](int index) {
        auto *box = new QGroupBox(panel);
        box->setObjectName(QStringLiteral("grp%1").arg(index));
        layout->addWidget(box);
        return box;
    };
    // Labels are kept by number so that retranslate can fill them: 0 to 3 are captions on one
    // line, 10 to 12 are explanations, which wrap. A label with a new number needs its text there
    // as well.
    const auto text = [this](int index, QWidget *parent) {
        FTexts[index] = new QLabel(parent);
        FTexts[index]->setWordWrap(index >= 10);
        return FTexts[index];
    };

    QGroupBox *current = group(0);
    auto *grid = new QGridLayout(current);
    labDatabaseName = new QLabel(current);
    // A QLabel left to itself guesses whether its text is rich text; plain format shows a name
    // containing "<b>" exactly as it is written. The path and the ID get the same treatment.
    labDatabaseName->setTextFormat(Qt::PlainText);
    labDatabasePath = new QLabel(current);
    labDatabasePath->setTextFormat(Qt::PlainText);
    labDatabaseID = new QLabel(current);
    labDatabaseID->setTextFormat(Qt::PlainText);
    labDatabaseName->setObjectName(QStringLiteral("labDatabaseName"));
    labDatabasePath->setObjectName(QStringLiteral("labDatabasePath"));
    labDatabaseID->setObjectName(QStringLiteral("labDatabaseID"));
    QLabel *values[] = {labDatabaseName, labDatabasePath, labDatabaseID};
    // The row ties caption and value together: row 1 pairs FTexts[1], the path caption, with
    // labDatabasePath.
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(text(row, current), row, 0);
        grid->addWidget(values[row], row, 1);
        values[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    QGroupBox *change = group(1);
    auto *changeLayout = new QHBoxLayout(change);
    cbDatabaseList = new QComboBox(change);
    MarkUserValues(cbDatabaseList);
    cbDatabaseList->setObjectName(QStringLiteral("cbDatabaseList"));
    // Keeps a long entry from widening the whole dialog; the text cut off by this can be read in
    // the tooltip, which follows the selection.
    cbDatabaseList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    btnRemove = button("btnRemove", change);
    btnChange = button("btnChange", change);
    changeLayout->addWidget(text(3, change));
    changeLayout->addWidget(cbDatabaseList, 1);
    changeLayout->addWidget(btnRemove);
    changeLayout->addWidget(btnChange);
    connect(cbDatabaseList, &QComboBox::currentIndexChanged, this,
            [this] { cbDatabaseList->setToolTip(PlainHint(cbDatabaseList->currentText())); });

    QGroupBox *open = group(2);
    auto *openLayout = new QHBoxLayout(open);
    btnOpen = button("btnOpen", open);
    btnCreate = button("btnCreate", open);
    openLayout->addWidget(btnOpen);
    openLayout->addWidget(btnCreate);
    openLayout->addStretch();

    QGroupBox *check = group(3);
    auto *checkLayout = new QHBoxLayout(check);
    btnCheck = button("btnCheck", check);
    checkLayout->addWidget(btnCheck);
    checkLayout->addStretch();

    QGroupBox *backup = group(4);
    auto *backupLayout = new QGridLayout(backup);
    btnBackup = button("btnBackup", backup);
    btnRestore = button("btnRestore", backup);
    backupLayout->addWidget(btnBackup, 0, 0);
    backupLayout->addWidget(text(10, backup), 0, 1);
    backupLayout->addWidget(btnRestore, 1, 0);
    backupLayout->addWidget(text(11, backup), 1, 1);
    backupLayout->setColumnStretch(1, 1);

    QGroupBox *shrink = group(5);
    auto *shrinkLayout = new QHBoxLayout(shrink);
    btnShrink = button("btnShrink", shrink);
    shrinkLayout->addWidget(btnShrink);
    shrinkLayout->addWidget(text(12, shrink), 1);

    connect(btnChange, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnChangeClick);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnRemoveClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnOpenClick);
    connect(btnCreate, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnCreateClick);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnCheckClick);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnRestoreClick);
    connect(btnShrink, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnShrinkClick);
    return panel;
}

QWidget *TfrmVorelDatabaseManage::createProgressPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panProgress"));
    auto *layout = new QVBoxLayout(panel);
    labProgressTitle = new QLabel(panel);
    labProgressTitle->setObjectName(QStringLiteral("labProgressTitle"));
    pbProgress = new QProgressBar(panel);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // btnBackupClick passes the reported percentage to setValue unchanged, so the range has to
    // stay 0 to 100.
    pbProgress->setRange(0, 100);
    memLog = new QPlainTextEdit(panel);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    layout->addWidget(labProgressTitle);
    layout->addWidget(pbProgress);
    layout->addWidget(memLog, 1);
    return panel;
}

QWidget *TfrmVorelDatabaseManage::createDebugPanel()
{
    // Has to stay a QGroupBox although the function returns a plain QWidget: retranslate casts the
    // panel back to set its title.
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("panDebug"));
    auto *layout = new QVBoxLayout(panel);
    memDebug = new QPlainTextEdit(panel);
    memDebug->setObjectName(QStringLiteral("memDebug"));
    btnRun = button("btnRun", panel);
    layout->addWidget(memDebug, 1);
    layout->addWidget(btnRun, 0, Qt::AlignRight);
    connect(btnRun, &QPushButton::clicked, this, &TfrmVorelDatabaseManage::btnRunClick);
    return panel;
}

void TfrmVorelDatabaseManage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TfrmVorelDatabaseManage::retranslate()
{
    setWindowTitle(tr("Manage Database"));
    const QString groups[] = {tr("Currently Opened Database"), tr("Change / Remove Database"),
                              tr("Open / Create New Database"), tr("Check Database"),
                              tr("Backup / Restore Database"), tr("Shrink Database")};
    // Relies on createMainPanel having made six boxes with these names; i = 2, for example, gives
    // grp2 the title "Open / Create New Database".
    for (int i = 0; i < 6; ++i)
        panMain->findChild<QGroupBox *>(QStringLiteral("grp%1").arg(i))->setTitle(groups[i]);
    FTexts[0]->setText(tr("Database Name:"));
    FTexts[1]->setText(tr("Database Path:"));
    FTexts[2]->setText(tr("Database ID:"));
    FTexts[3]->setText(tr("Available Databases:"));
    FTexts[10]->setText(tr("The backup of current database will be created in the directory you suggest. A backup can "
                           "be restored later in case of data loss, database problems or similar."));
    FTexts[11]->setText(tr("Restoring a backup will overwrite the currently opened database."));
    FTexts[12]->setText(tr("By shrinking database, you will free all unnecessary space in database and this will "
                           "reduce the size of your database."));
    btnRemove->setText(tr("Remove"));
    btnChange->setText(tr("Change"));
    btnOpen->setText(tr("Open Database"));
    btnCreate->setText(tr("Create New Database"));
    btnCheck->setText(tr("Check if Database works properly"));
    btnBackup->setText(tr("Backup"));
    btnRestore->setText(tr("Restore"));
    btnShrink->setText(tr("Shrink Database"));
    static_cast<QGroupBox *>(panDebug)->setTitle(tr("Debug"));
    btnRun->setText(tr("Run"));
    btnClose->setText(tr("Close"));
    acnShowDebug->setText(tr("Show Debug"));
}

// Shows each known database by its entry text and keeps its path as item data, which is what the
// handlers use. The selection does not survive: it goes to the first entry, or to -1 when the list
// is empty.
void TfrmVorelDatabaseManage::fillDatabaseList()
{
    // Holds back currentIndexChanged while the list is emptied and filled, which would otherwise
    // set the tooltip for passing selections. The slot therefore does not run for the final one
    // either, and the tooltip is set by hand at the end.
    const QSignalBlocker blocker(cbDatabaseList);
    cbDatabaseList->clear();
    for (const TKnownDatabase &known : KnownDatabaseList())
        cbDatabaseList->addItem(known.Entry, known.Path);
    cbDatabaseList->setCurrentIndex(cbDatabaseList->count() > 0 ? 0 : -1);
    cbDatabaseList->setToolTip(PlainHint(cbDatabaseList->currentText()));
}

// Without a connection the labels are emptied, so values left in the data module from an earlier
// database are not shown as current.
void TfrmVorelDatabaseManage::refreshLabels()
{
    const bool connected = FVorelon.FDConnection1.Connected();
    labDatabaseName->setText(connected ? FVorelon.FDatabaseName : QString());
    labDatabasePath->setText(connected ? FVorelon.FDatabasePath : QString());
    labDatabaseID->setText(connected ? FVorelon.FDatabaseID : QString());
}

// Meant for the moment after OpenDatabaseWithDialogs returned true. It does not touch the list or
// the labels; each caller refills them afterwards.
void TfrmVorelDatabaseManage::afterOpened()
{
    FollowInterfaceLanguage();
    UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyOpened));
    bDatabaseChange = true;
}

// Prepares the page for a run that blocks the event loop. The bar goes back to 0 even when showBar
// hides it, and processEvents paints the page before the work begins. Every path after this call
// has to reach endProgress.
void TfrmVorelDatabaseManage::startProgress(const QString &title, bool showBar)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    memLog->clear();
    pbProgress->setValue(0);
    pbProgress->setVisible(showBar);
    labProgressTitle->setText(title);
    FPanels->setCurrentWidget(panProgress);
    QCoreApplication::processEvents();
}

// The line is painted at once, since the event loop gets no other turn until the maintenance call
// returns.
void TfrmVorelDatabaseManage::log(const QString &line)
{
    memLog->appendPlainText(line);
    QCoreApplication::processEvents();
}

void TfrmVorelDatabaseManage::endProgress()
{
    FPanels->setCurrentWidget(panMain);
    QApplication::restoreOverrideCursor();
}

void TfrmVorelDatabaseManage::btnChangeClick()
{
    if (cbDatabaseList->currentText().trimmed().isEmpty())
        return;
    // The visible text only tells whether something is selected; the path opened is the item data.
    if (OpenDatabaseWithDialogs(cbDatabaseList->currentData().toString(), this))
        afterOpened();
    // Done after a failed opening too, so that the window shows the connection and the list as
    // they now stand.
    fillDatabaseList();
    refreshLabels();
}

void TfrmVorelDatabaseManage::btnRemoveClick()
{
    if (cbDatabaseList->currentText().trimmed().isEmpty())
        return;
    // A false result leaves the flag and the list untouched and shows no message from here.
    if (!RemoveDatabaseFromList(cbDatabaseList->currentData().toString()))
        return;
    UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyRemoved));
    bDatabaseListChange = true;
    fillDatabaseList();
}

void TfrmVorelDatabaseManage::btnOpenClick()
{
    const QString file = FChoosers.ExistingDatabase(Settings.DatabaseFolder);
    // A cancelled chooser and a failed opening end alike: no flag is set and nothing is refilled.
    if (file.isEmpty() || !OpenDatabaseWithDialogs(file, this))
        return;
    afterOpened();
    fillDatabaseList();
    refreshLabels();
}

void TfrmVorelDatabaseManage::btnCreateClick()
{
    const QString chosen = FChoosers.NewDatabase(Settings.DatabaseFolder);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // completeBaseName drops only the last suffix: "my.coins" becomes "my.fdb", "my.old.fdb" stays
    // the same, and "my" gets the extension added. CreateDatabase would enforce the extension
    // anyway but does not hand back the resulting path, which the opening below needs.
    const QString file = info.dir().filePath(info.completeBaseName() + QStringLiteral(".fdb"));
    // No message here, because the creation has already reported its failure to the user.
    if (!CreateDatabase(file, false))
        return;
    if (UserPrompt::current().askYesNo(ResString(rsDatabaseSuccessfullyCreated) + QLatin1Char('\n')
                                       + tr("Do you want to open a new database?"))
        && OpenDatabaseWithDialogs(file, this))
        afterOpened();
    // Set whether or not the new file was opened, because the creation has already added it to the
    // known databases.
    bDatabaseListChange = true;
    fillDatabaseList();
    refreshLabels();
}

void TfrmVorelDatabaseManage::btnCheckClick()
{
    // A failing statement raises EError, and Qt does not support exceptions leaving a slot, so it
    // is turned into a message here. The early return keeps bDatabaseChecked from being set by
    // this run.
    try {
        CheckDatabase();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    bDatabaseChecked = true;
    UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyChecked));
}

void TfrmVorelDatabaseManage::btnBackupClick()
{
    QString folder = FChoosers.BackupFolder(Settings.BackupFolder);
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QDir(folder).exists()) {
        if (!UserPrompt::current().askYesNo(ResString(rsSpecifiedDirectoryDoesNotExist)))
            return;
        // mkpath also makes missing parent folders, so a path several levels deep needs only one
        // question.
        if (!QDir().mkpath(folder)) {
            UserPrompt::current().showWarning(ResString(rsCannotCreateSpecifiedDirectory));
            return;
        }
    }
    // Has to come before the heading lines, because it clears the log.
    startProgress(ResString(rsDatabaseBackup), true);
    for (const QString &line : {ResString(rsDatabaseBackup), QString(),
                                ResString(rsBackupFile) + QStringLiteral(": ") + FMaintenance.ArchivePath(folder),
                                QString(), ResString(rsCreatingBackup)})
        log(line);
    const TDatabaseMaintenance::TResult result = FMaintenance.ZipBackup(folder, [this](int percent) {
        pbProgress->setValue(percent);
        QCoreApplication::processEvents();
    });
    // Called before the result is tested, so that a failed backup also gives back the cursor and
    // the main page before its message appears.
    endProgress();
    if (!result.Ok) {
        UserPrompt::current().showError(result.Message);
        return;
    }
    bDatabaseBackup = true;
    UserPrompt::current().showInformation(ResString(rsBackupSuccessfullyCreated));
}

void TfrmVorelDatabaseManage::btnRestoreClick()
{
    const QString file = FChoosers.BackupFile(Settings.BackupFolder);
    if (file.isEmpty())
        return;
    const TDatabaseMaintenance::TRestoreKind kind = TDatabaseMaintenance::RestoreKind(file);
    if (kind == TDatabaseMaintenance::TRestoreKind::Unknown) {
        // A file of unknown kind gets no question: the message Restore returns for it is shown as
        // a warning and the handler ends.
        UserPrompt::current().showWarning(FMaintenance.Restore(file).Message);
        return;
    }
    if (!UserPrompt::current().askYesNo(ResString(rsRestoringBackupOverwritingCurrent) + QLatin1Char('\n')
                                        + ResString(rsAreYouSureThatYouWantToProceed)))
        return;
    // Checked only after the confirmation; a folder counts as missing too, since isFile accepts
    // nothing but files.
    if (!QFileInfo(file).isFile()) {
        UserPrompt::current().showWarning(ResString(rsTheSpecifiedFileDoesNotExist));
        return;
    }
    const bool archive = kind == TDatabaseMaintenance::TRestoreKind::Archive;
    startProgress(ResString(rsDatabaseRestore), !archive);
    // Only an archive gets its heading lines from here; for the other kind the log begins with
    // whatever Restore reports.
    if (archive) {
        for (const QString &line : {ResString(rsDatabaseRestore), QString(),
                                    ResString(rsBackupFile) + QStringLiteral(": ") + file, QString(),
                                    ResString(rsRestoringDatabase)})
            log(line);
    }
    const TDatabaseMaintenance::TResult result = FMaintenance.Restore(file, [this](const QString &line) { log(line); });
    endProgress();
    // The list and labels are read again before the result is tested, so that they show the
    // present connection after a failed restore as well.
    fillDatabaseList();
    refreshLabels();
    if (!result.Ok) {
        UserPrompt::current().showError(result.Message);
        return;
    }
    bDatabaseRestore = true;
    UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyRestored));
}

void TfrmVorelDatabaseManage::btnShrinkClick()
{
    // Set before the run starts, so it stays set even when shrinking fails.
    bDatabaseChange = true;
    startProgress(ResString(rsDatabaseShrink), false);
    log(ResString(rsDatabaseShrink));
    log(QString());
    log(QStringLiteral("  ") + ResString(rsCreatingBackup));
    const TDatabaseMaintenance::TResult result = FMaintenance.Shrink([this](const QString &line) { log(line); });
    endProgress();
    if (!result.Ok) {
        UserPrompt::current().showError(result.Message);
        return;
    }
    log(QString());
    log(ResString(rsDatabaseSuccessfullyShrinked));
    UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyShrinked));
}

void TfrmVorelDatabaseManage::btnRunClick()
{
    // The editor's whole text goes over as one string. The debug page stays in front after either
    // message, so the statement can be changed and run again.
    const TDatabaseMaintenance::TResult result = FMaintenance.RunStatement(memDebug->toPlainText());
    if (result.Ok)
        UserPrompt::current().showInformation(tr("Done"));
    else
        UserPrompt::current().showError(result.Message);
}
