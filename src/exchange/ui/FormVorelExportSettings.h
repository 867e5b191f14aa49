#pragma once

#include <QDialog>

class QComboBox;

// "Save Settings": the name of a profile to write; an existing name is
// replaced only after a question.
class TfrmVorelExportSaveSettings : public QDialog {
    Q_OBJECT
public:
    TfrmVorelExportSaveSettings(const QStringList &profiles, QWidget *parent = nullptr);
    QString ProfileName() const;

private:
    void accepting();

    QComboBox *dbeName;
    QStringList FProfiles;
};

// "Load Settings": the choice of a saved profile.
class TfrmVorelExportLoadSettings : public QDialog {
    Q_OBJECT
public:
    TfrmVorelExportLoadSettings(const QStringList &profiles, QWidget *parent = nullptr);
    QString ProfileName() const;

private:
    QComboBox *dbeName;
};
