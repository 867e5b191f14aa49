// The status lists of a page as the views show them, on a new database made
// with the sample records.
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/DataSetTableModel.h"
#include "database/FDConnection.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QUuid>
#include <QtTest>

// Creates a sample database, links its first record to two statuses and checks that the list's
// data set and table model show both, comma-separated, in a single cell. The settings paths are
// set before the database is made. Creation uses its own connection, which is gone before the
// reading connection opens the same file.
class TestPageStatuses : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void statusColumnShowsEveryStatus()
    {
        const QString user = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = user + QLatin1Char('/');
        Settings.IniGeneralUserSettings = user + QStringLiteral("/General.ini");
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        {
            RecordingPrompt prompt;
            // Lives only in this block, so it is destroyed before db opens the file.
            TFDConnection creating(QStringLiteral("FDConnection2"));
            QVERIFY2(CreateDatabaseFile(path, true, creating, nullptr), qPrintable(prompt.shown.join('\n')));
        }
        TFDConnection db(QStringLiteral("FDConnection1"));
        db.SetDatabase(path);
        db.Open();
        const qint64 record = db.ExecSQLScalar("SELECT MIN(ID) FROM VRL_COLLECTION").toLongLong();
        QVERIFY(record > 0);
        // Sample records may already carry statuses; removing them leaves just the two links added
        // below.
        db.ExecSQL("DELETE FROM VRL_COL_STA_LINK WHERE COL_ID = ?", {record});
        // The status row is found by SYS_INDEX and its ID is selected into the link, so the test
        // doesn't depend on which IDs the creation gave out. If no status matched, the statement
        // would insert nothing and the comparison of names would fail.
        for (const char *status : {"1", "2"})
            db.ExecSQL("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) SELECT ?, ?, ID, 1 FROM VRL_STATUS "
                       "WHERE IS_GROUP = 0 AND SYS = 1 AND SYS_INDEX = " + QString::fromLatin1(status),
                       {QUuid::createUuid().toString().toUpper(), record});
        const QString have = db.ExecSQLScalar("SELECT NAME FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 1").toString();
        const QString wish = db.ExecSQLScalar("SELECT NAME FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 2").toString();

        CollectionMainDataSet main(db);
        // Sorting by ID puts the record with the smallest ID in row 0, which the checks below
        // read.
        main.FSortFields = {"ID"};
        CollectionFilterState state;
        ResetQuickFilter(state.panel, 1000);
        main.SetDataSetMain(state, SqlParameterLookup(db), 1000, true, -1);
        DataSetTableModel model(&main.tabCollectionList());
        const int column = main.tabCollectionList().FieldIndex("STATUS_NAME");
        QCOMPARE(model.data(model.index(0, main.tabCollectionList().FieldIndex("ID"))).toLongLong(), record);
        const QStringList shown = model.data(model.index(0, column)).toString().split(',');
        // The order counts as well: the status with index 1 has to come before the one with index
        // 2.
        QCOMPARE(shown, (QStringList{have, wish}));
        QCOMPARE(model.data(model.index(0, main.tabCollectionList().FieldIndex("STATUS_ID"))).toString(), QString("1,2"));
    }
};

QTEST_GUILESS_MAIN(TestPageStatuses)
#include "tst_pagestatuses.moc"
