/*
 * Checks what surrounds the start of the program: the identity values put into TSettings, the
 * place and size worked out for the main window, and the lock that lets one copy run and passes a
 * later start's request on to it. The placement tests feed stored positions through
 * PlaceMainWindow() and open no window. The lock tests go from two objects in one process, through
 * a lock file left by a dead process, to a child that runs this same test binary. That child must
 * hold the lock and listen before the parent tries to take it.
 */
#include "app/MainWindowPlacement.h"
#include "app/ProgramIdentity.h"
#include "app/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QUuid>

namespace {

// A fresh lock name per call keeps a test apart from the other tests and from parallel runs on the
// same machine.
QString uniqueName()
{
    return QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}

class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    // Any warning fails the test that raised it. Qt drops the pattern when a test function ends,
    // so it is set again before each one.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void identityValuesAreSeeded()
    {
        TSettings s;
        // Starts from a value other than -1, so that the check below proves seeding overwrites the
        // language.
        s.ApplicationLanguage = 4;
        SeedIdentityValues(s);
        QCOMPARE(s.AppGroup, QStringLiteral("2023"));
        QCOMPARE(s.ApplicationID, QStringLiteral("1"));
        QCOMPARE(s.AppVersion, QStringLiteral("7020"));
        QCOMPARE(s.DatabaseVersion, 110);
        QCOMPARE(s.AppVersionShow, QStringLiteral("2023 ver. 7.2"));
        // Three dotted numbers, an x and an optional 32 or 64: 6.1.0x64 and 6.1.0x match, 6.1x64
        // does not.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+x(32|64)?$")).match(s.OSVersion).hasMatch(),
                 qPrintable(s.OSVersion));
        QVERIFY(!s.OSName.isEmpty());
        QCOMPARE(s.ComputerName, QSysInfo::machineHostName());
        QCOMPARE(s.ApplicationLanguage, -1);
        QCOMPARE(ApplicationTitle(), QStringLiteral("Vorelia 2023"));

        // Set first so that the empty path below can only come from the load, which must not keep
        // a leftover value.
        s.UserStuffPath = QStringLiteral("/somewhere/");
        LoadApplicationSettings(s);
        QVERIFY(s.UserStuffPath.isEmpty());
        QCOMPARE(s.PageSize, 1000);
    }

    void placement_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("storedMaximized");
        QTest::addColumn<QRect>("stored"); // left, top, client width, client height
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("maximized");
        // For a null rectangle placement() writes no position, and PlaceMainWindow() sees the
        // defaults of TSettings.
        const QRect none;
        // QPoint() is a null point, for which placement() skips the comparison of the position.
        QTest::newRow("large screen, nothing stored") << QSize(1920, 1080) << false << none << QSize(1500, 940)
                                                      << true << QPoint() << false;
        QTest::newRow("medium screen") << QSize(1366, 900) << false << none << QSize(1200, 770) << true
                                       << QPoint() << false;
        // Both sides come out 15 pixels under the screen: 1280 - 15 = 1265 and 800 - 15 = 785.
        QTest::newRow("small screen opens maximised") << QSize(1280, 800) << false << none << QSize(1265, 785)
                                                      << true << QPoint() << true;
        // Lies within the desktop: 100 + 1300 = 1400 of 1920 across, 50 + 800 = 850 of 1080 down.
        QTest::newRow("stored window reopens as saved")
            << QSize(1920, 1080) << false << QRect(100, 50, 1300, 800) << QSize(1300, 800) << false
            << QPoint(100, 50) << false;
        QTest::newRow("stored at the origin is centred") << QSize(1920, 1080) << false << QRect(0, 0, 1300, 800)
                                                         << QSize(1300, 800) << true << QPoint(0, 0) << false;
        // Exactly 1000 is the limit case: the stored values are dropped and the result is that of
        // the first row.
        QTest::newRow("width not above 1000 ignored") << QSize(1920, 1080) << false << QRect(10, 10, 1000, 700)
                                                      << QSize(1500, 940) << true << QPoint() << false;
        // Wide enough, but the right edge would lie at 900 + 1100 = 2000, beyond 1920.
        QTest::newRow("outside the desktop ignored") << QSize(1920, 1080) << false << QRect(900, 10, 1100, 700)
                                                     << QSize(1500, 940) << true << QPoint() << false;
        QTest::newRow("above the top edge ignored") << QSize(1920, 1080) << false << QRect(100, -30, 1300, 800)
                                                    << QSize(1500, 940) << true << QPoint() << false;
        QTest::newRow("left of the left edge ignored") << QSize(1920, 1080) << false << QRect(-400, 50, 1300, 800)
                                                       << QSize(1500, 940) << true << QPoint() << false;
        // Restored, it comes back centred on that monitor, its title bar on the screen.
        QTest::newRow("maximised on the monitor it was on")
            << QSize(1920, 1080) << true << QRect(1912, -8, 1920, 1050) << QSize(1500, 940) << true
            << QPoint(1920, 0) << true;
    }
    void placement()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, storedMaximized);
        QFETCH(QRect, stored);
        TSettings s;
        s.AppPositionMaximized = storedMaximized;
        if (!stored.isNull()) {
            s.AppPositionLeft = stored.left();
            s.AppPositionTop = stored.top();
            s.AppPositionWidth = stored.width();
            s.AppPositionHeight = stored.height();
        }
        // One monitor at the origin makes up the whole desktop, so screen size and desktop
        // rectangle agree.
        const TMainWindowPlacement placement = PlaceMainWindow(s, screen, QRect(QPoint(0, 0), screen));
        QTEST(placement.ClientSize, "clientSize");
        QTEST(placement.Centred, "centred");
        QFETCH(QPoint, position);
        if (!position.isNull())
            QCOMPARE(placement.Position, position);
        QTEST(placement.Maximized, "maximized");
    }

    // What a save writes (frame position, client size) opens the window at
    // the same place and size: it neither grows nor wanders from run to run.
    void placementIsStableFromRunToRun()
    {
        TSettings s;
        s.AppPositionLeft = 120;
        s.AppPositionTop = 60;
        s.AppPositionWidth = 1300;
        s.AppPositionHeight = 820;
        // Each result becomes the next run's stored value, so a small error adds up: 8 pixels of
        // frame counted into the left edge would give 144 after three runs, not 120.
        for (int run = 0; run < 3; ++run) {
            const TMainWindowPlacement placement = PlaceMainWindow(s, QSize(1920, 1080), QRect(0, 0, 1920, 1080));
            s.AppPositionLeft = placement.Position.x();
            s.AppPositionTop = placement.Position.y();
            s.AppPositionWidth = placement.ClientSize.width();
            s.AppPositionHeight = placement.ClientSize.height();
        }
        QCOMPARE(QRect(s.AppPositionLeft, s.AppPositionTop, s.AppPositionWidth, s.AppPositionHeight),
                 QRect(120, 60, 1300, 820));
    }

    void secondInstanceAsksTheFirstToComeForward()
    {
        const QString name = uniqueName();
        TSingleInstance first(name);
        QVERIFY(first.Acquire());
        QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);

        TSingleInstance second(name);
        QVERIFY(!second.Acquire());
        // wait() runs the event loop in which the first copy gets the request. It counts signals
        // raised during the call, so the request must still be pending when Acquire() returns.
        QVERIFY(raised.wait(5000));
        QCOMPARE(raised.count(), 1);

        first.Release();
        QVERIFY(second.Acquire()); // the lock is free once the first copy has ended
    }

    // A copy that died leaves its lock file and socket behind; the next start
    // takes them over instead of waiting for a window that will never come.
    void lockOfACopyThatDiedIsTakenOver()
    {
        const QString name = uniqueName();
        TSingleInstance probe(name);
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        // Read before the wait below, because processId() gives 0 once the process has ended.
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile lock(probe.LockFileName());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock file's own layout: pid, program, host, machine and boot ids.
        lock.write(QByteArray::number(deadPid) + "\nvorelia\n" + QSysInfo::machineHostName().toUtf8()
                   + "\n" + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
        // Closing flushes the text, so that Acquire() finds the whole lock file.
        lock.close();

        QVERIFY(probe.Acquire());
        probe.Release();
    }

    // Two programs: a child process holds the lock and waits for a request;
    // this process, started second, must not start and must reach it.
    void secondProcessReachesTheFirst()
    {
        // Keeps the child from starting a child of its own should it run this function too.
        if (qEnvironmentVariableIsSet("VORELIA_CHILD_INSTANCE"))
            QSKIP("runs in the child only");
        const QString name = uniqueName();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VORELIA_CHILD_INSTANCE"), name);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childHoldsTheLock")});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Output may arrive in pieces, so it is gathered until the word is whole. The child prints
        // it after taking the lock, so the second copy cannot get there first.
        QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("holding"), 10000);

        TSingleInstance second(name);
        QVERIFY(!second.Acquire());
        // The child gives up after 8 seconds, less than the 10 allowed here, so a lost request
        // shows as a failing exit code rather than a timeout.
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0); // the child passes only when the request arrived
    }

    void childHoldsTheLock()
    {
        const QString name = qEnvironmentVariable("VORELIA_CHILD_INSTANCE");
        if (name.isEmpty())
            QSKIP("started by secondProcessReachesTheFirst");
        TSingleInstance first(name);
        QVERIFY(first.Acquire());
        // The spy must exist before the word goes out, as the parent may send its request as soon
        // as it reads it.
        QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
        fputs("holding\n", stdout);
        // Standard output is a pipe here and is buffered; without the flush each process would
        // wait for the other.
        fflush(stdout);
        QVERIFY(raised.wait(8000));
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
