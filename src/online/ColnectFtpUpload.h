#pragma once

#include <QString>

#include <functional>

// Where a submission's archive goes; the password comes from the secret store.
struct TFtpTarget {
    QString Host;
    int Port = 21;
    QString User;
    QString Password;
    bool UseTls = true; // FtpRequiresTls of the host and the setting
};

// TLS is required, its certificate checked, unless the host is this
// computer or plain FTP is allowed (SubmitFtpAllowPlain).
bool FtpRequiresTls(const QString &host, bool allowPlain);

enum class TFtpOutcome { Uploaded, Cancelled, Failed, TlsRefused };

// Stores the file under its own name in binary mode over IPv4, waiting at
// most 10 s for the server. progress(sent, total) is called during the
// transfer and returns false to stop it. error receives the transport's
// text (never the password).
TFtpOutcome UploadFileByFtp(const QString &filePath, const TFtpTarget &target,
                            const std::function<bool(qint64 sent, qint64 total)> &progress, QString *error = nullptr);

// The message of a server that refuses TLS, naming the setting that allows plain FTP.
QString FtpTlsRefusedMessage();
