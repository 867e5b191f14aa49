// The filter texts of the search results and what they let through.
#include "database/DataModuleVorelTemp.h"
#include "framework/TarnSettings.h"
#include "online/VAPIResultFilter.h"
#include "online/VAPIResultsSettings.h"
#include "online/VAPIResultsSort.h"

#include <QtTest>

class TestResultFilter : public QObject {
    Q_OBJECT

private slots:
    // Each test fails on any warning at all; there is no window here, so no platform message needs
    // an exception.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void filterTexts_data()
    {
        QTest::addColumn<int>("buttons"); // bits: new, images, catalog, michel
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("handOver");
        // The expected texts are compared character by character, so the blanks at both ends are
        // part of them. Joined with " AND " they give double blanks, as in "(IN_COLLECTION = -1)
        // AND  (CHECKED = 1)".
        const QString n = " (IN_COLLECTION = -1) ";
        const QString i = " (IMAGE_EXISTS = 1) ";
        const QString c = " (CATALOG_CODES <> '') ";
        const QString m = " ((MICHEL_NUMBER <> '') OR (STANLEY_GIBBONS_NUMBER <> '')) ";
        const QString checked = " (CHECKED = 1)";
        QTest::newRow("nothing") << 0 << "" << 0 << "" << checked;
        QTest::newRow("new") << 1 << "" << 0 << n << n + " AND " + checked;
        // A search of blanks counts as no search, so the filter is the same as with the button
        // alone.
        QTest::newRow("images") << 2 << "  " << 0 << i << i + " AND " + checked;
        QTest::newRow("catalog") << 4 << "" << 0 << c << c + " AND " + checked;
        // The Michel condition narrows the shown rows but is left out of the hand-over, which then
        // asks for ticked rows alone.
        QTest::newRow("michel") << 8 << "" << 0 << m << checked;
        QTest::newRow("all four") << 15 << "" << 0 << n + " AND " + i + " AND " + c + " AND " + m
                                  << n + " AND " + i + " AND " + c + " AND " + checked;
        // Field 1 is NAME. Leading blanks of the search are dropped and the quote is doubled, so
        // that it stays inside the quoted text of the filter.
        QTest::newRow("name search") << 0 << "  o'hara" << 1 << " (NAME  LIKE '%o''hara%') " << checked;
        // Field numbers count from 1 in the order of the "all fields" row below, where KEYWORDS is
        // the sixteenth; 0 searches all of them.
        QTest::newRow("keywords after a button") << 1 << "ship" << 16
                                                 << n + " AND  (KEYWORDS  LIKE '%ship%') " << n + " AND " + checked;
        // Closes the bracket opened before each field name; the last ")" of the row closes the
        // outer one.
        const QString like = "  LIKE '%x%')";
        QTest::newRow("all fields") << 0 << "x" << 0
            << "((NAME" + like + " OR (COU_NAME" + like + " OR (SERIES" + like + " OR (ISSUED_YEAR" + like
                   + " OR (FACE_VALUE" + like + " OR (COLOR" + like + " OR (FORMAT" + like + " OR (SUBFORMAT" + like
                   + " OR (EMISSION" + like + " OR (MICHEL_NUMBER" + like + " OR (STANLEY_GIBBONS_NUMBER" + like
                   + " OR (STAMP_NUMBER" + like + " OR (YVERT_ET_TELLIER_NUMBER" + like + " OR (AFA_NUMBER" + like
                   + " OR (WADP_WNS_NUMBER" + like + " OR (KEYWORDS" + like + ")"
            << checked;
    }

    void filterTexts()
    {
        QFETCH(int, buttons);
        QFETCH(QString, search);
        QFETCH(int, field);
        // Bit 1 is new, 2 images, 4 catalog and 8 michel, so 15 presses all four and 8 just the
        // last.
        const TVAPIResultFilterButtons pressed{bool(buttons & 1), bool(buttons & 2), bool(buttons & 4), bool(buttons & 8)};
        // QTEST compares with the value in the named data column, so these two columns need no
        // QFETCH.
        QTEST(VAPIResultFilter(pressed, search, field), "filter");
        QTEST(VAPIHandOverFilter(pressed), "handOver");
    }

    // Ticked rows hidden by the quick search or the Michel button still go;
    // those hidden by the other buttons do not.
    void handOverLetsThroughTheTickedRows()
    {
        TDMVorelTemp temp;
        TMemTable &results = temp.cdsImportStampData;
        struct TRow {
            const char *Name;
            bool Image;
            const char *Michel;
            bool Checked;
        };
        // Each row differs in what hides it: Zeppelin has no Michel number, Ship no image, Bird is
        // not ticked, and Plane meets every condition used below.
        for (const TRow &row : {TRow{"Zeppelin", true, "", true}, TRow{"Ship", false, "12", true},
                                TRow{"Bird", true, "5", false}, TRow{"Plane", true, "7", true}}) {
            results.Append();
            results.SetValue("NAME", row.Name);
            results.SetValue("IMAGE_EXISTS", row.Image);
            results.SetValue("MICHEL_NUMBER", row.Michel);
            results.SetValue("CATALOG_CODES", "Mi:X 1");
            results.SetValue("IN_COLLECTION", -1);
            results.SetValue("CHECKED", row.Checked);
            results.Post();
        }
        // Needed for "PLA" to find "Plane", as LIKE would otherwise compare the case too.
        results.SetFilterCaseInsensitive(true);
        results.SetFilter(VAPIResultFilter({false, false, false, true}, "PLA", 1));
        results.SetFiltered(true);
        // Ship, Bird and Plane have a Michel number, but just Plane also has the fragment in its
        // name.
        QCOMPARE(results.RecordCount(), 1);
        TVAPIResultFilterButtons images{false, true, false, true};
        // Filtering stays on while the text is exchanged, so the loop already walks the new
        // selection. Zeppelin returns although the Michel button is still pressed; Ship fails on
        // the image and Bird on the tick.
        results.SetFilter(VAPIHandOverFilter(images));
        QStringList handedOver;
        for (results.First(); !results.Eof(); results.Next())
            handedOver << results.Value("NAME").toString();
        QCOMPARE(handedOver, (QStringList{"Zeppelin", "Plane"}));
    }

    void headerClicksSort()
    {
        TSettings settings;
        settings.SortCatalogNoAsInteger = true;
        settings.SortName = true;
        // A column is found whatever its case. With SortCatalogNoAsInteger the numeric twin of the
        // column is the key, and with SortName the name has its own sort column; other columns
        // sort by themselves.
        QCOMPARE(VAPIResultsSortKey("michel_number", settings), "MICHEL_NUMBER_K");
        QCOMPARE(VAPIResultsSortKey("NAME", settings), "NAME_SORT");
        QCOMPARE(VAPIResultsSortKey("SERIES", settings), "SERIES");
        // An empty key stands for a column that cannot be sorted by.
        QCOMPARE(VAPIResultsSortKey("IMAGE", settings), "");

        TVAPIResultsSettings sort; // the defaults: year descending
        // With false as the last argument the click replaces the earlier sort, so the default year
        // goes; a second click on the same key turns it from ascending to descending.
        VAPIResultsHeaderClick(sort, "MICHEL_NUMBER_K", false);
        QCOMPARE(sort.SortFields, QStringList{"MICHEL_NUMBER_K"});
        QCOMPARE(sort.SortAscFields, QStringList{"MICHEL_NUMBER_K"});
        QVERIFY(sort.SortDescFields.isEmpty());
        VAPIResultsHeaderClick(sort, "MICHEL_NUMBER_K", false);
        QCOMPARE(sort.SortDescFields, QStringList{"MICHEL_NUMBER_K"});
        QVERIFY(sort.SortAscFields.isEmpty());

        sort = TVAPIResultsSettings();
        // With true the click adds to the sort: the year keeps its first place and its direction,
        // and the new key follows, ascending.
        VAPIResultsHeaderClick(sort, "COU_NAME", true);
        QCOMPARE(sort.SortFields, (QStringList{"ISSUED_YEAR", "COU_NAME"}));
        QCOMPARE(sort.SortAscFields, QStringList{"COU_NAME"});
        QCOMPARE(sort.SortDescFields, QStringList{"ISSUED_YEAR"});
        VAPIResultsHeaderClick(sort, "ISSUED_YEAR", true);
        // A key stands in one direction list at a time. The year leaves the descending list and
        // joins the end of the ascending one, so this list's order is not the order of sorting.
        QCOMPARE(sort.SortAscFields, (QStringList{"COU_NAME", "ISSUED_YEAR"}));
        QVERIFY(sort.SortDescFields.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResultFilter)
#include "tst_resultfilter.moc"
