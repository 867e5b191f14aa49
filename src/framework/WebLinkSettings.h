#pragma once

#include <QString>

// Addresses the shell and the browser link to, apart from the web service:
// the outside catalogue, the marketplaces searched (hosts, reached over https), the maker's support
// mailbox, and the OpenPGP keyring an upgrade package's signature must verify
// against (a relative path starts beside the Resource folder). Not stored;
// tests point them elsewhere.
struct TWebLinkSettings {
    QString ColnectHost = QStringLiteral("colnect.com");
    QString HipStampHost = QStringLiteral("www.hipstamp.com");
    QString DelcampeHost = QStringLiteral("www.delcampe.net");
    QString SupportMailbox = QStringLiteral("support@vorelia.example");
    QString UpgradeKeyring = QStringLiteral("Resource/upgrade-keyring.gpg");
};

inline TWebLinkSettings WebLinkSettings;
