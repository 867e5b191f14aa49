// The search box read through the kept search texts finds exactly what its
// condition finds over every record, on a real file.
#include "CollectionFixture.h"

#include "collection/CollectionKeyset.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionWhere.h"
#include "collection/SearchCandidates.h"
#include "collection/SqlParameterLookup.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

// Each searched field holds "ship" somewhere in some record, with the cases
// the match rules turn on: inside a word, a trailing blank, letter case,
// wildcards as text, a quote, letters beyond ASCII, and a record of NULLs.
const char *const kRows = R"(
INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME, SERIES) VALUES (1, 'Ship of State', 'Austria', 'Birds');
INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME) VALUES (2, 'Battleship', 'Shipland');
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, COLOR) VALUES (3, 'Rose', 'ships', 'SHIP grey');
INSERT INTO VRL_COLLECTION (ID, FORMAT, EMISSION, INDEX_CUSTOM) VALUES (4, 'Ship sheet', 'shipyard', 'SHIP-7');
INSERT INTO VRL_COLLECTION (ID, CUSTOM1, CUSTOM2, CUSTOM3) VALUES (5, 'ship ', 'xShip', 'a ship');
INSERT INTO VRL_COLLECTION (ID, MICHEL_NUMBER, STANLEY_GIBBONS_NUMBER) VALUES (6, 'Bl. 12', 'MS ship 4');
INSERT INTO VRL_COLLECTION (ID, SCOTT_NUMBER, YVERT_ET_TELLIER_NUMBER, AFA_NUMBER) VALUES (7, 'S/S', '12a', '7_1');
INSERT INTO VRL_COLLECTION (ID, WADP_WNS_NUMBER, CATALOG_NUMBER, CATALOG_NUMBER_2) VALUES (8, 'AT001.05', '50%', 'O''Ship');
INSERT INTO VRL_COLLECTION (ID, NAME, UNIQUE_NUMBER) VALUES (9, 'Straße', 1234512);
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES) VALUES (10, 'Éclair', 'ÇA');
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR) VALUES (11, 'ship', 'a_b');
INSERT INTO VRL_COLLECTION (ID) VALUES (12);
INSERT INTO VRL_COLLECTION (ID, NAME, CUSTOM3) VALUES (1200001, '1200', '%ship');
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (1, 1, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (2, 5, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (3, 6, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (4, 9, 2);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (5, 11, 3);
)";

}

// All tests share one connection to one file. Qt runs the slots in the order they are declared, so
// keptTextsFollowWrites, which changes the records, comes after the tests that need them as
// inserted.
class TestSearchCandidates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void findsWhatTheConditionFinds_data();
    void findsWhatTheConditionFinds();
    void keptTextsFollowWrites();

private:
    // A failed statement gives a warning and an empty list. As init turns warnings into failures,
    // the error cannot pass for "no records found".
    QList<qint64> ids(const QString &statement, const QVariantList &params = {});
    // Its checks return only from this method when they fail, so a caller that goes on afterwards
    // has to ask QTest::currentTestFailed().
    void compareModes(const QString &text, const QList<int> &fields);
    std::unique_ptr<TFDConnection> FConnection;
};

void TestSearchCandidates::initTestCase()
{
    // The rows contain letters beyond ASCII and are therefore read as UTF-8.
    const QString path = CreateCollectionFixture(QStringLiteral("search_candidates"), QString::fromUtf8(kRows));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
}

void TestSearchCandidates::cleanupTestCase()
{
    FConnection.reset();
}

void TestSearchCandidates::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
}

// Returns the first column in the order the rows arrive, because the order is part of what is
// compared. Further columns, such as the sort keys a window read selects, are ignored.
QList<qint64> TestSearchCandidates::ids(const QString &statement, const QVariantList &params)
{
    QSqlQuery query(FConnection->Db());
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, statement, params) || !query.exec())
        qWarning().noquote() << SqlErrorText(query.lastError()) << statement;
    QList<qint64> result;
    while (query.next())
        result << query.value(0).toLongLong();
    return result;
}

// Every field and mode, alone and beside a status filter: the records read
// through the candidates (window by key in three orders, the page picked
// again from its first key, and the count), with the candidates tested on
// the kept rows and listed by ID, are the records the condition selects
// from every record, in the same order.
void TestSearchCandidates::compareModes(const QString &text, const QList<int> &fields)
{
    const SqlParameterLookup lookup(*FConnection);
    // Name up, name down, and a field that is mostly empty: ten of the thirteen inserted records
    // have no SERIES, so there the order depends on how NULLs and ties are placed.
    const struct {
        QStringList sort, descending;
    } orders[] = {{{"NAME"}, {}}, {{"NAME"}, {"NAME"}}, {{"SERIES"}, {}}};
    // For one field this makes up to 36 comparisons: three modes, with and without the status
    // filter, three orders and two ways of using the candidates.
    for (const int field : fields) {
        for (const SearchMode mode : {SearchMode::BeginsWith, SearchMode::Contains, SearchMode::Pattern}) {
            for (const bool status : {false, true}) {
                CollectionFilterState state;
                ResetQuickFilter(state.panel, 1000);
                state.panel.search = {text, field, mode};
                // Status 2 is linked to records 1, 5, 6 and 9. Record 11 has status 3 instead, so
                // the filter must drop it even where its name matches.
                if (status)
                    state.statusTree = {2};
                const QString where = BuildCollectionWhere(state, lookup);
                const QString condition = SearchCandidateCondition(state.panel.search);
                if (condition.isEmpty())
                    continue;   // read as the condition reads it
                const QString what = QStringLiteral("'%1', field %2, mode %3%4")
                                         .arg(text).arg(field).arg(int(mode)).arg(status ? ", status Have" : "");
                // Resolved once for each filter and used for all three orders, as the set of
                // candidates does not depend on the sorting. It is read anew on each call, so it
                // reflects records written in between.
                const SearchCandidates listed = ResolveSearchCandidates(*FConnection, condition);
                for (const auto &order : orders) {
                    const QList<CollectionSortTerm> terms = CollectionSortTerms(order.sort, order.descending);
                    // The reference result: the condition is applied to the whole table, with no
                    // candidates involved.
                    const QList<qint64> expected = ids("SELECT COL.ID FROM VRL_COLLECTION COL" + where
                                                       + OrderByUnder(where, OrderByClause(terms)));
                    // False leaves the candidates as a condition on the kept rows, true hands over
                    // the list resolved above. Both must give the same records.
                    for (const bool few : {false, true}) {
                        const QString how = what + " by " + order.sort.join(',') + (order.descending.isEmpty() ? "" : " desc")
                                            + (few ? ", listed" : ", kept rows tested");
                        CollectionKeyset keyset;
                        keyset.Prepare(where, terms, true, condition);
                        if (few)
                            keyset.UseCandidates(listed);
                        // The window starts at row 0 and takes up to 1000 records, far more than
                        // the file holds, so one read returns the whole result.
                        const CollectionKeyset::Read read = keyset.Plan({0, 1000}, -1);
                        QVERIFY2(ids(read.sql, read.params) == expected, qPrintable(how));
                        // Without a record there is no first key to start from, and a read that is
                        // not by key has none either.
                        if (!expected.isEmpty() && keyset.ByKey()) {
                            QSqlQuery first(FConnection->Db());
                            QVERIFY(PrepareWithValues(first, read.sql, read.params) && first.exec() && first.next());
                            QVariantList key;
                            // Column 0 is the ID; the columns after it are the key of the first
                            // record.
                            for (int i = 1; i < first.record().count(); ++i)
                                key << first.value(i);
                            // Starting from the first record's key must include that record
                            // itself, so the same full list is expected again.
                            const CollectionKeyset::Read again = keyset.From(key, expected.size());
                            QVERIFY2(ids(again.idsSql, again.params) == expected, qPrintable(how + ", picked again"));
                        }
                        // The count is narrowed in the same way as the read just tested, and must
                        // agree with the number of expected records.
                        const QString counted = few ? listed.condition : condition;
                        QVERIFY2(FConnection->ExecSQLScalar(CollectionCountStatement(where, counted)).toLongLong()
                                     == expected.size(),
                                 qPrintable(how));
                    }
                }
            }
        }
    }
}

void TestSearchCandidates::findsWhatTheConditionFinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("everyField");   // else "Search By All Fields" alone
    QTest::addColumn<bool>("narrowed");     // all fields, default mode: read through the kept texts
    QTest::newRow("word") << "ship" << true << true;
    QTest::newRow("a catalogue number's letters") << "Bl" << true << true;
    QTest::newRow("digits") << "12" << true << true;
    QTest::newRow("sharp s") << "STRASSE" << true << true;
    QTest::newRow("upper case") << "SHIP" << false << true;
    QTest::newRow("trailing blank") << "ship " << false << true;
    QTest::newRow("leading blanks") << "  ship" << false << true;
    QTest::newRow("auto index") << "00000" << false << true;
    // The digits 2000 stand inside the ID 1200001, which is in the file for this case.
    QTest::newRow("auto index of a large ID") << "2000" << false << true;
    // The unique number 1234512 of record 9 ends in these digits.
    QTest::newRow("Colnect number") << "4512" << false << true;
    QTest::newRow("slash") << "s/s" << false << true;
    // Text that begins with a wildcard gives no candidate condition in the default mode, as with
    // "_" and "%ship" below. A wildcard further in, as in "50%" or "s_ip", still does.
    QTest::newRow("percent") << "%" << false << false;
    QTest::newRow("percent inside") << "50%" << false << true;
    QTest::newRow("underscore") << "_" << false << false;
    QTest::newRow("underscore inside") << "s_ip" << false << true;
    QTest::newRow("leading wildcard") << "%ship" << false << false;
    // Matches the catalogue number O'Ship of record 8, and shows that the quote is handled when it
    // goes into SQL text.
    QTest::newRow("quote") << "o'ship" << false << true;
    QTest::newRow("sharp s as typed") << "straße" << false << true;
    QTest::newRow("accent") << "éclair" << false << true;
    QTest::newRow("without the accent") << "eclair" << false << true;
    QTest::newRow("cedilla upper and lower") << "ça" << false << true;
    // The expected list is empty here, so the reads must return nothing and the count must be 0.
    QTest::newRow("nothing matches") << "penny" << false << true;
}

void TestSearchCandidates::findsWhatTheConditionFinds()
{
    QFETCH(QString, text);
    QFETCH(bool, everyField);
    QFETCH(bool, narrowed);
    // compareModes skips a mode without a candidate condition, so a condition that was wrongly
    // empty would go unnoticed there. This check fixes for each text whether one is made.
    QCOMPARE(!SearchCandidateCondition({text, 0, SearchMode::BeginsWith}).isEmpty(), narrowed);
    QList<int> fields{0};
    // Field 0 searches all fields and is tested for each text; fields 1 to 20 are added only for
    // rows that ask for them.
    for (int field = 1; everyField && field <= 20; ++field)
        fields << field;
    compareModes(text, fields);
}

void TestSearchCandidates::keptTextsFollowWrites()
{
    // The steps build on each other. Record 50 is inserted with 'SHIP 9', has its name changed to
    // upper case and later gets 'Bl. 7' instead, so "SHIP 9" stops finding it and "bl" starts to.
    const struct {
        const char *name;
        const char *statement;
    } steps[] = {
        {"new record", "INSERT INTO VRL_COLLECTION (ID, NAME, MICHEL_NUMBER) VALUES (50, 'Clipper', 'SHIP 9')"},
        {"case only", "UPDATE VRL_COLLECTION SET NAME = 'CLIPPER' WHERE ID = 50"},
        {"trailing blank", "UPDATE VRL_COLLECTION SET NAME = 'ship ' WHERE ID = 11"},
        {"catalogue number", "UPDATE VRL_COLLECTION SET MICHEL_NUMBER = 'Bl. 7' WHERE ID = 50"},
        {"to NULL", "UPDATE VRL_COLLECTION SET SERIES = NULL, COLOR = NULL WHERE ID = 3"},
        {"another column", "UPDATE VRL_COLLECTION SET DENOMINATION = '5' WHERE ID = 1"},
        {"deleted", "DELETE FROM VRL_COLLECTION WHERE ID = 2"},
    };
    for (const auto &step : steps) {
        FConnection->ExecSQLCommitted(QString::fromUtf8(step.statement));
        // The texts are chosen to be touched by the steps: "clip" by the new record, "ship " by
        // the name that gains a trailing blank, "bl" and "SHIP 9" by the changed catalogue number.
        for (const char *text : {"ship ", "clip", "bl", "SHIP 9"}) {
            compareModes(QString::fromUtf8(text), {0});
            // A failed check in compareModes does not end this loop. Stopping here adds the name
            // of the write after which the kept texts no longer agreed.
            if (QTest::currentTestFailed())
                QFAIL(step.name);
        }
        // One kept row per record, none for a record that is gone.
        QCOMPARE(FConnection->ExecSQLScalar("SELECT COUNT(*) FROM VRL_COLLECTION_SEARCH").toLongLong(),
                 FConnection->ExecSQLScalar("SELECT COUNT(*) FROM VRL_COLLECTION").toLongLong());
    }
}

// Only the database is used, so no widget application is needed.
QTEST_GUILESS_MAIN(TestSearchCandidates)
#include "tst_searchcandidates.moc"
