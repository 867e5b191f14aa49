/*
 * Runs one package download from a small dialog and reports its outcome. The caller sets the file
 * name and group, then the upgrade button starts FDownload, which reports back through its
 * Progress and Finished signals. A failed attempt returns the dialog to a state from which it can
 * be started again, while a successful one names the package, opens its folder and accepts.
 */
#include "FormVorelUpdateCheckUpdate.h"

#include "app/PackageDownload.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmVorelUpdateCheckUpdate::TfrmVorelUpdateCheckUpdate(QWidget *parent)
    : QDialog(parent), FDownload(new TPackageDownload(this))
{
    setObjectName(QStringLiteral("frmVorelUpdateCheckUpdate"));
    setWindowTitle(tr("Upgrading"));
    resize(319, 144);
    auto *layout = new QVBoxLayout(this);
    labDownload = new QLabel(tr("Download progress"), this);
    labDownload->setObjectName(QStringLiteral("labDownload"));
    labDownload->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    layout->addWidget(labDownload);
    layout->addWidget(ProgressBar);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    btnUpdate = new QPushButton(tr("Upgrade"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmVorelUpdateCheckUpdate::btnUpdateClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmVorelUpdateCheckUpdate::btnCancelClick);
    // The maximum is set before the value because QProgressBar ignores a value outside its range,
    // and the initial maximum is 100. A total of 5000 with 1250 received shows 25%. An unknown
    // total such as -1 becomes 0, which turns the bar into a busy indicator. After a cancel, late
    // progress signals hold the bar at 0.
    connect(FDownload, &TPackageDownload::Progress, this, [this](qint64 received, qint64 total) {
        ProgressBar->setVisible(true);
        ProgressBar->setMaximum(int(qMax<qint64>(total, 0)));
        ProgressBar->setValue(FbCancel ? 0 : int(received));
    });
    connect(FDownload, &TPackageDownload::Finished, this, &TfrmVorelUpdateCheckUpdate::DownloadFinished);
}

QString TfrmVorelUpdateCheckUpdate::DownloadFolder()
{
    // Trimming makes a path of blanks count as unset, so it falls back to the program's folder.
    const QString user = Settings.UserStuffPath.trimmed();
    return user.isEmpty() ? QCoreApplication::applicationDirPath() : user;
}

void TfrmVorelUpdateCheckUpdate::btnUpdateClick()
{
    labDownload->show();
    // Hiding the button keeps a second click from starting another download while one runs. It
    // happens before Start, so a Finished signal arriving during that call could still bring the
    // button back.
    btnUpdate->hide();
    // A flag left from an earlier cancelled attempt would pin the progress bar to 0.
    FbCancel = false;
    FDownload->Start(FNewerVersionFileName, FNewerVersionGroup, DownloadFolder());
}

void TfrmVorelUpdateCheckUpdate::btnCancelClick()
{
    // The button has two roles: with no download running it closes the dialog, otherwise it stops
    // the download and leaves the dialog open.
    if (!FDownload->Running()) {
        reject();
        return;
    }
    FbCancel = true;
    FDownload->Cancel();
}

void TfrmVorelUpdateCheckUpdate::DownloadFinished(bool ok, const QString &error)
{
    // Brings back the upgrade button for another try with the same file name and group. An empty
    // error text means no message is shown.
    if (!ok) {
        btnUpdate->show();
        labDownload->hide();
        ProgressBar->setValue(0);
        if (!error.isEmpty())
            UserPrompt::current().showWarning(error);
        return;
    }
    const QString package = FDownload->PackagePath();
    UserPrompt::current().showInformation(
        tr("The upgrade package was downloaded and its signature checked:\n%1\nInstall it with your system's "
           "package tools.")
            .arg(package));
    // Opens the containing folder, not the package: for /home/u/files/a.pkg that is /home/u/files.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(package).absolutePath()));
    accept();
}
