#pragma once

#include <QString>

class IniFile;

// Where the cloud file service and its sign-in live, and the application key
// the service knows this program by. Settings, so tests point them at a fake.
struct CloudEndpoints {
    QString RpcUrl = QStringLiteral("https://api.dropboxapi.com");
    QString ContentUrl = QStringLiteral("https://content.dropboxapi.com");
    QString AuthorizeUrl = QStringLiteral("https://www.dropbox.com");
    QString TokenUrl = QStringLiteral("https://api.dropboxapi.com");
    QString AppKey = QStringLiteral("vorelia0sync0ky");
};

// The endpoints from General.ini's section "Main"; a missing value, or one
// that is neither https nor http to a loopback host, keeps its default.
CloudEndpoints ReadCloudEndpoints(const IniFile &ini);

// https, or http to 127.0.0.1, ::1 or localhost.
bool IsAcceptedCloudUrl(const QString &url);
