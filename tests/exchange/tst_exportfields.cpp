// The field pickers' lists, the export forms' field choices and profiles.
#include "ExportFixture.h"

#include "exchange/ExportCommaText.h"
#include "exchange/ExportFieldPicker.h"
#include "exchange/ExportProfile.h"
#include "framework/IniFile.h"
#include "support/TestPaths.h"

#include <QtTest>

// These tests work on picker lists, form states and INI files directly, without a window or a
// database. A slot ending in _data fills the table for the slot of the same name, which then runs
// once for each row.
class TestExportFields : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. QtTest drops the pattern when a test function ends,
    // so it has to be set anew every time.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void pickerPlacesInList_data();
    void pickerPlacesInList();
    void moves_data();
    void moves();
    void sortPickerDirections();
    void pickerResultsChangeChoices();
    void commaTextRoundTrip_data();
    void commaTextRoundTrip();
    void profileRoundTripReadByConfigparser();
    void profileDefaultsAndRefusedDigits();
};

namespace {

// Makes a catalogue with the names A, B, C and so on, so that an expected order can be read at a
// glance.
TExportCatalogue Letters(int count)
{
    TExportCatalogue catalogue;
    for (int i = 0; i < count; ++i) {
        const QString name = QString(QChar(u'A' + i));
        catalogue << TExportCatalogueEntry{name, QStringLiteral("Field ") + name};
    }
    return catalogue;
}

// Writes each row as its name, a plus sign if ticked, and its position: "C+1" is C ticked at place
// 1, "B668" is B unticked with position 668.
QString Order(const TExportPickerList &list)
{
    QStringList parts;
    for (int i = 0; i < list.RowCount(); ++i)
        parts << list.Row(i).ParameterFieldName + (list.Row(i).Selected ? QStringLiteral("+") : QString())
                     + QString::number(list.Row(i).Position);
    return parts.join(QLatin1Char(' '));
}

}

// The catalogue is A to D. In these orders an unticked field has 667 plus its catalogue index as
// position, so B has 668, and it follows the ticked ones.
void TestExportFields::pickerPlacesInList_data()
{
    QTest::addColumn<QStringList>("inList");
    QTest::addColumn<QString>("order");
    QTest::newRow("empty") << QStringList{} << "A667 B668 C669 D670";
    QTest::newRow("chosen first") << QStringList{"C", "A"} << "C+1 A+2 B668 D670";
    // The unknown X still uses up place 1, which is why D gets 2.
    QTest::newRow("unknown passed over") << QStringList{"X", "D"} << "D+2 A667 B668 C669";
    // B is first given 1, then C gets 2, then B is met again and ends with 3.
    QTest::newRow("duplicate keeps later place") << QStringList{"B", "C", "B"} << "C+2 B+3 A667 D670";
    QTest::newRow("case-sensitive") << QStringList{"a"} << "A667 B668 C669 D670";
}

// Besides the order, this checks that showing a list puts the current row at the top, even when
// nothing is ticked.
void TestExportFields::pickerPlacesInList()
{
    QFETCH(QStringList, inList);
    TExportPickerList list(Letters(4), false);
    list.Show(inList);
    QTEST(Order(list), "order");
    QCOMPARE(list.CurrentRow(), 0);
}

// The current row counts from 0, while start and end count from 1: "drag 6 to 2" takes F, the
// sixth field, to the second place. Start and end matter to the drag only, so the other known
// kinds pass 0.
void TestExportFields::moves_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("currentField");
    // Plain ints, because the kind column is declared as int and QtTest checks the type of each
    // streamed value against its column.
    const int first = TExportPickerList::MoveFirst, up = TExportPickerList::MoveUp, down = TExportPickerList::MoveDown,
              last = TExportPickerList::MoveLast, drag = TExportPickerList::MoveDrag;
    QTest::newRow("5 to first") << 4 << first << 0 << 0 << "E+1 A+2 B+3 C+4 D+5 F+6 G+7" << "E";
    // The current row begins on A but ends on F: a drag makes the dragged field current.
    QTest::newRow("drag 6 to 2") << 0 << drag << 6 << 2 << "A+1 F+2 B+3 C+4 D+5 E+6 G+7" << "F";
    QTest::newRow("drag on itself") << 0 << drag << 3 << 3 << "A+1 B+2 C+3 D+4 E+5 F+6 G+7" << "A";
    QTest::newRow("first up") << 0 << up << 0 << 0 << "A+1 B+2 C+3 D+4 E+5 F+6 G+7" << "A";
    QTest::newRow("last down") << 6 << down << 0 << 0 << "A+1 B+2 C+3 D+4 E+5 F+6 G+7" << "G";
    QTest::newRow("2 down") << 1 << down << 0 << 0 << "A+1 C+2 B+3 D+4 E+5 F+6 G+7" << "B";
    QTest::newRow("3 to last") << 2 << last << 0 << 0 << "A+1 B+2 D+3 E+4 F+5 G+6 C+7" << "C";
    // Kind 7 is none of the five moves. It has a real start and end, so the unchanged order shows
    // that the kind alone decides.
    QTest::newRow("other kind") << 2 << 7 << 1 << 5 << "A+1 B+2 C+3 D+4 E+5 F+6 G+7" << "C";
}

// All seven fields are ticked first, which gives them the places 1 to 7. The last check reads the
// field at the current row, since the row number alone would not show that the selection followed
// the moved field.
void TestExportFields::moves()
{
    QFETCH(int, current);
    QFETCH(int, kind);
    QFETCH(int, start);
    QFETCH(int, end);
    TExportPickerList list(Letters(7), false);
    list.Show({"A", "B", "C", "D", "E", "F", "G"});
    list.SetCurrentRow(current);
    list.MoveField(kind, start, end);
    QTEST(Order(list), "order");
    QTEST(list.Row(list.CurrentRow()).ParameterFieldName, "currentField");
}

void TestExportFields::sortPickerDirections()
{
    // DESCRIPTION begins with the letters DESC and must still count as ascending; only the
    // separate word after a field name turns the order round.
    TExportCatalogue catalogue = {{"NAME", "Name"}, {"DESCRIPTION", "Description"}, {"COU_ID", "Country"}};
    TExportPickerList list(catalogue, true);
    list.Show({"NAME DESC ", "DESCRIPTION"});
    // SortOrder is 2 for descending, 1 for ascending and -1 for a field that is not ticked.
    QCOMPARE(list.Row(0).SortOrder, 2);
    QCOMPARE(list.Row(1).SortOrder, 1);
    // Ticking makes a field ascending; an unticked one leaves the result.
    list.SetSelected(2, true);
    QCOMPARE(list.Row(2).SortOrder, 1);
    list.SetSelected(1, false);
    QCOMPARE(list.Row(1).SortOrder, -1);
    // Ticking and unticking leave the rows where they are, so the result follows row order: NAME
    // from row 0, COU_ID from row 2. The descending entry comes back with its trailing space.
    QCOMPARE(list.Result(), (QStringList{"NAME DESC ", "COU_ID"}));
}

void TestExportFields::pickerResultsChangeChoices()
{
    TExportFormState state(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    // Choosing "All Fields" fills the list from the catalogue, so this call must come before the
    // list is read.
    state.ChooseFields(TExportFieldChoice::All);
    const QStringList all = state.FstExportFieldsAll.Main;
    QCOMPARE(all.size(), 9);

    // Reordering alone keeps "All Fields" with the new order.
    QStringList reordered = all;
    // Moves ISSUED_YEAR from index 3 to the front. The length stays nine, equal to the count
    // passed along, so the result still means all fields.
    reordered.move(3, 0);
    state.TakeFieldPickerResult(all.size(), reordered);
    QCOMPARE(state.Fields, TExportFieldChoice::All);
    QCOMPARE(state.FstExportFieldsAll.Main, reordered);

    // Unticking chooses "Custom Fields" without its default list.
    state.TakeFieldPickerResult(all.size(), {"NAME", "KEYWORDS"});
    // Two names out of nine make the result a custom one. The all list keeps its new order, as the
    // check below shows.
    QCOMPARE(state.Fields, TExportFieldChoice::Custom);
    QCOMPARE(state.FstExportFieldsCustom.Main, (QStringList{"NAME", "KEYWORDS"}));
    QCOMPARE(state.FstExportFieldsAll.Main, reordered);

    // An unticked holding field under "All Fields" keeps the record fields shown.
    TExportFormState other(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    other.ChooseFields(TExportFieldChoice::All);
    // The arguments are pairs of a field count and the ticked names, for holdings, purchases and
    // sales: here 1 of 3, 3 of 3 and 0 of 2. The short lists switch the choice to custom, and the
    // full purchases list is carried over whole.
    other.TakeAdditionalPickerResult(3, {"CONDITION"}, 3, other.FstExportFieldsAll.Purchases, 2, {});
    QCOMPARE(other.Fields, TExportFieldChoice::Custom);
    QCOMPARE(other.FstExportFieldsCustom.Main, other.FstExportFieldsAll.Main);
    QCOMPARE(other.FstExportFieldsCustom.Quantities, QStringList{"CONDITION"});
    QCOMPARE(other.FstExportFieldsCustom.Purchases, other.FstExportFieldsAll.Purchases);
    QCOMPARE(other.FstExportFieldsCustom.Sales, QStringList{});

    // Defaults fill only empty lists.
    TExportFormState html(ExportTestCatalogues(), HtmlExportCustomFieldsDefault());
    html.ChooseFields(TExportFieldChoice::Custom);
    // Thirteen is more than the nine main fields of the test catalogue, so the defaults are not
    // cut down to it.
    QCOMPARE(html.FstExportFieldsCustom.Main.size(), 13);
    QVERIFY(!html.FstExportFieldsCustom.Main.contains("YVERT_ET_TELLIER_NUMBER"));
    html.FstExportFieldsCustom.Main = {"NAME"};
    // Leaving "Custom Fields" and coming back gives the defaults a second chance to fill in. The
    // list holds NAME and is not empty, so it stays.
    html.ChooseFields(TExportFieldChoice::MainForm);
    html.ChooseFields(TExportFieldChoice::Custom);
    QCOMPARE(html.FstExportFieldsCustom.Main, QStringList{"NAME"});
    html.ChooseSort(TExportSortChoice::Custom);
    QCOMPARE(html.FstSortFieldsCustom, (QStringList{"COU_ID", "ISSUED_YEAR", "NAME"}));
}

// An item with a space, a comma or a quote is put in quotes, and quotes inside it are doubled: say
// "hi" becomes "say ""hi""".
void TestExportFields::commaTextRoundTrip_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringList{"COU_ID", "ISSUED_YEAR"} << "COU_ID,ISSUED_YEAR";
    // The quotes protect the trailing space of the descending entry, which must survive the round
    // trip.
    QTest::newRow("desc") << QStringList{"COU_ID", "ISSUED_YEAR", "NAME DESC "} << "COU_ID,ISSUED_YEAR,\"NAME DESC \"";
    QTest::newRow("comma and quote") << QStringList{"a,b", "say \"hi\""} << "\"a,b\",\"say \"\"hi\"\"\"";
    // An empty text has to parse to no items, not to one empty item.
    QTest::newRow("empty list") << QStringList{} << "";
}

void TestExportFields::commaTextRoundTrip()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QCOMPARE(ExportCommaText(items), text);
    QCOMPARE(ParseExportCommaText(text), items);
}

// Saves a profile, reads it with Python's configparser as an independent witness, then loads it
// into new objects. A fault shared by saving and loading would cancel out in a plain round trip;
// the Python step reveals it.
void TestExportFields::profileRoundTripReadByConfigparser()
{
    const QString path = TestPaths::freshFolder(QStringLiteral("profiles")) + QStringLiteral("/ExportTXT.ini");
    TExportFormState saved(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    saved.FiSelectedItems = 2;
    saved.Records = TExportRecordChoice::Selected;
    saved.ChooseFields(TExportFieldChoice::Custom);
    saved.FstExportFieldsCustom.Main = {"NAME", "KEYWORDS", "COU_ID"};
    saved.IncludeAdditionalTables = true;
    saved.FstExportFieldsCustom.Sales = {"SALE_SUM"};
    saved.ChooseSort(TExportSortChoice::Custom);
    saved.FstSortFieldsCustom = {"COU_ID", "ISSUED_YEAR", "NAME DESC "};
    // In order: destination, delimiter, qualifier, field names. The values differ from the 1 that
    // loading falls back to, so a lost digit shows.
    const TExportTextOptions options{QStringLiteral("/tmp/out put.txt"), 3, 2, false};
    {
        IniFile ini(path);
        // The blanks round the name are trimmed on saving; both readers below ask for "My
        // profile".
        SaveTextExportProfile(ini, QStringLiteral("  My profile "), saved, options);
        // The file must be on disk before Python and the second IniFile open it.
        QVERIFY(ini.UpdateFile());
    }

    // Setting optionxform to str stops configparser from lowering the key names, so their case is
    // checked too.
    const QString read = PythonOutput(
        QStringLiteral("import configparser,sys\n"
                       "c=configparser.RawConfigParser(); c.optionxform=str; c.read(sys.argv[1])\n"
                       "s=c['My profile']\n"
                       "print(s['FIELDS_SORT']); print(s['PARAMETERS_CHECKED']); print(s['DESTINATION_FILE'])\n"
                       "print(s['FIELDS_EXPORT_SALES'])"),
        {path});
    // The digits of 3323201 are records 3 (selected), fields 3 (custom), sort 2 (custom),
    // delimiter 3, qualifier 2, field names 0 and additional tables 1.
    QCOMPARE(read, QStringLiteral("COU_ID,ISSUED_YEAR,\"NAME DESC \"\n3323201\n/tmp/out put.txt\nSALE_SUM\n"));

    IniFile ini(path);
    TExportFormState loaded(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    // A count above zero is needed here, since the selected records choice loads only while
    // something is selected.
    loaded.FiSelectedItems = 5;
    TExportTextOptions loadedOptions;
    LoadTextExportProfile(ini, QStringLiteral("My profile"), loaded, loadedOptions);
    QCOMPARE(loaded.Records, TExportRecordChoice::Selected);
    QCOMPARE(loaded.Fields, TExportFieldChoice::Custom);
    QCOMPARE(loaded.Sort, TExportSortChoice::Custom);
    QVERIFY(loaded.IncludeAdditionalTables);
    QCOMPARE(loaded.FstExportFieldsCustom.Main, saved.FstExportFieldsCustom.Main);
    QCOMPARE(loaded.FstExportFieldsCustom.Sales, saved.FstExportFieldsCustom.Sales);
    QCOMPARE(loaded.FstSortFieldsCustom, saved.FstSortFieldsCustom);
    QCOMPARE(loadedOptions.DestinationFile, options.DestinationFile);
    QCOMPARE(loadedOptions.Delimiter, 3);
    QCOMPARE(loadedOptions.Qualifier, 2);
    QVERIFY(!loadedOptions.FieldNames);

    // Without a selection the records digit 3 loads "Main Form Records".
    TExportFormState unselected(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    // Starts from All, so that "Main Form Records" can only have come from loading.
    unselected.Records = TExportRecordChoice::All;
    LoadTextExportProfile(ini, QStringLiteral("My profile"), unselected, loadedOptions);
    QCOMPARE(unselected.Records, TExportRecordChoice::MainForm);
}

void TestExportFields::profileDefaultsAndRefusedDigits()
{
    // The profiles are written by hand: "bare" has no digits at all, "odd" has one digit outside
    // its group, and "all" has just the first two.
    const QString path = TestPaths::freshFolder(QStringLiteral("defaults")) + QStringLiteral("/Export.ini");
    {
        IniFile ini(path);
        ini.WriteString(QStringLiteral("bare"), QStringLiteral("DESTINATION_FILE"), QStringLiteral("x.txt"));
        ini.WriteString(QStringLiteral("odd"), QStringLiteral("PARAMETERS_CHECKED"), QStringLiteral("9"));
        ini.WriteString(QStringLiteral("all"), QStringLiteral("PARAMETERS_CHECKED"), QStringLiteral("22"));
        QVERIFY(ini.UpdateFile());
    }
    IniFile ini(path);

    TExportFormState state(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    // State and options start away from the defaults, so that a value left untouched by loading
    // would be noticed.
    state.Records = TExportRecordChoice::All;
    state.Fields = TExportFieldChoice::Custom;
    TExportTextOptions options{QString(), 4, 3, false};
    LoadTextExportProfile(ini, QStringLiteral("bare"), state, options);
    QCOMPARE(state.Records, TExportRecordChoice::MainForm);
    QCOMPARE(state.Fields, TExportFieldChoice::MainForm);
    QCOMPARE(state.Sort, TExportSortChoice::MainForm);
    QCOMPARE(options.Delimiter, 1);
    QCOMPARE(options.Qualifier, 1);
    QVERIFY(!options.FieldNames);
    QVERIFY(!state.IncludeAdditionalTables);

    // A digit outside its group leaves the group; missing check boxes untick.
    state.Records = TExportRecordChoice::All;
    // Set to true because the "bare" load left it false, and a check for false would otherwise
    // prove nothing.
    options.FieldNames = true;
    LoadTextExportProfile(ini, QStringLiteral("odd"), state, options);
    QCOMPARE(state.Records, TExportRecordChoice::All);
    QCOMPARE(options.Delimiter, 1);
    QVERIFY(!options.FieldNames);

    // "All Fields" right after opening fills every all list in catalogue order.
    TExportFormState fresh(ExportTestCatalogues(), TextExportCustomFieldsDefault());
    // The digits 22 choose all records and all fields. ChooseFields is not called on this state,
    // so loading has to fill the lists itself.
    LoadTextExportProfile(ini, QStringLiteral("all"), fresh, options);
    QCOMPARE(fresh.Fields, TExportFieldChoice::All);
    QCOMPARE(fresh.ChosenLists().Main, ExportCatalogueFieldNames(ExportTestCatalogues().Main));

    // The HTML export's own defaults.
    TExportFormState html(ExportTestCatalogues(), HtmlExportCustomFieldsDefault());
    TExportHtmlOptions htmlOptions;
    // Set against the default first: unlike in the text export, a missing field names box loads as
    // ticked here.
    htmlOptions.FieldNames = false;
    htmlOptions.Qualifier = 3;
    LoadHtmlExportProfile(ini, QStringLiteral("bare"), html, htmlOptions);
    QCOMPARE(htmlOptions.ExistingPictures, 1);
    QCOMPARE(htmlOptions.Qualifier, 1);
    QVERIFY(htmlOptions.FieldNames);
    QVERIFY(!htmlOptions.EmptyFields);
    QCOMPARE(htmlOptions.IndexFileName, QStringLiteral("index.html"));
    QCOMPARE(htmlOptions.ColumnCount, 2);
}

// Starts without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestExportFields)
#include "tst_exportfields.moc"
