#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The submission's progress: a borderless window over its owner with the
// step line, a bar and "Cancel", which only sets FCancel.
class TfrmVorelDlgProgressWithStopButton : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgProgressWithStopButton(QWidget *owner);

    bool FCancel = false;
    QLabel *labStatus;
    QProgressBar *ProgressBar;
    QPushButton *btnStop;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
};
