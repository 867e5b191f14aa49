/*
 * Uploads one file by FTP with libcurl and reports how it ended. UploadFileByFtp builds the
 * address, sets up a curl handle and blocks in curl_easy_perform, which calls back into readChunk
 * for the data and transferInfo for progress; both share one TTransfer on the stack.
 * FtpRequiresTls holds the rule for when a plain connection is allowed, but the upload itself
 * follows only target.UseTls, so the caller has to bring the two together.
 */
#include "online/ColnectFtpUpload.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

#include <curl/curl.h>

namespace {

constexpr long TimeoutSeconds = 10;

struct TTransfer {
    QFile *File = nullptr;
    const std::function<bool(qint64, qint64)> *Progress = nullptr;
    bool Stopped = false;
};

size_t readChunk(char *buffer, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<TTransfer *>(user);
    // A read of 0 bytes tells curl that the file has ended, so a read error must return the abort
    // code instead or the upload would look complete.
    const qint64 read = transfer->File->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

int transferInfo(void *user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto *transfer = static_cast<TTransfer *>(user);
    // An empty progress function means no reporting and no way to stop. Any result other than 0
    // makes curl abort, and Stopped lets the caller tell this from a real error.
    if (*transfer->Progress && !(*transfer->Progress)(qint64(uploaded), qint64(uploadTotal))) {
        transfer->Stopped = true;
        return 1;
    }
    return 0;
}

// Frees the handle on every way out of the upload; it must not be copied, or the handle would be
// cleaned up twice.
class CurlHandle {
public:
    CurlHandle() : FHandle(curl_easy_init()) {}
    ~CurlHandle()
    {
        if (FHandle)
            curl_easy_cleanup(FHandle);
    }
    CURL *get() const { return FHandle; }

private:
    CURL *FHandle;
};

} // namespace

bool FtpRequiresTls(const QString &host, bool allowPlain)
{
    if (allowPlain)
        return false;
    const QString name = host.trimmed();
    return name.compare(u"localhost", Qt::CaseInsensitive) != 0 && !QHostAddress(name).isLoopback();
}

QString FtpTlsRefusedMessage()
{
    return QCoreApplication::translate("ColnectFtpUpload",
                                       "The FTP server does not accept a secure (TLS) connection. "
                                       "Plain FTP is used only when the setting SubmitFtpAllowPlain is on.");
}

TFtpOutcome UploadFileByFtp(const QString &filePath, const TFtpTarget &target,
                            const std::function<bool(qint64, qint64)> &progress, QString *error)
{
    // A static local, so curl's global setup runs once per process and its result is remembered
    // for later uploads.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    QFile file(filePath);
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(target.Host.trimmed(), QUrl::StrictMode);
    url.setPort(target.Port);
    // Only the bare file name is sent, so the file lands in the login directory of the FTP user.
    url.setPath(QLatin1Char('/') + QFileInfo(filePath).fileName());
    if (!initialised || !url.isValid() || url.host().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("invalid FTP host or file");
        return TFtpOutcome::Failed;
    }
    CurlHandle curl;
    if (!curl.get())
        return TFtpOutcome::Failed;
    TTransfer transfer{&file, &progress};
    const QByteArray address = url.toEncoded();
    const QByteArray user = target.User.toUtf8();
    const QByteArray password = target.Password.toUtf8();
    char message[CURL_ERROR_SIZE] = {};
    CURL *h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(h, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, TimeoutSeconds);
    // Less than one byte per second over ten seconds counts as a stalled transfer and ends it.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, TimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    // CURLUSESSL_ALL makes the transfer fail when the server refuses TLS, rather than going on in
    // plain text; that failure comes back as TlsRefused below.
    curl_easy_setopt(h, CURLOPT_USE_SSL,
                     long(target.UseTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readChunk);
    // Curl keeps only the pointers to transfer and message, so both must live until
    // curl_easy_perform returns.
    curl_easy_setopt(h, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, transferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Curl has progress switched off by default; without this line transferInfo would not be
    // called and the upload could not be stopped.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK)
        return TFtpOutcome::Uploaded;
    // Checked before the error text is set, so a stop by the user leaves error untouched.
    if (transfer.Stopped)
        return TFtpOutcome::Cancelled;
    if (error)
        *error = QString::fromUtf8(message[0] ? message : curl_easy_strerror(result));
    return result == CURLE_USE_SSL_FAILED ? TFtpOutcome::TlsRefused : TFtpOutcome::Failed;
}
