/*
 * Builds the web address of a catalogue picture and downloads it, answering a failed request with
 * a null picture. The path is worked out first, so a record without a number causes neither a
 * connection test nor a request.
 */
#include "PictureWebFetch.h"

#include "framework/HttpTransport.h"
#include "framework/PictureFunctions.h"
#include "framework/QueryValueEncoding.h"
#include "framework/ServerChecks.h"
#include "framework/TarnTypes.h"
#include "framework/WebServiceAddress.h"

QString HighQualityPicturePath(const QString &uniqueNumber, bool additional, int importType)
{
    const QString number = uniqueNumber.trimmed();
    if (number.isEmpty())
        return {};
    const QString script = importType == 1 ? QStringLiteral("/VAPI/VAPIPhilatelicProductReturnImageHQ.php")
                                           : QStringLiteral("/VAPI/VAPIStampReturnImageHQ.php");
    return script + QStringLiteral("?p1=") + EncodeQueryValue(number)
           + (additional ? QStringLiteral("&p2=A") : QString());
}

QImage FetchHighQualityPicture(const QString &uniqueNumber, bool additional, int importType)
{
    const QString path = HighQualityPicturePath(uniqueNumber, additional, importType);
    if (path.isEmpty() || !IsInternetConnected())
        return {};
    QImage picture;
    try {
        const QByteArray bytes = HttpGetBytes(WebServiceUrl(path));
        // The bytes must look like a known picture format before they are decoded, so a reply such
        // as an error page leaves the picture null.
        if (FindGraphicClass(bytes) != TGraphicKind::None)
            LoadPictureFromStream(bytes, picture);
    } catch (const EError &) {
        return {};
    }
    return picture;
}
