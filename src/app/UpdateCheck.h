#pragma once

#include "framework/TarnSettings.h"

#include <QDate>
#include <QString>

#include <functional>

// The periodic look for a newer version of the program, the install report
// and the reading of the web service's offer.

// Whether the periodic check is due: always before the first one; then by
// CheckUpdate (1 another day, 2 more than 7 days on, 3 more than 30 days on,
// anything else never).
bool IsUpdateCheckDue(int checkUpdate, const QString &lastCheck, const QDate &today);
// Whether the install report is due: never sent, or more than 30 days ago.
bool IsInstallReportDue(const QString &lastSend, const QDate &today);

// "7020" gives "7.2", "7120" "7.12", "10020" "10.2", "10130" "10.13"; other
// lengths give an empty text. The last digit is never shown.
QString ShortVersionText(const QString &version);

// The upgrade the web service offers this installation.
struct TUpdateOffer {
    QString Name;
    QString Version;
    QString Group;
    QString FileName;
};
// Reads the check endpoint's reply: "Error" anywhere offers the installed
// version itself; otherwise the first of the ";" records, when it has four
// "|" fields.
TUpdateOffer ParseUpdateOffer(const QString &reply, const QString &appVersion, const QString &appGroup);

// What the check dialog shows of an offer.
struct TOfferVerdict {
    bool IsNewer = false;
    // "2024 ver. 8.1" for a newer one, yourVersion for one not newer, empty
    // for an invalid one.
    QString LatestVersion;
};
TOfferVerdict EvaluateVersions(const TUpdateOffer &offer, const QString &appVersion, const QString &yourVersion);

// Whether an installer name from the web service may be used as a file name
// in the user folder: letters, digits, ".", "_" and "-" only, not "." or "..".
bool IsPlainInstallerName(const QString &name);

// The web service's addresses of the check (Settings.WebServiceBaseUrl; EError
// when it is not https).
QString LatestVersionUrl(const TSettings &settings);
QString UpdateOfferUrl(const TSettings &settings);
QString InstallReportUrl(const TSettings &settings);
QString PackageUrl(const QString &group);

// The keyring file an upgrade package's signature must verify against.
QString UpgradeKeyringPath();
// The notation an upgrade package's signature carries its version in: the
// version is signed with the package, so an older package and its valid
// signature cannot pass for a newer one.
inline const QString PackageVersionNotation = QStringLiteral("version@vorelia.example");

// Whether gpgv accepts the detached signature of a file against a keyring and
// the signature states a version newer than installedVersion; error tells why
// not.
bool VerifyDetachedSignature(const QString &filePath, const QString &signaturePath, const QString &keyringPath,
                             const QString &installedVersion, QString *error);

// What the periodic check needs of the network; both may be called from a
// worker thread.
struct TUpdateCheckHooks {
    std::function<bool()> IsInternetConnected;
    std::function<QString(const QString &url)> HttpGetText;
};

// The periodic check and install report: the day of each is written into
// General.ini before its request goes out, and only once the web service
// answers at all, so a failed request is not repeated before the next
// period. True when the web service names a newer version than the one
// installed (the caller asks whether to look at it).
bool CheckIfUpdateAvailable(const TUpdateCheckHooks &hooks, const QDate &today, const TSettings &settings);
