#pragma once

#include "cloudsync/SyncProgress.h"
#include "cloudsync/SyncRun.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;

// The pages a run passes (download, import, export, upload) and its result
// page; as the run's progress they move the bars of the page shown.
class SyncRunPages : public QObject, public SyncProgress {
    Q_OBJECT
public:
    // Adds the pages to the stack.
    explicit SyncRunPages(QStackedWidget &stack);

    void Show(SyncRunPage page);
    void ShowResult(const SyncRunResult &result);

    void SetLabel(const QString &text) override;
    void SetMaximum(Bar bar, double maximum) override;
    void SetPosition(Bar bar, double position) override;
    void Advance(Bar bar, double step) override;
    void ProcessEvents() override;

private:
    struct Page {
        QWidget *Widget = nullptr;
        QLabel *Label = nullptr;
        QProgressBar *Files = nullptr;
        QProgressBar *Lines = nullptr;
    };
    Page addPage(const char *name, const QString &heading, bool twoBars);
    QProgressBar *bar(Bar which) const;
    static constexpr int barSteps = 100;

    QStackedWidget &FStack;
    Page FPages[4];
    Page *FCurrent = nullptr;
    QWidget *tsResult;
    QLabel *labResult;
    QLabel *FCounters[5];
    QLabel *FProblems;
};
