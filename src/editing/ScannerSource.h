#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>

// A scanner or camera as the user picks it: the caption shown and the name
// the source opens it by.
struct ScannerDevice {
    QString name;
    QString vendor;
    QString model;
    QString Caption() const { return (vendor + QLatin1Char(' ') + model).trimmed(); }
};

// One setting a device offers (mode, resolution, source): its choices as
// texts and the one in force.
struct ScannerSetting {
    QString name;
    QString title;
    QStringList choices;
    QString current;
};

// The chosen values by setting name; settings not named keep the device's
// defaults.
using ScannerSettings = QMap<QString, QString>;

// What a scan delivered: the first image, or the reason there is none.
struct ScanResult {
    QImage image;
    QString error;
    bool cancelled = false;
};

// Access to the scanners of the machine. Every call is complete in itself
// (the source starts and stops its library around it), so calls may come one
// after another from any thread, but never two at once.
class ScannerSource {
public:
    virtual ~ScannerSource() = default;

    // False when the scanner library cannot start.
    virtual bool Available() = 0;
    virtual QList<ScannerDevice> Devices() = 0;
    // The settings of the device that the settings dialog offers.
    virtual QList<ScannerSetting> Settings(const QString &device) = 0;
    // Acquires one frame; `cancel` is polled between reads.
    virtual ScanResult Scan(const QString &device, const ScannerSettings &settings, const std::atomic_bool &cancel) = 0;
};
