#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The busy message while a report is prepared: a borderless white window
// with "Loading report .... " and a Stop button, centred on its owner.
class TfrmVorelDlgMsgWithStopButton : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVorelDlgMsgWithStopButton(QWidget *owner);

    QPushButton *btnStop;
    QLabel *lblMessage;

protected:
    void showEvent(QShowEvent *event) override;
};
