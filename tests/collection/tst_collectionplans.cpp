// The engine's plans for the browser's statements: conditions and page reads
// go through indexes, read with isql-fb (SET PLANONLY) in one run.
#include "CollectionFixture.h"

#include "collection/CollectionKeyset.h"
#include "collection/CollectionMainQuery.h"
#include "collection/CollectionOrderBy.h"
#include "collection/CollectionWhere.h"
#include "collection/PageStatusLists.h"
#include "collection/ParameterLookup.h"
#include "collection/StatusTree.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// No values are needed: the parameters of a key are only prepared.
QVariantList SomeKey(const QStringList &sort, const QStringList &desc)
{
    // The key needs one value per sort term, in term order. The first is text unless the sort
    // starts with a sum, and the rest are numbers: terms NAME and ID give "Stamp" and 5. The sort
    // list must not be empty, because its first name is read.
    QVariantList key;
    for (int i = 0; i < CollectionSortTerms(sort, desc).size(); ++i)
        key << (i == 0 && !sort.first().startsWith(QLatin1String("SUM_")) ? QVariant(QStringLiteral("Stamp"))
                                                                          : QVariant(qint64(5)));
    return key;
}

QString KeysetStatement(const QStringList &sort, const QStringList &desc)
{
    CollectionKeyset keyset;
    keyset.Prepare({}, CollectionSortTerms(sort, desc), false);
    const QVariantList key = SomeKey(sort, desc);
    // Position 999 is the row just before the window starting at 1000, so the next page can be
    // read onward from its key instead of skipping 1000 rows.
    keyset.Remember(999, key, 999, key);
    return keyset.Plan({1000, 2000}, 100000).sql;
}

// The last page, read backward from the end.
QString LastPageStatement(const QStringList &sort)
{
    CollectionKeyset keyset;
    keyset.Prepare({}, CollectionSortTerms(sort, {}), false);
    // The window ends exactly at the record count of 100000, so the end of the order serves as the
    // starting point and no key has to be remembered.
    return keyset.Plan({99000, 100000}, 100000).sql;
}

// A window typed far from the start, with no key known yet.
QString TypedPageStatement(const QStringList &sort)
{
    CollectionKeyset keyset;
    keyset.Prepare({}, CollectionSortTerms(sort, {}), false);
    // 49000 rows lie before this window and 50000 after it, so neither end is close and many rows
    // must be skipped.
    return keyset.Plan({49000, 50000}, 100000).sql;
}

// The first page of the records the condition picks.
QString FirstPageStatement(const QString &where, const QStringList &sort, const QStringList &desc = {})
{
    CollectionKeyset keyset;
    keyset.Prepare(where, CollectionSortTerms(sort, desc), false);
    // No real count can be -1: the first page is planned here without knowing how many records
    // match.
    return keyset.Plan({0, 1000}, -1).sql;
}

// The IDs of a page from its first row's key.
QString PageFromKey(const QStringList &sort, const QStringList &desc = {})
{
    CollectionKeyset keyset;
    keyset.Prepare({}, CollectionSortTerms(sort, desc), false);
    return keyset.From(SomeKey(sort, desc), 1000).idsSql;
}

// Builds the condition from a freshly reset filter state in which the caller's setup changes just
// the fields its case is about.
QString Where(const std::function<void(CollectionFilterState &)> &setup)
{
    CollectionFilterState state;
    // The reset has to come before the setup, or it could undo what a case writes to the panel,
    // such as its status list.
    ResetQuickFilter(state.panel, 1000);
    setup(state);
    // Finds nothing for any name or ID, so the condition depends on the filter state alone and
    // needs no database.
    struct NoLookup : ParameterLookup {
        std::optional<qint64> findId(const QString &, const QString &) const override { return {}; }
        std::optional<QString> findValue(const QString &, const QString &) const override { return {}; }
    };
    return BuildCollectionWhere(state, NoLookup());
}

}

// Gathers statements with the plan pattern each must show, has isql-fb prepare them all in a
// single script, then cuts the output into one block per case and checks each block. Nothing is
// measured: a case passes or fails on the index names and access methods in the plan text.
class TestCollectionPlans : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void statementsUseIndexes()
    {
        const QString path = CreateCollectionFixture(QStringLiteral("collection_plans"), {});
        QVERIFY(!path.isEmpty());
        // The index behind the country column is looked up in the system tables by relation and
        // field, so the patterns below need not fix its name. TRIM removes the padding of system
        // names, and value(0) turns a missing row into an empty string, which the next check
        // catches.
        const QString fkCountry = FirebirdTestDb::isqlRows(path,
            "SELECT TRIM(S.RDB$INDEX_NAME) FROM RDB$INDEX_SEGMENTS S JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME "
            "WHERE I.RDB$RELATION_NAME = 'VRL_COLLECTION' AND S.RDB$FIELD_NAME = 'COU_ID'").value(0);
        QVERIFY(!fkCountry.isEmpty());

        // The name is also the marker that finds the case's plan in the output, so it must be
        // unique and hold neither '#' nor a single quote.
        struct Case {
            QString name;
            QString sql;
            QString plan;   // a pattern the plan must hold
        };
        // Firebird names an index once for each lookup joined by OR. A ticked value together with
        // the undefined records therefore shows the same index twice, and a pattern with one name
        // would miss that half of the condition is not indexed. A case whose name begins
        // another's, as "country" begins "country or undefined", must stand before it, because the
        // search below takes the first block that fits.
        QList<Case> cases = {
            {"country", CollectionCountStatement(Where([](auto &s) { s.viewBy = {0, false, false, {"1", "2"}}; })),
             "COL INDEX \\(" + fkCountry},
            {"country or undefined", CollectionCountStatement(Where([](auto &s) { s.viewBy = {0, false, true, {"1"}}; })),
             "COL INDEX \\(" + fkCountry + ", " + fkCountry},
            {"series or undefined", CollectionCountStatement(Where([](auto &s) { s.viewBy = {1, false, true, {"Birds"}}; })),
             "COL INDEX \\(IDX_VRL_COLLECTION03, IDX_VRL_COLLECTION03"},
            {"year or undefined", CollectionCountStatement(Where([](auto &s) { s.viewBy = {2, false, true, {"1950"}}; })),
             "COL INDEX \\(IDX_VRL_COLLECTION06, IDX_VRL_COLLECTION06"},
            {"next page by name", KeysetStatement({"NAME"}, {}), "COL ORDER IDX_VRL_COLLECTION12"},
            {"last page by ID", LastPageStatement({"ID"}), "COL ORDER IDX_VRL_COLLECTION14"},
            // Skipped over, the narrow kept rows stand for the records.
            {"typed page by ID", TypedPageStatement({"ID"}), "PLAN \\(K ORDER RDB\\$PRIMARY\\d+\\)"},
            {"typed page by name", TypedPageStatement({"NAME"}), "COL ORDER IDX_VRL_COLLECTION12"},
            {"last page by name", LastPageStatement({"NAME"}), "COL ORDER IDX_VRL_COLLECTION15"},
            {"last page by sort name", LastPageStatement({"NAME_SORT"}), "COL ORDER IDX_VRL_COLLECTION16"},
            {"page rows", CollectionPageStatement({1, 2, 3}), "COL INDEX \\(RDB\\$PRIMARY"},
            {"no page rows", CollectionPageStatement({}), "COL INDEX \\(RDB\\$PRIMARY"},
            {"page status links", PageStatusLinkStatement({1, 2, 3}), "VRL_COL_STA_LINK INDEX \\("},
            {"page from key", PageFromKey({"NAME"}), "COL ORDER IDX_VRL_COLLECTION12"},
            {"page rows from key", CollectionWindowPageStatement(PageFromKey({"NAME"})),
             "COL ORDER IDX_VRL_COLLECTION12.*COL INDEX \\(RDB\\$PRIMARY"},
            {"page status links from key", WindowStatusLinkStatement(PageFromKey({"NAME"})),
             "COL ORDER IDX_VRL_COLLECTION12.*LNK INDEX \\("},
            {"status counts", StatusTreeStatusStatement(0), "LNK INDEX \\("},
            {"status groups", StatusTreeGroupStatement(), "LNK INDEX \\("},
            {"page from key by country descending", PageFromKey({"COU_ID"}, {"COU_ID"}), "COL ORDER IDX_VRL_COLLECTION"},
            // A ticked status or keyword reads each record's own links by one
            // index, whatever the index figures say (this file's were never measured).
            {"status tick", FirstPageStatement(Where([](auto &s) { s.statusTree = {2}; }), {"NAME"}),
             "VRL_COL_STA_LINK INDEX \\(\\w+\\)"},
            {"status list", FirstPageStatement(Where([](auto &s) { s.panel.statusList = {2, 3}; }), {"NAME"}),
             "VRL_COL_STA_LINK INDEX \\(\\w+\\)"},
            {"keyword", FirstPageStatement(Where([](auto &s) { s.viewBy = {3, false, false, {"1"}}; }), {"NAME"}),
             "VRL_COL_KEY_LINK INDEX \\(\\w+\\)"},
        };
        // A header click on any column of the table views (or its sort twin),
        // either way: the first page in index order, no sort of every record.
        for (const char *key : {"NAME", "NAME_SORT", "COU_ID", "COU_NAME", "ISSUED_YEAR", "SERIES", "SERIES_SORT",
                                "DENOMINATION", "COLOR", "FORMAT", "PERFORATION", "MICHEL_NUMBER", "MICHEL_NUMBER_K",
                                "SCOTT_NUMBER", "SCOTT_NUMBER_K", "CATALOG_NUMBER", "CATALOG_NUMBER_K", "RECORD_ADDED"}) {
            // Both directions are tried because a Firebird index is read in one direction only, so
            // ascending and descending order each need an index of their own.
            for (const bool descending : {false, true}) {
                const QStringList sort{QString::fromLatin1(key)};
                // The closing bracket right after the index name makes the pattern strict: a SORT
                // around the stream, a joined table or a second index would not match. The 18
                // columns in two directions give 36 cases.
                cases << Case{QStringLiteral("header click %1 %2").arg(key, descending ? "desc" : "asc"),
                              FirstPageStatement({}, sort, descending ? sort : QStringList()),
                              "PLAN \\(COL ORDER IDX_VRL_COLLECTION\\d+\\)"};
            }
        }
        // The sums the default table shows sort by their kept values' index.
        for (const char *sum : {"SUM_QUANTITY_HAVE", "SUM_VALUE_CATALOG"}) {
            // Each sum is checked twice per direction: the first page must walk the sums index
            // alone, and the page rows must walk it and then fetch the records by primary key.
            for (const bool descending : {false, true}) {
                const QStringList sort{QString::fromLatin1(sum)};
                const QStringList desc = descending ? sort : QStringList();
                const QString direction = descending ? "desc" : "asc";
                cases << Case{QStringLiteral("header click %1 %2").arg(sum, direction), FirstPageStatement({}, sort, desc),
                              "PLAN \\(K ORDER IDX_VRL_COLLECTION_SUMS\\d+\\)"}
                      << Case{QStringLiteral("page rows from key %1 %2").arg(sum, direction),
                              CollectionWindowPageStatement(PageFromKey(sort, desc)),
                              "K ORDER IDX_VRL_COLLECTION_SUMS\\d+.*COL INDEX \\(RDB\\$PRIMARY"};
            }
        }
        QString script;
        // PLANONLY is switched off so that the marker SELECT really runs and prints its name, then
        // on so that the statement is only prepared and its plan shown. RDB$DATABASE holds a
        // single row, so each marker prints once. Both texts go into one arg call, which replaces
        // them in a single pass; chained calls would also replace a %1 or %2 found inside the
        // inserted SQL.
        for (const auto &c : cases)
            script += QStringLiteral("SET PLANONLY OFF;\nSELECT '#%1' FROM RDB$DATABASE;\nSET PLANONLY ON;\n%2;\n")
                          .arg(c.name, c.sql);
        const FirebirdTestDb::IsqlResult result = FirebirdTestDb::runIsql(path, script);
        // An error in one statement fails the whole run here, before any plan is looked at.
        QVERIFY2(result.ok(), qPrintable(result.Errors));
        // Each block now starts with a case name and runs up to the next marker, so it holds the
        // plan of that case.
        const QStringList blocks = result.Output.split('#');
        for (const auto &c : cases) {
            // isql pads a text column to its width, so a name may be followed by spaces instead of
            // a line end. Demanding one of the two keeps a name from matching in the middle of a
            // longer word.
            const auto block = std::find_if(blocks.begin(), blocks.end(),
                                            [&](const QString &b) { return b.startsWith(c.name + '\n')
                                                                           || b.startsWith(c.name + ' '); });
            QVERIFY2(block != blocks.end(), qPrintable(c.name));
            // The dot does not match a line break here, so a pattern with ".*" needs both of its
            // parts on the same plan line.
            QVERIFY2(block->contains(QRegularExpression(c.plan)), qPrintable(c.name + ":\n" + *block));
            // A matching pattern alone is not enough, since it may cover just one part of the
            // plan: COL must not be read by a full scan anywhere in the block.
            QVERIFY2(!block->contains(QLatin1String("COL NATURAL")), qPrintable(c.name + ":\n" + *block));
        }
    }
};

QTEST_GUILESS_MAIN(TestCollectionPlans)
#include "tst_collectionplans.moc"
