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
    if (!QFileInfo::exists(page)) {
        UserPrompt::current().showWarning(
            QCoreApplication::translate("ShellLinks", "The manual is not installed (%1).").arg(page));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void OpenWebServicePage(const QString &path)
{
    try {
        QDesktopServices::openUrl(QUrl(WebServiceUrl(path)));
    } catch (const EError &) {
        // An address that is not https is not opened.
    }
}

QUrl ContactUsUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(WebLinkSettings.SupportMailbox);
    return url;
}
