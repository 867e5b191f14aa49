#pragma once

#include <QString>

#include <optional>

// How a web action reacts when the web service cannot be reached: the warning
// "Server unavailable. Please check your internet connection." with Cancel
// and Retry, through the installed UserPrompt. Cancel abandons the action
// without any further message.

// The warning with Cancel and Retry: true for Retry.
bool AskServerRetry();

// Runs IsInternetConnected until it succeeds (true) or the user cancels (false).
bool WaitForInternetConnection();

// HttpGetText of the URL; after a failure the same warning, Retry repeating
// the request. No value when the user cancels.
std::optional<QString> HttpGetTextWithRetry(const QString &url);
