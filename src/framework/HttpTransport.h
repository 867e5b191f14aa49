#pragma once

#include <QByteArray>
#include <QString>

// Longest wait of one request, from sending it until its whole body is in.
inline constexpr int DefaultHttpTimeoutMs = 30000;

// GET of a complete URL (http or https). Follows redirects, but never from
// https to http. Returns the body decoded (UTF-8 unless the reply names
// another character set) without leading and trailing white space and
// control characters. Raises EError with the transport's message on a
// transport failure, a time-out or a reply status of 500 or above; any other
// status (404 included) returns its body. Each call uses a network manager
// of its own, so any thread may call it, also several at the same time.
QString HttpGetText(const QString &url, int timeoutMs = DefaultHttpTimeoutMs);

// GET of a complete URL for its raw bytes, by the same rules as HttpGetText,
// through a network manager of its own that carries no credentials. Raises
// EError on a transport failure, a time-out or a status of 500 or above.
QByteArray HttpGetBytes(const QString &url, int timeoutMs = DefaultHttpTimeoutMs);

// The second transport, for a caller whose HttpGetText call failed: a GET
// always fresh from the server, with the executable's file name as agent
// name and the system's proxy configuration. The body is read in chunks of
// 1024 bytes joined as bytes, then taken as UTF-8, untrimmed. Raises EError
// "Cannot open URL <url>" when no reply comes, on a time-out and on a reply
// status of 500 or above; never returns a partial body.
QString ReadUrlText(const QString &url, int timeoutMs = DefaultHttpTimeoutMs);
