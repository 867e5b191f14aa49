#pragma once

// Checks the online actions run before they start. Each asks the web service
// again (nothing is cached) under the hourglass cursor; UI thread only.

// Whether the web service answers at all, whatever it replies.
bool IsInternetConnected();

// Whether the outside catalogue service behind the web service is available:
// its reply, trimmed, is exactly "yes".
bool IsCatalogServerAvailable();

// Asks the web service whether it has a message for this version of the
// program. Shows the message when there is one (as plain text) and returns
// false when the service blocks the action. A request failure raises EError.
bool CheckMessageForClient();
