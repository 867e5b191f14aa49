#pragma once

#include "online/VAPISearchThread.h"
#include "online/ui/FormVorelDlgDownload.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class DownloadProgressPanel;
class TDMVorelTemp;
class QWidget;

// The main window's side of a catalogue download: starts or resumes the
// worker, polls it every 200 ms into the download dialog or the progress
// panel, stops it (forcing the stop 5000 ms later) and handles its end. The
// window's FfrmVorelDlgDownload and FVAPISearchThread follow the run.
class OnlineSearchRun : public QObject {
    Q_OBJECT
public:
    struct TWindowFields {
        QWidget *&Dialog;
        QObject *&Thread;
    };
    using GatherStartData = std::function<TVAPISearchStartData(int expectedCount)>;

    // panelHost: the window's empty progress strip, which gets the panel.
    OnlineSearchRun(QWidget &window, QWidget &panelHost, TWindowFields fields, TDMVorelTemp &temp,
                    GatherStartData gather);
    ~OnlineSearchRun() override;

    // Search values of the next run.
    QString FVAPICountry;
    QString FVAPIKeywords;
    QString FVAPIIssuedYears;
    bool FVAPIAdditionalImages = true;
    int FVAPIStampCount = 0;
    int FVAPIImportType = 0;

    // A dialog exists or the panel shows.
    bool Active() const;
    // Creates and shows the download dialog, then starts a fresh run.
    void StartWithDialog();
    void StartVAPISearch(bool AResume);
    void ForceStopVAPIDownload(bool AStart);
    void btnVAPISearchShowClick();

    TVAPISearchThread *Worker() const { return FWorker; }
    TfrmVorelDlgDownload *Dialog() const { return FDialog; }
    DownloadProgressPanel *Panel() const { return FPanel; }
    QTimer tmrVAPISearch;
    QTimer tmrVAPIForceStop;

    // Shows the downloaded results (and imports the chosen ones).
    std::function<void()> OpenVAPISearchResults;
    // The logo of the dialog was clicked.
    std::function<void()> OpenCatalogueHomePage;

private:
    void createDialog();
    void freeDialog();
    void releaseWorker();
    void tmrVAPISearchTimer();
    void tmrVAPIForceStopTimer();
    void pollIntoDialog();
    void pollIntoPanel();
    void handleEnd();
    void showPanel();
    void btnResumeClick();

    QWidget &FWindow;
    QWidget &FPanelHost;
    TWindowFields FFields;
    TDMVorelTemp &FTemp;
    GatherStartData FGather;
    DownloadProgressPanel *FPanel;
    QPointer<TfrmVorelDlgDownload> FDialog;
    QPointer<TVAPISearchThread> FWorker;
};
