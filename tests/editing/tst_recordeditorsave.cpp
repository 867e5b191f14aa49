// The record editor's lists and save on a real database, read back with
// isql-fb.
#include "EditorFixture.h"

#include "database/CachedDataSet.h"
#include "editing/RecordStatuses.h"
#include "support/FailOnWarning.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

using namespace FirebirdTestDb;

namespace {

// Row of the first match, or -1 if there is none. It reads by row number through a const
// reference, so the current record of the list does not move. TickStatus takes such a row number,
// not a status id.
int rowOf(const CachedDataSet &dataSet, const char *field, const QVariant &value)
{
    const int column = dataSet.FieldIndex(QLatin1String(field));
    for (int row = 0; row < dataSet.RecordCount(); ++row)
        if (CachedDataSet::ValuesEqual(dataSet.ValueAt(row, column), value))
            return row;
    return -1;
}

// Texts of one column in the order of the list, so comparing them checks the order too. A NULL
// comes out as an empty string: a holding row that is not stored shows "" as its ID.
QStringList column(const CachedDataSet &dataSet, const char *field)
{
    QStringList values;
    const int index = dataSet.FieldIndex(QLatin1String(field));
    for (int row = 0; row < dataSet.RecordCount(); ++row)
        values << dataSet.ValueAt(row, index).toString();
    return values;
}

// Changes one field of the row at a position, as a user would in the grid. Locate makes that row
// current, Edit must come before SetValue, and Post completes the change. The list's current row
// stays there afterwards. A position that does not exist fails the test before anything is edited.
void setHolding(CachedDataSet &list, int pos, const char *field, const QVariant &value)
{
    QVERIFY(list.Locate(QStringLiteral("POS"), {pos}));
    list.Edit();
    list.SetValue(QLatin1String(field), value);
    list.Post();
}

}

class TestRecordEditorSave : public QObject {
    Q_OBJECT

    EditorFixture F;
    // Ids of the two statuses with SYS_INDEX 1 and 2. They are looked up in the database once, so
    // the tests do not depend on their numbers.
    qint64 FHave = 0;
    qint64 FWish = 0;

    RecordEditor &editor() { return *F.Editor; }
    CachedDataSet &record() { return F.Records(); }

private slots:
    void initTestCase()
    {
        QVERIFY(F.CreateTemplate());
        QVERIFY(F.Open(9001));
        // The connection is reached through the opened fixture, so 9001 is opened just for these
        // two reads and closed again.
        TFDConnection &db = F.Vorelon->FDConnection1;
        FHave = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 1")).toLongLong();
        FWish = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 2")).toLongLong();
        F.Close();
    }

    void init()
    {
        failOnAnyWarning();
        // Tests that want the question turn it on themselves. Without this reset the last data row
        // of movingOnAsksAsTheSettingSays would leave it on for the tests after it.
        Settings.ConformationEditingOneByOne = false;
    }

    void cleanup() { F.Close(); }

    void showingARecordChangesNothing()
    {
        RecordingPrompt prompt;
        QVERIFY(F.Open(9001));
        QCOMPARE(column(editor().tabKeywordsAlready, "KEY_NAME"), QStringList{"Birds"});
        // Record 9001 starts with just FWish ticked. The status tests below build on that.
        QCOMPARE(TickedStatusIds(editor().tabStatusList), QList<qint64>{FWish});
        const QStringList groups = column(editor().tabStatusGroup, "NAME");
        QVERIFY(groups.contains("Marks"));
        QVERIFY(!groups.contains("Empty group"));
        QCOMPARE(record().Value("SERIES").toString(), QStringLiteral("Lost series"));

        // Moving on is when a pending change would be saved. The setting is off, so a wrong change
        // would be stored without a question, and the missing prompt alone proves little. The old
        // edit time and SYNC 0 read back below are the real proof.
        editor().Navigate(RecordEditor::Move::Next);
        QCOMPARE(prompt.shown, QStringList());
        QVERIFY(record().Value("ID").toLongLong() != 9001);
        F.Close();
        QCOMPARE(isqlRows(F.FPath, "SELECT RECORD_LAST_EDIT, SYNC FROM VRL_COLLECTION WHERE ID = 9001"),
                 QStringList{"2020-01-02 00:00:00.0000|0"});
    }

    void movingOnAsksAsTheSettingSays_data()
    {
        QTest::addColumn<bool>("oneByOne");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");
        // With the setting off the answer is never asked for, so one row covers that case. "Penny"
        // is the name stored before the change.
        QTest::newRow("setting off saves silently") << false << false << false << "Changed";
        QTest::newRow("setting on, No discards") << true << false << true << "Penny";
        QTest::newRow("setting on, Yes saves") << true << true << true << "Changed";
    }

    void movingOnAsksAsTheSettingSays()
    {
        QFETCH(bool, oneByOne);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        Settings.ConformationEditingOneByOne = oneByOne;
        RecordingPrompt prompt;
        prompt.yesNoAnswer = answer;
        QVERIFY(F.Open(9001));
        record().SetValue("NAME", "Changed");
        // The move to the next record triggers the question or the silent save. The result is then
        // read by ID, as another record is shown.
        editor().Navigate(RecordEditor::Move::Next);
        QCOMPARE(prompt.shown, asked ? QStringList{"yesno: Do you want to save your changes?"} : QStringList());
        F.Close();
        QCOMPARE(isqlRows(F.FPath, "SELECT NAME FROM VRL_COLLECTION WHERE ID = 9001"), QStringList{stored});
    }

    // Unlike moving on, closing asks even though init has turned the setting off. The first half
    // shows that an unchanged record closes without a question, the second that one changed field
    // is enough to raise it.
    void closingAfterAChangeAlwaysAsks()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(F.Open(9001));
        QVERIFY(editor().CloseRequested());
        QCOMPARE(prompt.shown, QStringList());
        QVERIFY(F.Open(9001));
        record().SetValue("DENOMINATION", "1d");
        QVERIFY(editor().CloseRequested());
        QCOMPARE(prompt.shown, QStringList{"yesno: Do you want to save your changes?"});
    }

    void derivedColumnsOfTheSave_data()
    {
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("nameYear");
        // The edit time itself changes from run to run, so the query reduces it to "stamp" or "no
        // stamp".
        const QString stamp = "SELECT IIF(RECORD_LAST_COLNECT_DATA_EDIT IS NULL, 'no stamp', 'stamp'), COU_NAME FROM VRL_COLLECTION WHERE ID = %1";
        // Only COU_ID is set, so the name Lemuria has to be filled in by the code under test. The
        // empty last column skips the NAME_YEAR check for a new record.
        QTest::newRow("only a country on a new record") << true << QVariantMap{{"COU_ID", 9102}} << stamp << "stamp|Lemuria" << "";
        // CATALOG_NUMBER alone leaves the stamp empty, while the Michel number in the next row
        // sets it. The two blanks before the bracket belong to the expected NAME_YEAR.
        QTest::newRow("only CATALOG_NUMBER") << false << QVariantMap{{"CATALOG_NUMBER", "C2"}} << stamp << "no stamp|Atlantis" << "Penny  (1840)";
        QTest::newRow("Michel") << false << QVariantMap{{"MICHEL_NUMBER", "M2"}} << stamp << "stamp|Atlantis" << "Penny  (1840)";
        const QString name = "SELECT NAME, ISSUED_YEAR FROM VRL_COLLECTION WHERE ID = %1";
        QTest::newRow("name and year") << false << QVariantMap{{"NAME", "Penny Black"}} << name << "Penny Black|1840"
                                       << "Penny Black  (1840)";
        // A typed null clears the year. The brackets stay in NAME_YEAR with nothing between them.
        QTest::newRow("no year") << false << QVariantMap{{"NAME", "X"}, {"ISSUED_YEAR", QVariant(QMetaType(QMetaType::Int))}}
                                 << name << "X|<null>" << "X  ()";
        // The _K columns hold a number taken from the text: "12a" gives 12, "S 0045" gives 45 and
        // "000123" gives 123. A text without digits gives NULL, and so does the ten-digit
        // 1234567890.
        QTest::newRow("sort twins")
            << false
            << QVariantMap{{"MICHEL_NUMBER", "12a"}, {"STANLEY_GIBBONS_NUMBER", "S 0045"}, {"SCOTT_NUMBER", "000123"},
                           {"YVERT_ET_TELLIER_NUMBER", "1234567890"}, {"AFA_NUMBER", "abc"}}
            << "SELECT MICHEL_NUMBER_K, STANLEY_GIBBONS_NUMBER_K, SCOTT_NUMBER_K, YVERT_ET_TELLIER_NUMBER_K, AFA_NUMBER_K "
               "FROM VRL_COLLECTION WHERE ID = %1"
            << "12|45|123|<null>|<null>" << "Penny  (1840)";
    }

    void derivedColumnsOfTheSave()
    {
        QFETCH(bool, newRecord);
        QFETCH(QVariantMap, values);
        QFETCH(QString, select);
        QFETCH(QString, expected);
        QFETCH(QString, nameYear);
        RecordingPrompt prompt;
        QVERIFY(newRecord ? F.OpenNew() : F.Open(9001));
        // Read before the save, since the query needs it after Close and a new record's ID is not
        // known to the data rows.
        const qint64 id = record().Value("ID").toLongLong();
        // A QVariantMap runs in key order, so the fields are set alphabetically and not in the
        // order written in the data rows.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            record().SetValue(it.key(), it.value());
        QVERIFY(editor().SaveRecordEdits(false, false));
        QCOMPARE(prompt.shown, QStringList());
        // NAME_YEAR is checked on the record in memory, before the close, while the other values
        // are read from the database.
        if (!nameYear.isEmpty())
            QCOMPARE(record().Value("NAME_YEAR").toString(), nameYear);
        F.Close();
        QCOMPARE(isqlRows(F.FPath, select.arg(id)), QStringList{expected});
    }

    // FChanged should be set when the edited field is the one the current view goes by: 10 goes
    // with SHAPE and 1 with SERIES. A name edited under 10 is saved but leaves FChanged false.
    void viewByDimensionOfAChange_data()
    {
        QTest::addColumn<int>("viewBy");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("changed");
        QTest::newRow("shape under shape") << 10 << "SHAPE" << true;
        QTest::newRow("name under shape") << 10 << "NAME" << false;
        QTest::newRow("series under series") << 1 << "SERIES" << true;
    }

    void viewByDimensionOfAChange()
    {
        QFETCH(int, viewBy);
        QFETCH(QString, field);
        QFETCH(bool, changed);
        RecordingPrompt prompt;
        QVERIFY(F.Open(9001));
        // Set before the save, which compares the changed field with it.
        editor().FiViewBy = viewBy;
        record().SetValue(field, "Round");
        QVERIFY(editor().SaveRecordEdits(false, false));
        QCOMPARE(editor().FChanged, changed);
    }

    void statusTicksBecomeLinks()
    {
        RecordingPrompt prompt;
        QVERIFY(F.Open(9001));
        CachedDataSet &statuses = editor().tabStatusList;
        // Two statuses are added and the one ticked at the start is removed, so the save has to
        // insert and delete links.
        editor().TickStatus(rowOf(statuses, "ID", FHave), true);
        editor().TickStatus(rowOf(statuses, "ID", 9301), true);
        editor().TickStatus(rowOf(statuses, "ID", FWish), false);
        QVERIFY(editor().SaveRecordEdits(false, false));
        // The record in memory has to carry the new status values as well as the link table.
        QCOMPARE(record().Value("STATUS_ID").toString(), QStringLiteral("1"));
        QCOMPARE(record().Value("STATUS_CUSTOM").toString(), QStringLiteral("3"));
        QVERIFY(editor().FFinalStatusChanged);
        F.Close();
        // The link to FWish is gone. New links have neither a GUID nor a SYNC value, so both print
        // as <null>.
        QCOMPARE(isqlRows(F.FPath, "SELECT STA_ID, UNIQUE_GUID, SYNC FROM VRL_COL_STA_LINK WHERE COL_ID = 9001 ORDER BY STA_ID"),
                 (QStringList{QString::number(FHave) + "|<null>|<null>", "9301|<null>|<null>"}));
    }

    void holdingsListMergesKindsAndHoldings()
    {
        QVERIFY(F.Open(9002));
        CachedDataSet &list = editor().cdsQuantitesShow();
        // Three rows are what a record without holdings shows, as the next test checks. Record
        // 9002 has holdings of its own: a second Mint and the condition Odd bring the list to
        // five.
        QCOMPARE(column(list, "POS"), (QStringList{"1", "2", "3", "4", "5"}));
        // An empty ID marks a row that is offered for filling but not stored. Only 9601, 9602 and
        // 9603 exist in the table.
        QCOMPARE(column(list, "ID"), (QStringList{"", "9601", "", "9602", "9603"}));
        QCOMPARE(column(list, "CONDITION"), (QStringList{"", "Mint", "Used", "Mint", "Odd"}));
        QCOMPARE(column(list, "QUANTITY_HAVE"), (QStringList{"0", "2", "0", "1", "0"}));
        // Building the merged list writes into it, but that must not count as a change by the
        // user.
        QCOMPARE(column(list, "CHANGED"), (QStringList{"0", "0", "0", "0", "0"}));
        QVERIFY(!editor().Unsaved.holdings);
    }

    void holdingsAreStoredOnlyWhenFilled()
    {
        RecordingPrompt prompt;
        QVERIFY(F.Open(9001));
        QCOMPARE(editor().cdsQuantitesShow().RecordCount(), 3);
        // Saves with nothing filled in. The single row read back further down shows that this
        // stored none of the three offered rows.
        editor().Save();
        setHolding(editor().cdsQuantitesShow(), 2, "QUANTITY_HAVE", 2);
        QVERIFY(editor().Unsaved.holdings);
        editor().Save();
        F.Close();
        // A new GUID can't be predicted, so its shape is tested: 36 hex digits or dashes in braces
        // give "braced", anything else prints the value itself. Braces have a meaning in SIMILAR
        // TO and need the escape character, whose backslash is doubled for C++.
        const QString select = "SELECT CONDITION, QUANTITY_HAVE, SYNC, IIF(UNIQUE_GUID SIMILAR TO "
                               "'\\{[0-9A-F-]{36}\\}' ESCAPE '\\', 'braced', UNIQUE_GUID) "
                               "FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 9001";
        QCOMPARE(isqlRows(F.FPath, select), QStringList{"Mint|2|1|braced"});

        QVERIFY(F.Open(9001));
        // Setting the quantity back to 0 must delete the stored row, not keep it with a zero.
        setHolding(editor().cdsQuantitesShow(), 2, "QUANTITY_HAVE", 0);
        editor().Save();
        F.Close();
        QCOMPARE(isqlRows(F.FPath, select), QStringList());
    }

    void filledThenEmptiedKindIsNotStored()
    {
        QVERIFY(F.Open(9001));
        // Both changes happen before any save, so the row has been touched but has no stored
        // counterpart. The save must not insert it.
        setHolding(editor().cdsQuantitesShow(), 3, "QUANTITY_WISH", 4);
        setHolding(editor().cdsQuantitesShow(), 3, "QUANTITY_WISH", 0);
        editor().Save();
        F.Close();
        QCOMPARE(isqlRows(F.FPath, "SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 9001"), QStringList{"0"});
    }

    void deletingAHoldingRowRenumbersAndDeletesTheStoredOne()
    {
        QVERIFY(F.Open(9002));
        CachedDataSet &list = editor().cdsQuantitesShow();
        // DeleteHolding works on the current row, so the list is moved there first.
        QVERIFY(list.Locate("POS", {2}));
        editor().DeleteHolding();
        // The rows behind the deleted one move up: 3, 4 and 5 become 2, 3 and 4. Stored holding
        // 9601 is gone from the list at once, but from the table only after the save.
        QCOMPARE(column(list, "POS"), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(list, "ID"), (QStringList{"", "", "9602", "9603"}));
        QVERIFY(editor().Unsaved.holdings);
        editor().Save();
        F.Close();
        QCOMPARE(isqlRows(F.FPath, "SELECT ID, SYNC FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 9002 ORDER BY ID"),
                 (QStringList{"9602|1", "9603|1"}));
    }

    void haveFollowsTheQuantityWhenBoxTicked()
    {
        QVERIFY(F.Open(9001));
        editor().QuantitesChangeStatuses = true;
        // The row number is looked up once, while the lambda reads the tick anew at each call.
        const int have = rowOf(editor().tabStatusList, "ID", FHave);
        const auto ticked = [&] {
            return editor().tabStatusList.ValueAt(have, editor().tabStatusList.FieldIndex("CHECKED")).toInt() == 1;
        };
        // Posting the quantity is enough to move the tick. There is no save in between.
        setHolding(editor().cdsQuantitesShow(), 1, "QUANTITY_HAVE", 1);
        QVERIFY(ticked());
        setHolding(editor().cdsQuantitesShow(), 1, "QUANTITY_HAVE", 0);
        QVERIFY(!ticked());
        // The tick is back where it started, yet the statuses still count as unsaved.
        QVERIFY(editor().Unsaved.statuses);
    }

    void openSeriesListFollowsTheSaveAsAFreshReadWould()
    {
        QVERIFY(F.Open(9001));
        // The list is opened before the saves, so it has to be kept up to date by them and is not
        // simply read afterwards.
        F.Lists->SetDataSetSeries(true);
        CachedDataSet &series = F.Lists->tabSeries;
        // A series that at least two other records use. It is therefore in the list before 9001
        // takes it and must remain after 9001 leaves it.
        const QString shared = F.Vorelon->FDConnection1
                                   .ExecSQLScalar(QStringLiteral("SELECT FIRST 1 SERIES FROM VRL_COLLECTION WHERE ID <> 9001 "
                                                                 "AND SERIES <> '' GROUP BY SERIES HAVING COUNT(*) > 1"))
                                   .toString();
        QVERIFY(!shared.isEmpty());
        // Saves 9001 with the given series and compares the open list with a new read of the
        // table. Both are sorted first, so the order is not part of the check, but a doubled or
        // missing entry is.
        const auto saveSeries = [&](const QString &text) {
            record().SetValue(QStringLiteral("SERIES"), text);
            editor().Save();
            QStringList shown = column(series, "SERIES");
            shown.sort();
            QStringList fresh;
            QSqlQuery read(F.Vorelon->FDConnection1.Db());
            if (read.exec(QStringLiteral("SELECT SERIES FROM VRL_COLLECTION WHERE NOT(SERIES IS NULL) AND (SERIES <> '') "
                                         "GROUP BY SERIES")))
                while (read.next())
                    fresh << read.value(0).toString();
            fresh.sort();
            return shown == fresh;
        };
        QVERIFY(saveSeries(QStringLiteral("Fresh series")));   // the unique old one goes
        // 9001 was its sole user, so the list must drop it once the record is renamed.
        QVERIFY(!series.Locate(QStringLiteral("SERIES"), {QStringLiteral("Lost series")}));
        QVERIFY(saveSeries(shared));                            // an existing one is not doubled
        QVERIFY(saveSeries(QString()));                         // no series
        // Clearing the series of 9001 must not take away an entry that other records still use.
        QVERIFY(series.Locate(QStringLiteral("SERIES"), {shared}));
    }

    void failedSaveKeepsEveryChangeAndTheNextStoresEachOnce()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(F.Open(9001));
        TFDConnection &db = F.Vorelon->FDConnection1;
        // The trigger names the exception, so the exception has to exist first. From here on each
        // insert of a purchase is refused by the database.
        db.ExecSQL("CREATE EXCEPTION E_NO_PURCHASE 'purchases refused'");
        db.ExecSQL("CREATE TRIGGER T_NO_PURCHASE FOR VRL_COLLECTION_PURCHASES BEFORE INSERT AS "
                   "BEGIN EXCEPTION E_NO_PURCHASE; END");
        // One change of each sort: a field, a status, a holding and a purchase. Just the purchase
        // is refused, so the others show whether a partly done save is undone.
        record().SetValue("NAME", "Renamed");
        editor().TickStatus(rowOf(editor().tabStatusList, "ID", 9301), true);
        setHolding(editor().cdsQuantitesShow(), 3, "QUANTITY_WISH", 1);
        CachedDataSet &purchases = editor().tabPurchases;
        purchases.Append();
        purchases.SetValue("PURCHASE_VALUE", 5.0);
        purchases.Post();

        editor().Save();
        QCOMPARE(prompt.shown.size(), 1);
        const QString error = prompt.shown.first();
        // The message names the form, the data set that failed and the database's own text.
        QVERIFY2(error.startsWith("error: Error at Applying Data.\nForm: frmVorelCollectionAddSingle\n"), qPrintable(error));
        QVERIFY2(error.contains("DataSet: tabPurchases"), qPrintable(error));
        QVERIFY2(error.contains("purchases refused"), qPrintable(error));
        QCOMPARE(record().Value("NAME").toString(), QStringLiteral("Renamed"));
        QCOMPARE(purchases.RecordCount(), 1);
        // The failed save must leave these flags set, or the next save would skip the lists.
        QVERIFY(editor().Unsaved.statuses && editor().Unsaved.holdings && editor().Unsaved.purchases);
        QVERIFY(editor().cdsQuantitesShow().Locate("POS", {3}));
        QCOMPARE(editor().cdsQuantitesShow().Value("QUANTITY_WISH").toInt(), 1);
        // The prompt answers Yes, but the trigger still refuses the purchase, so the editor must
        // not close and lose the changes.
        QVERIFY(!editor().CloseRequested());
        // Still the old name, although the name itself was not refused: the save is stored as a
        // whole or not at all.
        QCOMPARE(db.ExecSQLScalar("SELECT NAME FROM VRL_COLLECTION WHERE ID = 9001").toString(), QStringLiteral("Penny"));

        // The refused attempts have left their messages here. They are removed so that the next
        // check sees just the successful save.
        prompt.shown.clear();
        db.ExecSQL("DROP TRIGGER T_NO_PURCHASE");
        editor().Save();
        QCOMPARE(prompt.shown, QStringList());
        F.Close();
        // The row sets come back in the order of the queries, one for each name on the left.
        const auto [name, links, holdings, bought] = isqlRowSets(
            F.FPath, {"SELECT NAME FROM VRL_COLLECTION WHERE ID = 9001",
                      "SELECT STA_ID FROM VRL_COL_STA_LINK WHERE COL_ID = 9001 ORDER BY STA_ID",
                      "SELECT CONDITION, QUANTITY_WISH FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = 9001",
                      "SELECT PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = 9001"});
        QCOMPARE(name, QStringList{"Renamed"});
        // The old link stays and 9301 appears once, so the earlier attempts left no second copy.
        // The holding and the purchase are checked in the same way.
        QCOMPARE(links, (QStringList{QString::number(FWish), "9301"}));
        QCOMPARE(holdings, QStringList{"Used|1"});
        QCOMPARE(bought.size(), 1);
    }
};

QTEST_MAIN(TestRecordEditorSave)
#include "tst_recordeditorsave.moc"
