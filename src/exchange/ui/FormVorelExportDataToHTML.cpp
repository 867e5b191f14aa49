#include "exchange/ui/FormVorelExportDataToHTML.h"

#include "exchange/ExportHtmlRun.h"
#include "exchange/ExportImagesRun.h"
#include "exchange/ui/ExportFormGroups.h"
#include "exchange/ui/ExportFormParts.h"
#include "exchange/ui/FormVorelExportSettings.h"
#include "framework/FileFunctions.h"
#include "framework/IniFile.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/RibbonBar.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmVorelExportDataToHTML::TfrmVorelExportDataToHTML(TFDConnection &connection, const TExportCatalogues &catalogues,
                                                     const QString &profileFile, QWidget *parent)
    : QDialog(parent), FConnection(connection), FState(catalogues, HtmlExportCustomFieldsDefault()),
      FProfileFile(profileFile)
{
    setObjectName(QStringLiteral("frmVorelExportDataToHTML"));
    setWindowTitle(tr("Export to HTML"));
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
    destination->addWidget(new QLabel(tr("Destination Folder: "), this));
    dbeDestinationPath = new QLineEdit(this);
    dbeDestinationPath->setObjectName(QStringLiteral("dbeDestinationPath"));
    destination->addWidget(dbeDestinationPath);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnDestinationPath"));
    destination->addWidget(browse);
    destination->addWidget(new QLabel(tr("Index File Name: "), this));
    dbeIndexFilename = new QLineEdit(QStringLiteral("index.html"), this);
    dbeIndexFilename->setObjectName(QStringLiteral("dbeIndexFilename"));
    destination->addWidget(dbeIndexFilename);
    layout->addLayout(destination);

    auto *options = new QHBoxLayout;
    QGroupBox *list = ExportGroup(this, "gbListType", tr("List Type"));
    chkIncludeFieldNames = new QCheckBox(tr("Include Field Names"), list);
    chkIncludeFieldNames->setObjectName(QStringLiteral("chkIncludeFieldNames"));
    chkIncludeEmptyFields = new QCheckBox(tr("Include Empty Fields"), list);
    chkIncludeEmptyFields->setObjectName(QStringLiteral("chkIncludeEmptyFields"));
    dbeColumnCount = new QSpinBox(list);
    dbeColumnCount->setObjectName(QStringLiteral("dbeColumnCount"));
    dbeColumnCount->setRange(1, 9);
    dbeColumnCount->setValue(2);
    list->layout()->addWidget(chkIncludeFieldNames);
    list->layout()->addWidget(chkIncludeEmptyFields);
    list->layout()->addWidget(new QLabel(tr("Column Count:"), list));
    list->layout()->addWidget(dbeColumnCount);
    QGroupBox *existing = ExportGroup(this, "gbExisting", tr("Existing Details"));
    rbPar41 = ExportRadio(existing, "rbPar41", tr("Overwrite"));
    rbPar42 = ExportRadio(existing, "rbPar42", tr("Skip"));
    QGroupBox *qualifiers = ExportGroup(this, "gbQualifier", tr("Text Qualifier"));
    rbPar51 = ExportRadio(qualifiers, "rbPar51", tr("Double Quote") + QStringLiteral(" (\")"));
    rbPar52 = ExportRadio(qualifiers, "rbPar52", tr("Single Quote (')"));
    rbPar53 = ExportRadio(qualifiers, "rbPar53", tr("None"));
    options->addWidget(list);
    options->addWidget(existing);
    options->addWidget(qualifiers);
    layout->addLayout(options);
    FGroups = new TExportFormGroups(FState, false, this);
    layout->addWidget(FGroups);
    FStatus = new QStatusBar(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    FStatus->addPermanentWidget(ProgressBar, 1);
    layout->addWidget(FStatus);

    connect(acnExport, &QAction::triggered, this, &TfrmVorelExportDataToHTML::RunExport);
    connect(acnCancelClose, &QAction::triggered, this, &QDialog::reject);
    connect(acnSave, &QAction::triggered, this, &TfrmVorelExportDataToHTML::acnSaveExportSettingsExecute);
    connect(acnLoad, &QAction::triggered, this, &TfrmVorelExportDataToHTML::acnLoadExportSettingsExecute);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString start = QFileInfo(dbeDestinationPath->text()).isDir() ? dbeDestinationPath->text() : Settings.BackupFolder;
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
        if (!chosen.isEmpty())
            dbeDestinationPath->setText(chosen);
    });
}

void TfrmVorelExportDataToHTML::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    FState.Records = TExportRecordChoice::MainForm;
    FState.Fields = TExportFieldChoice::MainForm;
    FState.Sort = TExportSortChoice::MainForm;
    FState.IncludeAdditionalTables = false;
    TExportHtmlOptions defaults = options();
    defaults.ExistingPictures = 1;
    defaults.Qualifier = 3;
    defaults.FieldNames = true;
    defaults.EmptyFields = false;
    showOptions(defaults);
    FGroups->ShowState();
}

TExportHtmlOptions TfrmVorelExportDataToHTML::options() const
{
    TExportHtmlOptions result;
    result.DestinationPath = dbeDestinationPath->text();
    result.IndexFileName = dbeIndexFilename->text();
    result.ColumnCount = dbeColumnCount->value();
    result.ExistingPictures = rbPar42->isChecked() ? 2 : 1;
    result.Qualifier = rbPar53->isChecked() ? 3 : rbPar52->isChecked() ? 2 : 1;
    result.FieldNames = chkIncludeFieldNames->isChecked();
    result.EmptyFields = chkIncludeEmptyFields->isChecked();
    return result;
}

void TfrmVorelExportDataToHTML::showOptions(const TExportHtmlOptions &options)
{
    dbeDestinationPath->setText(options.DestinationPath);
    dbeIndexFilename->setText(options.IndexFileName);
    dbeColumnCount->setValue(options.ColumnCount);
    (options.ExistingPictures == 2 ? rbPar42 : rbPar41)->setChecked(true);
    QRadioButton *qualifiers[] = {rbPar51, rbPar52, rbPar53};
    qualifiers[qBound(1, options.Qualifier, 3) - 1]->setChecked(true);
    chkIncludeFieldNames->setChecked(options.FieldNames);
    chkIncludeEmptyFields->setChecked(options.EmptyFields);
}

void TfrmVorelExportDataToHTML::warn(const QString &text)
{
    MessageDlg(text, TMsgDlgType::mtWarning, {mbOK}, this);
}

void TfrmVorelExportDataToHTML::RunExport()
{
    struct TRestore {
        TfrmVorelExportDataToHTML *Form;
        ~TRestore()
        {
            Form->FStatus->clearMessage();
            Form->ProgressBar->hide();
            Form->ProgressBar->setValue(0);
            Form->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const TRestore restore{this};

    const QString folder = ExportFolderText(dbeDestinationPath->text());
    dbeDestinationPath->setText(folder);
    if (folder.trimmed().isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))) {
        warn(ExportQuotedMessage(ResString(rsCouldNotCreateFolder), folder));
        return;
    }
    // The index goes into the folder itself: a name from a profile with a
    // folder part is refused.
    const QString index = folder + dbeIndexFilename->text();
    if (!IsPlainExportFileName(dbeIndexFilename->text())) {
        warn(ExportQuotedMessage(ResString(rsCouldNotCreateFile), index));
        return;
    }
    if (QFileInfo::exists(index)
        && MessageDlg(ExportOverwriteQuestion(index), TMsgDlgType::mtConfirmation, {mbYes, mbNo}, this) != mbYes)
        return;
    QFile file(index);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        warn(ExportQuotedMessage(ResString(rsCouldNotCreateFile), index));
        return;
    }
    const QString pictures = folder + QStringLiteral("Images/");
    if (!QFileInfo(pictures).isDir() && !QDir().mkdir(pictures)) {
        warn(ExportQuotedMessage(ResString(rsCouldNotCreateFolder), pictures));
        return;
    }
    FStatus->showMessage(ResString(rsExportingRecords));
    ProgressBar->setMaximum(qMax(1, FState.ExpectedTotal()));
    ProgressBar->show();
    try {
        TExportRecordSource source(FConnection);
        TExportHtmlRun(source, FState.Catalogues())
            .Run(FState, options(), folder,
                 [&](const QString &chunk) {
                     if (file.write((chunk + QStringLiteral("\r\n")).toUtf8()) < 0)
                         throw EError(ExportQuotedMessage(ResString(rsCouldNotCreateFile), index));
                 },
                 [this](int done) {
                     ProgressBar->setValue(done);
                     if (done % 10 == 0)
                         QApplication::processEvents();
                 });
    } catch (const EError &error) {
        file.close();
        MessageDlg(error.message(), TMsgDlgType::mtError, {mbOK}, this);
        return;
    }
    if (!CloseWrittenFile(file)) {
        MessageDlg(ExportQuotedMessage(ResString(rsCouldNotCreateFile), index), TMsgDlgType::mtError, {mbOK}, this);
        return;
    }
    MessageDlg(QString::number(FState.ExpectedTotal()) + QLatin1Char(' ') + ResString(rsRecordsExportedTo)
                   + QStringLiteral(" \"") + index + QLatin1Char('"'),
               TMsgDlgType::mtInformation, {mbOK}, this);
    accept();
}

void TfrmVorelExportDataToHTML::acnSaveExportSettingsExecute()
{
    IniFile ini(FProfileFile);
    TfrmVorelExportSaveSettings dialog(ini.ReadSections(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveHtmlExportProfile(ini, dialog.ProfileName(), FState, options());
    if (!ini.UpdateFile())
        MessageDlg(ini.LastError(), TMsgDlgType::mtError, {mbOK}, this);
}

void TfrmVorelExportDataToHTML::acnLoadExportSettingsExecute()
{
    const IniFile ini(FProfileFile);
    TfrmVorelExportLoadSettings dialog(ini.ReadSections(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ProfileName().isEmpty())
        return;
    TExportHtmlOptions loaded = options();
    LoadHtmlExportProfile(ini, dialog.ProfileName(), FState, loaded);
    showOptions(loaded);
    FGroups->ShowState();
}
