#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TPackageDownload;

// "Upgrading": downloads the offered package into the user folder and checks
// its signature. Nothing is run on this platform: the verified package is
// named and its folder opened, and the program keeps running.
class TfrmVorelUpdateCheckUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelUpdateCheckUpdate(QWidget *parent = nullptr);

    bool FApplicationClose = false;
    QString FNewerVersionFileName;
    QString FNewerVersionGroup;
    bool FbCancel = false;

    // The folder the package goes to: the user folder, else the program's.
    static QString DownloadFolder();

private:
    void btnUpdateClick();
    void btnCancelClick();
    void DownloadFinished(bool ok, const QString &error);

    TPackageDownload *FDownload;
    QPushButton *btnUpdate;
    QPushButton *btnCancel;
    QProgressBar *ProgressBar;
    QLabel *labDownload;
};
