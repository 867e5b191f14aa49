#pragma once

#include "cloudsync/CloudSignIn.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Troubleshooting": tries the browser sign-in with another loopback host
// and port, and forgets the stored tokens. Nothing typed here is saved.
class TfrmVorelSynchroDataWithCloudTroubleshoot : public QDialog {
    Q_OBJECT
public:
    // redirectIP: the setting the address edit opens with; the port edit opens at 8881.
    TfrmVorelSynchroDataWithCloudTroubleshoot(const CloudEndpoints &endpoints, CloudTokens &tokens,
                                              const QString &redirectIP, QWidget *parent = nullptr);

    // The redirect address of the last sign-in tried.
    QString FsDropBoxSynchroRedirect;

    QLineEdit *dbeRedirectIP;
    QCheckBox *chkUseLocalhost;
    QLineEdit *dbeRedirectPort;
    QPushButton *btnTestConnection;
    QPushButton *btnChangeAccount;
    QPushButton *btnClearToken;
    QPushButton *btnClose;
    QLabel *labPage11;

    // The redirect the edits give: "localhost" when ticked, else the
    // trimmed address; the port cut to a whole number.
    QString RedirectUri() const;

private:
    void connectToCloud();
    void setNotConnectedState();

    CloudTokens &FTokens;
    CloudSignIn FSignIn;
};
