/*
 * Builds the upgrade check dialog and fills it in two stages. The constructor lays out the widgets
 * with the installed version and starts a one-shot timer; the server is asked when that timer
 * fires. The reply becomes FOffer, and the verdict drawn from it decides the caption, the latest
 * version text and whether the upgrade button appears. Pressing that button hands the offer's file
 * name and group to the download dialog, whose close request is passed on to this dialog's caller.
 */
#include "FormVorelUpdateCheck.h"

#include "app/ShellLinks.h"
#include "app/ui/FormVorelUpdateCheckUpdate.h"
#include "framework/HttpTransport.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/ControlPasses.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelUpdateCheck::TfrmVorelUpdateCheck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelUpdateCheck"));
    setWindowTitle(tr("Check for Upgrade"));
    auto *layout = new QVBoxLayout(this);
    labCaption = new QLabel(tr("Checking for Upgrade"), this);
    labCaption->setObjectName(QStringLiteral("labCaption"));
    QFont heading = labCaption->font();
    heading.setPixelSize(15);
    labCaption->setFont(heading);
    layout->addWidget(labCaption);
    auto *versions = new QFormLayout;
    // This label is also an input: QueryUpdateServer reads its text back as the shown form of the
    // installed version, so changing it changes what is passed to EvaluateVersions.
    labYourVersion = new QLabel(Settings.AppVersionShow, this);
    labYourVersion->setObjectName(QStringLiteral("labYourVersion"));
    labLatestVersion = new QLabel(this);
    labLatestVersion->setObjectName(QStringLiteral("labLatestVersion"));
    QFont bold = labYourVersion->font();
    bold.setBold(true);
    labYourVersion->setFont(bold);
    labLatestVersion->setFont(bold);
    versions->addRow(tr("Your version:"), labYourVersion);
    versions->addRow(tr("Latest version:"), labLatestVersion);
    layout->addLayout(versions);
    auto *buttons = new QHBoxLayout;
    auto *btnHomepage = new QPushButton(tr("Homepage"), this);
    btnHomepage->setObjectName(QStringLiteral("btnHomepage"));
    btnUpdate = new QPushButton(tr("Upgrade Now"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    // Hidden until QueryUpdateServer finds a newer version, because a click before then would
    // start a download with an empty offer.
    btnUpdate->hide();
    auto *btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnHomepage);
    buttons->addStretch(1);
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnHomepage, &QPushButton::clicked, this, [] { OpenWebServicePage(QStringLiteral("/")); });
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmVorelUpdateCheck::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // The query waits for the event loop, so the constructor returns without contacting the
    // server. Being single-shot and started here rather than in showEvent, the timer gives one
    // query per dialog, however often it is shown again.
    tmrFormShow.setInterval(1);
    tmrFormShow.setSingleShot(true);
    connect(&tmrFormShow, &QTimer::timeout, this, &TfrmVorelUpdateCheck::QueryUpdateServer);
    tmrFormShow.start();
}

void TfrmVorelUpdateCheck::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}

void TfrmVorelUpdateCheck::QueryUpdateServer()
{
    QString reply;
    // Override cursors form a stack, so this call needs exactly one restore on the failure path
    // and one on the normal path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        reply = HttpGetText(UpdateOfferUrl(Settings));
    } catch (const EError &) {
        QApplication::restoreOverrideCursor();
        // The dialog stays open and says so; nothing is offered.
        labCaption->setText(ResString(rsServerUnavailableCheckInternet));
        // Leaving here keeps the latest version label blank, FIsNewerVersion false and the upgrade
        // button hidden.
        return;
    }
    QApplication::restoreOverrideCursor();
    // The offer is kept as a member because btnUpdateClick needs its file name and group later.
    FOffer = ParseUpdateOffer(reply, Settings.AppVersion, Settings.AppGroup);
    const TOfferVerdict verdict = EvaluateVersions(FOffer, Settings.AppVersion, labYourVersion->text());
    FIsNewerVersion = verdict.IsNewer;
    labLatestVersion->setText(verdict.LatestVersion);
    btnUpdate->setVisible(FIsNewerVersion);
    labCaption->setText(FIsNewerVersion ? tr("A newer version available") : tr("No newer version available"));
}

void TfrmVorelUpdateCheck::btnUpdateClick()
{
    TfrmVorelUpdateCheckUpdate download(this);
    // Both values must be set before exec, since the download dialog reads them when its own
    // button is clicked.
    download.FNewerVersionFileName = FOffer.FileName;
    download.FNewerVersionGroup = FOffer.Group.trimmed();
    download.exec();
    // The flag is tested rather than the result of exec: a finished download alone leaves this
    // dialog open, and only a request to close the program accepts it.
    if (download.FApplicationClose) {
        FApplicationClose = true;
        accept();
    }
}
