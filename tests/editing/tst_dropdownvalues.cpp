/*
 * Checks renaming and removing the values offered by the collection's drop-down fields, first on
 * the editor class and then through the dialog that uses it. A field is selected by number, its
 * distinct values are loaded, and a rename or removal acts on the current value and changes the
 * records that hold it. The tests close the fixture before they read the records back, so they
 * compare what was stored and not what the lists show. Sort forms depend on the omitted words set
 * once at the start.
 */
#include "editing/DropdownValuesEditor.h"
#include "editing/ui/FormVorelCollectionEditDropdownFields.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The first two records differ in letter case alone, to be treated as one value. The last two hold
// NULL and an empty text, which have to stay apart. SYNC and the edit date are given so that a
// change to them would show.
const char *const Rows = R"SQL(
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, SERIES, SERIES_SORT, SYNC, RECORD_LAST_EDIT) VALUES (9001, 'A', 'red', 'alpine views', 'alpine views', 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, SERIES, SERIES_SORT, SYNC, RECORD_LAST_EDIT) VALUES (9002, 'B', 'RED', 'Alpine Views', 'Alpine Views', 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, SERIES, SYNC) VALUES (9003, 'C', 'blue', 'Birds', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, SYNC) VALUES (9004, 'D', NULL, 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, SYNC) VALUES (9005, 'E', '', 0);
)SQL";

// Reads by row number, so the list's current record stays where it is, which matters because a
// rename or removal acts on it.
QStringList values(CachedDataSet &list)
{
    QStringList shown;
    for (int row = 0; row < list.RecordCount(); ++row)
        shown << list.ValueAt(row, 0).toString();
    return shown;
}

} // namespace

class TestDropdownValues : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    void initTestCase()
    {
        QVERIFY(FFixture.CreateTemplate(Rows));
        // With "the" omitted, the series "The Alps" gets the sort form "Alps".
        Settings.SortOmitWord = QStringList{QStringLiteral("the")};
    }
    void init() { failOnAnyWarning(); }
    void cleanup() { FFixture.Close(); }

    void columnsOfTheChoices()
    {
        // Choices run from 1 to 16; the numbers just outside, 0 and 17, give an empty name.
        QCOMPARE(DropdownValuesEditor::GetSelectedColumn(1), QStringLiteral("SERIES"));
        QCOMPARE(DropdownValuesEditor::GetSelectedColumn(16), QStringLiteral("CUSTOM3"));
        QVERIFY(DropdownValuesEditor::GetSelectedColumn(0).isEmpty());
        QVERIFY(DropdownValuesEditor::GetSelectedColumn(17).isEmpty());
    }

    // A change of letter case alone renames every record of the value in any
    // case; a series takes its sort form; a removal blanks both; NULL and
    // empty values are never listed or changed; nothing is marked.
    void renamesAndRemovals()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        {
            DropdownValuesEditor editor(*FFixture.Vorelon);
            editor.SelectField(2);
            // Five records give two values: "red" and "RED" count as one, "blue" is the other, and
            // NULL and empty are left out.
            QCOMPARE(values(editor.tabFieldValues).size(), 2);
            // Which spelling stands for the pair is left open, so the search ignores case and the
            // next step takes the spelling that is shown.
            QVERIFY(editor.tabFieldValues.Locate(QStringLiteral("FIELD_VALUE"), {QStringLiteral("red")}, true));
            const QString shown = editor.tabFieldValues.Value(QStringLiteral("FIELD_VALUE")).toString();
            // Renaming a value to exactly itself changes nothing and does not ask for a refresh of
            // the records.
            QCOMPARE(editor.Rename(shown), DropdownValuesEditor::TResult::Unchanged);
            QVERIFY(!editor.FbDataSetRefresh);
            // The spaces are trimmed, so "Red" is stored, in both records.
            QCOMPARE(editor.Rename(QStringLiteral(" Red ")), DropdownValuesEditor::TResult::Saved);
            QVERIFY(editor.FbDataSetRefresh);

            editor.SelectField(1);
            QCOMPARE(values(editor.tabFieldValues).size(), 2);
            editor.tabFieldValues.First();
            QCOMPARE(editor.Rename(QStringLiteral("The Alps")), DropdownValuesEditor::TResult::Saved);
            // After the rename the list stands on the new value, ready for a further edit.
            QCOMPARE(editor.tabFieldValues.Value(QStringLiteral("FIELD_VALUE")).toString(), QStringLiteral("The Alps"));
            QVERIFY(editor.tabFieldValues.Locate(QStringLiteral("FIELD_VALUE"), {QStringLiteral("Birds")}));
            // The removal asks first and goes ahead because the prompt answers yes.
            QCOMPARE(editor.Remove(), DropdownValuesEditor::TResult::Saved);
            QCOMPARE(values(editor.tabFieldValues), QStringList{"The Alps"});
            editor.Close();
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT ID, COALESCE(COLOR, '<none>'), SERIES, SERIES_SORT, SYNC, RECORD_LAST_EDIT"
                                              " FROM VRL_COLLECTION WHERE ID > 9000 ORDER BY ID")),
                 QStringList({"9001|Red|The Alps|Alps|0|2020-01-02 00:00:00.0000", "9002|Red|The Alps|Alps|0|2020-01-02 00:00:00.0000",
                              "9003|blue|||0|<null>", "9004|<none>|<null>|<null>|0|<null>",
                              "9005||<null>|<null>|0|<null>"}));
        QCOMPARE(prompt.shown, QStringList{"yesno: Are you sure that you want to remove selected value?"});
    }

    // The dialog: a rename the engine refuses (longer than the column)
    // changes nothing, shows the error and keeps the typed text.
    void refusedRenameKeepsTheText()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelCollectionEditDropdownFields form(*FFixture.Vorelon);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(!form.btnSave->isEnabled());
            // Entry 1 is the series, matching its column number.
            form.dbeField->setCurrentIndex(1);
            const QString first = form.dbeEditValue->text();
            // Compared in lower case because either spelling may stand for the pair.
            QCOMPARE(first.toLower(), QStringLiteral("alpine views"));
            QTest::mouseClick(form.btnEdit, Qt::LeftButton);
            QVERIFY(form.btnSave->isEnabled() && !form.btnEdit->isEnabled());
            // One character above 200, too long for the column, so the engine itself refuses the
            // update.
            const QString tooLong(201, QLatin1Char('x'));
            form.dbeEditValue->setText(tooLong);
            QTest::mouseClick(form.btnSave, Qt::LeftButton);
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(prompt.shown.first().startsWith(QStringLiteral("error: ")));
            QCOMPARE(form.dbeEditValue->text(), tooLong);
            // Save stays enabled, so the form is still in edit mode and the text can be corrected
            // and tried again.
            QVERIFY(form.btnSave->isEnabled());
            QVERIFY(!form.FbDataSetRefresh());
            // Leaving edit mode brings back the stored value in place of the typed one.
            QTest::mouseClick(form.btnCancel, Qt::LeftButton);
            QCOMPARE(form.dbeEditValue->text(), first);
            QTest::mouseClick(form.btnClose, Qt::LeftButton);
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT SERIES FROM VRL_COLLECTION WHERE ID = 9001")),
                 QStringList{"alpine views"});
    }
};

QTEST_MAIN(TestDropdownValues)
#include "tst_dropdownvalues.moc"
