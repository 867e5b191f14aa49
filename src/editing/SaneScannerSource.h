#pragma once

#include "editing/ScannerSource.h"

// Scanners through SANE. Each call runs between its own sane_init and
// sane_exit under one lock for the process, as SANE allows one session at
// a time; SANE reads its configuration folder (SANE_CONFIG_DIR) once per
// process.
class SaneScannerSource : public ScannerSource {
public:
    bool Available() override;
    QList<ScannerDevice> Devices() override;
    QList<ScannerSetting> Settings(const QString &device) override;
    ScanResult Scan(const QString &device, const ScannerSettings &settings, const std::atomic_bool &cancel) override;
};
