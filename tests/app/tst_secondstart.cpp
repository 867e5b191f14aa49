#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

// The program itself, started twice as a user would.
class TestSecondStart : public QObject {
    Q_OBJECT
private:
    QProcessEnvironment environmentFor(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.rt"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), home + QStringLiteral("/.fblock"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

private slots:
    // With no database known the first copy waits in its first window; a
    // second start hands over to it and ends at once, writing nothing.
    void secondStartEndsAndLeavesTheFirstRunning()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia");
        QVERIFY(QFile::exists(program));
        const QString home = TestPaths::freshFolder(QStringLiteral("home"));
        QProcess first;
        first.setProcessEnvironment(environmentFor(home));
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        const QDir runtime(home + QStringLiteral("/.rt"));
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.entryList({QStringLiteral("*.sock")}, QDir::System).isEmpty(), 20000);

        QProcess second;
        second.setProcessEnvironment(environmentFor(home));
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTest::qWait(500);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSecondStart)
#include "tst_secondstart.moc"
