/*
 * Carries a download from start to end by polling. A start builds the worker and the poll timer;
 * each tick copies the worker's counters into the visible dialog or, when that is hidden, into the
 * panel, and the tick that finds FFinished hands over to handleEnd. That resumes, opens the
 * results or leaves the panel with a button for them. Dialog and worker sit in QPointers because
 * they can be deleted elsewhere, and FFields mirrors both into the window's own pointers.
 */
#include "app/ui/OnlineSearchRun.h"

#include "app/ui/DownloadProgressPanel.h"
#include "database/DataModuleVorelTemp.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "online/ui/BusyAnimationFrames.h"
#include "online/ui/FormVorelDlgDownload.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int PollMs = 200;
constexpr int ForceStopMs = 5000;

// The value is capped at the packet count, so 12 packets of 10 show as 10. The maximum is touched
// only when the count differs.
void followProgress(QProgressBar *bar, const TVAPISearchThread &worker)
{
    if (bar->maximum() != worker.FPacketCount)
        bar->setMaximum(worker.FPacketCount);
    bar->setValue(qMin(int(worker.FPacketNoProgress), bar->maximum()));
}
}

OnlineSearchRun::OnlineSearchRun(QWidget &window, QWidget &panelHost, TWindowFields fields, TDMVorelTemp &temp,
                                 GatherStartData gather)
    : QObject(&window), FWindow(window), FPanelHost(panelHost), FFields(fields), FTemp(temp), FGather(std::move(gather))
{
    setObjectName(QStringLiteral("OnlineSearchRun"));
    FPanel = new DownloadProgressPanel(&panelHost);
    auto *layout = new QVBoxLayout(&panelHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPanel);
    FPanel->btnVAPISearchShow->setText(ResString(rsShowProgress));
    FPanel->btnResume->setText(ResString(rsResume));
    tmrVAPISearch.setInterval(PollMs);
    tmrVAPIForceStop.setInterval(ForceStopMs);
    tmrVAPIForceStop.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, which is 250 ms here.
    tmrVAPIForceStop.setTimerType(Qt::PreciseTimer);
    connect(&tmrVAPISearch, &QTimer::timeout, this, &OnlineSearchRun::tmrVAPISearchTimer);
    connect(&tmrVAPIForceStop, &QTimer::timeout, this, &OnlineSearchRun::tmrVAPIForceStopTimer);
    connect(FPanel->btnVAPISearchShow, &QPushButton::clicked, this, &OnlineSearchRun::btnVAPISearchShowClick);
    connect(FPanel, &DownloadProgressPanel::DoubleClicked, this, &OnlineSearchRun::btnVAPISearchShowClick);
    connect(FPanel->btnResume, &QPushButton::clicked, this, &OnlineSearchRun::btnResumeClick);
}

// As a child of the window the run dies in the window's QObject destructor, after the derived
// class's members. FFields would then refer to dead pointers, which rules out releaseWorker here.
OnlineSearchRun::~OnlineSearchRun()
{
    // The window's fields are gone by now; only the worker is left to stop.
    if (FWorker) {
        FWorker->FForcedStop = true;
        delete FWorker.data();
    }
}

bool OnlineSearchRun::Active() const
{
    // isHidden() looks at the strip's own state, so it still counts as showing while the main
    // window itself is not visible. A hidden dialog counts as active too.
    return FDialog || !FPanelHost.isHidden();
}

void OnlineSearchRun::createDialog()
{
    freeDialog();
    FDialog = new TfrmVorelDlgDownload(&FWindow);
    FFields.Dialog = FDialog;
    connect(FDialog, &TfrmVorelDlgDownload::Hidden, this, &OnlineSearchRun::showPanel);
    // FStop asks the worker to end by itself; the countdown started next covers a worker that does
    // not. If it finishes in time, the poll tick cancels the countdown.
    connect(FDialog, &TfrmVorelDlgDownload::StopClicked, this, [this] {
        if (FWorker)
            FWorker->FStop = true;
        ForceStopVAPIDownload(true);
    });
    connect(FDialog, &TfrmVorelDlgDownload::LogoClicked, this, [this] {
        if (OpenCatalogueHomePage)
            OpenCatalogueHomePage();
    });
    FDialog->show();
}

void OnlineSearchRun::freeDialog()
{
    // Deleted at once rather than later, so the QPointer is null for the code that follows; with
    // no dialog this does nothing.
    delete FDialog.data();
    FFields.Dialog = nullptr;
}

void OnlineSearchRun::releaseWorker()
{
    // The window may have released it on its way out already.
    if (FWorker && FFields.Thread == FWorker.data()) {
        // Set before the delete, which would otherwise wait for a thread that was not told to
        // stop.
        FWorker->FForcedStop = true;
        delete FWorker.data(); // waits for its thread
    }
    FFields.Thread = nullptr;
}

void OnlineSearchRun::StartWithDialog()
{
    // The dialog comes first because StartVAPISearch fills no dialog of its own and removes this
    // one if the start fails.
    createDialog();
    StartVAPISearch(false);
}

void OnlineSearchRun::StartVAPISearch(bool AResume)
{
    QCoreApplication::processEvents();
    // A fresh run drops the rows of the last one; a resumed run keeps what was already fetched.
    if (!AResume && FTemp.cdsImportStampData.Active() && !FTemp.cdsImportStampData.IsEmpty())
        FTemp.cdsImportStampData.EmptyDataSet();
    FPanel->btnVAPISearchShow->setText(ResString(rsShowProgress));
    FPanel->labDownloading->setText(ResString(rsDownloading) + QLatin1Char(':'));
    FPanel->VAPISearchProgressBar->show();
    FPanel->labRemainingTime->show();
    FPanel->SetLook(DownloadProgressPanel::Look::Running);
    FTemp.FbVAPIResume = AResume;
    // Must come before FWorker is assigned again, or the old worker could no longer be reached to
    // stop it.
    releaseWorker();
    try {
        const TVAPISearchStartData start = FGather(FVAPIStampCount);
        FWorker = new TVAPISearchThread(FVAPICountry, FVAPIKeywords, FVAPIIssuedYears, FVAPIAdditionalImages,
                                        FVAPIImportType, start, FTemp);
    } catch (const EError &error) {
        // A failed start leaves neither dialog nor panel, so Active() is false again. A poll tick
        // without a worker returns at once.
        freeDialog();
        FPanelHost.hide();
        UserPrompt::current().showError(error.message());
        return;
    }
    FFields.Thread = FWorker;
    tmrVAPISearch.stop();
    tmrVAPISearch.start();
}

void OnlineSearchRun::ForceStopVAPIDownload(bool AStart)
{
    // Further stop clicks do not extend the wait: clicks at 0 and 4000 ms still force the stop at
    // 5000 ms.
    if (!AStart)
        tmrVAPIForceStop.stop();
    else if (!tmrVAPIForceStop.isActive())
        tmrVAPIForceStop.start();
}

void OnlineSearchRun::tmrVAPIForceStopTimer()
{
    // FFinished is set in the worker's place, so the next poll tick runs the end handling without
    // waiting for the thread.
    if (FDialog && FWorker) {
        FWorker->FForcedStop = true;
        FWorker->FFinished = true;
    }
}

void OnlineSearchRun::tmrVAPISearchTimer()
{
    if (!FWorker)
        return;
    if (FWorker->FFinished) {
        // Both timers stop before handleEnd, which can open prompts and the results form; their
        // event loops would otherwise deliver more ticks and enter it again.
        tmrVAPISearch.stop();
        ForceStopVAPIDownload(false);
        handleEnd();
        return;
    }
    if (!FDialog)
        return;
    if (FDialog->isVisible())
        pollIntoDialog();
    else
        pollIntoPanel();
}

void OnlineSearchRun::pollIntoDialog()
{
    TfrmVorelDlgDownload &dialog = *FDialog;
    if (dialog.labRemainingTime->isHidden())
        for (QLabel *label : {dialog.labStampName, dialog.labRemainingTime, dialog.labProgressCount})
            label->show();
    dialog.labRemainingTime->setText(FWorker->RemainingTimeCaption());
    dialog.labProgressCount->setText(FWorker->Progress());
    // The picture is scaled when the name changes, not at each tick. A null picture clears the
    // image.
    if (dialog.labStampName->text() != FWorker->FStampName) {
        dialog.labStampName->setText(FWorker->FStampName);
        const QImage picture = FWorker->FPicture.copy();
        dialog.Image1->setPixmap(picture.isNull() ? QPixmap()
                                                  : QPixmap::fromImage(picture).scaled(dialog.Image1->size(), Qt::KeepAspectRatio,
                                                                                       Qt::SmoothTransformation));
    }
    followProgress(dialog.ProgressBar, *FWorker);
    const QVector<QPixmap> &frames = BusyAnimationFrames();
    // Each tick advances the animation by one frame and wraps: with 8 frames, index 7 is followed
    // by 0.
    ++dialog.FiImageIndex;
    if (dialog.FiImageIndex >= frames.size())
        dialog.FiImageIndex = 0;
    dialog.imgProgress->setPixmap(frames.at(dialog.FiImageIndex));
}

void OnlineSearchRun::pollIntoPanel()
{
    // The first tick after the dialog was hidden brings up the strip and resets the button, which
    // an earlier end may have left as the one for results.
    if (FPanelHost.isHidden()) {
        FPanel->btnVAPISearchShow->setText(ResString(rsShowProgress));
        FPanelHost.show();
    }
    FPanel->labRemainingTime->setText(FWorker->RemainingTimeCaption());
    FPanel->VAPISearchProgressBar->setFormat(FWorker->Progress());
    followProgress(FPanel->VAPISearchProgressBar, *FWorker);
}

void OnlineSearchRun::handleEnd()
{
    const bool failed = FWorker->FError;
    // Records fetched are always in the results table; should they be gone,
    // the collector learns it here instead of seeing nothing open.
    const TMemTable &results = FTemp.cdsImportStampData;
    if (FTemp.FiVAPIDetailsCount > 0 && (!results.Active() || results.IsEmpty()))
        UserPrompt::current().showError(
            tr("%1 records were downloaded, but the search results hold none of them.").arg(FTemp.FiVAPIDetailsCount));
    if (FDialog && FDialog->isVisible()) {
        // Yes resumes in the same dialog and returns before it is freed. No, like a run without
        // error, opens what has been fetched.
        if (failed && UserPrompt::current().askYesNo(ResString(rsConnectionServerInterrupted) + QLatin1Char(' ')
                                                     + ResString(rsResume) + QLatin1Char('?'))) {
            StartVAPISearch(true);
            return;
        }
        freeDialog();
        if (OpenVAPISearchResults)
            OpenVAPISearchResults();
        return;
    }
    // With the dialog hidden nothing pops up. Freeing the dialog also changes what the panel's
    // button does: btnVAPISearchShowClick then opens the results.
    FPanelHost.show();
    freeDialog();
    FPanel->btnVAPISearchShow->setText(ResString(rsOpenSearchResult));
    FPanel->VAPISearchProgressBar->hide();
    FPanel->labRemainingTime->hide();
    const QString done = QString::number(FTemp.FiVAPIDetailsCount);
    if (failed) {
        FPanel->SetLook(DownloadProgressPanel::Look::Interrupted);
        FPanel->btnResume->show();
        // An end after 120 of 500 records puts "120 / 500" into the text.
        FPanel->labDownloading->setText(ResString(rsConnectionServerInterrupted) + QLatin1Char(' ')
                                        + ResString(rsDownloaded) + QStringLiteral(": ") + done + QStringLiteral(" / ")
                                        + QString::number(FWorker->FStampCount) + QLatin1Char(' ') + ResString(rsRecords3));
    } else {
        FPanel->SetLook(DownloadProgressPanel::Look::Finished);
        FPanel->labDownloading->setText(ResString(rsDownloadFinished) + QStringLiteral(":  ") + done + QLatin1Char(' ')
                                        + ResString(rsRecordsDownloaded));
    }
}

void OnlineSearchRun::showPanel()
{
    FPanelHost.show();
}

void OnlineSearchRun::btnVAPISearchShowClick()
{
    FPanelHost.hide();
    if (FDialog)
        FDialog->show();
    else if (OpenVAPISearchResults)
        OpenVAPISearchResults();
}

void OnlineSearchRun::btnResumeClick()
{
    FPanelHost.hide();
    FPanel->btnResume->hide();
    // handleEnd freed the dialog before it offered this button, so the resumed run needs a new
    // one.
    createDialog();
    StartVAPISearch(true);
}
