/*
 * Checks that a database creation cut off at any of several moments never shows a half-made file
 * under its final name. The creation runs in a helper process, so that it can be killed without
 * ending the test. One undisturbed run supplies both the duration, from which the kill moments are
 * worked out, and the reference figures that later files must match. A last full run then has to
 * clear away the partial files left behind.
 */
#include "database/VorelDataBaseManagment.h"
#include "support/FirebirdTestDb.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace FirebirdTestDb;

namespace {

// What a finished creation with sample records holds, one figure per part it
// writes: the info row, its version, countries, their translations, quantity
// kinds, sample records and the foreign keys added last.
QStringList contents(const QString &path)
{
    // RDB$DATABASE has exactly one row, so the subselects come back as one line of seven figures
    // joined by '|', at indexes 0 to 6.
    return isqlRows(path, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM COM_DATABASE), (SELECT MAX(DATABASE_VERSION) FROM COM_DATABASE), "
        "(SELECT COUNT(*) FROM VRL_COUNTRY), (SELECT COUNT(*) FROM VRL_COUNTRY_LANGUAGE), "
        "(SELECT COUNT(*) FROM VRL_QUANTITES), (SELECT COUNT(*) FROM VRL_COLLECTION), "
        "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY') "
        "FROM RDB$DATABASE;"));
}

QStringList partialFiles(const QString &folder)
{
    // The names begin with a dot, so without QDir::Hidden the list would be empty on Unix even
    // when files were left.
    return QDir(folder).entryList({QStringLiteral(".*.partial")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestCreateCrash : public QObject {
    Q_OBJECT

    QString folder;
    QString target;

    void startCreation(QProcess &process)
    {
        const QString resources = TestPaths::sourceDir() + QStringLiteral("/resources/Resource/");
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The helper gets the path to create and the two resource files. Its error output is
        // forwarded, so its messages appear in the test's own output.
        process.start(QStringLiteral(CREATECRASH_HELPER),
                      {target, resources + QStringLiteral("DatabaseInfo.dat"), resources + QStringLiteral("SampleData.dat")});
        QVERIFY(process.waitForStarted());
    }

    void createToTheEnd()
    {
        QProcess process;
        startCreation(process);
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        folder = TestPaths::freshFolder(QStringLiteral("crash"));
        target = QDir(folder).filePath(QStringLiteral("Vorelia.fdb"));
    }

    // Kills the creation at moments spread over its length: the chosen name
    // then holds nothing or the whole file, and the next creation clears what
    // the killed ones left.
    void killedCreationLeavesNoHalfMadeFile()
    {
        QElapsedTimer clock;
        clock.start();
        createToTheEnd();
        // The whole run in milliseconds, process start included; the kill moments are fractions of
        // it.
        const qint64 length = clock.elapsed();
        const QStringList complete = contents(target);
        QCOMPARE(complete.size(), 1);
        const QStringList figures = complete.first().split(QLatin1Char('|'));
        QCOMPARE(figures.at(0), QStringLiteral("1"));
        QCOMPARE(figures.at(1), QStringLiteral("110"));
        // Countries, translations, quantity kinds and sample records only need to be present;
        // their exact numbers are compared later against this same run.
        for (int part : {2, 3, 4, 5})
            QVERIFY2(figures.at(part).toInt() > 0, qPrintable(complete.first()));
        // The foreign keys come last, so finding all three shows that the creation reached its
        // end.
        QCOMPARE(figures.at(6), QStringLiteral("3"));
        QVERIFY(partialFiles(folder).isEmpty());
        // The name must be free again, or a file found after a kill could be the one from this
        // run.
        QVERIFY(QFile::remove(target));

        int cutShort = 0;
        for (double moment : {0.15, 0.3, 0.45, 0.6, 0.75, 0.9}) {
            QProcess process;
            startCreation(process);
            // With a length of 2000 ms, the moment 0.15 waits 300 ms. If the helper is done by
            // then, it must have succeeded; otherwise it is killed.
            if (process.waitForFinished(int(length * moment))) {
                QCOMPARE(process.exitCode(), 0);
            } else {
                process.kill();
                // The process must be gone before the folder is looked at, or the file could still
                // appear after the check.
                QVERIFY(process.waitForFinished(30000));
            }
            if (!QFile::exists(target)) {
                ++cutShort;
                continue;
            }
            // A file under the final name must be complete, even when the helper was killed just
            // after finishing it.
            QCOMPARE(contents(target), complete);
            QVERIFY(QFile::remove(target));
        }
        // Guards against an empty proof: if no run was interrupted before the file appeared, the
        // loop has tested nothing.
        QVERIFY2(cutShort > 0, "every kill came after the creation had finished");

        createToTheEnd();
        QCOMPARE(contents(target), complete);
        QCOMPARE(partialFiles(folder), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCreateCrash)
#include "tst_createcrash.moc"
