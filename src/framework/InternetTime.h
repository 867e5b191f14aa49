#pragma once

#include <QDateTime>

// The current date and time from the SNTP server Settings.InternetTimeServer
// ("host" or "host:port", port 123 by default), in local time, corrected by
// half the round trip. ZeroDateTime() when no answer that passes the
// protocol's checks comes within Settings.InternetTimeTimeoutMs; never raises.
// Blocks the calling thread while it waits.
QDateTime GetInternetTime();
