/*
 * Tries a browser sign-in with a redirect address built from the dialog's own edits, and lets the
 * user clear the tokens. Each attempt runs through connectToCloud(), which takes the address from
 * RedirectUri(), records it in FsDropBoxSynchroRedirect and starts the sign-in with it. A failure
 * to start is shown at once, while a sign-in that fails later arrives as the NotConnected signal
 * and clears the tokens.
 */
#include "cloudsync/ui/FormVorelSynchroDataWithCloudTroubleshoot.h"

#include "cloudsync/CloudTokens.h"
#include "framework/ServerRetry.h"
#include "framework/UserPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TfrmVorelSynchroDataWithCloudTroubleshoot::TfrmVorelSynchroDataWithCloudTroubleshoot(const CloudEndpoints &endpoints,
                                                                                     CloudTokens &tokens,
                                                                                     const QString &redirectIP,
                                                                                     QWidget *parent)
    : QDialog(parent), FTokens(tokens), FSignIn(endpoints, tokens)
{
    setObjectName(QStringLiteral("frmVorelSynchroDataWithCloudTroubleshoot"));
    setWindowTitle(tr("Troubleshooting"));
    // Returns the widget with its own pointer type, so each one can be created, named and stored
    // in a single expression.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    dbeRedirectIP = named(new QLineEdit(redirectIP.trimmed(), this), "dbeRedirectIP");
    chkUseLocalhost = named(new QCheckBox(tr("Use \"localhost\""), this), "chkUseLocalhost");
    // The setting is compared without surrounding spaces but with exact case: " localhost " ticks
    // the box, "Localhost" does not and stays an ordinary address.
    const bool localhost = redirectIP.trimmed() == QLatin1String("localhost");
    chkUseLocalhost->setChecked(localhost);
    dbeRedirectIP->setEnabled(!localhost);
    // The port always opens at the listener's default: trying another is what the dialog is for.
    dbeRedirectPort = named(new QLineEdit(QStringLiteral("8881"), this), "dbeRedirectPort");
    btnTestConnection = named(new QPushButton(tr("Test Connection"), this), "btnTestConnection");
    btnChangeAccount = named(new QPushButton(tr("Change Account"), this), "btnChangeAccount");
    btnClearToken = named(new QPushButton(tr("Clear Token"), this), "btnClearToken");
    btnClose = named(new QPushButton(tr("Close"), this), "btnClose");
    // Push buttons in a QDialog are auto-default, so without this pressing Enter in one of the
    // edits would trigger a button, possibly a sign-in.
    for (QPushButton *button : {btnTestConnection, btnChangeAccount, btnClearToken, btnClose})
        button->setAutoDefault(false);
    labPage11 = named(new QLabel(tr("Connecting to DropBox. Please wait . . ."), this), "labPage11");
    labPage11->hide();

    auto *settings = new QGroupBox(tr("Connection Settings"), this);
    auto *form = new QFormLayout(settings);
    auto *address = new QHBoxLayout;
    address->addWidget(dbeRedirectIP, 1);
    address->addWidget(chkUseLocalhost);
    form->addRow(tr("Redirect IP:"), address);
    form->addRow(tr("Redirect Port:"), dbeRedirectPort);
    auto *actions = new QHBoxLayout;
    for (QPushButton *button : {btnTestConnection, btnChangeAccount, btnClearToken})
        actions->addWidget(button);
    actions->addStretch(1);
    form->addRow(actions);
    form->addRow(labPage11);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addStretch(1);
    layout->addLayout(bottom);

    // Both buttons do the same, because connectToCloud() never looks for a stored token and so
    // starts a fresh sign-in each time.
    connect(btnTestConnection, &QPushButton::clicked, this, &TfrmVorelSynchroDataWithCloudTroubleshoot::connectToCloud);
    connect(btnChangeAccount, &QPushButton::clicked, this, &TfrmVorelSynchroDataWithCloudTroubleshoot::connectToCloud);
    connect(btnClearToken, &QPushButton::clicked, this, [this] { FTokens.ClearTokensUnsaved(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(&FSignIn, &CloudSignIn::NotConnected, this, &TfrmVorelSynchroDataWithCloudTroubleshoot::setNotConnectedState);
}

// The port is read as a number in the C locale, so the user's regional settings do not affect it,
// and its fraction is dropped. "8881" and "8881.9" both give an address ending in ":8881/", while
// "abc" or an empty edit does not parse and gives ":0/".
QString TfrmVorelSynchroDataWithCloudTroubleshoot::RedirectUri() const
{
    const QString host = chkUseLocalhost->isChecked() ? QStringLiteral("localhost") : dbeRedirectIP->text().trimmed();
    bool number = false;
    const double port = QLocale::c().toDouble(dbeRedirectPort->text().trimmed(), &number);
    // "inf" and "nan" can parse as numbers too, and they have no whole value to convert, so they
    // become 0 like unreadable text.
    const long long whole = number && std::isfinite(port) ? static_cast<long long>(std::trunc(port)) : 0;
    return QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(whole) + QLatin1Char('/');
}

// Runs one sign-in attempt. Once Start() has succeeded this method is done, and the later outcome
// comes by signal.
void TfrmVorelSynchroDataWithCloudTroubleshoot::connectToCloud()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    labPage11->setText(tr("Connecting to DropBox."));
    QCoreApplication::processEvents();
    // Recorded before the connection check, so the field holds the address of this attempt even
    // when the machine is offline.
    FsDropBoxSynchroRedirect = RedirectUri();
    // An offline machine gets the warning, not a browser error page.
    if (!WaitForInternetConnection()) {
        // Override cursors are stacked, so every way out has to undo the one set above, or the
        // whole application would keep the wait cursor.
        QApplication::restoreOverrideCursor();
        return;
    }
    const bool started = FSignIn.Start(FsDropBoxSynchroRedirect);
    // Restored before the error prompt, so that the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!started)
        UserPrompt::current().showError(FSignIn.ErrorText());
}

void TfrmVorelSynchroDataWithCloudTroubleshoot::setNotConnectedState()
{
    labPage11->setText(tr("No DropBox connection."));
    FTokens.ClearTokens();
}
