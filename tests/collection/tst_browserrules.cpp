/*
 * Checks the browser's record rules, sorting and settings without a database or a window. Most
 * tests are table driven: Qt Test calls the slot named like a test plus _data first, then runs the
 * test once per row and fetches the columns by name. Tick lists travel as short strings that the
 * helpers turn into rows and back, so a wrong result shows up as readable text. Record rules run
 * against in-memory tables, where the tests call the insert and post rules by hand around Append,
 * Edit and Post. The settings test goes through a real ini file, and one test changes the global
 * Settings and clears it again.
 */
#include "collection/BrowserDataSetRules.h"
#include "collection/CollectionSettings.h"
#include "collection/SortByColumn.h"
#include "collection/StatusCheckRules.h"
#include "collection/StatusTree.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "-1:1 -2:0 5:1" -> rows; the same form back.
QVector<StatusTickRow> statusRows(const QString &text)
{
    // A part such as "5:1" gives id 5, ticked. Whatever does not end in ":1" counts as unticked,
    // so a typing slip in the test data reads as an empty box instead of failing.
    QVector<StatusTickRow> rows;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows << StatusTickRow{part.section(QLatin1Char(':'), 0, 0).toLongLong(), part.endsWith(QLatin1String(":1"))};
    return rows;
}

QString statusText(const QVector<StatusTickRow> &rows)
{
    // Rows are written in the order they have, so comparing the text also proves that the rules
    // left the row order alone.
    QStringList parts;
    for (const StatusTickRow &row : rows)
        parts << QStringLiteral("%1:%2").arg(row.id).arg(row.checked ? 1 : 0);
    return parts.join(QLatin1Char(' '));
}

QVector<ViewByTickRow> viewByRows(const QString &text)
{
    // Same form as for statuses, but the id stays text because the values are names such as "DE"
    // and not numbers.
    QVector<ViewByTickRow> rows;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows << ViewByTickRow{part.section(QLatin1Char(':'), 0, 0), part.endsWith(QLatin1String(":1"))};
    return rows;
}

QString viewByText(const QVector<ViewByTickRow> &rows)
{
    QStringList parts;
    for (const ViewByTickRow &row : rows)
        parts << QStringLiteral("%1:%2").arg(row.id).arg(row.checked ? 1 : 0);
    return parts.join(QLatin1Char(' '));
}

// A record-like table with the columns the rules touch, one row posted.
void openRecordTable(TMemTable &table)
{
    // RECORD_ADDED is a plain date here while RECORD_LAST_COLNECT_DATA_EDIT holds a time as well;
    // the tests compare both in exactly these types.
    const QList<QPair<QString, QMetaType::Type>> fields{
        {"ID", QMetaType::LongLong},           {"UNIQUE_GUID", QMetaType::QString},
        {"SYNC", QMetaType::Int},              {"RECORD_ADDED", QMetaType::QDate},
        {"RECORD_LAST_EDIT", QMetaType::QDate}, {"INDEX_AUTO_SHOW", QMetaType::QString},
        {"NEW_SORT", QMetaType::Int},          {"NAME", QMetaType::QString},
        {"NAME_SORT", QMetaType::QString},     {"SERIES", QMetaType::QString},
        {"SERIES_SORT", QMetaType::QString},   {"COLOR", QMetaType::QString},
        {"ISSUED_YEAR", QMetaType::Int},       {"DENOMINATION", QMetaType::QString},
        {"NAME_YEAR", QMetaType::QString},     {"RECORD_LAST_COLNECT_DATA_EDIT", QMetaType::QDateTime},
        {"PRINT_RUN", QMetaType::LongLong}};
    for (const auto &[name, type] : fields)
        table.AddFieldDef(name, type);
    // Gives every catalogue number its text column and a whole-number twin ending in _K, for
    // instance MICHEL_NUMBER and MICHEL_NUMBER_K. A number added to CatalogNumberFields gets its
    // columns here without a change to this test.
    for (const QString &field : CatalogNumberFields()) {
        table.AddFieldDef(field, QMetaType::QString);
        table.AddFieldDef(field + QStringLiteral("_K"), QMetaType::LongLong);
    }
    // The columns must be complete before this call. The table is left without a row, so each test
    // appends its own.
    table.CreateDataSet();
}

// Fills a table of field defaults. Each inner list must hold table name, field name and value in
// that order, because the position in the list is used as the column index and at() does not
// accept a shorter list.
void openDefaults(TMemTable &defaults, const QList<QStringList> &rows)
{
    for (const char *name : {"TABLE_NAME", "FIELD_NAME", "FIELD_VALUE"})
        defaults.AddFieldDef(QLatin1String(name), QMetaType::QString);
    defaults.CreateDataSet();
    for (const QStringList &row : rows) {
        defaults.Append();
        for (int i = 0; i < 3; ++i)
            defaults.SetValue(i, row.at(i));
        defaults.Post();
    }
}

}

class TestBrowserRules : public QObject {
    Q_OBJECT

private slots:
    void statusCheckRules_data()
    {
        // In these strings -1 is the "all" row, -2 is "undefined" and positive ids are real
        // statuses. The bool is the expected return value, which tells whether the record list has
        // to be reloaded.
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("changed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("reload");

        // The changed row already carries its new tick.
        QTest::newRow("unticking all ticks it again") << "-1:0 -2:0 5:0" << qint64(-1) << "-1:1 -2:0 5:0" << false;
        // Status 5 was just ticked while "all" was still on, so "all" has to go: -1:1 becomes -1:0
        // and the selection really changes.
        QTest::newRow("ticking a status unticks all") << "-1:1 -2:0 5:1" << qint64(5) << "-1:0 -2:0 5:1" << true;
        QTest::newRow("ticking undefined unticks all") << "-1:1 -2:1 5:0" << qint64(-2) << "-1:0 -2:1 5:0" << true;
        QTest::newRow("a second status keeps the first") << "-1:0 -2:0 5:1 6:1" << qint64(6) << "-1:0 -2:0 5:1 6:1" << true;
        // With 5 unticked nothing would be left ticked. The rule falls back to "all" so that the
        // list never ends up without a tick, and the shown records change.
        QTest::newRow("unticking the last ticks all") << "-1:0 -2:0 5:0" << qint64(5) << "-1:1 -2:0 5:0" << true;
        QTest::newRow("unticking one of two") << "-1:0 -2:1 5:0" << qint64(5) << "-1:0 -2:1 5:0" << true;
        // "All" excludes the others: ticking it clears 5, 6 and 7 in one step.
        QTest::newRow("all over three statuses") << "-1:1 -2:0 5:1 6:1 7:1" << qint64(-1) << "-1:1 -2:0 5:0 6:0 7:0" << true;
        QTest::newRow("all over undefined") << "-1:1 -2:1 5:0" << qint64(-1) << "-1:1 -2:0 5:0" << true;
        // Id 9 is not among the rows, so the call must leave the ticks as they are and ask for no
        // reload.
        QTest::newRow("unknown row changes nothing") << "-1:1 5:0" << qint64(9) << "-1:1 5:0" << false;
    }

    void statusCheckRules()
    {
        QFETCH(QString, before);
        QFETCH(qint64, changed);
        QFETCH(QString, after);
        QFETCH(bool, reload);
        QVector<StatusTickRow> rows = statusRows(before);
        // The rules edit the rows in place, so the call has to come before the text comparison
        // below.
        QCOMPARE(ApplyStatusCheckRules(rows, changed), reload);
        QCOMPARE(statusText(rows), after);
    }

    void viewByCheckRules_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("reload");

        // Ticking "all" clears DE and FR, which changes the selection and needs a reload. In the
        // next row no value was ticked, so the same click changes nothing and returns false.
        QTest::newRow("all ticked over two values") << "all:1 DE:1 FR:1" << "all" << "all:1 DE:0 FR:0" << true;
        QTest::newRow("all ticked alone") << "all:1 DE:0" << "all" << "all:1 DE:0" << false;
        // Unticking "all" with no value ticked puts it straight back. The selection is what it was
        // before the click, hence no reload.
        QTest::newRow("all unticked comes back") << "all:0 DE:0" << "all" << "all:1 DE:0" << false;
        QTest::newRow("a value unticks all") << "all:1 DE:1" << "DE" << "all:0 DE:1" << true;
        // A list may come without an "all" row. The rules then have nothing to switch off, keep
        // the ticks and return false.
        QTest::newRow("a value without an all row") << "DE:1 FR:0" << "DE" << "DE:1 FR:0" << false;
        QTest::newRow("last value unticked") << "all:0 DE:0 FR:0" << "DE" << "all:1 DE:0 FR:0" << true;
        QTest::newRow("one of two values unticked") << "all:0 DE:0 FR:1" << "DE" << "all:0 DE:0 FR:1" << true;
    }

    void viewByCheckRules()
    {
        QFETCH(QString, before);
        QFETCH(QString, changed);
        QFETCH(QString, after);
        QFETCH(bool, reload);
        QVector<ViewByTickRow> rows = viewByRows(before);
        // The id of the "all" row is handed in as text, unlike the fixed -1 of the status rules.
        QCOMPARE(ApplyViewByCheckRules(rows, changed, QStringLiteral("all")), reload);
        QCOMPARE(viewByText(rows), after);
    }

    void statusTreeRebuildKeepsTicks()
    {
        StatusTreeData tree;
        // One group of the user's own with one status in it, so that the rows added next can be
        // told apart from real ones.
        tree.groups << StatusTreeGroup{10, QStringLiteral("Mine"), 1};
        tree.statuses << StatusTreeStatus{11, QStringLiteral("Mint"), 10, 1, 3, false, 12, QStringLiteral("Mint (12)")};
        AddStatusTreePseudoRows(tree, QStringLiteral("System"), QStringLiteral("all"), QStringLiteral("undefined"));
        // The system group has id 0 and is placed ahead of group 10.
        QCOMPARE(tree.groups.first().id, 0);
        // A fresh tree starts with "all" as its single tick. That is the default state, so there
        // is nothing to remember and the remembered list is empty.
        QCOMPARE(TickedStatusIds(tree), QList<qint64>{-1});
        QVERIFY(RememberStatusTicks(tree).isEmpty());

        // Works on a copy, so that the next case again starts from a tree where "all" alone is
        // ticked.
        StatusTreeData kept = tree;
        QVERIFY(RestoreStatusTicks(kept, {11, -2}));
        // Restoring real ticks takes "all" away. The ids come back as -2, 11 although they were
        // handed in as 11, -2, so callers cannot count on their own order.
        QCOMPARE(TickedStatusIds(kept), (QList<qint64>{-2, 11}));

        // The ticked status lost its last record: "all" stays and the caller reloads.
        StatusTreeData gone = tree;
        QVERIFY(!RestoreStatusTicks(gone, {99}));
        QCOMPARE(TickedStatusIds(gone), QList<qint64>{-1});
        // Having no remembered ticks counts as success: "all" was the state before, so the caller
        // is not told to reload.
        QVERIFY(RestoreStatusTicks(gone, {}));
    }

    void statusNamesShowTheirCount()
    {
        // The statement is not run, just searched for the piece of SQL that builds the name. With
        // 0 the count is joined on in brackets, with 11 the text carries dots instead.
        QVERIFY(StatusTreeStatusStatement(0).contains(QLatin1String("' (' ||")));
        QVERIFY(StatusTreeStatusStatement(11).contains(QLatin1String("' ... '")));
    }

    void upperFirstAscii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower ascii") << "eagle owl" << "Eagle owl";
        QTest::newRow("already upper") << "Eagle" << "Eagle";
        // The first letter lies outside a to z, so it stays small. A Unicode-aware upper-casing
        // would give a capital letter here and break the expectation.
        QTest::newRow("accented") << QString::fromUtf8("élan") << QString::fromUtf8("élan");
        QTest::newRow("digit") << "1st issue" << "1st issue";
        // The rule looks at the first character alone; it does not search for the first letter
        // behind a blank.
        QTest::newRow("blank first") << " owl" << " owl";
        QTest::newRow("empty") << "" << "";
    }

    void upperFirstAscii()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(UpperFirstAscii(text), expected);
    }

    void catalogSortTwin_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("michel");
        QTest::addColumn<QVariant>("expected");
        // A default QVariant is null and stands for "no sort number", which is not the same as the
        // number 0 or -1.
        const QVariant null;
        // An empty number gives null even for Michel; the -1 is kept for Michel numbers that have
        // text but no usable digits.
        QTest::newRow("blank") << "  " << true << null;
        QTest::newRow("digits") << "123a" << false << QVariant(qint64(123));
        // The first run of digits counts and the rest is dropped: "A12-345" gives 12, not 12345 or
        // 345.
        QTest::newRow("first run only") << "A12-345" << true << QVariant(qint64(12));
        QTest::newRow("nine digits and a letter") << "123456789b" << false << QVariant(qint64(123456789));
        QTest::newRow("no digits, Michel") << "Block" << true << QVariant(qint64(-1));
        QTest::newRow("no digits, other") << "Block" << false << null;
        // Nine digits are the limit. 1234567890 would still fit into 32 bits, yet it is treated
        // like a number without digits: -1 for Michel, null for the others.
        QTest::newRow("ten digits, Michel") << "1234567890" << true << QVariant(qint64(-1));
        QTest::newRow("ten digits, other") << "1234567890" << false << null;
    }

    void catalogSortTwin()
    {
        QFETCH(QString, number);
        QFETCH(bool, michel);
        QFETCH(QVariant, expected);
        const QVariant twin = CatalogSortTwin(number, michel);
        // Nullness is compared first because toLongLong turns a null into 0, which would hide a
        // missing number behind a real zero.
        QCOMPARE(twin.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(twin.toLongLong(), expected.toLongLong());
    }

    void newRecordDefaults_data()
    {
        // Defaults reach a manually added record, but during a multi insert they need the flag row
        // with -1. A flag of 0 has the same effect as no flag row.
        QTest::addColumn<bool>("multiInsert");
        QTest::addColumn<QString>("importFlag");   // "" no row
        QTest::addColumn<bool>("defaultsApplied");
        QTest::newRow("manual add") << false << "" << true;
        QTest::newRow("import without flag row") << true << "" << false;
        QTest::newRow("import with flag 0") << true << "0" << false;
        QTest::newRow("import with flag -1") << true << "-1" << true;
    }

    void newRecordDefaults()
    {
        QFETCH(bool, multiInsert);
        QFETCH(QString, importFlag);
        QFETCH(bool, defaultsApplied);
        // Two usable defaults followed by three that must leave no trace: text for a whole-number
        // column, a column the record lacks, and a row that belongs to another table. None of them
        // may stop the insert.
        QList<QStringList> rows{{"VRL_COLLECTION", "COLOR", "Blue"},
                                {"VRL_COLLECTION", "PRINT_RUN", "5000"},
                                {"VRL_COLLECTION", "ISSUED_YEAR", "not a year"},
                                {"VRL_COLLECTION", "NO_SUCH_COLUMN", "x"},
                                {"VRL_COLLECTION_QUANTITES", "NAME", "Other table"}};
        if (!importFlag.isEmpty())
            rows << QStringList{"VRL_COLLECTION", "USE_IN_AUTOMATIC_IMPORT", importFlag};
        TMemTable defaults(QStringLiteral("defaults"));
        openDefaults(defaults, rows);
        TMemTable record(QStringLiteral("record"));
        openRecordTable(record);
        record.Append();
        // The ID has to be set before the insert rules run, since INDEX_AUTO_SHOW is made from it:
        // 42 becomes "0000042", filled with zeros to seven digits.
        record.SetValue(QStringLiteral("ID"), 42);
        // The day is passed in, so the result does not depend on the clock.
        CollectionAfterInsert(record, defaults, multiInsert, QDate(2026, 3, 4));

        const QString guid = record.Value(QStringLiteral("UNIQUE_GUID")).toString();
        // The id must be in braces with capital hex digits; a lower-case id would fail this
        // pattern.
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch());
        QCOMPARE(record.Value(QStringLiteral("SYNC")).toInt(), 1);
        // The stored type is checked as well, because toDate would also accept a date with a time
        // and hide the difference.
        QCOMPARE(record.Value(QStringLiteral("RECORD_ADDED")).metaType().id(), int(QMetaType::QDate));
        QCOMPARE(record.Value(QStringLiteral("RECORD_ADDED")).toDate(), QDate(2026, 3, 4));
        QCOMPARE(record.Value(QStringLiteral("INDEX_AUTO_SHOW")).toString(), QStringLiteral("0000042"));
        // Where no default applies the field is null, which reads as an empty string here and as 0
        // for the print run below.
        QCOMPARE(record.Value(QStringLiteral("COLOR")).toString(), defaultsApplied ? QStringLiteral("Blue") : QString());
        QCOMPARE(record.Value(QStringLiteral("PRINT_RUN")).toLongLong(), defaultsApplied ? 5000 : 0);
        // Both stay null in every data row: "not a year" does not convert, and the NAME default is
        // for the other table.
        QVERIFY(record.IsNull(QStringLiteral("ISSUED_YEAR")));
        QVERIFY(record.IsNull(QStringLiteral("NAME")));
    }

    void postRulesOfRecords()
    {
        // Settings is global and outlives this test, so the omitted word is cleared again at the
        // end.
        Settings.SortOmitWord = QStringList{QStringLiteral("the")};
        TMemTable record(QStringLiteral("record"));
        openRecordTable(record);
        record.Append();
        record.SetValue(QStringLiteral("NAME"), QStringLiteral("the eagle"));
        record.SetValue(QStringLiteral("SERIES"), QStringLiteral("birds"));
        // The rules must run before Post, while the row can still be changed. "the eagle" becomes
        // "The eagle" in NAME, and NAME_SORT drops the omitted word and starts with a capital:
        // "Eagle".
        QCOMPARE(CollectionBeforePost(record, {}), dsInsert);
        record.Post();
        QCOMPARE(record.Value(QStringLiteral("NAME")).toString(), QStringLiteral("The eagle"));
        QCOMPARE(record.Value(QStringLiteral("NAME_SORT")).toString(), QStringLiteral("Eagle"));
        QCOMPARE(record.Value(QStringLiteral("SERIES_SORT")).toString(), QStringLiteral("Birds"));
        // An insert sets no last-edit date; that field is filled by the later edit.
        QVERIFY(record.IsNull(QStringLiteral("RECORD_LAST_EDIT")));

        // Unchanged names are left alone, even when typed in lower case earlier.
        record.Edit();
        record.SetValue(QStringLiteral("SYNC"), 0);
        // Plants a sort name the rules would never produce from NAME. If they recomputed it for an
        // unchanged name, "kept" would turn into "Eagle".
        record.SetValue(QStringLiteral("NAME_SORT"), QStringLiteral("kept"));
        record.Post();
        // A new edit starts from the posted values, so NAME counts as unchanged in the call below.
        record.Edit();
        QCOMPARE(CollectionBeforePost(record, {}, QDate(2026, 1, 2)), dsEdit);
        QCOMPARE(record.Value(QStringLiteral("NAME_SORT")).toString(), QStringLiteral("kept"));
        QCOMPARE(record.Value(QStringLiteral("RECORD_LAST_EDIT")).toDate(), QDate(2026, 1, 2));
        record.Post();

        // A re-post for changed statuses sets no SYNC; recomputed sums skip everything.
        record.Edit();
        record.SetValue(QStringLiteral("SYNC"), 0);
        // The name does change here, yet it stays "owl" in lower case: with this flag set the
        // rules leave the name alone too.
        record.SetValue(QStringLiteral("NAME"), QStringLiteral("owl"));
        CollectionBeforePost(record, CollectionPostFlags{false, true, false});
        QCOMPARE(record.Value(QStringLiteral("SYNC")).toInt(), 0);
        QCOMPARE(record.Value(QStringLiteral("NAME")).toString(), QStringLiteral("owl"));
        // The row is still being edited, but with the first flag set the rules answer dsInactive
        // instead of dsEdit.
        QCOMPARE(CollectionBeforePost(record, CollectionPostFlags{true, false, false}), dsInactive);
        record.Cancel();
        Settings.SortOmitWord.reset();
    }

    void inlineEditRules()
    {
        TMemTable record(QStringLiteral("record"));
        openRecordTable(record);
        record.Append();
        record.SetValue(QStringLiteral("NAME"), QStringLiteral("Owl"));
        record.SetValue(QStringLiteral("ISSUED_YEAR"), 1990);
        record.Post();

        const QDateTime stamp(QDate(2026, 5, 6), QTime(7, 8, 9));
        record.Edit();
        // Neither the colour nor the Scott number is catalogue data.
        record.SetValue(QStringLiteral("COLOR"), QStringLiteral("Red"));
        // "Block" has no digits, and for a number other than Michel that means a null twin. The
        // untouched Michel number must not receive its -1 either.
        record.SetValue(QStringLiteral("SCOTT_NUMBER"), QStringLiteral("Block"));
        CollectionInlineEditRules(record, stamp);
        QVERIFY(record.IsNull(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT")));
        QVERIFY(record.IsNull(QStringLiteral("SCOTT_NUMBER_K")));
        QVERIFY(record.IsNull(QStringLiteral("MICHEL_NUMBER_K")));
        // Posting makes these values the old ones, so the next edit is judged by its own changes
        // alone.
        record.Post();

        record.Edit();
        record.SetValue(QStringLiteral("DENOMINATION"), QStringLiteral("5 c"));
        record.SetValue(QStringLiteral("ISSUED_YEAR"), 1991);
        // Without digits the Michel twin becomes -1, while "SG 45b" gives 45 from its first run of
        // digits.
        record.SetValue(QStringLiteral("MICHEL_NUMBER"), QStringLiteral("Block"));
        record.SetValue(QStringLiteral("STANLEY_GIBBONS_NUMBER"), QStringLiteral("SG 45b"));
        CollectionInlineEditRules(record, stamp);
        QCOMPARE(record.Value(QStringLiteral("MICHEL_NUMBER_K")).toLongLong(), -1);
        QCOMPARE(record.Value(QStringLiteral("STANLEY_GIBBONS_NUMBER_K")).toLongLong(), 45);
        QCOMPARE(record.Value(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT")).toDateTime(), stamp);
        // NAME_YEAR follows the year typed in this edit, 1991, although NAME itself did not
        // change. The two blanks before the bracket are part of the expected text.
        QCOMPARE(record.Value(QStringLiteral("NAME_YEAR")).toString(), QStringLiteral("Owl  (1991)"));
        record.Cancel();
    }

    void tradeRules_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("quantity");
        // A trade saved with a value but quantity 0 is given quantity 1. A value of 0.0 or 0.2 is
        // not enough and leaves the 0 in place.
        QTest::newRow("value without quantity") << 12.5 << 1;
        QTest::newRow("nothing paid") << 0.0 << 0;
        QTest::newRow("below one") << 0.2 << 0;
    }

    void tradeRules()
    {
        QFETCH(double, value);
        QFETCH(int, quantity);
        TMemTable purchase(QStringLiteral("tabPurchases"));
        // These three names are common to trade tables; the value columns below start with the
        // prefix that the trade rules receive as an argument.
        for (const char *name : {"UNIQUE_GUID", "COL_ID", "SYNC"})
            purchase.AddFieldDef(QLatin1String(name), QMetaType::QString);
        purchase.AddFieldDef(QStringLiteral("PURCHASE_QUANTITY"), QMetaType::Int);
        purchase.AddFieldDef(QStringLiteral("PURCHASE_VALUE"), QMetaType::Double);
        purchase.AddFieldDef(QStringLiteral("PURCHASE_SUM"), QMetaType::Double);
        purchase.CreateDataSet();
        purchase.Append();
        TradeAfterInsert(purchase, QStringLiteral("PURCHASE"), 7);
        QCOMPARE(purchase.Value(QStringLiteral("PURCHASE_QUANTITY")).toInt(), 1);
        QCOMPARE(purchase.Value(QStringLiteral("COL_ID")).toInt(), 7);
        // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
        QCOMPARE(purchase.Value(QStringLiteral("UNIQUE_GUID")).toString().size(), 38);
        // The insert rule has just set the quantity to 1, so it is put back to 0; otherwise the
        // post rule would have nothing to correct.
        purchase.SetValue(QStringLiteral("PURCHASE_QUANTITY"), 0);
        purchase.SetValue(QStringLiteral("PURCHASE_VALUE"), value);
        TradeBeforePost(purchase, QStringLiteral("PURCHASE"));
        QCOMPARE(purchase.Value(QStringLiteral("PURCHASE_QUANTITY")).toInt(), quantity);
        QCOMPARE(purchase.Value(QStringLiteral("SYNC")).toInt(), 1);
    }

    void headerClickSort_data()
    {
        QTest::addColumn<QString>("start");   // fields|asc|desc
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first click sorts ascending") << "NAME|NAME|" << "SERIES" << false << "SERIES|SERIES|";
        // A plain click on the current field moves it from the ascending to the descending list. A
        // plain click on another field replaces the whole sort, as in the first row.
        QTest::newRow("second click flips") << "NAME|NAME|" << "NAME" << false << "NAME||NAME";
        QTest::newRow("third click flips back") << "NAME||NAME" << "NAME" << false << "NAME|NAME|";
        QTest::newRow("shift adds a key") << "NAME|NAME|" << "SERIES" << true << "NAME;SERIES|NAME;SERIES|";
        // The field is found regardless of case and keeps its stored spelling. Its place among the
        // keys stays the same; just its direction list changes.
        QTest::newRow("shift turns a key") << "NAME;SERIES|NAME;SERIES|" << "series" << true << "NAME;SERIES|NAME|SERIES";
        QTest::newRow("shift turns it back") << "NAME;SERIES|NAME|SERIES" << "SERIES" << true << "NAME;SERIES|NAME;SERIES|";
        // A click on one of these columns leaves all three lists untouched instead of emptying the
        // sort.
        QTest::newRow("picture does not sort") << "NAME|NAME|" << "IMAGE" << false << "NAME|NAME|";
        QTest::newRow("status list does not sort") << "NAME|NAME|" << "STATUS_NAME" << false << "NAME|NAME|";
    }

    void headerClickSort()
    {
        QFETCH(QString, start);
        QFETCH(QString, field);
        QFETCH(bool, shift);
        QFETCH(QString, expected);
        // Empty parts are dropped here so that "" gives an empty list and not a list holding one
        // empty name.
        const auto list = [](const QString &text) {
            return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        };
        // Here the empty parts must stay: "NAME||NAME" needs its blank middle part to mean that
        // nothing sorts ascending.
        const QStringList parts = start.split(QLatin1Char('|'));
        SortLists lists{list(parts.at(0)), list(parts.at(1)), list(parts.at(2))};
        ChangeSortByColumn(lists, field, shift, {});
        const QString got = lists.fields.join(QLatin1Char(';')) + QLatin1Char('|')
                            + lists.asc.join(QLatin1Char(';'))
                            + QLatin1Char('|') + lists.desc.join(QLatin1Char(';'));
        QCOMPARE(got, expected);
    }

    void sortKeysFollowTheSettings()
    {
        // With the options on, a field is replaced by its sort twin if it has one. COLOR has none
        // and stands for itself, and with the options off even MICHEL_NUMBER sorts by its plain
        // text.
        const SortKeyOptions all{true, true, true};
        QCOMPARE(SortKeyOfField(QStringLiteral("MICHEL_NUMBER"), all), QStringLiteral("MICHEL_NUMBER_K"));
        QCOMPARE(SortKeyOfField(QStringLiteral("NAME"), all), QStringLiteral("NAME_SORT"));
        QCOMPARE(SortKeyOfField(QStringLiteral("SERIES"), all), QStringLiteral("SERIES_SORT"));
        QCOMPARE(SortKeyOfField(QStringLiteral("COLOR"), all), QStringLiteral("COLOR"));
        QCOMPARE(SortKeyOfField(QStringLiteral("MICHEL_NUMBER"), {}), QStringLiteral("MICHEL_NUMBER"));
    }

    void settingsSection()
    {
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("ini"))).filePath(QStringLiteral("General.ini"));
        {
            // The folder is fresh and nothing has been written yet, so what is loaded here are the
            // built-in defaults.
            const IniFile missing(path);
            const CollectionSettings defaults = LoadCollectionSettings(missing);
            QCOMPARE(defaults.view, 1);
            QCOMPARE(defaults.sortFields, QStringList{QStringLiteral("NAME")});
            QCOMPARE(defaults.sortAscFields, QStringList{QStringLiteral("NAME")});
            QVERIFY(defaults.sortDescFields.isEmpty());
            QVERIFY(defaults.details && defaults.detailsBottom && defaults.gridLines[0]);
            QCOMPARE(defaults.pictureSize[0], 0);
        }
        {
            IniFile ini(path);
            CollectionSettings s;
            s.view = 3;
            // The array counts from 0 and the ini keys from 1, so index 2 is stored as
            // PICTURE3_SIZE.
            s.pictureSize[2] = 2;
            s.sortFields = {QStringLiteral("COU_NAME"), QStringLiteral("NAME")};
            s.sortAscFields = {QStringLiteral("COU_NAME")};
            s.sortDescFields = {QStringLiteral("NAME")};
            s.details = false;
            SaveCollectionSettings(ini, s);
            // Saving fills the ini object; the file is written by UpdateFile, which must succeed
            // before the text is read from disk below.
            QVERIFY(ini.UpdateFile());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QLatin1String("VIEW=3")));
        QVERIFY(text.contains(QLatin1String("PICTURE3_SIZE=2")));
        QVERIFY(text.contains(QLatin1String("MAIN_DATASET_SORT_FIELDS=COU_NAME,NAME")));
        QVERIFY(text.contains(QLatin1String("DETAILS=0")));
        file.close();
        {
            IniFile ini(path);
            const CollectionSettings back = LoadCollectionSettings(ini);
            QCOMPARE(back.view, 3);
            QCOMPARE(back.pictureSize[2], 2);
            QCOMPARE(back.sortDescFields, QStringList{QStringLiteral("NAME")});
            QVERIFY(!back.details);
            // Codes outside their tables keep the designed values.
            ini.WriteString(QStringLiteral("Collection"), QStringLiteral("VIEW"), QStringLiteral("7"));
            // These values are not written to disk; the load below reads them from the same ini
            // object. View 7 falls back to 1 and the size "x" to 0.
            ini.WriteString(QStringLiteral("Collection"), QStringLiteral("PICTURE1_SIZE"), QStringLiteral("x"));
            const CollectionSettings odd = LoadCollectionSettings(ini);
            QCOMPARE(odd.view, 1);
            QCOMPARE(odd.pictureSize[0], 0);
        }
    }

    void pictureSizes()
    {
        QCOMPARE(PictureGeometry(1, 0), QSize(80, 100));
        QCOMPARE(PictureGeometry(2, 1), QSize(150, 10));
        QCOMPARE(PictureGeometry(3, 2), QSize(300, 15));
        // Size code 9 does not exist, so the picture gets 150 by 10 rather than an empty size.
        QCOMPARE(PictureGeometry(3, 9), QSize(150, 10));
        // The way back from size to code: picture 1 is judged by its width, pictures 2 and 3 by
        // their height. The other side is 0 here to show that it does not matter.
        QCOMPARE(PictureSizeCode(1, QSize(130, 0)), 2);
        QCOMPARE(PictureSizeCode(1, QSize(90, 0)), 0);
        QCOMPARE(PictureSizeCode(2, QSize(0, 12)), 2);
        // The same height of 12 gives code 2 for picture 2 but code 1 for picture 3, so each
        // picture has its own steps.
        QCOMPARE(PictureSizeCode(3, QSize(0, 12)), 1);
        QCOMPARE(PictureSizeCode(3, QSize(0, 10)), 0);
    }

    void commaText()
    {
        const QStringList items{QStringLiteral("NAME"), QStringLiteral("a b"), QStringLiteral("x,\"y")};
        // An item with a blank, comma or quote is put in quotes and an inner quote is doubled.
        // Without that, "a b" and the last item could not be read back as single items.
        QCOMPARE(ListToCommaText(items), QStringLiteral("NAME,\"a b\",\"x,\"\"y\""));
        QCOMPARE(CommaTextToList(ListToCommaText(items)), items);
        // A blank after the comma belongs to neither item.
        QCOMPARE(CommaTextToList(QStringLiteral("NAME, SERIES")), (QStringList{"NAME", "SERIES"}));
        QVERIFY(CommaTextToList(QString()).isEmpty());
    }
};

// No window is needed, so the tests run with a core application. The moc file is included because
// the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestBrowserRules)
#include "tst_browserrules.moc"
