/*
 * Covers lists whose rows are numbered from 1 without gaps, at three levels: the move routine on a
 * table in memory, the editor over a Firebird database, and the forms driven by mouse and
 * keyboard. A database test opens the fixture, works inside an inner block, closes the fixture and
 * then queries the stored rows, so the last comparison sees what was written and not what the list
 * holds in memory. The expected results count on the template's rows being back at each Open,
 * whatever an earlier test stored. Message boxes are answered and logged by a RecordingPrompt,
 * whose log is compared as well.
 */
#include "editing/OrderedList.h"
#include "editing/OrderedListEditor.h"
#include "editing/ui/FormVorelListCondition.h"
#include "editing/ui/FormVorelListQuantity.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using Mode = OrderedList::TMoveMode;
using Kind = OrderedListEditor::TKind;

namespace {

// Conditions 1 to 4 (the fourth named only by a purchase), no gum
// conditions, two quantity kinds and a holding that name conditions.
const char *const Rows = R"SQL(
DELETE FROM VRL_QUANTITES;
DELETE FROM VRL_CONDITIONS;
DELETE FROM VRL_GUM_CONDITIONS;
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9501, 'Mint', 1, 1, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9502, 'Used', 0, 2, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9503, 'Fine', 0, 3, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9504, 'Bought', 0, 4, 0);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION, SYNC) VALUES (9401, 1, 0, 9501, 'Mint', 0);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION, SYNC) VALUES (9402, 2, 1, 9502, 'Used', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (9001, 'Penny', 0);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, COL_ID, CON_ID, CONDITION, QUANTITY_HAVE, SYNC) VALUES (9701, 9001, 9502, 'Used', 1, 0);
INSERT INTO VRL_COLLECTION_PURCHASES (ID, COL_ID, CON_ID, SYNC) VALUES (9801, 9001, 9504, 0);
)SQL";

// A trigger that refuses one name, to make an apply fail.
const char *const RefuseName = R"SQL(
CREATE EXCEPTION E_REFUSED 'refused by the test';
SET TERM ^ ;
CREATE TRIGGER T_REFUSE FOR VRL_CONDITIONS BEFORE INSERT OR UPDATE AS
BEGIN
  IF (NEW.NAME = 'Refused') THEN EXCEPTION E_REFUSED;
END^
SET TERM ; ^
)SQL";

// SYNC is read along with the place, so one comparison shows both where a row ended up and whether
// it was marked.
const QString ConditionOrder = QStringLiteral("SELECT NAME, POS, SYNC FROM VRL_CONDITIONS ORDER BY POS");

// Names of a memory list in POS order, "name:pos" joined.
QString order(CachedDataSet &list)
{
    // Reads rows by index, counted from 0, instead of stepping through the list: moves() checks
    // the current row after calling this, so the call must leave it where it is.
    QStringList names;
    for (int row = 0; row < list.RecordCount(); ++row)
        names << list.ValueAt(row, list.FieldIndex(QStringLiteral("NAME"))).toString() + QLatin1Char(':')
                     + list.ValueAt(row, list.FieldIndex(QStringLiteral("POS"))).toString();
    return names.join(QLatin1Char(' '));
}

OrderedListEditor::TRow named(const QString &name)
{
    // Only the name is set; the other members keep what a fresh TRow holds.
    OrderedListEditor::TRow row;
    row.Name = name;
    return row;
}

// Runs answer on the next modal dialog once it is shown.
void onNextDialog(const std::function<void(QDialog *)> &answer)
{
    // A modal dialog keeps its caller waiting in an event loop of its own, so the answer has to be
    // queued before the click that opens the dialog. The zero timer then fires inside that loop.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // QVERIFY leaves only the lambda here: without a dialog the failure is recorded and answer
        // is not run on a null pointer.
        QVERIFY(dialog);
        answer(dialog);
    });
}

void clickOk(QDialog *dialog, QDialogButtonBox::StandardButton which = QDialogButtonBox::Ok)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttons"));
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
}

// Clicks the toolbar's own button and does not trigger the action directly, so the action must
// really be on the bar. When the action opens a modal dialog, the click returns after that dialog
// has closed, and the caller can check the result on its next line.
void trigger(FormVorelListOrdered &form, QAction *action)
{
    auto *bar = form.findChild<QToolBar *>(QStringLiteral("rbEdit"));
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

} // namespace

// One fixture serves all the tests in turn. A test that closes it before querying the file has it
// closed again by cleanup(), so closing twice has to be harmless.
class TestOrderedLists : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    // The template is built once, before the first test, from the Rows script.
    void initTestCase() { QVERIFY(FFixture.CreateTemplate(Rows)); }
    void init() { failOnAnyWarning(); }
    // Runs after a failed check too, where the test was left before its own Close.
    void cleanup() { FFixture.Close(); }

    void moves_data()
    {
        // Each row starts from a:1 b:2 c:3 d:4. Up from 3 takes c to 2 and pushes b to 3; first
        // from 4 takes d to 1 and pushes the other three down by one.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");
        QTest::newRow("up from 3") << 3 << int(Mode::Up) << "a:1 c:2 b:3 d:4" << true;
        QTest::newRow("down from 2") << 2 << int(Mode::Down) << "a:1 c:2 b:3 d:4" << true;
        QTest::newRow("first from 4") << 4 << int(Mode::First) << "d:1 a:2 b:3 c:4" << true;
        QTest::newRow("last from 1") << 1 << int(Mode::Last) << "b:1 c:2 d:3 a:4" << true;
        QTest::newRow("up on the first") << 1 << int(Mode::Up) << "a:1 b:2 c:3 d:4" << false;
        QTest::newRow("down on the last") << 4 << int(Mode::Down) << "a:1 b:2 c:3 d:4" << false;
    }

    // The routine on a memory list: rows between shift by one, the moved row
    // stays current, and a move that goes nowhere changes no row.
    void moves()
    {
        QFETCH(int, current);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        TMemTable list(QStringLiteral("list"));
        list.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString, 10);
        list.AddFieldDef(QStringLiteral("POS"), QMetaType::Int);
        list.CreateDataSet();
        // With the index on POS the rows are listed by their numbers, so order() shows the new
        // sequence as soon as a move has renumbered them.
        list.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("POS")}, {}, true);
        int posts = 0;
        // Counts each stored row, which tells a move that rewrote equal values from one that wrote
        // nothing.
        list.AfterPost = [&posts](CachedDataSet &) { ++posts; };
        int position = 0;
        for (const char *name : {"a", "b", "c", "d"}) {
            list.Append();
            list.SetValue(QStringLiteral("NAME"), QString::fromLatin1(name));
            list.SetValue(QStringLiteral("POS"), ++position);
            list.Post();
        }
        // Filling the table has already posted four times; only the posts made by Move are to
        // count.
        posts = 0;
        list.SetRecNo(current);
        // The name is kept because the record number changes with the move: after up from 3 the
        // current row must still be c, now at 2.
        const QString moved = list.Value(QStringLiteral("NAME")).toString();
        QCOMPARE(OrderedList::Move(list, Mode(mode)), changed);
        QCOMPARE(order(list), expected);
        QCOMPARE(list.Value(QStringLiteral("NAME")).toString(), moved);
        QCOMPARE(posts > 0, changed);
    }

    // Insert, delete and moves reach the database at once, each touched row
    // marked for synchronisation; a move that goes nowhere writes nothing.
    void ordersReachTheDatabase()
    {
        RecordingPrompt prompt;
        // Answers yes to the delete question further down.
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        {
            // The block destroys the editor before the fixture is closed, as the editor works on
            // the connection and lists that the fixture owns.
            OrderedListEditor editor(Kind::Condition, QStringLiteral("frmVorelListCondition"), *FFixture.Vorelon,
                                     *FFixture.Lists);
            editor.List().First();
            QVERIFY(!editor.Move(Mode::Up));
            editor.List().Last();
            QVERIFY(!editor.Move(Mode::Down));
            editor.List().SetRecNo(2);
            // The new row takes the place of the current one: Superb gets 2, Used goes from 2 to
            // 3, Fine to 4 and Bought to 5. The blanks around the name are trimmed.
            QVERIFY(editor.Insert(named(QStringLiteral("  Superb  "))));
            QCOMPARE(order(editor.List()), QStringLiteral("Mint:1 Superb:2 Used:3 Fine:4 Bought:5"));
        }
        FFixture.Close();
        // Mint kept its place and so its mark of 0; the new row and the three shifted ones carry
        // 1.
        QCOMPARE(FFixture.Rows(ConditionOrder),
                 QStringList({"Mint|1|0", "Superb|2|1", "Used|3|1", "Fine|4|1", "Bought|5|1"}));

        // Reopen keeps what the first half stored, where Open would start again from the template.
        QVERIFY(FFixture.Reopen());
        {
            OrderedListEditor editor(Kind::Condition, QStringLiteral("frmVorelListCondition"), *FFixture.Vorelon,
                                     *FFixture.Lists);
            QCOMPARE(order(editor.List()), QStringLiteral("Mint:1 Superb:2 Used:3 Fine:4 Bought:5"));
            // No row of the script refers to Fine, so it may be deleted; Bought then closes the
            // gap by going from 5 to 4.
            editor.List().SetRecNo(4);
            QCOMPARE(editor.List().Value(QStringLiteral("NAME")).toString(), QStringLiteral("Fine"));
            QVERIFY2(editor.Delete(), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
            editor.List().SetRecNo(1);
            // Mint and Superb change places, which shows that a row with SYS 1 can be moved too.
            QVERIFY(editor.Move(Mode::Down));
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, POS FROM VRL_CONDITIONS ORDER BY POS")),
                 QStringList({"Superb|1", "Mint|2", "Used|3", "Bought|4"}));
        // Exactly one question in all: inserting and moving ask nothing.
        QCOMPARE(prompt.shown, QStringList{"yesno: Are you sure that you want to delete the selected record?"});
    }

    // Adding to an empty list starts at 1, and the next add follows it; an
    // empty name is stored as a row without a name.
    void addToAnEmptyList()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            OrderedListEditor editor(Kind::GumCondition, QStringLiteral("frmVorelListGumCondition"),
                                     *FFixture.Vorelon, *FFixture.Lists);
            // The Rows script empties this table, so there is no highest position to count from
            // and the first row must get 1.
            QVERIFY(editor.Add(named(QStringLiteral("Hinged"))));
            QVERIFY(editor.Add(named(QStringLiteral("   "))));
        }
        FFixture.Close();
        // The identifier differs from run to run, so the query asks only whether one was given.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, POS, SYNC, UNIQUE_GUID IS NOT NULL FROM VRL_GUM_CONDITIONS ORDER BY POS")),
                 QStringList({"Hinged|1|1|<true>", "<null>|2|1|<true>"}));
        QVERIFY(prompt.shown.isEmpty());
    }

    // A condition in use by a holding, a quantity kind or only a purchase
    // stays; an unused built-in one may go.
    void conditionsInUseStay()
    {
        RecordingPrompt prompt;
        // With yes as the answer, a row that stays can only have been kept by the check for use,
        // not by the user.
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        {
            OrderedListEditor editor(Kind::Condition, QStringLiteral("frmVorelListCondition"), *FFixture.Vorelon,
                                     *FFixture.Lists);
            // Mint at 1 is named by a quantity kind, Used at 2 by a holding and a quantity kind,
            // Bought at 4 by a purchase alone. A refusal renumbers nothing, so the later positions
            // still hit the intended rows.
            for (int position : {1, 2, 4}) {
                editor.List().SetRecNo(position);
                QVERIFY(!editor.Delete());
            }
            QCOMPARE(prompt.shown.size(), 3);
            // Entry 2 belongs to Bought: the text speaks of quantities even when only a purchase
            // names the condition.
            QVERIFY(prompt.shown.at(2).startsWith(
                QStringLiteral("information: You cannot delete condition which is already used in quantities.")));
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT COUNT(*) FROM VRL_CONDITIONS")), QStringList{"4"});
    }

    // A rename reaches the holdings and quantity kinds without marking
    // them; a quantity kind whose condition is emptied loses both columns.
    void renamesAndEmptiedConditions()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            OrderedListEditor conditions(Kind::Condition, QStringLiteral("frmVorelListCondition"),
                                         *FFixture.Vorelon, *FFixture.Lists);
            conditions.List().SetRecNo(2);
            QCOMPARE(conditions.CurrentRow().Name, QStringLiteral("Used"));
            QVERIFY(conditions.Edit(named(QStringLiteral("Cancelled"))));
            // Opened after the rename and on the same lists, while the first editor is still
            // alive.
            OrderedListEditor kinds(Kind::QuantityKind, QStringLiteral("frmVorelListQuantity"), *FFixture.Vorelon,
                                    *FFixture.Lists);
            kinds.List().SetRecNo(1);
            OrderedListEditor::TRow row = kinds.CurrentRow();
            QCOMPARE(row.ConditionId.toInt(), 9501);
            // An invalid variant stands for no condition. Edit must then clear CONDITION along
            // with CON_ID, or the row would keep a name without its ID.
            row.ConditionId = QVariant();
            row.Letter = true;
            QVERIFY(kinds.Edit(row));
        }
        FFixture.Close();
        const auto [holdings, kinds] = FirebirdTestDb::isqlRowSets(
            FFixture.Path, {QStringLiteral("SELECT CONDITION, SYNC FROM VRL_COLLECTION_QUANTITES"),
                            QStringLiteral("SELECT ID, LETTER, CON_ID, CONDITION, SYNC FROM VRL_QUANTITES ORDER BY POS")});
        QCOMPARE(holdings, QStringList{"Cancelled|0"});
        // 9401 was edited itself and is marked 1. 9402 only took over the new name, so it stays at
        // 0, as does the holding.
        QCOMPARE(kinds, QStringList({"9401|1|<null>|<null>|1", "9402|1|9502|Cancelled|0"}));
        QVERIFY(prompt.shown.isEmpty());
    }

    // The dialog adds at the end; when the engine refuses the row the error
    // is shown and the dialog comes back with the name as typed.
    void formAddsAndOffersARefusedNameAgain()
    {
        RecordingPrompt prompt;
        // The script is run for this test only; its trigger compares the whole name, so Superb
        // passes and Refused does not.
        QVERIFY(FFixture.Open(QString::fromUtf8(RefuseName)));
        {
            TfrmVorelListCondition form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            onNextDialog([](QDialog *dialog) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("dbeCondition"));
                QCOMPARE(name->maxLength(), 50);
                QTest::keyClicks(name, QStringLiteral("Superb"));
                clickOk(dialog);
            });
            trigger(form, form.acnAdd);
            QString offeredAgain;
            onNextDialog([&offeredAgain](QDialog *dialog) {
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("dbeCondition")), QStringLiteral("Refused"));
                clickOk(dialog);
                // Queued from within the first answer, after OK was clicked, so it meets the
                // dialog that comes back and not the one being closed.
                onNextDialog([&offeredAgain](QDialog *again) {
                    offeredAgain = again->findChild<QLineEdit *>(QStringLiteral("dbeCondition"))->text();
                    // Without Cancel the second dialog would stay open and the click on Add would
                    // never return.
                    clickOk(again, QDialogButtonBox::Cancel);
                });
            });
            trigger(form, form.acnAdd);
            QCOMPARE(offeredAgain, QStringLiteral("Refused"));
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(prompt.shown.first().contains(QStringLiteral("refused by the test")));
        }
        FFixture.Close();
        // Four rows come from the template and Superb took 5, so a single result shows that the
        // refused row left nothing behind.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, POS FROM VRL_CONDITIONS WHERE POS > 4")),
                 QStringList{"Superb|5"});
    }

    // The quantity-kind dialog: a letter left undetermined counts as not
    // ticked, and the chosen conditions are stored by ID and name.
    void quantityDialogStoresItsChoices()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelListQuantity form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            onNextDialog([](QDialog *dialog) {
                auto *letter = dialog->findChild<QCheckBox *>(QStringLiteral("chkLetter"));
                // The box starts undetermined and is not touched, which is the case that must be
                // stored as 0.
                QCOMPARE(letter->checkState(), Qt::PartiallyChecked);
                auto *condition = dialog->findChild<QComboBox *>(QStringLiteral("dbeCondition"));
                // Chosen by text, so the test does not depend on where the entry stands in the
                // box.
                condition->setCurrentIndex(condition->findText(QStringLiteral("Fine")));
                clickOk(dialog);
            });
            trigger(form, form.acnAdd);
        }
        FFixture.Close();
        // Leaving out the two template rows isolates the new one: it follows position 2 with 3,
        // and the gum condition that was never chosen is null.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT POS, LETTER, CON_ID, CONDITION, GUM_CON_ID FROM VRL_QUANTITES WHERE ID NOT IN (9401, 9402)")),
                 QStringList{"3|0|9503|Fine|<null>"});
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestOrderedLists)
#include "tst_orderedlists.moc"
