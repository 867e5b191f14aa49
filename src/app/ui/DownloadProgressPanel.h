#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

// The strip along the bottom of the main window that shows a catalogue
// download while its dialog is hidden, and how it ended.
class DownloadProgressPanel : public QFrame {
    Q_OBJECT
public:
    enum class Look { Running, Interrupted, Finished };

    explicit DownloadProgressPanel(QWidget *parent = nullptr);

    void SetLook(Look look);
    Look CurrentLook() const { return FLook; }

    QLabel *labDownloading;
    QProgressBar *VAPISearchProgressBar;
    QLabel *labRemainingTime;
    QPushButton *btnVAPISearchShow;
    QPushButton *btnResume;

signals:
    // A double click on the panel or on one of its two labels.
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Look FLook = Look::Finished;
};
