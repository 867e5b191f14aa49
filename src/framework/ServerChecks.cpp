/*
 * Turns the replies of three web service requests into yes or no answers. The two availability
 * checks count an EError as "no", while CheckMessageForClient lets it through to its caller.
 * WaitCursor is held as a local, so the cursor is restored on every way out, exceptions included.
 */
#include "ServerChecks.h"

#include "HttpTransport.h"
#include "QueryValueEncoding.h"
#include "TarnSettings.h"
#include "TarnTypes.h"
#include "UserPrompt.h"
#include "WebServiceAddress.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace {

// The hourglass for the length of a request; nothing without a GUI.
class WaitCursor {
public:
    // The cursor is changed only on the GUI thread of a QGuiApplication. The decision is stored so
    // that the destructor restores exactly what was set.
    WaitCursor()
        : FActive(qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                  && QThread::currentThread() == QCoreApplication::instance()->thread())
    {
        if (FActive)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (FActive)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and upset Qt's stack of override cursors.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool FActive;
};

}

bool IsInternetConnected()
{
    const WaitCursor cursor;
    try {
        // Only the absence of an exception counts; the reply's text is dropped.
        HttpGetText(WebServiceUrl(QStringLiteral("/Common/IsInternetConnection.php")));
        return true;
    } catch (const EError &) {
        return false;
    }
}

bool IsCatalogServerAvailable()
{
    const WaitCursor cursor;
    try {
        return HttpGetText(WebServiceUrl(QStringLiteral("/VAPI/IsColnectServerAvailable.php"))) == u"yes";
    } catch (const EError &) {
        return false;
    }
}

bool CheckMessageForClient()
{
    const WaitCursor cursor;
    QString text = HttpGetText(WebServiceUrl(QStringLiteral("/Common/MessageForClient.php?p1=")
                                             + EncodeQueryValue(Settings.ApplicationID) + QStringLiteral("&p2=")
                                             + EncodeQueryValue(Settings.AppVersion)));
    text.replace(QStringLiteral("//"), QStringLiteral("\r\n"));
    bool mayProceed = true;
    if (text.contains(u"CanProceed")) {
        // "Msg=Hello;CanProceed=0" ends in 0 and blocks the action. This test must come before the
        // cut at the first semicolon, which removes that digit and leaves "Msg=Hello".
        if (text.endsWith(u'0'))
            mayProceed = false;
        const qsizetype separator = text.indexOf(u';');
        if (separator >= 0)
            text.truncate(separator);
    }
    if (text.contains(u"Msg"))
        UserPrompt::current().showInformation(text.mid(4));
    return mayProceed;
}
