/*
 * Runs the update check and the package download against a fake web server, and tests the date,
 * version and offer rules by direct calls. The server starts once; before each test init clears
 * its request log, makes a fresh user folder and resets the shared global Settings to version
 * 7020. A test then sets the replies it needs, runs the code, and judges it by the request log,
 * the ini file or the files left in the folder.
 */
#include "app/PackageDownload.h"
#include "app/UpdateCheck.h"
#include "framework/HttpTransport.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "framework/WebLinkSettings.h"
#include "support/FailOnWarning.h"
#include "support/FakeWebApi.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A fixed date keeps the day limits independent of when the tests run.
const QDate Today(2026, 3, 15);
const QString LatestPath = QStringLiteral("/Common/CheckUpdate_GetLatestVersion.php");
const QString ReportPath = QStringLiteral("/Common/ProductInstall.php");
// The path ends in the release group and not in the package's file name, so it stays the same
// whatever name the download is saved under.
const QString PackagePath = QStringLiteral("/Get/product/vorelia_2024");

QString upgradeFixture(const QString &name)
{
    return TestPaths::sourceDir() + QStringLiteral("/tests/fakes/upgrade/") + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Dates are in ISO form: day(-8) is 2026-03-07.
QString day(int offset)
{
    return Today.addDays(offset).toString(Qt::ISODate);
}

}

class TestUpdateCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> fake;
    QString FFolder;

    // Puts a package on the server, with its signature at the same path plus ".sig". The unsigned
    // case removes that reply explicitly, because an earlier call may have set one.
    void servePackage(const QByteArray &bytes, bool signedToo,
                      const QString &signature = QStringLiteral("vorelia_2024.deb.sig"))
    {
        fake->setBytesReply(PackagePath, bytes, QStringLiteral("application/octet-stream"));
        if (signedToo)
            fake->setBytesReply(PackagePath + QStringLiteral(".sig"), fileBytes(upgradeFixture(signature)),
                                QStringLiteral("application/octet-stream"));
        else
            fake->removeReply(PackagePath + QStringLiteral(".sig"));
    }

    // The download's result: ok, error text.
    QPair<bool, QString> download(const QString &fileName)
    {
        TPackageDownload download;
        // The spy must exist before Start, since a refused name can end the download inside that
        // call.
        QSignalSpy finished(&download, &TPackageDownload::Finished);
        download.Start(fileName, QStringLiteral("2024"), FFolder);
        // Waiting after the signal has already come would wait for a second one and use up the
        // full 20 seconds.
        if (finished.isEmpty())
            finished.wait(20000);
        // A download that never ends gets its own error text, so it can be told from a refusal.
        if (finished.isEmpty())
            return {false, QStringLiteral("no end")};
        return {finished.first().at(0).toBool(), finished.first().at(1).toString()};
    }

    QStringList folderFiles() const
    {
        // Hidden files are listed too, so a partial download under a dot name would not go
        // unnoticed.
        return QDir(FFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Only the connection state is made up. The text request is a real one and reaches the fake
    // server through Settings.WebServiceBaseUrl.
    static TUpdateCheckHooks hooks(bool online)
    {
        TUpdateCheckHooks h;
        h.IsInternetConnected = [online] { return online; };
        h.HttpGetText = [](const QString &url) { return HttpGetText(url); };
        return h;
    }

private slots:
    void initTestCase()
    {
        fake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(fake->start());
        // The fixtures are signed for this test keyring, so it has to be set before any download
        // is verified.
        WebLinkSettings.UpgradeKeyring = upgradeFixture(QStringLiteral("test-keyring.gpg"));
    }
    void init()
    {
        failOnAnyWarning();
        fake->clearLog();
        Settings.WebServiceBaseUrl = fake->baseUrl();
        Settings.AppVersion = QStringLiteral("7020");
        FFolder = TestPaths::freshFolder(QStringLiteral("user"));
        // Only the path is set. The folder is fresh, so General.ini exists only if the code under
        // test writes it.
        Settings.IniGeneralUserSettings = FFolder + QStringLiteral("/General.ini");
    }

    void dueRules_data()
    {
        QTest::addColumn<int>("checkUpdate");
        QTest::addColumn<QString>("lastCheck");
        QTest::addColumn<bool>("due");
        // Mode 1 is due on any date other than today, even a later one. Modes 2 and 3 need more
        // than 7 and more than 30 days, so the limit itself is not yet due. Mode 4 is due only
        // while no date is recorded, and a single blank counts as none.
        QTest::newRow("always, tomorrow's date") << 1 << day(1) << true;
        QTest::newRow("always, today") << 1 << day(0) << false;
        QTest::newRow("weekly, 7 days") << 2 << day(-7) << false;
        QTest::newRow("weekly, 8 days") << 2 << day(-8) << true;
        QTest::newRow("monthly, 30 days") << 3 << day(-30) << false;
        QTest::newRow("monthly, 31 days") << 3 << day(-31) << true;
        QTest::newRow("never, empty date") << 4 << " " << true;
        QTest::newRow("never, a year") << 4 << day(-365) << false;
    }
    void dueRules()
    {
        QFETCH(int, checkUpdate);
        QFETCH(QString, lastCheck);
        QFETCH(bool, due);
        QCOMPARE(IsUpdateCheckDue(checkUpdate, lastCheck, Today), due);
    }

    void installReportAfterThirtyDays()
    {
        // No recorded date means due at once. Otherwise the report waits for more than 30 days, so
        // day 30 is still too early.
        QVERIFY(IsInstallReportDue(QString(), Today));
        QVERIFY(!IsInstallReportDue(day(-30), Today));
        QVERIFY(IsInstallReportDue(day(-31), Today));
    }

    void shortVersions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        // The last digit is not shown, the two before it are the minor number and the rest is the
        // major one, both without leading zeros: 10130 splits into 10, 13 and 0 and gives 10.13.
        // Fewer than four digits give an empty text.
        QTest::newRow("7020") << "7020" << "7.2";
        QTest::newRow("7120") << "7120" << "7.12";
        QTest::newRow("10020") << "10020" << "10.2";
        QTest::newRow("10130") << "10130" << "10.13";
        QTest::newRow("08010") << "08010" << "8.1";
        QTest::newRow("three digits") << "702" << "";
    }
    void shortVersions()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(ShortVersionText(version), text);
    }

    void offers_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("latest");
        // Offers are separated by semicolons and their fields by bars, with version, group and
        // file name after the first field. The first offer is the one used: 8010 is above 7020,
        // and its group and short version make "2024 ver. 8.1".
        QTest::newRow("newer") << "Vorelia|8010|2024|vorelia_2024.deb;Old|7000|2022|x" << true << "2024 ver. 8.1";
        QTest::newRow("same") << "Vorelia|7020|2023|vorelia_2023.deb" << false << "2023 ver. 7.2";
        // An error reply leaves the installed version as the latest, while an offer with a blank
        // group or a missing field gives an empty text.
        QTest::newRow("error") << "Error: none" << false << "2023 ver. 7.2";
        QTest::newRow("no group") << "Vorelia|8010| |vorelia.deb" << false << "";
        QTest::newRow("three fields") << "Vorelia|8010|2024" << false << "";
    }
    void offers()
    {
        QFETCH(QString, reply);
        QFETCH(bool, newer);
        QFETCH(QString, latest);
        const TUpdateOffer offer = ParseUpdateOffer(reply, QStringLiteral("7020"), QStringLiteral("2023"));
        const TOfferVerdict verdict = EvaluateVersions(offer, QStringLiteral("7020"), QStringLiteral("2023 ver. 7.2"));
        QCOMPARE(verdict.IsNewer, newer);
        QCOMPARE(verdict.LatestVersion, latest);
    }

    void periodicCheckWritesTheDaysFirst()
    {
        // Mode 4 is due here only because the last date is empty, and 31 days make the install
        // report due as well.
        Settings.CheckUpdate = 4;
        Settings.LastCheckUpdate.clear();
        Settings.LastInstallSend = day(-31);
        fake->setTextReply(LatestPath, QStringLiteral("8010"));
        // The report is answered with status 500, yet its date must still be written, so a failing
        // server is not asked again on the same day.
        fake->setTextReply(ReportPath, QString(), 500);
        QVERIFY(CheckIfUpdateAvailable(hooks(true), Today, Settings));
        IniFile ini(Settings.IniGeneralUserSettings);
        QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("CHECK_UPDATE_LAST"), QString()), day(0));
        QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("LAST_INSTALL_SEND"), QString()), day(0));
        QCOMPARE(fake->requestsTo(ReportPath).size(), 1);
        QCOMPARE(fake->requestsTo(LatestPath).size(), 1);
        // The installed version travels in p2.
        QCOMPARE(fake->requestsTo(LatestPath).first().param(QStringLiteral("p2")), QStringLiteral("7020"));
    }

    void offlineWritesNothing()
    {
        // With both dates empty the check and the report are due, so only the missing connection
        // can hold them back.
        Settings.LastCheckUpdate.clear();
        Settings.LastInstallSend.clear();
        QVERIFY(!CheckIfUpdateAvailable(hooks(false), Today, Settings));
        QVERIFY(!QFile::exists(Settings.IniGeneralUserSettings));
        QVERIFY(fake->requests().isEmpty());
    }

    void aReplyThatIsNoNumberOffersNothing()
    {
        // The check is due since yesterday's date differs from today, while the report already
        // went out today and must not be sent.
        Settings.CheckUpdate = 1;
        Settings.LastCheckUpdate = day(-1);
        Settings.LastInstallSend = day(0);
        // The reply contains a higher version, but the text as a whole is not a number and must
        // not count as an update.
        fake->setTextReply(LatestPath, QStringLiteral("<html>8010</html>"));
        QVERIFY(!CheckIfUpdateAvailable(hooks(true), Today, Settings));
        QCOMPARE(fake->requestsTo(LatestPath).size(), 1);
        QVERIFY(fake->requestsTo(ReportPath).isEmpty());
    }

    void signedPackageLandsUnderItsName()
    {
        servePackage(fileBytes(upgradeFixture(QStringLiteral("vorelia_2024.deb"))), true);
        const auto [ok, error] = download(QStringLiteral("vorelia_2024.deb"));
        QVERIFY2(ok, qPrintable(error));
        // Exactly one file may remain: neither the signature nor a partial download stays behind.
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("vorelia_2024.deb")});
        QCOMPARE(fileBytes(FFolder + QStringLiteral("/vorelia_2024.deb")),
                 fileBytes(upgradeFixture(QStringLiteral("vorelia_2024.deb"))));
    }

    void unsignedOrTamperedPackagesAreDeleted()
    {
        QByteArray tampered = fileBytes(upgradeFixture(QStringLiteral("vorelia_2024.deb")));
        // Changes one byte whatever it held before: an 'A' becomes 'B', anything else becomes 'A'.
        // The size stays the same, so only the content no longer fits the signature.
        tampered[100] = tampered[100] == 'A' ? 'B' : 'A';
        // The first case pairs changed bytes with the genuine signature, the second genuine bytes
        // with no signature at all.
        for (const auto &[bytes, signedToo] : {QPair<QByteArray, bool>{tampered, true},
                                               QPair<QByteArray, bool>{fileBytes(upgradeFixture(
                                                                           QStringLiteral("vorelia_2024.deb"))),
                                                                       false}}) {
            servePackage(bytes, signedToo);
            const auto [ok, error] = download(QStringLiteral("vorelia_2024.deb"));
            QVERIFY(!ok);
            QVERIFY(!error.isEmpty());
            QCOMPARE(folderFiles(), QStringList());
        }
    }

    // The signature matches this package, so the refusal has to come from comparing its version
    // with Settings.AppVersion, and the error text is checked to prove that.
    void olderSignedPackageIsRefused()
    {
        // A package that was genuine once, replayed as the offer of a newer one.
        servePackage(fileBytes(upgradeFixture(QStringLiteral("vorelia_2019.deb"))), true,
                     QStringLiteral("vorelia_2019.deb.sig"));
        const auto [ok, error] = download(QStringLiteral("vorelia_2024.deb"));
        QVERIFY(!ok);
        QVERIFY2(error.contains(u"not newer"), qPrintable(error));
        QCOMPARE(folderFiles(), QStringList());
        // The same signed version once the program is older than it passes.
        Settings.AppVersion = QStringLiteral("7018");
        // The server still offers the same bytes and signature. Only the program's version went
        // from 7020 to 7018, which makes the package newer than the program.
        QVERIFY2(download(QStringLiteral("vorelia_2019.deb")).first, "older program");
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("vorelia_2019.deb")});
    }

    void oddNamesAreRefusedBeforeAnyDownload()
    {
        // Covers a parent folder, a subfolder, an absolute path, a bare ".." and a null name.
        for (const QString &name : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("/tmp/x.deb"),
                                    QStringLiteral(".."), QString()}) {
            const auto [ok, error] = download(name);
            QVERIFY(!ok);
            QVERIFY2(error.contains(u"plain file name"), qPrintable(error));
        }
        // The log was cleared before this test, so an empty one shows that each name was rejected
        // without contacting the server.
        QVERIFY(fake->requests().isEmpty());
    }

    void cancelRemovesThePartialFile()
    {
        // The delay between pieces keeps the download running long enough to be cancelled partway.
        QJsonObject slow{{QStringLiteral("body_file"), upgradeFixture(QStringLiteral("vorelia_2024.deb"))},
                         {QStringLiteral("pieces"), QJsonArray{1000}},
                         {QStringLiteral("piece_delay_ms"), 2000}};
        fake->setReply(PackagePath, slow);
        fake->removeReply(PackagePath + QStringLiteral(".sig"));
        TPackageDownload download;
        QSignalSpy finished(&download, &TPackageDownload::Finished);
        // The user cancels once the first bytes are in.
        connect(&download, &TPackageDownload::Progress, &download, [&download](qint64 received) {
            // Progress may be reported again after the cancel; the Running check keeps it from
            // being cancelled twice.
            if (received > 0 && download.Running())
                download.Cancel();
        });
        download.Start(QStringLiteral("vorelia_2024.deb"), QStringLiteral("2024"), FFolder);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        // A cancel ends with an empty error text, which sets it apart from the failures above,
        // where a text is required.
        QCOMPARE(finished.first().at(1).toString(), QString());
        QVERIFY2(folderFiles().isEmpty(), qPrintable(folderFiles().join(u',')));

        // Another try starts from the beginning.
        servePackage(fileBytes(upgradeFixture(QStringLiteral("vorelia_2024.deb"))), true);
        // The local object named download hides the helper method, hence this->.
        const auto [ok, error] = this->download(QStringLiteral("vorelia_2024.deb"));
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(fileBytes(FFolder + QStringLiteral("/vorelia_2024.deb")),
                 fileBytes(upgradeFixture(QStringLiteral("vorelia_2024.deb"))));
    }
};

// No widgets are involved, so a core application with its event loop is enough for the network
// requests and signals.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
