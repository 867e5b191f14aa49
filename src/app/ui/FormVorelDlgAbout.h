#pragma once

#include <QDialog>

class QLabel;

// The about box: the program's name and version and what it is built on.
class TfrmVorelDlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgAbout(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *labAboutApp;
    QLabel *labVersion1;
    QLabel *labVersion2;
};
