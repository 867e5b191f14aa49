// "Delete Stamps" in the Collections tab on a real database: the counts and
// the page after deleting a whole page.
#include "collection/ui/CollectionRecordActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include <memory>

// Both slots of data are set once by initTestCase, while the delete test removes five records for
// good and leaves FTotal as it was. A further test placed after it has to read the count again.
class TestBrowserDelete : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    QString FPath;
    // Row count of VRL_COLLECTION before the delete; the expected counts are derived from it.
    qint64 FTotal = 0;

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        Settings.PageSize = 5;
        // With this off the delete is expected to run without a question, which is why the test
        // can demand an empty prompt list.
        Settings.ConformationDelete = false;
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(FPath, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(FPath), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FTotal = FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        // More than ten records leave a full page after a page of five is gone: 11 - 5 = 6, still
        // at least 5.
        QVERIFY(FTotal > 10);
    }

    // The negative lookahead lets through warnings that begin with "This plugin does not support";
    // other warnings fail the test. Qt keeps such a pattern for one test function, so it is set
    // again in init.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)"))); }

    void deletingAWholePageReloadsAndRecounts()
    {
        TfrmVorelCollection form(FDm->FDConnection1);
        form.resize(1200, 760);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.findChild<QAction *>(QStringLiteral("acnGridViewDetail"))->trigger();
        auto *table = form.findChild<QTableView *>(QStringLiteral("tvListDetails"));
        QTRY_VERIFY(table->model()->rowCount() > 0);
        QCOMPARE(form.tabCollectionList.RecordCount(), 5);
        QCOMPARE(form.FRecCount, FTotal);
        const int id = form.tabCollectionList.FieldIndex(QStringLiteral("ID"));
        // The IDs have to be read before the delete, because the same row numbers hold other
        // records once the page is reloaded.
        QList<qint64> first;
        for (int row = 0; row < 5; ++row)
            first << form.tabCollectionList.ValueAt(row, id).toLongLong();

        table->setFocus();
        // This selects the rows the model holds, which is the loaded page of five and not the
        // whole table.
        table->selectAll();
        RecordingPrompt prompt;
        form.findChild<QAction *>(QStringLiteral("acnDelete"))->trigger();
        QCOMPARE(prompt.shown, QStringList());
        QCOMPARE(FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong(),
                 FTotal - 5);
        // FRecCount is compared as well as the database count, since the form keeps its own total
        // and it has to follow the delete.
        QCOMPARE(form.FRecCount, FTotal - 5);
        QCOMPARE(form.tabCollectionList.RecordCount(), 5);
        for (int row = 0; row < 5; ++row)
            QVERIFY(!first.contains(form.tabCollectionList.ValueAt(row, id).toLongLong()));
        QCOMPARE(FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong(),
                 FTotal - 5);
    }

    void cleanupTestCase() { FDm.reset(); }
};

QTEST_MAIN(TestBrowserDelete)
#include "tst_browserdelete.moc"
