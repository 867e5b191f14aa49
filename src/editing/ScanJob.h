#pragma once

#include "editing/ScannerSource.h"

#include <QObject>

#include <atomic>

class QThread;

// One scan on a worker thread; Finished comes on the thread that started
// it. Deleting the job cancels a running scan and waits for it.
class ScanJob : public QObject {
    Q_OBJECT
public:
    explicit ScanJob(ScannerSource &source, QObject *parent = nullptr);
    ~ScanJob() override;

    void Start(const QString &device, const ScannerSettings &settings);
    void Cancel() { FCancel = true; }
    bool Running() const { return FThread != nullptr; }

signals:
    void Finished(const ScanResult &result);

private:
    void finish(const ScanResult &result);

    ScannerSource &FSource;
    std::atomic_bool FCancel = false;
    QThread *FThread = nullptr;
};
