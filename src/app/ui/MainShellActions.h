#pragma once

#include <QObject>

class QAction;
class QThread;
class TfrmVorelMain;

// The main window's actions of the settings dialog, the about box and the
// support mailbox, and the settings dialog's ties to the live window.
class TMainShellActions : public QObject {
    Q_OBJECT
public:
    explicit TMainShellActions(TfrmVorelMain &window);
    ~TMainShellActions() override;

    // The check dialog, after the web service was found (Retry or Cancel).
    void CheckForUpdate();
    // The periodic check and install report, away from the window's thread;
    // a newer version is offered when the answer comes.
    void CheckIfUpdateAvailable();

    QAction *acnSettings;
    QAction *acnAbout;
    QAction *acnContactUs;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Retranslate();
    void acnSettingsExecute();
    void acnAboutExecute();

    TfrmVorelMain &FWindow;
    QThread *FPeriodicCheck = nullptr;
};
