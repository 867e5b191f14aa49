/*
 * Opens the manual, web service pages and other addresses through the desktop. OpenManual and
 * OpenWebServicePage build a URL and end in OpenDesktopUrl, which reports a failure itself, so its
 * callers need no warning of their own. ContactUsUrl only builds the URL and leaves opening it to
 * the caller.
 */
#include "ShellLinks.h"

#include "framework/ResourceFolder.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/WebLinkSettings.h"
#include "framework/WebServiceAddress.h"
#include "framework/TarnTypes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>

QString ManualStartPage()
{
    return ResourceFilePath(QStringLiteral("Manual/index.html"));
}

void OpenManual()
{
    const QString page = ManualStartPage();
    // Checked beforehand so that the warning can name the missing file.
    if (!QFileInfo::exists(page)) {
        UserPrompt::current().showWarning(
            QCoreApplication::translate("ShellLinks", "The manual is not installed (%1).").arg(page));
        return;
    }
    OpenDesktopUrl(QUrl::fromLocalFile(page));
}

void OpenWebServicePage(const QString &path)
{
    try {
        OpenDesktopUrl(QUrl(WebServiceUrl(path)));
    } catch (const EError &e) {
        // An address that is not https is not opened, and said.
        UserPrompt::current().showWarning(e.message());
    }
}

bool OpenDesktopUrl(const QUrl &url)
{
    // True means the desktop accepted the request, not that the page was loaded.
    if (QDesktopServices::openUrl(url))
        return true;
    // Without a browser or mail program the address is at least shown.
    UserPrompt::current().showWarning(
        QCoreApplication::translate("ShellLinks", "No program on this computer opens this address:\n%1")
            .arg(url.toString(QUrl::PreferLocalFile)));
    return false;
}

QUrl ContactUsUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The mailbox goes into the path because a mailto URL has no host part.
    url.setPath(WebLinkSettings.SupportMailbox);
    return url;
}
