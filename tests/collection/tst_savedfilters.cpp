/*
 * Saves search filters under a name in an INI file, loads them again and checks that nothing is
 * lost on the way. EveryControlSet supplies a full sample filter, StateOf turns a filter into the
 * browser's state, and Where builds the SQL condition from that state, so a saved and a loaded
 * filter can be compared by the condition they produce. Other tests look at the file itself: they
 * read it with Python's configparser, damage its text, or write it by hand in another encoding.
 * The tests share only the path FFile, which is set to a fresh folder before each of them.
 */
#include "collection/CollectionWhere.h"
#include "collection/FilterOptions.h"
#include "collection/ParameterLookup.h"
#include "collection/SavedFilters.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Every description is in its list; the named lists give fixed IDs.
class EchoLookup : public ParameterLookup {
public:
    std::optional<qint64> findId(const QString &, const QString &description) const override
    {
        // The length stands in for an ID, so no database is needed: "Ships" gives 5. Descriptions
        // of equal length cannot be told apart this way, so the round-trip test also compares the
        // item lists directly.
        return qint64(description.size());
    }
    std::optional<QString> findValue(const QString &, const QString &description) const override
    {
        return description;
    }
};

// A filter with every control holding a value.
SavedFilter EveryControlSet()
{
    SavedFilter filter;
    filter.quickStatus = {2, -2};
    filter.viewByItem = 1;
    // The comma, the blank and the quotes must survive being joined with other items into one INI
    // value.
    filter.viewByItems = {QStringLiteral("Birds, \"big\""), QStringLiteral("Ships")};
    CollectionFilterPanel &panel = filter.panel;
    // Comes before the assignments below, so that the values set here are the ones that stand.
    ResetQuickFilter(panel, 1000);
    panel.year = {1, 1900, 1950};
    // The two dates, the two values and the quantity have different field numbers (2, 5, 4, 9, 6),
    // so a key that is mixed up with another shows in the result.
    panel.date1 = {2, QDate(2001, 2, 3)};
    panel.date2 = {5, QDate(2024, 12, 31)};
    panel.value1 = {4, FilterCompare::Greater, 12.5};
    panel.value2 = {9, FilterCompare::NotEqual, 3.0};
    panel.quantity = {6, FilterCompare::Less, 7};
    panel.statusList = {3, 5};
    // The three values are the field, the typed text and the ticked items. Parameters 0 and 2 use
    // ticked items and parameter 1 uses text, in step with parameterIsList below.
    panel.parameters[0] = {QStringLiteral("Series"), {}, {QStringLiteral("Flowers, \"wild\""), QStringLiteral("Ships")}};
    panel.parameters[1] = {QStringLiteral("Album Page"), QStringLiteral("12"), {}};
    panel.parameters[2] = {QStringLiteral("Color"), {}, {QStringLiteral("Red")}};
    filter.parameterCaptions = {QStringLiteral("Series"), QStringLiteral("Album Page"), QStringLiteral("Color")};
    filter.parameterIsList = {true, false, true};
    // The search text is not set here; after loading, the test expects the placeholder in its
    // place.
    panel.search.field = 3;
    panel.search.mode = SearchMode::Contains;
    return filter;
}

// The browser's filter state after loading: the fields as their combos name
// them, each parameter in the form its field's type takes, as the panel does.
CollectionFilterState StateOf(const SavedFilter &filter)
{
    CollectionFilterState state;
    // An empty status list is turned into the single entry StatusTreeAll.
    state.statusTree = filter.quickStatus.isEmpty() ? QList<qint64>{StatusTreeAll} : filter.quickStatus;
    state.viewBy.dimension = filter.viewByItem;
    state.viewBy.all = filter.viewByItems.isEmpty();
    state.viewBy.values = filter.viewByItems;
    state.panel = filter.panel;
    for (int i = 0; i < 3; ++i) {
        ParameterFilter &parameter = state.panel.parameters[i];
        // The saved caption decides the field, not the name held in the panel. It must name a
        // known field, because the lookup result is dereferenced at once.
        parameter.field = filter.parameterCaptions[i];
        // Keeps only the form that the field's type uses, ticked items or text. A leftover in the
        // other form then cannot make two conditions differ.
        if (UsesCheckList(FindFilterField(parameter.field)->type))
            parameter.text.clear();
        else
            parameter.ticked.clear();
    }
    return state;
}

// The measure of equality for these tests: two filters count as the same when this text is the
// same.
QString Where(const SavedFilter &filter)
{
    CollectionFilterState state = StateOf(filter);
    return BuildCollectionWhere(state, EchoLookup());
}

QString Python(const QString &script, const QString &file)
{
    QProcess python;
    // With -c the file becomes sys.argv[1] in the script.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file});
    // A timeout or a non-zero exit code returns Python's error output as the result, so the
    // failing comparison shows what went wrong.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("<python failed: %1>").arg(QString::fromUtf8(python.readAllStandardError()));
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

}

class TestSavedFilters : public QObject {
    Q_OBJECT
    QString FFile;

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Only the folder exists at this point; the first SaveFilter in a test creates the file.
        FFile = QDir(TestPaths::freshFolder(QStringLiteral("filters"))).filePath(QStringLiteral("SearchFilters.ini"));
    }

    void everyControlRoundTripsToTheSameWhere()
    {
        const SavedFilter saved = EveryControlSet();
        QString error;
        // The blanks around the name are dropped on saving, so the filter is listed and loaded as
        // "Birds".
        QVERIFY2(SaveFilter(FFile, QStringLiteral("  Birds  "), saved, &error), qPrintable(error));
        QCOMPARE(SavedFilterNames(FFile), QStringList{QStringLiteral("Birds")});
        const std::optional<SavedFilter> loaded = LoadSavedFilter(FFile, QStringLiteral("Birds"));
        QVERIFY(loaded);
        QCOMPARE(loaded->panel.search.text, SearchPlaceholder());
        QCOMPARE(loaded->viewByItems, saved.viewByItems);
        QCOMPARE(loaded->panel.parameters[0].ticked, saved.panel.parameters[0].ticked);
        // Shows that the condition really contains the ticked values; otherwise the comparison
        // below could pass with the same items absent from both sides.
        QVERIFY(Where(saved).contains(QLatin1String("Flowers, \"wild\"")));
        QCOMPARE(Where(*loaded), Where(saved));
    }

    void configparserReadsTheKeysInOrder()
    {
        SavedFilter filter = EveryControlSet();
        // Expected back as "eagle", without the blanks around it.
        filter.panel.search.text = QStringLiteral("  eagle ");
        // An empty filter saved first shows two things: the sections keep their order when "Birds"
        // is replaced, and empty values are still written as keys.
        QVERIFY(SaveFilter(FFile, QStringLiteral("Old"), SavedFilter{}, nullptr));
        QVERIFY(SaveFilter(FFile, QStringLiteral("Birds"), filter, nullptr));
        filter.panel.parameters[2].ticked = {QStringLiteral("Blue")};
        QVERIFY(SaveFilter(FFile, QStringLiteral("Birds"), filter, nullptr));   // replaced, no stale keys
        // RawConfigParser leaves percent signs alone, and optionxform = str keeps the case of the
        // keys, which would otherwise be lowered. The parser is strict by default, so a section or
        // key written twice makes the script fail.
        const QString script = QStringLiteral(
            "import configparser, sys\n"
            "c = configparser.RawConfigParser()\n"
            "c.optionxform = str\n"
            "c.read(sys.argv[1], encoding='utf-8')\n"
            "print(c.sections())\n"
            "s = c['Birds']\n"
            "print(','.join(s.keys()))\n"
            "for k in ('QuickStatus', 'QuickViewByItemList', 'FilterParDate1', 'ParFilter1Value', 'ParFilter3Value',"
            " 'FilterParValue1', 'SearchLike', 'FilterString'):\n"
            "    print(k + '=' + s[k])\n"
            "print('Old:' + c['Old']['QuickStatus'] + '|' + c['Old']['QuickViewByItemList'] + '|' + c['Old']['FilterString'])\n");
        // Lists are joined with the broken bar, dates are in ISO form and the decimal sign is a
        // point. "Old:||" is three empty values with the two bars that the script prints between
        // them.
        const QString expected = QStringLiteral(
            "['Old', 'Birds']\n"
            "QuickStatus,QuickViewByItem,QuickViewByItemList,ParFilterYear,FilterParIssuedYearFrom,FilterParIssuedYearTo,"
            "ParFilterDate1,FilterParDate1,ParFilterDate2,FilterParDate2,FilterParStatus,ParFilter1,ParFilter1Value,"
            "ParFilter2,ParFilter2Value,ParFilter3,ParFilter3Value,FilterPar1,FilterParType1,FilterParValue1,FilterPar2,"
            "FilterParType2,FilterParValue2,FilterParQuantity1,FilterParQuantityType1,FilterParQuantityValue1,SearchLike,"
            "FilterFields,FilterString\n"
            "QuickStatus=2¦-2\n"
            "QuickViewByItemList=Birds, \"big\"¦Ships\n"
            "FilterParDate1=2001-02-03\n"
            "ParFilter1Value=Flowers, \"wild\"¦Ships\n"
            "ParFilter3Value=Blue\n"
            "FilterParValue1=12.5\n"
            "SearchLike=2\n"
            "FilterString=eagle\n"
            "Old:||");
        QCOMPARE(Python(script, FFile), expected);
    }

    void aMissingOrBadIndexLeavesTheFirstItem()
    {
        QVERIFY(SaveFilter(FFile, QStringLiteral("Birds"), EveryControlSet(), nullptr));
        QFile file(FFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Removes the whole line, so the year's field index is missing, while the next replacement
        // leaves an index that is not a number. The two cases must end alike, at 0.
        text.remove(QRegularExpression(QStringLiteral("ParFilterYear=[^\\n]*\\n")));
        text.replace(QStringLiteral("FilterPar1=4"), QStringLiteral("FilterPar1=four"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();

        const std::optional<SavedFilter> loaded = LoadSavedFilter(FFile, QStringLiteral("Birds"));
        QVERIFY(loaded);
        QCOMPARE(loaded->panel.year.field, 0);
        QCOMPARE(loaded->panel.value1.field, 0);
        // The year itself has its own key, so it is kept even though the field index is lost.
        QCOMPARE(loaded->panel.year.from, std::optional<int>(1900));
        QCOMPARE(loaded->panel.value2.field, 9);
        QCOMPARE(loaded->panel.date2.date, std::optional<QDate>(QDate(2024, 12, 31)));
        QVERIFY(!LoadSavedFilter(FFile, QStringLiteral("Nothing")));
    }

    void aWindows1252FileWithTheBarLoads()
    {
        QFile file(FFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes E4 and A6 are the a-umlaut and the broken bar in Windows-1252, and are not
        // valid UTF-8 here. The literals are split after each escape because a hex escape would
        // also swallow a following hex digit such as "f", "4" or "B".
        file.write("[Alte K\xe4""fer]\r\nQuickStatus=3\xa6""4\r\nParFilter1=Series\r\nParFilter1Value=K\xe4""fer\xa6"
                   "Birds\r\nFilterParDate1=2020-05-06\r\nSearchLike=1\r\n");
        file.close();
        const QString name = QStringLiteral("Alte K\u00e4fer");
        QCOMPARE(SavedFilterNames(FFile), QStringList{name});
        const std::optional<SavedFilter> loaded = LoadSavedFilter(FFile, name);
        QVERIFY(loaded);
        QCOMPARE(loaded->quickStatus, (QList<qint64>{3, 4}));
        QCOMPARE(loaded->panel.parameters[0].ticked, (QStringList{QStringLiteral("K\u00e4fer"), QStringLiteral("Birds")}));
        QCOMPARE(loaded->panel.date1.date, std::optional<QDate>(QDate(2020, 5, 6)));
        // SearchLike=1 is "begins with", as 2 was "contains" in the file read by Python.
        QCOMPARE(loaded->panel.search.mode, SearchMode::BeginsWith);
        // There is no FilterString key in this file, so the search box gets its placeholder.
        QCOMPARE(loaded->panel.search.text, SearchPlaceholder());
    }

    void deleteRemovesOnlyThatFilter()
    {
        QVERIFY(SaveFilter(FFile, QStringLiteral("One"), SavedFilter{}, nullptr));
        // The filter that stays is the full one and stands after the deleted one, so a delete that
        // ran past its own section would show in the names.
        QVERIFY(SaveFilter(FFile, QStringLiteral("Two"), EveryControlSet(), nullptr));
        QVERIFY(DeleteSavedFilter(FFile, QStringLiteral("One"), nullptr));
        QCOMPARE(SavedFilterNames(FFile), QStringList{QStringLiteral("Two")});
    }

    void anUnwritableFileIsReported()
    {
        // Needed because init makes any warning a failure. It must come before the call that
        // warns, and the test also fails if the message never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        // The file's folder is a plain file, so no one can write there.
        QVERIFY(SaveFilter(FFile, QStringLiteral("One"), SavedFilter{}, nullptr));
        QString error;
        QVERIFY(!SaveFilter(FFile + QStringLiteral("/SearchFilters.ini"), QStringLiteral("X"), SavedFilter{}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSavedFilters)
#include "tst_savedfilters.moc"
