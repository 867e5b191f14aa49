/*
 * Decides when the web service is to be asked for a newer version or sent the install report,
 * reads its answers, and checks an upgrade package's signature. CheckIfUpdateAvailable is the
 * periodic path: it works out from the stored days what is due, records today in the ini file and
 * then sends the requests through the caller's hooks. An offer takes another path, from
 * ParseUpdateOffer to EvaluateVersions, which gives the text to show. VerifyDetachedSignature
 * relies on the version signed with the package, not on the one the offer names. Versions are
 * compared as whole numbers, not as dotted text.
 */
#include "UpdateCheck.h"

#include "framework/DateFunctions.h"
#include "framework/IniFile.h"
#include "framework/ResourceFolder.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/WebLinkSettings.h"
#include "framework/WebServiceAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The ini section of the two day entries; the settings load in UserSettings.cpp reads them back
// from a section of the same name.
const QString Main = QStringLiteral("Main");
const QString GpgvProgram = QStringLiteral("/usr/bin/gpgv");

// The value of a signature notation in gpgv's status lines: the NOTATION_DATA
// lines after its NOTATION_NAME line, joined (gpgv splits a long value and
// percent-escapes it), up to the next notation.
QString SignedNotation(const QString &status, const QString &name)
{
    const QString prefix = QStringLiteral("[GNUPG:] ");
    const QString nameLine = prefix + QStringLiteral("NOTATION_NAME ");
    const QString dataLine = prefix + QStringLiteral("NOTATION_DATA ");
    QByteArray value;
    bool inside = false;
    for (const QString &raw : status.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(nameLine)) {
            // A further name line ends the value. Without this stop, a second notation of the same
            // name would be appended: "7120" and "7130" would read as 71207130.
            if (inside)
                break;
            inside = line.mid(nameLine.size()) == name;
        } else if (inside && line.startsWith(dataLine)) {
            value += line.mid(dataLine.size()).toUtf8();
        }
    }
    // Decoding waits until the pieces are joined, so an escape or a multi-byte character split
    // between two data lines still comes out whole. Without a matching notation the result is
    // empty.
    return QUrl::fromPercentEncoding(value);
}

// Opens the ini file by itself and throws EError when it cannot be written. The settings object is
// const here, so its LastCheckUpdate and LastInstallSend keep the old day until the settings are
// loaded again.
void writeDay(const TSettings &settings, const QString &key, const QDate &today)
{
    IniFile ini(settings.IniGeneralUserSettings);
    ini.WriteString(Main, key, DateToIsoText(today));
    if (!ini.UpdateFile())
        throw EError(ini.LastError());
}

}

bool IsUpdateCheckDue(int checkUpdate, const QString &lastCheck, const QDate &today)
{
    if (lastCheck.trimmed().isEmpty())
        return true;
    const QDate last = IsoTextToDate(lastCheck.trimmed());
    // The limits are exclusive: with 2 and a last check on 1 March, 8 March is 7 days on and not
    // due, 9 March is. A last day in the future gives a negative count, so only 1 is due then.
    switch (checkUpdate) {
    case 1:
        return today != last;
    case 2:
        return last.daysTo(today) > 7;
    case 3:
        return last.daysTo(today) > 30;
    default:
        return false;
    }
}

bool IsInstallReportDue(const QString &lastSend, const QDate &today)
{
    return lastSend.trimmed().isEmpty() || IsoTextToDate(lastSend.trimmed()).daysTo(today) > 30;
}

QString ShortVersionText(const QString &version)
{
    const auto d = [&version](int i) { return version.at(i); };
    if (version.size() == 4)
        return d(1) == u'0' ? QString(d(0)) + u'.' + d(2) : QString(d(0)) + u'.' + d(1) + d(2);
    if (version.size() == 5) {
        // A leading zero of the two-digit major part is dropped as well: "07120" gives "7.12".
        const QString major = d(0) == u'0' ? QString(d(1)) : QString(d(0)) + d(1);
        return major + (d(2) == u'0' ? QString(u'.') + d(3) : QString(u'.') + d(2) + d(3));
    }
    return {};
}

TUpdateOffer ParseUpdateOffer(const QString &reply, const QString &appVersion, const QString &appGroup)
{
    TUpdateOffer offer;
    const QString text = reply.trimmed();
    // Offering the installed version back makes an error reply compare as equal in
    // EvaluateVersions, so it shows as not newer instead of as invalid.
    if (text.contains(u"Error")) {
        offer.Version = appVersion;
        offer.Group = appGroup;
        return offer;
    }
    const QStringList fields = text.split(u';').first().split(u'|');
    // With fewer than four fields the offer stays empty, and EvaluateVersions then finds it
    // invalid. In "Pack|7120|2024|setup.bin;..." the version is 7120 and the group 2024.
    if (fields.size() >= 4) {
        offer.Name = fields[0];
        offer.Version = fields[1];
        offer.Group = fields[2];
        offer.FileName = fields[3];
    }
    return offer;
}

TOfferVerdict EvaluateVersions(const TUpdateOffer &offer, const QString &appVersion, const QString &yourVersion)
{
    const QString version = offer.Version.trimmed();
    const QString installed = appVersion.trimmed();
    const bool valid = version.size() >= 4 && installed.size() > 3 && IsIntegerText(version)
                       && IsIntegerText(installed) && !offer.Group.trimmed().isEmpty();
    if (!valid)
        return {};
    // Installed 7020 and offered 7120 in group 2024 give "2024 ver. 7.12". An equal or lower
    // number falls through to yourVersion.
    if (version.toLongLong() > installed.toLongLong())
        return {true, offer.Group.trimmed() + QStringLiteral(" ver. ") + ShortVersionText(version)};
    return {false, yourVersion};
}

bool IsPlainInstallerName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // The pattern lets dots through, so the two directory names have to be ruled out by
    // themselves.
    return name != u"." && name != u".." && plain.match(name).hasMatch();
}

QString LatestVersionUrl(const TSettings &settings)
{
    return WebServiceUrl(QStringLiteral("/Common/CheckUpdate_GetLatestVersion.php?p1=1&p2=") + settings.AppVersion);
}

QString UpdateOfferUrl(const TSettings &settings)
{
    return WebServiceUrl(QStringLiteral("/Common/CheckUpdate.php?p1=1&p2=") + settings.AppVersion);
}

QString InstallReportUrl(const TSettings &settings)
{
    // All three values go into one arg call, which fills the places in a single pass. In chained
    // calls an encoded slash, "%2F", would be taken for place %2.
    return WebServiceUrl(QStringLiteral("/Common/ProductInstall.php?p1=1&p2=%1&p3=%2&p4=%3")
                             .arg(settings.AppVersion, QString::fromLatin1(QUrl::toPercentEncoding(
                                                           settings.MotherBoardSerial)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(settings.OSVersion))));
}

QString PackageUrl(const QString &group)
{
    return WebServiceUrl(QStringLiteral("/Get/product/vorelia_") + QString::fromLatin1(QUrl::toPercentEncoding(group)));
}

QString UpgradeKeyringPath()
{
    const QString keyring = WebLinkSettings.UpgradeKeyring;
    if (QDir::isAbsolutePath(keyring))
        return keyring;
    // Relative to the folder that holds the program's Resource folder.
    return QDir::cleanPath(ResourceFolder() + QStringLiteral("../") + keyring);
}

// The checks run from keyring to signature to version, and the first failure decides the message.
// error must not be null; it is written only when the result is false.
bool VerifyDetachedSignature(const QString &filePath, const QString &signaturePath, const QString &keyringPath,
                             const QString &installedVersion, QString *error)
{
    if (!QFileInfo::exists(keyringPath)) {
        *error = QCoreApplication::translate("UpdateCheck", "No key to check the package with (%1).").arg(keyringPath);
        return false;
    }
    // By its full path: a gpgv found through PATH could be anyone's program.
    QProcess gpgv;
    // Status lines go to standard output, where SignedNotation's input is read from. The keyring
    // path is made absolute because gpgv looks up a bare name in its own home folder, and "--"
    // keeps a path with a leading dash from being read as an option.
    gpgv.start(GpgvProgram, {QStringLiteral("--status-fd"), QStringLiteral("1"), QStringLiteral("--keyring"),
                             QFileInfo(keyringPath).absoluteFilePath(), QStringLiteral("--"), signaturePath, filePath});
    // waitForFinished is also false when gpgv could not be started or runs past 60 seconds, so
    // both end as an invalid signature.
    if (!gpgv.waitForFinished(60000) || gpgv.exitStatus() != QProcess::NormalExit || gpgv.exitCode() != 0) {
        *error = QCoreApplication::translate("UpdateCheck", "The package's signature is not valid.");
        return false;
    }
    // The notation is read only after gpgv has exited with 0. Equal versions are refused too: a
    // package of 7120 does not pass over an installed 7120.
    const QString version = SignedNotation(QString::fromUtf8(gpgv.readAllStandardOutput()), PackageVersionNotation);
    const QString installed = installedVersion.trimmed();
    if (!IsIntegerText(version) || !IsIntegerText(installed) || version.toLongLong() <= installed.toLongLong()) {
        *error = QCoreApplication::translate("UpdateCheck", "The package is not newer than the installed version.");
        return false;
    }
    return true;
}

bool CheckIfUpdateAvailable(const TUpdateCheckHooks &hooks, const QDate &today, const TSettings &settings)
{
    const bool checkDue = IsUpdateCheckDue(settings.CheckUpdate, settings.LastCheckUpdate, today);
    const bool reportDue = IsInstallReportDue(settings.LastInstallSend, today);
    // The connection is asked about only when something is due. Without one no day is written, so
    // the next call tries again.
    if ((!checkDue && !reportDue) || !hooks.IsInternetConnected())
        return false;
    if (reportDue) {
        writeDay(settings, QStringLiteral("LAST_INSTALL_SEND"), today);
        // The address is built inside the try too, so an EError from InstallReportUrl is dropped
        // like a failed request. One from writeDay, above, reaches the caller.
        try {
            hooks.HttpGetText(InstallReportUrl(settings));
        } catch (const EError &) {
            // The report is best effort; the check goes on.
        }
    }
    if (!checkDue)
        return false;
    writeDay(settings, QStringLiteral("CHECK_UPDATE_LAST"), today);
    QString latest;
    try {
        latest = hooks.HttpGetText(LatestVersionUrl(settings)).trimmed();
    } catch (const EError &) {
        return false;
    }
    const QString installed = settings.AppVersion.trimmed();
    // A reply that is not a plain number, such as an error page, counts as no update. "7120"
    // against an installed 7020 gives true, "7020" gives false.
    return IsIntegerText(latest) && IsIntegerText(installed) && latest.toLongLong() > installed.toLongLong();
}
