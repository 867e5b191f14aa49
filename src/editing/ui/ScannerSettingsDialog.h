#pragma once

#include "editing/ScannerSource.h"

#include <QDialog>

class QComboBox;

// "Device Settings": one list per setting the device offers (mode,
// resolution, source), each at the device's current value.
class ScannerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ScannerSettingsDialog(const QList<ScannerSetting> &settings, QWidget *parent = nullptr);
    ScannerSettings Chosen() const;

private:
    QList<std::pair<QString, QComboBox *>> FCombos;
};
