/*
 * Checks file and process helpers against real folders and real programs. The main subject is a
 * silent delete that removes a path only when its last name has a temporary-folder shape or when
 * it lies inside a parent the caller names; the tests build trees, call it and look at what is
 * left. A refusal is proved by a file or folder that still exists afterwards. The last tests run
 * commands with and without waiting, and then quit the event loop in the middle of a wait.
 */
#include "framework/FileFunctions.h"
#include "framework/ProcessFunctions.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // qFatal ends the whole program, since a missing file would make later checks pass or fail for
    // the wrong reason.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// A folder with a file and a sub-folder inside.
QString makeTree(const QString &path)
{
    writeFile(path + QStringLiteral("/a.txt"));
    writeFile(path + QStringLiteral("/sub/b.txt"));
    return path;
}
}

class TestFileFunctions : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0.00 bytes";
        QTest::newRow("1000") << qint64(1000) << "1000.00 bytes";
        // A unit is left once the number exceeds 1000, while each step divides by 1024: 1001 /
        // 1024 gives 0.98 kb, but 1000 stays in bytes.
        QTest::newRow("1001") << qint64(1001) << "0.98 kb";
        QTest::newRow("1048576") << qint64(1048576) << "1.00 MB";
        QTest::newRow("1024000") << qint64(1024000) << "1000.00 kb";
        QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5.00 GB";
        QTest::newRow("2 TB") << qint64(2) * 1024 * 1024 * 1024 * 1024 << "2.00 TB";
        // TB is the last unit; 2000 TB is over 1000 and gives an empty text.
        QTest::newRow("beyond TB") << qint64(2000) * 1024 * 1024 * 1024 * 1024 << "";
    }
    void formatFileSize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(FormatFileSize(size), text);
    }

    void fileByteSize()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("size"));
        writeFile(folder + QStringLiteral("/five"), "12345");
        QCOMPARE(GetFileByteSize(folder + QStringLiteral("/five")), qint64(5));
        QCOMPARE(GetFileByteSize(folder + QStringLiteral("/missing")), qint64(-1));
    }

    void documentsFolder()
    {
        const QString documents = GetDocumentsFolder();
        QVERIFY(!documents.isEmpty());
        QVERIFY(!documents.endsWith(QLatin1Char('/')));
        QVERIFY(documents.startsWith(QDir::homePath()));
    }

    void ownTemporaryFoldersAreRemoved()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("temporary"));
        for (const QString &name : {QStringLiteral("Temp(ABC-1)"), QStringLiteral("Temp_0F2A"),
                                    QStringLiteral("SynchoTemp")}) {
            const QString path = makeTree(folder + QLatin1Char('/') + name);
            // The trailing slash must not hide the last name, which decides whether the folder may
            // go.
            DeletePathSilently(path + QLatin1Char('/'));
            QVERIFY2(!QFileInfo::exists(path), qPrintable(name));
        }
    }

    void otherPathsAreRefused()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("refused"));
        // The prefixes alone are too little: "Temp(" and "Temp_" need something after them, and
        // "MyTemp_1" shows that the match starts at the beginning of the name.
        const QStringList names{QStringLiteral("Data"), QStringLiteral("Temp"), QStringLiteral("Temp("),
                                QStringLiteral("Temp_"), QStringLiteral("MyTemp_1")};
        for (const QString &name : names) {
            const QString path = makeTree(folder + QLatin1Char('/') + name);
            DeletePathSilently(path);
            QVERIFY2(QFileInfo::exists(path + QStringLiteral("/sub/b.txt")), qPrintable(name));
        }
        writeFile(QDir::homePath() + QStringLiteral("/keep.txt"));
        // Blank paths, the root and the home folder are refused even though "/" is named as the
        // parent.
        for (const QString &path : {QString(), QStringLiteral("  "), QStringLiteral("/"), QDir::homePath(),
                                    QDir::homePath() + QStringLiteral("/")})
            DeletePathSilently(path, QStringLiteral("/"));
        // The home folder is refused although it lies directly inside the parent, which is given
        // here with a step up.
        DeletePathSilently(QDir::homePath(), QDir::homePath() + QStringLiteral("/.."));
        QVERIFY(QFileInfo::exists(QDir::homePath() + QStringLiteral("/keep.txt")));
    }

    void namedParentMayBeCleaned()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("parent"));
        const QString inside = makeTree(folder + QStringLiteral("/Work"));
        const QString outside = makeTree(TestPaths::freshFolder(QStringLiteral("outside")) + QStringLiteral("/Work"));
        DeletePathSilently(outside, folder);
        // As text this path begins with `folder`, but its two steps up lead out of it. A plain
        // prefix comparison would delete the outside tree.
        DeletePathSilently(folder + QStringLiteral("/Work/../../outside/Work"), folder);
        // The named parent only opens what is inside it; the parent itself stays.
        DeletePathSilently(folder, folder);
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/a.txt")));
        QVERIFY(QFileInfo::exists(inside));
        DeletePathSilently(inside, folder + QLatin1Char('/'));
        QVERIFY(!QFileInfo::exists(inside));
        writeFile(folder + QStringLiteral("/file.txt"));
        DeletePathSilently(folder + QStringLiteral("/file.txt"), folder);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/file.txt")));
    }

    void linksAreRemovedNotFollowed()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("links"));
        const QString target = makeTree(TestPaths::freshFolder(QStringLiteral("target")) + QStringLiteral("/Data"));
        const QString temp = folder + QStringLiteral("/Temp_1");
        QDir().mkpath(temp);
        QVERIFY(QFile::link(target, temp + QStringLiteral("/inner")));
        // Here the link itself has a name that may be deleted, while the link above sits within a
        // deletable folder.
        QVERIFY(QFile::link(target, folder + QStringLiteral("/SynchoTemp")));
        DeletePathSilently(folder + QStringLiteral("/SynchoTemp"));
        DeletePathSilently(temp);
        QVERIFY(!QFileInfo::exists(temp));
        // isSymLink() looks at the link itself, while exists() would follow it to the target.
        QVERIFY(!QFileInfo(folder + QStringLiteral("/SynchoTemp")).isSymLink());
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/sub/b.txt")));
    }

    void runProcess()
    {
        QCOMPARE(RunProcess(QStringLiteral("sh"), QStringLiteral("-c \"exit 3\""), rpWait + rpElevated), 3);
        QCOMPARE(RunProcess(QStringLiteral("sh"), QStringLiteral("-c \"exit 0\""), rpWait + rpHidden), 0);
        // A process ended by a signal has no exit code of its own, so the result is -1; $$ is the
        // shell's process id.
        QCOMPARE(RunProcess(QStringLiteral("sh"), QStringLiteral("-c \"kill -9 $$\""), rpWait), -1);
        QCOMPARE(RunProcess(QStringLiteral("/nonexistent/program"), QString(), rpWait), -1);
        QCOMPARE(RunProcess(QStringLiteral("/nonexistent/program"), QString(), 0), -1);

        const QString folder = TestPaths::freshFolder(QStringLiteral("process"));
        const QString marker = folder + QStringLiteral("/done");
        // Without rpWait the result 0 only says that the program started, so the file is polled
        // for. The quotes keep a path with spaces as one argument.
        QCOMPARE(RunProcess(QStringLiteral("touch"), QLatin1Char('"') + marker + QLatin1Char('"'), 0), 0);
        QTRY_VERIFY(QFileInfo::exists(marker));
    }

    // Last: after a quit, every later wait ends at once.
    void quittingStopsTheWait()
    {
        QElapsedTimer timer;
        timer.start();
        int result = 0;
        // The wait has to run inside exec(), so that the quit after 200 ms can arrive while the
        // three-second sleep is still going.
        QTimer::singleShot(0, QCoreApplication::instance(), [&result] {
            result = RunProcess(QStringLiteral("sleep"), QStringLiteral("3"), rpWait);
        });
        QTimer::singleShot(200, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(result, RunProcessStillActive);
        // Less than the 3000 ms of the sleep, so the wait was cut short and did not run to its
        // end.
        QVERIFY(timer.elapsed() < 2500);
    }
};

QTEST_GUILESS_MAIN(TestFileFunctions)
#include "tst_filefunctions.moc"
