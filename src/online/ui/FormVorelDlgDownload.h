#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Downloading Information": the non-modal dialog of a running catalogue
// download. The main window's poll writes its controls; its buttons only
// signal, the main window acts.
class TfrmVorelDlgDownload : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgDownload(QWidget *parent = nullptr);

    QLabel *labStampName;
    QLabel *labRemainingTime;
    QLabel *labProgressCount;
    QLabel *Image1;
    QLabel *imgProgress;
    QLabel *imgColnect;
    QProgressBar *ProgressBar;
    QPushButton *btnHide;
    QPushButton *btnStopSearch;
    // The animation frame shown last; advanced by the poll.
    int FiImageIndex = 0;

signals:
    // "Hide", or the window closed by the system: the dialog is hidden.
    void Hidden();
    void StopClicked();
    // A click on the catalogue's logo.
    void LogoClicked();

public slots:
    // Escape only hides, as closing does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();

    QLabel *labPleaseWait;
};
