#include "exchange/ui/FormVorelExportImages.h"

#include "exchange/ExportHtmlRun.h"
#include "exchange/ExportImagesRun.h"
#include "exchange/ExportRecordSource.h"
#include "exchange/ui/ExportFormParts.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/RibbonBar.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmVorelExportImages::TfrmVorelExportImages(TFDConnection &connection, QWidget *parent)
    : QDialog(parent), FConnection(connection), FState({}, {})
{
    setObjectName(QStringLiteral("frmVorelExportImages"));
    setWindowTitle(tr("Export Images"));
    auto *layout = new QVBoxLayout(this);
    auto *ribbon = new TRibbonBar(this);
    TRibbonGroup *actions = ribbon->AddTab(QStringLiteral("tabEdit"), tr("Edit"))->AddGroup(QStringLiteral("grpActions"), tr("Actions"));
    QAction *acnExport = ExportAction(this, "acnExport", tr("Export"));
    QAction *acnCancelClose = ExportAction(this, "acnCancelClose", tr("Cancel and Close"));
    actions->AddLargeButton(acnExport);
    actions->AddLargeButton(acnCancelClose);
    layout->addWidget(ribbon);

    auto *destination = new QHBoxLayout;
    destination->addWidget(new QLabel(tr("Destination Folder: "), this));
    dbeDestinationPath = new QLineEdit(this);
    dbeDestinationPath->setObjectName(QStringLiteral("dbeDestinationPath"));
    destination->addWidget(dbeDestinationPath);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnDestinationPath"));
    destination->addWidget(browse);
    layout->addLayout(destination);
    auto *groups = new QHBoxLayout;
    QGroupBox *existing = ExportGroup(this, "gbExisting", tr("Existing Details"));
    rbPar41 = ExportRadio(existing, "rbPar41", tr("Overwrite"));
    rbPar42 = ExportRadio(existing, "rbPar42", tr("Skip"));
    rbPar43 = ExportRadio(existing, "rbPar43", tr("Ask"));
    QGroupBox *records = ExportGroup(this, "gbRecords", tr("Records to Export"));
    rbPar11 = ExportRadio(records, "rbPar11", tr("Main Form Records"));
    rbPar12 = ExportRadio(records, "rbPar12", tr("All Records"));
    rbPar13 = ExportRadio(records, "rbPar13", tr("Selected Records"));
    groups->addWidget(existing);
    groups->addWidget(records);
    layout->addLayout(groups);
    FStatus = new QStatusBar(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    FStatus->addPermanentWidget(ProgressBar, 1);
    layout->addWidget(FStatus);

    connect(acnExport, &QAction::triggered, this, &TfrmVorelExportImages::acnExportExecute);
    connect(acnCancelClose, &QAction::triggered, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString start = QFileInfo(dbeDestinationPath->text()).isDir() ? dbeDestinationPath->text() : Settings.BackupFolder;
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
        if (!chosen.isEmpty())
            dbeDestinationPath->setText(chosen);
    });
}

void TfrmVorelExportImages::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    rbPar11->setChecked(true);
    rbPar41->setChecked(true);
    auto counted = [](const QString &caption, int count) { return caption + QStringLiteral(" (%1)").arg(count); };
    rbPar11->setText(counted(tr("Main Form Records"), FState.FiMainFormItems));
    rbPar12->setText(counted(tr("All Records"), FState.FiAllItems));
    rbPar13->setEnabled(FState.SelectedRecordsEnabled());
    rbPar13->setText(FState.SelectedRecordsEnabled() ? counted(tr("Selected Records"), FState.FiSelectedItems)
                                                     : tr("Selected Records"));
}

void TfrmVorelExportImages::acnExportExecute()
{
    struct TRestore {
        TfrmVorelExportImages *Form;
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

    FState.Records = rbPar13->isChecked()   ? TExportRecordChoice::Selected
                     : rbPar12->isChecked() ? TExportRecordChoice::All
                                            : TExportRecordChoice::MainForm;
    const int total = FState.ExpectedTotal();
    const QString folder = ExportFolderText(dbeDestinationPath->text());
    dbeDestinationPath->setText(folder);
    if (folder.trimmed().isEmpty()) {
        MessageDlg(ExportQuotedMessage(ResString(rsCouldNotCreateFile), folder), TMsgDlgType::mtWarning, {mbOK}, this);
        return;
    }
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        MessageDlg(ExportQuotedMessage(ResString(rsCouldNotCreateFolder), folder), TMsgDlgType::mtWarning, {mbOK}, this);
        return;
    }
    FStatus->showMessage(ResString(rsExportingImages));
    ProgressBar->setMaximum(qMax(1, total));
    ProgressBar->show();
    TExistingFileChoice existing = rbPar43->isChecked()   ? TExistingFileChoice::Ask
                                   : rbPar42->isChecked() ? TExistingFileChoice::Skip
                                                          : TExistingFileChoice::Overwrite;
    int written = 0;
    try {
        written = TExportImagesRun(FConnection)
            .Run(ExportWhereClause(FState.Records, FState.FsMainFormFilter, FState.FstItemsIDs), total, folder, existing,
                 [this](const QString &path) {
                     const TMsgDlgBtn answer = MessageDlg(ExportOverwriteQuestion(path), TMsgDlgType::mtConfirmation,
                                                          {mbYes, mbNo, mbNoToAll, mbYesToAll}, this);
                     const TOverwriteAnswer result = answer == mbYes      ? TOverwriteAnswer::Yes
                                                     : answer == mbYesToAll ? TOverwriteAnswer::YesToAll
                                                     : answer == mbNoToAll  ? TOverwriteAnswer::NoToAll
                                                                            : TOverwriteAnswer::No;
                     // "to All" answers change the form's own choice.
                     if (result == TOverwriteAnswer::YesToAll)
                         rbPar41->setChecked(true);
                     else if (result == TOverwriteAnswer::NoToAll)
                         rbPar42->setChecked(true);
                     return result;
                 },
                 [this](int done) {
                     ProgressBar->setValue(done);
                     if (done % 10 == 0)
                         QApplication::processEvents();
                 });
    } catch (const EError &error) {
        MessageDlg(error.message(), TMsgDlgType::mtError, {mbOK}, this);
        return;
    }
    MessageDlg(QString::number(written) + QLatin1Char(' ') + ResString(rsRecordsExportedTo) + QStringLiteral(" \"") + folder
                   + QLatin1Char('"'),
               TMsgDlgType::mtInformation, {mbOK}, this);
    accept();
}
