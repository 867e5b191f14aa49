/*
 * Covers small helpers that describe the machine and sort skins, scrollbar modes and auction
 * sites. Helpers that take their input as an argument are checked for exact results, while those
 * that ask the running system are only checked for what holds on any machine. The scrollbar and
 * auction tests also write to the global Settings to check the fallback, and these values stay set
 * afterwards.
 */
#include "framework/AuctionSites.h"
#include "framework/SkinHelpers.h"
#include "framework/SystemIdentity.h"
#include "framework/TarnSettings.h"

#include "support/TestPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Lets QTest hold the enum in a data column.
Q_DECLARE_METATYPE(TScrollbarMode)

class TestSystemFunctions : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void boardSerial()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("serial"));
        QFile file(folder + QStringLiteral("/board_serial"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("  PF2ABC9 \n");
        // Writes are buffered, so the file must be closed before the serial is read back through
        // its path.
        file.close();
        QCOMPARE(ReadBaseBoardSerial(file.fileName()), QStringLiteral("PF2ABC9"));
        // A missing file gives an empty string and, because of init, must not log a warning.
        QCOMPARE(ReadBaseBoardSerial(folder + QStringLiteral("/missing")), QString());
        // The real serial differs by machine and may be unreadable, so only the trimming is
        // checked.
        QCOMPARE(GetBaseBoardSerial(), GetBaseBoardSerial().trimmed());
    }

    void osVersionText_data()
    {
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("text");
        // What follows the three numbers of the kernel version is dropped.
        QTest::newRow("64-bit") << "6.1.0-18-amd64" << "x86_64" << "6.1.0x64";
        QTest::newRow("32-bit") << "10.0.19045" << "i386" << "10.0.19045x32";
        // An architecture with no known width leaves a bare "x", which is why runningSystem can
        // look for that letter everywhere.
        QTest::newRow("other architecture") << "6.1.55" << "arm64" << "6.1.55x";
        QTest::newRow("short version") << "5" << "x86_64" << "5.0.0x64";
    }
    void osVersionText()
    {
        QFETCH(QString, kernel);
        QFETCH(QString, architecture);
        QFETCH(QString, text);
        QCOMPARE(FormatOSVersionText(kernel, architecture), text);
    }

    void runningSystem()
    {
        QVERIFY(GetOSVersionText().contains(QLatin1Char('x')));
        QVERIFY(!GetOSName().isEmpty());
        QVERIFY(!GetComputerName().isEmpty());
        // Fails when the test itself is run under a debugger.
        QVERIFY(!IsRunningInDebugger());
    }

    void skins()
    {
        QVERIFY(IsDarkSkin(QStringLiteral("Office2013DarkGray")));
        QVERIFY(!IsDarkSkin(QStringLiteral("Office2010Blue")));
        QCOMPARE(GetSkinFamily(QStringLiteral("Xmas2008Blue")), 3);
        QCOMPARE(GetSkinFamily(QStringLiteral("iMaginary")), 5);
        // Family names are case-sensitive; a name without a family gives 0.
        QCOMPARE(GetSkinFamily(QStringLiteral("imaginary")), 0);
        QCOMPARE(GetSkinFamily(QStringLiteral("Office2010Blue")), 0);
        QVERIFY(IsLightColor(Qt::white));
        // Full red and green are not enough without blue, while the pale yellow below passes.
        QVERIFY(!IsLightColor(Qt::yellow));
        QVERIFY(IsLightColor(QColor(255, 255, 200)));
        QVERIFY(!IsLightColor(Qt::black));
        QVERIFY(!IsLightColor(Qt::blue));
        // The limit for grays lies between 128 and 130.
        QVERIFY(!IsLightColor(QColor(128, 128, 128)));
        QVERIFY(IsLightColor(QColor(130, 130, 130)));
    }

    void scrollbarMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<TScrollbarMode>("result");
        QTest::newRow("classic") << 0 << TScrollbarMode::Classic;
        QTest::newRow("touch") << 2 << TScrollbarMode::Touch;
        QTest::newRow("hybrid") << 3 << TScrollbarMode::Hybrid;
        QTest::newRow("unknown") << 1 << TScrollbarMode::Classic;
    }
    void scrollbarMode()
    {
        QFETCH(int, mode);
        QFETCH(TScrollbarMode, result);
        QCOMPARE(GetScrollbarMode(mode), result);
        Settings.ScrollbarMode = mode;
        // With -1 the mode comes from Settings, and an unknown value there ends as Classic too.
        QCOMPARE(GetScrollbarMode(-1), result);
    }

    void auctionSite()
    {
        // The expected site is the name without "chk" and with dots for underscores.
        QCOMPARE(GetAuctionSite(QStringLiteral("chkebay_co_uk")), QStringLiteral("ebay.co.uk"));
        QCOMPARE(GetAuctionSite(QStringLiteral("chkebay_com_au")), QStringLiteral("ebay.com.au"));
        // A blank name falls back to the .com site without looking empty to the caller.
        QCOMPARE(GetAuctionSite(QStringLiteral(" ")), QStringLiteral("ebay.com"));
        Settings.OnlineAuctionEBay = QStringLiteral("chkebay_de");
        QCOMPARE(GetAuctionSite(), QStringLiteral("ebay.de"));
    }
};

QTEST_GUILESS_MAIN(TestSystemFunctions)
#include "tst_systemfunctions.moc"
