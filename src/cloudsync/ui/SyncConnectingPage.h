#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// "Connecting to DropBox": the sign-in state of a synchronisation dialog
// and, when not connected, the button to sign in again.
class SyncConnectingPage : public QWidget {
    Q_OBJECT
public:
    explicit SyncConnectingPage(QWidget *parent = nullptr);
    void SetStatus(const QString &text);
    void ShowConnectButton(bool on);

signals:
    void ConnectRequested();

private:
    QLabel *labPage11;
    QPushButton *btnConnectToDropBox;
};

// A page heading: bold and a little larger than the text.
class QLabel *SyncPageHeading(QWidget *parent, const QString &text);
