#include "exchange/ui/FormVorelExportDataToTXT.h"

#include "exchange/ExportImagesRun.h"
#include "exchange/ExportTextRun.h"
#include "exchange/ui/ExportFormGroups.h"
#include "exchange/ui/ExportFormParts.h"
#include "exchange/ui/FormVorelExportSettings.h"
#include "framework/FileFunctions.h"
#include "framework/IniFile.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/LeastWindowSize.h"
#include "framework/ui/RibbonBar.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmVorelExportDataToTXT::TfrmVorelExportDataToTXT(TFDConnection &connection, const TExportCatalogues &catalogues,
                                                   const QString &profileFile, QWidget *parent)
    : QDialog(parent), FConnection(connection), FState(catalogues, TextExportCustomFieldsDefault()),
      FProfileFile(profileFile)
{
    setObjectName(QStringLiteral("frmVorelExportDataToTXT"));
    setWindowTitle(tr("Export to Text File"));
    auto *layout = new QVBoxLayout(this);

    auto *ribbon = new TRibbonBar(this);
    TRibbonTab *tab = ribbon->AddTab(QStringLiteral("tabEdit"), tr("Edit"));
    TRibbonGroup *actions = tab->AddGroup(QStringLiteral("grpActions"), tr("Actions"));
    QAction *acnExport = ExportAction(this, "acnExport", tr("Export"));
    QAction *acnCancelClose = ExportAction(this, "acnCancelClose", tr("Cancel and Close"));
    actions->AddLargeButton(acnExport);
    actions->AddLargeButton(acnCancelClose);
    TRibbonGroup *custom = tab->AddGroup(QStringLiteral("grpCustom"), tr("Custom"));
    QAction *acnSave = ExportAction(this, "acnSaveExportSettings", tr("Save Export Settings"));
    QAction *acnLoad = ExportAction(this, "acnLoadExportSettings", tr("Load Export Settings"));
    custom->AddLargeButton(acnSave);
    custom->AddLargeButton(acnLoad);
    layout->addWidget(ribbon);

    auto *destination = new QHBoxLayout;
    destination->addWidget(new QLabel(tr("Destination File: "), this));
    dbeDestinationFile = new QLineEdit(QStringLiteral(".txt"), this);
    dbeDestinationFile->setObjectName(QStringLiteral("dbeDestinationFile"));
    destination->addWidget(dbeDestinationFile);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnDestinationFile"));
    destination->addWidget(browse);
    layout->addLayout(destination);

    FGroups = new TExportFormGroups(FState, true, this);
    layout->addWidget(FGroups);

    auto *options = new QHBoxLayout;
    QGroupBox *delimiters = ExportGroup(this, "gbDelimiters", tr("Delimeters"));
    rbPar41 = ExportRadio(delimiters, "rbPar41", tr("Semicolon (;)"));
    rbPar42 = ExportRadio(delimiters, "rbPar42", tr("Comma (,)"));
    rbPar43 = ExportRadio(delimiters, "rbPar43", tr("Tab"));
    rbPar44 = ExportRadio(delimiters, "rbPar44", tr("Space"));
    QGroupBox *qualifiers = ExportGroup(this, "gbQualifier", tr("Text Qualifier"));
    rbPar51 = ExportRadio(qualifiers, "rbPar51", tr("Double Quote") + QStringLiteral(" (\")"));
    rbPar52 = ExportRadio(qualifiers, "rbPar52", tr("Single Quote (')"));
    rbPar53 = ExportRadio(qualifiers, "rbPar53", tr("None"));
    chkFieldNames = new QCheckBox(tr("Include Field Names"), this);
    chkFieldNames->setObjectName(QStringLiteral("chkFieldNames"));
    options->addWidget(delimiters);
    options->addWidget(qualifiers);
    options->addWidget(chkFieldNames);
    layout->addLayout(options);

    layout->addWidget(new QLabel(tr("Preview (15 Records)"), this));
    memPreview = new QPlainTextEdit(this);
    memPreview->setObjectName(QStringLiteral("memPreview"));
    memPreview->setReadOnly(true);
    memPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memPreview, 1);
    FStatus = new QStatusBar(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    FStatus->addPermanentWidget(ProgressBar, 1);
    layout->addWidget(FStatus);

    connect(acnExport, &QAction::triggered, this, &TfrmVorelExportDataToTXT::acnExportExecute);
    connect(acnCancelClose, &QAction::triggered, this, &QDialog::reject);
    connect(acnSave, &QAction::triggered, this, &TfrmVorelExportDataToTXT::acnSaveExportSettingsExecute);
    connect(acnLoad, &QAction::triggered, this, &TfrmVorelExportDataToTXT::acnLoadExportSettingsExecute);
    connect(browse, &QPushButton::clicked, this, &TfrmVorelExportDataToTXT::dbeDestinationFilePropertiesButtonClick);
    connect(dbeDestinationFile, &QLineEdit::editingFinished, this, [this] {
        if (dbeDestinationFile->text().trimmed().isEmpty())
            dbeDestinationFile->setText(QStringLiteral(".txt"));
    });
    connect(FGroups, &TExportFormGroups::Changed, this, [this] { RunExport(1); });
    for (QRadioButton *button : {rbPar41, rbPar42, rbPar43, rbPar44, rbPar51, rbPar52, rbPar53})
        connect(button, &QRadioButton::clicked, this, [this] { RunExport(1); });
    connect(chkFieldNames, &QCheckBox::clicked, this, [this] { RunExport(1); });
    KeepLeastWindowSize(this, QSize(751, 677), TLeastSizeKind::Minimum);
}

void TfrmVorelExportDataToTXT::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    FState.Records = TExportRecordChoice::MainForm;
    FState.Fields = TExportFieldChoice::MainForm;
    FState.Sort = TExportSortChoice::MainForm;
    FState.IncludeAdditionalTables = false;
    showOptions({dbeDestinationFile->text(), 1, 1, true});
    FGroups->ShowState();
    RunExport(1);
}

TExportTextOptions TfrmVorelExportDataToTXT::options() const
{
    TExportTextOptions result;
    result.DestinationFile = dbeDestinationFile->text();
    result.Delimiter = rbPar44->isChecked() ? 4 : rbPar43->isChecked() ? 3 : rbPar42->isChecked() ? 2 : 1;
    result.Qualifier = rbPar53->isChecked() ? 3 : rbPar52->isChecked() ? 2 : 1;
    result.FieldNames = chkFieldNames->isChecked();
    return result;
}

void TfrmVorelExportDataToTXT::showOptions(const TExportTextOptions &options)
{
    dbeDestinationFile->setText(options.DestinationFile);
    QRadioButton *delimiters[] = {rbPar41, rbPar42, rbPar43, rbPar44};
    delimiters[qBound(1, options.Delimiter, 4) - 1]->setChecked(true);
    QRadioButton *qualifiers[] = {rbPar51, rbPar52, rbPar53};
    qualifiers[qBound(1, options.Qualifier, 3) - 1]->setChecked(true);
    chkFieldNames->setChecked(options.FieldNames);
}

void TfrmVorelExportDataToTXT::warn(const QString &text)
{
    MessageDlg(text, TMsgDlgType::mtWarning, {mbOK}, this);
}

void TfrmVorelExportDataToTXT::acnExportExecute()
{
    const QString destination = ExportTextDestination(dbeDestinationFile->text());
    if (destination.isEmpty()) {
        warn(ExportQuotedMessage(ResString(rsCouldNotCreateFile), dbeDestinationFile->text()));
        dbeDestinationFile->setFocus();
        return;
    }
    dbeDestinationFile->setText(destination);
    RunExport(2);
}

void TfrmVorelExportDataToTXT::RunExport(int mode)
{
    if (FRunning || (mode == 1 && !FShown))
        return;
    FRunning = true;
    const bool preview = mode == 1;
    const QString destination = dbeDestinationFile->text();
    QFile file(destination);
    QStringList lines;
    struct TRestore {
        TfrmVorelExportDataToTXT *Form;
        ~TRestore()
        {
            Form->FStatus->clearMessage();
            Form->ProgressBar->hide();
            Form->ProgressBar->setValue(0);
            Form->setEnabled(true);
            QApplication::restoreOverrideCursor();
            Form->FRunning = false;
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A preview leaves the controls as they are, so that the click that
    // asked for it completes.
    if (!preview)
        setEnabled(false);
    const TRestore restore{this};
    if (!preview) {
        if (destination.left(destination.lastIndexOf(QLatin1Char('/')) + 1).trimmed().isEmpty()) {
            warn(ExportQuotedMessage(ResString(rsCouldNotCreateFile), destination));
            return;
        }
        if (QFileInfo::exists(destination)
            && MessageDlg(ExportOverwriteQuestion(destination), TMsgDlgType::mtConfirmation, {mbYes, mbNo}, this)
                   != mbYes)
            return;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            warn(ExportQuotedMessage(ResString(rsCouldNotCreateFile), destination));
            return;
        }
        FStatus->showMessage(ResString(rsExportingRecords));
        ProgressBar->setMaximum(qMax(1, FState.ExpectedTotal()));
        ProgressBar->setValue(0);
        ProgressBar->show();
    }
    try {
        TExportRecordSource source(FConnection);
        TExportTextRun(source, FState.Catalogues())
                      .Run(FState, options(), preview,
                           [&](const QString &line) {
                               if (preview)
                                   lines << line;
                               else if (file.write((line + QStringLiteral("\r\n")).toUtf8()) < 0)
                                   throw EError(ExportQuotedMessage(ResString(rsCouldNotCreateFile), destination));
                           },
                           [this, preview](int done) {
                               if (preview)
                                   return;
                               ProgressBar->setValue(done);
                               if (done % 30 == 0)
                                   QApplication::processEvents();
                           });
    } catch (const EError &error) {
        file.close();
        MessageDlg(error.message(), TMsgDlgType::mtError, {mbOK}, this);
        return;
    }
    if (preview) {
        memPreview->setPlainText(lines.join(QLatin1Char('\n')));
        return;
    }
    if (!CloseWrittenFile(file)) {
        MessageDlg(ExportQuotedMessage(ResString(rsCouldNotCreateFile), destination), TMsgDlgType::mtError, {mbOK}, this);
        return;
    }
    MessageDlg(QString::number(FState.ExpectedTotal()) + QLatin1Char(' ') + ResString(rsRecordsExportedTo)
                   + QStringLiteral(" \"") + destination + QLatin1Char('"'),
               TMsgDlgType::mtInformation, {mbOK}, this);
    accept();
}

void TfrmVorelExportDataToTXT::dbeDestinationFilePropertiesButtonClick()
{
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), Settings.BackupFolder, tr("Text File (*.txt)"),
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.trimmed().isEmpty())
        dbeDestinationFile->setText(chosen.trimmed());
}

void TfrmVorelExportDataToTXT::acnSaveExportSettingsExecute()
{
    IniFile ini(FProfileFile);
    TfrmVorelExportSaveSettings dialog(ini.ReadSections(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveTextExportProfile(ini, dialog.ProfileName(), FState, options());
    if (!ini.UpdateFile())
        MessageDlg(ini.LastError(), TMsgDlgType::mtError, {mbOK}, this);
}

void TfrmVorelExportDataToTXT::acnLoadExportSettingsExecute()
{
    const IniFile ini(FProfileFile);
    TfrmVorelExportLoadSettings dialog(ini.ReadSections(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ProfileName().isEmpty())
        return;
    TExportTextOptions loaded = options();
    LoadTextExportProfile(ini, dialog.ProfileName(), FState, loaded);
    showOptions(loaded);
    FGroups->ShowState();
    RunExport(1);
}
