#pragma once

#include <functional>

// The checks every web-using action of the browser runs first.

// A catalogue download is up (its dialog exists or its progress panel
// shows): the action does not start; when the dialog is absent or hidden,
// showDownload brings the download forward. True when the action must stop.
bool DownloadGuard(bool dialogExists, bool dialogVisible, bool panelVisible, const std::function<void()> &showDownload);

// The web service must be reachable (the user may retry) and must have no
// message that ends the action. True when the action may go on.
bool WebGuard();
