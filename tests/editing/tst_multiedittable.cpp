/*
 * Edits collection records in memory, by code and through the table dialog, and then checks what
 * reaches the database file. Values pass from a cell or a SetValue call through Post, where the
 * BeforePost hook fills the derived columns, and stay pending until a save writes them or a cancel
 * drops them. The record set is a member shared by the tests; the editor or form works on it by
 * reference, so that one goes first, then the record set, then the connection. After closing, the
 * rows are queried again, which keeps values held in memory out of the result.
 */
#include "collection/CollectionColumns.h"
#include "collection/CollectionMainQuery.h"
#include "editing/MultiEditTableEditor.h"
#include "editing/ui/FormVorelCollectionMultiEditTable.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Two groups of records. Those above 9000 carry an old edit date and SYNC 0, so a save shows in
// both; 9003 also has a real country, the one with the lowest ID, to be lost later. Of the 8000s,
// 8001 starts with empty cells and 8002 with a year and a date to be emptied.
const char *const Rows = R"SQL(
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, ISSUED_YEAR, COU_ID, COU_NAME, MICHEL_NUMBER, SYNC, RECORD_LAST_EDIT) VALUES (9001, 'Eagle', 'red', 1850, NULL, NULL, NULL, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, ISSUED_YEAR, COU_ID, COU_NAME, MICHEL_NUMBER, SYNC, RECORD_LAST_EDIT) VALUES (9002, 'Lion', 'red', 1900, NULL, NULL, NULL, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (8001, 'Owl', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, ISSUED_DATE, SYNC) VALUES (8002, 'Hawk', 1901, '1901-05-01', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, ISSUED_YEAR, COU_ID, COU_NAME, MICHEL_NUMBER, SYNC, RECORD_LAST_EDIT) VALUES (9003, 'Bear', 'blue', 1900, (SELECT MIN(ID) FROM VRL_COUNTRY), (SELECT NAME FROM VRL_COUNTRY WHERE ID = (SELECT MIN(ID) FROM VRL_COUNTRY)), 'x', 0, '2020-01-02');
)SQL";

// The trigger body contains semicolons of its own, so the script changes the terminator around it.
// Updates of records other than 9002 go through.
const QString RefuseLion = QStringLiteral(
    "CREATE EXCEPTION E_REFUSED 'refused';\n"
    "SET TERM ^;\n"
    "CREATE TRIGGER T_REFUSE FOR VRL_COLLECTION BEFORE UPDATE AS BEGIN IF (NEW.ID = 9002) THEN EXCEPTION E_REFUSED; END^\n"
    "SET TERM ;^\n");

// Turns what can't be compared directly into fixed text: nulls become '-', 0 or -9, today's edit
// date becomes 'today', and the time stamp is reduced to present or not. The condition on ID
// leaves out the 8000s.
const QString Stored = QStringLiteral(
    "SELECT ID, NAME, COALESCE(NAME_SORT, '-'), COLOR, COALESCE(COU_ID, 0), COALESCE(COU_NAME, '-'),"
    " COALESCE(MICHEL_NUMBER_K, -9), SYNC, IIF(RECORD_LAST_EDIT = CURRENT_DATE, 'today', CAST(RECORD_LAST_EDIT AS VARCHAR(30))),"
    " IIF(RECORD_LAST_COLNECT_DATA_EDIT IS NULL, 'no stamp', 'stamped') FROM VRL_COLLECTION WHERE ID > 9000 ORDER BY ID");

// Searches the first column of the rows held in memory. An empty list gives false.
bool listHolds(const CachedDataSet &list, const QString &value)
{
    for (int row = 0; row < list.RecordCount(); ++row)
        if (list.ValueAt(row, 0).toString() == value)
            return true;
    return false;
}

} // namespace

class TestMultiEditTable : public QObject {
    Q_OBJECT
    ListFixture FFixture;
    // Owned here rather than in a test, so that cleanup can free it before the connection closes,
    // even when a check ended the test early.
    std::unique_ptr<CachedDataSet> FRecords;

    // Replaces the former record set with one holding just the given IDs. A reference from an
    // earlier call is dead after this.
    CachedDataSet &openRecords(const QList<qint64> &ids = {9001, 9002, 9003})
    {
        FRecords = std::make_unique<CachedDataSet>(QStringLiteral("tabCollectionList"));
        // Computed columns are read but belong to no stored field, so they are marked read-only
        // before the set is prepared.
        FRecords->SetReadOnlyFields(CollectionComputedColumns());
        FFixture.Vorelon->PrepareDataSet(*FRecords, QStringLiteral("VRL_COLLECTION"),
                                         QStringLiteral("VRL_COLLECTION_ID_GEN"), CollectionPageStatement(ids));
        return *FRecords;
    }

    // One complete edit: find the record, change one field, post. Post is what runs the BeforePost
    // hook, so the derived columns are ready when this returns. The change is still pending then;
    // it isn't in the file.
    static void edit(CachedDataSet &records, qint64 id, const QString &field, const QVariant &value)
    {
        QVERIFY(records.Locate(QStringLiteral("ID"), {id}));
        records.Edit();
        records.SetValue(field, value);
        records.Post();
    }

    // A missing widget gives a warning and null, and the warning is meant to fail the test through
    // the check set up in init().
    template <typename Widget>
    static Widget *child(QWidget &form, const char *name)
    {
        auto *found = form.findChild<Widget *>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }

    // Types a value into a cell of the grid and takes it with Enter.
    static void typeIntoCell(TfrmVorelCollectionMultiEditTable &form, int row, const char *field, const QString &text)
    {
        QTableView *grid = form.tvListDetailsPicture;
        // Looks the column up by the heading shown, such as "Name", not by the database field
        // name. An unknown heading leaves -1 and fails with that heading as the message.
        int index = -1;
        for (int at = 0; at < grid->model()->columnCount(); ++at)
            if (grid->model()->headerData(at, Qt::Horizontal).toString() == QLatin1String(field))
                index = at;
        QVERIFY2(index >= 0, field);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, index));
        QTest::keyClick(grid, Qt::Key_F2);
        // The cell editor is created as a child of the viewport when F2 opens it, so it can't be
        // fetched earlier.
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        // Selects the old content, so that the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FFixture.CreateTemplate(Rows));
        // Sort names leave this word out: "The eagle" sorts as "Eagle".
        Settings.SortOmitWord = QStringList{QStringLiteral("the")};
    }
    void init() { failOnAnyWarning(); }
    // The record set goes before the fixture it was prepared from. The tests that finish normally
    // have already done both steps in the same order.
    void cleanup()
    {
        FRecords.reset();
        FFixture.Close();
    }

    // The derived columns of posted rows: capital and sort name, name and
    // year, edit date and mark, the catalogue stamp only for catalogue
    // data, the country cleared when unknown, a new colour offered at once.
    void derivedColumns()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            CachedDataSet &records = openRecords();
            MultiEditTableEditor editor(*FFixture.Vorelon, *FFixture.Lists);
            FFixture.Lists->SetDataSetColor(true);
            // The hook holds a reference to editor, so no record may be posted once this block has
            // ended.
            records.BeforePost = [&editor](CachedDataSet &record) { editor.KeepDerivedFields(record); };
            edit(records, 9001, QStringLiteral("NAME"), QStringLiteral("the eagle"));
            // NAME_YEAR joins the corrected name and the year in brackets, with two spaces between
            // them, and is up to date right after the post, before anything is saved.
            QCOMPARE(records.Value(QStringLiteral("NAME_YEAR")).toString(), QStringLiteral("The eagle  (1850)"));
            edit(records, 9002, QStringLiteral("COLOR"), QStringLiteral("teal"));
            QVERIFY(listHolds(FFixture.Lists->tabColor, QStringLiteral("teal")));
            // No country has this ID, so the post clears both the ID and the stored name: the row
            // later reads 0 and '-'.
            edit(records, 9003, QStringLiteral("COU_ID"), 999999);
            // The number column takes the leading digits: "12a-14" gives 12.
            edit(records, 9003, QStringLiteral("MICHEL_NUMBER"), QStringLiteral("12a-14"));
            QVERIFY(editor.SaveChanges(records));
            QVERIFY(!records.UpdatesPending());
            // Though "teal" was added to the colours on offer, no list is reported as changed
            // after the save.
            QVERIFY(editor.ChangedLists().isEmpty());
        }
        QVERIFY(prompt.shown.isEmpty());
        FRecords.reset();
        FFixture.Close();
        // Record 9001 had its name changed and is stamped. In 9002 just the colour changed, so it
        // gets the edit date and the mark but no stamp, and its sort name stays empty because its
        // name was not touched.
        QCOMPARE(FFixture.Rows(Stored),
                 QStringList({"9001|The eagle|Eagle|red|0|-|-9|1|today|stamped",
                              "9002|Lion|-|teal|0|-|-9|1|today|no stamp",
                              "9003|Bear|-|blue|0|-|12|1|today|stamped"}));
    }

    // The dialog: a refused save keeps it open with every change; "Cancel
    // and Close" then leaves nothing to apply and nothing reaches the file.
    void refusedSaveKeepsChanges()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open(RefuseLion));
        {
            CachedDataSet &records = openRecords();
            TfrmVorelCollectionMultiEditTable form(*FFixture.Vorelon, *FFixture.Lists, records);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // The form sets the hook some time after show(). Typing earlier would post a record
            // without its derived columns.
            QTRY_VERIFY(records.BeforePost != nullptr);
            typeIntoCell(form, 1, "Name", QStringLiteral("the lion"));
            // The view takes the typed text once the event loop runs.
            QTRY_COMPARE(records.ValueAt(1, records.FieldIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("The lion"));
            QVERIFY(records.UpdatesPending());

            QTest::mouseClick(child<QToolButton>(form, "btnSaveClose"), Qt::LeftButton);
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("error: ")), qPrintable(prompt.shown.first()));
            QVERIFY(form.isVisible());
            QVERIFY(records.UpdatesPending());
            // The refused change stays in memory in its corrected form, so the user can try again
            // without retyping it.
            QCOMPARE(records.ValueAt(1, records.FieldIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("The lion"));

            // Cancelling has to undo the posted change in memory too: row 1 reads "Lion" again and
            // nothing is left pending.
            QTest::mouseClick(child<QToolButton>(form, "btnCancelClose"), Qt::LeftButton);
            QVERIFY(!form.isVisible());
            QVERIFY(!records.UpdatesPending());
            QCOMPARE(records.ValueAt(1, records.FieldIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("Lion"));
        }
        FRecords.reset();
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, SYNC FROM VRL_COLLECTION WHERE ID = 9002")),
                 QStringList{"Lion|0"});
    }

    // Cells of a year, a date and a tick: an empty one opened and taken
    // without typing changes nothing; typed values are stored as typed (a
    // year of four digits at most); emptied ones store NULL. The "Details"
    // pane shows the categories and edits Description and Note.
    void emptyCellsAndTheDetailsPane()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            CachedDataSet &records = openRecords({8001, 8002});
            TfrmVorelCollectionMultiEditTable form(*FFixture.Vorelon, *FFixture.Lists, records);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTRY_VERIFY(records.BeforePost != nullptr);
            // The busy window of the first show leaves none active offscreen.
            QApplication::setActiveWindow(&form);
            QTRY_COMPARE(QApplication::activeWindow(), &form);
            QTableView *grid = form.tvListDetailsPicture;
            // Finds the row by its ID, so the test doesn't depend on the order in which the
            // records were loaded. Gives -1 for an ID that isn't loaded.
            const auto rowOf = [&records](qint64 id) {
                for (int row = 0; row < records.RecordCount(); ++row)
                    if (records.ValueAt(row, records.FieldIndex(QStringLiteral("ID"))).toLongLong() == id)
                        return row;
                return -1;
            };
            // Opens a cell's editor with F2, lets keys act and takes it with Enter.
            const auto editCell = [&](qint64 id, const char *field, const std::function<void(QWidget *)> &keys) {
                // Here the grid column is the field's position in the record set, which also
                // reaches columns that are hidden. The column is shown first, since a hidden cell
                // can't be opened for editing.
                const int column = records.FieldIndex(QLatin1String(field));
                grid->setColumnHidden(column, false);
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(rowOf(id), column));
                QTest::keyClick(grid, Qt::Key_F2);
                QWidget *editor = nullptr;
                // Looks for a visible child, because an editor from an earlier cell may still
                // exist, hidden and waiting to be deleted.
                for (QWidget *part : grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (part->isVisible())
                        editor = part;
                QVERIFY2(editor, field);
                keys(editor);
                QTest::keyClick(editor, Qt::Key_Return);
                // Closing may hide the editor or delete it. QPointer turns null on deletion, so
                // the wait covers both.
                const QPointer<QWidget> closing = editor;
                QTRY_VERIFY(!closing || !closing->isVisible());
            };
            QStringList opened;
            // Four cells are opened but three texts collected: the tick cell's editor is no line
            // edit. The texts being empty shows that a null year isn't offered as 0, nor a null
            // date as some default day.
            for (const char *field : {"ISSUED_YEAR", "ISSUED_DATE", "EXPIRY_YEAR", "OVERPRINT"})
                editCell(8001, field, [&](QWidget *editor) {
                    if (auto *line = qobject_cast<QLineEdit *>(editor))
                        opened << line->text();
                });
            QCOMPARE(opened, (QStringList{"", "", ""}));
            QVERIFY(!records.UpdatesPending());

            // Builds a key action that replaces the cell's content. The text is captured by value,
            // since the action runs after this call has returned.
            const auto type = [](const QString &text) {
                return [text](QWidget *editor) {
                    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(editor, text);
                };
            };
            // The fifth digit isn't taken, so "19995" is stored as 1999.
            editCell(8001, "ISSUED_YEAR", type(QStringLiteral("19995")));
            editCell(8001, "ISSUED_DATE", type(QStringLiteral("2024-02-10")));
            // One Backspace is enough to empty the year, as the editor opens with its text
            // selected.
            editCell(8002, "ISSUED_YEAR", [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_Backspace); });
            editCell(8002, "ISSUED_DATE", [](QWidget *editor) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(editor, Qt::Key_Delete);
            });

            // The pane of the first record: its categories, then Description
            // and Note typed into their rows.
            grid->setCurrentIndex(grid->model()->index(rowOf(8001), records.FieldIndex(QStringLiteral("NAME"))));
            // The record set follows the grid's current row with a delay, and the pane shows the
            // current record, so both are waited for.
            QTRY_COMPARE(records.Value(QStringLiteral("ID")).toLongLong(), 8001);
            QTableWidget *pane = form.vgDetails;
            QTRY_VERIFY(pane->rowCount() > 0);
            QStringList headings;
            // Gives the line with this caption, or -1, and as a side effect fills headings anew. A
            // heading is told apart by its cell spanning both columns, so it isn't matched as a
            // caption.
            const auto lineOf = [pane, &headings](const QString &caption) {
                headings.clear();
                int found = -1;
                for (int line = 0; line < pane->rowCount(); ++line) {
                    if (pane->columnSpan(line, 0) == 2)
                        headings << pane->item(line, 0)->text();
                    else if (pane->item(line, 0)->text() == caption)
                        found = line;
                }
                return found;
            };
            // This call also collects the headings that the next check compares.
            QVERIFY(lineOf(QStringLiteral("Colnect Catalog")) >= 0);
            QCOMPARE(headings, (QStringList{"General", "Catalog", "Size / Shape", "Issued / Expiry", "Index", "Custom",
                                            "Links", "Notes", "Quantities / Values", "System"}));
            QVERIFY(lineOf(QStringLiteral("Have Qty.")) >= 0);
            for (const auto &[caption, text] : {std::pair{"Description", "Fine copy"}, std::pair{"Note", "Kept dry"}}) {
                // Looked up again on each round, as the pane may have been filled anew after a
                // record was posted.
                const int line = lineOf(QLatin1String(caption));
                QVERIFY2(line >= 0, caption);
                const QRect at = pane->visualItemRect(pane->item(line, 1));
                // The rectangle is in viewport coordinates, so the double click goes to the
                // viewport and not to the table itself.
                QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, at.center());
                QPointer<QPlainTextEdit> memo;
                for (QPlainTextEdit *open : pane->viewport()->findChildren<QPlainTextEdit *>())
                    if (open->isVisible())
                        memo = open;
                QVERIFY2(memo && memo->isVisible(), caption);
                QTest::keyClicks(memo, QLatin1String(text));
                // Leaving the pane posts the record.
                grid->setFocus();
                QTRY_VERIFY2(!memo || !memo->isVisible(), caption);
            }
            // A read-only row takes no editor.
            QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {},
                               pane->visualItemRect(pane->item(lineOf(QStringLiteral("Name")), 1)).center());
            QVERIFY(!pane->viewport()->findChild<QLineEdit *>() || !pane->viewport()->findChild<QLineEdit *>()->isVisible());

            QTest::mouseClick(child<QToolButton>(form, "btnSaveClose"), Qt::LeftButton);
            QVERIFY(!form.isVisible());
        }
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join(u'\n')));
        FRecords.reset();
        FFixture.Close();
        // 8001 keeps null in EXPIRY_YEAR and OVERPRINT, the cells opened without typing, next to
        // the values typed in. In 8002 the emptied year and date are null rather than 0 or an
        // empty text. Both records are marked as edited.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT ID, ISSUED_YEAR, ISSUED_DATE, EXPIRY_YEAR, OVERPRINT, "
                                              "DESCRIPTION, NOTE, SYNC FROM VRL_COLLECTION WHERE ID < 9000 ORDER BY ID")),
                 (QStringList{"8001|1999|2024-02-10|<null>|<null>|Fine copy|Kept dry|1",
                              "8002|<null>|<null>|<null>|<null>|<null>|<null>|1"}));
    }
};

QTEST_MAIN(TestMultiEditTable)
#include "tst_multiedittable.moc"
