/*
 * Decides whether a web action may start: a download in progress blocks it, and the server's
 * message is checked only once the connection stands.
 */
#include "online/WebActionGuards.h"

#include "framework/ServerChecks.h"
#include "framework/ServerRetry.h"

bool DownloadGuard(bool dialogExists, bool dialogVisible, bool panelVisible, const std::function<void()> &showDownload)
{
    if (!dialogExists && !panelVisible)
        return false;
    if ((!dialogExists || !dialogVisible) && showDownload)
        showDownload();
    return true;
}

bool WebGuard()
{
    return WaitForInternetConnection() && CheckMessageForClient();
}
