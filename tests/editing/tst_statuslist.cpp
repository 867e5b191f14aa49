/*
 * Exercises the status list on a Firebird database, first through StatusListEditor and at the end
 * through the form on top of it. A case opens the fixture's seeded rows, selects a group or
 * status, changes it and, where storing matters, saves. The stored rows are then read with SQL
 * after the editor is gone and the fixture closed, so pending changes cannot pass for saved ones.
 * A RecordingPrompt stands in for the message boxes: it answers the questions and keeps the texts,
 * which the cases compare too.
 */
#include "editing/StatusListEditor.h"
#include "editing/ui/FormVorelListStatus.h"
#include "editing/ui/FormVorelListStatusAddStatus.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using Mode = OrderedList::TMoveMode;

namespace {

// Beside the built-in groups: "Albums" with five statuses (the second one
// carried by a record, as is "Have"), and an empty group.
const char *const Rows = R"SQL(
INSERT INTO VRL_STATUS (ID, NAME, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9100, 'Albums', 1, 3, 0, -1, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9101, 'A1', 9100, 0, 1, 0, -1, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9102, 'A2', 9100, 0, 2, 0, -1, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9103, 'A3', 9100, 0, 3, 0, -1, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9104, 'A4', 9100, 0, 4, 0, -1, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9105, 'A5', 9100, 0, 5, 0, -1, 0);
INSERT INTO VRL_STATUS (ID, NAME, IS_GROUP, POS, SYS, COLOR_INDEX, SYNC) VALUES (9200, 'Empty', 1, 4, 0, -1, 0);
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (9001, 'Penny', 0);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID, SYNC) VALUES (9301, 9001, 9102, 0);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID, SYNC)
  SELECT 9302, 9001, ID, 0 FROM VRL_STATUS WHERE SYS_INDEX = 1;
)SQL";

// A trigger that refuses one name, to make the save fail.
const char *const RefuseName = R"SQL(
CREATE EXCEPTION E_REFUSED 'refused by the test';
SET TERM ^ ;
CREATE TRIGGER T_REFUSE FOR VRL_STATUS BEFORE INSERT OR UPDATE AS
BEGIN
  IF (NEW.NAME = 'Refused') THEN EXCEPTION E_REFUSED;
END^
SET TERM ; ^
)SQL";

const QString Frm = QStringLiteral("frmVorelListStatus");
// SYNC tells which rows a save has touched: the seeded rows start with 0, and a changed or new row
// is stored with 1.
const QString AlbumsOrder =
    QStringLiteral("SELECT NAME, POS, SYNC FROM VRL_STATUS WHERE GROUP_ID = 9100 ORDER BY POS");
const QString GroupOrder = QStringLiteral("SELECT NAME, POS FROM VRL_STATUS WHERE IS_GROUP = 1 ORDER BY POS");
// Link 9301 belongs to A2 and 9302 to a built-in status, so 9302 has to survive whatever happens
// to the "Albums" group.
const QString Links = QStringLiteral("SELECT ID FROM VRL_COL_STA_LINK ORDER BY ID");

// Finds the ID by name, for built-in statuses and for rows just added, whose IDs the tests do not
// know. The first match wins, and an unknown name gives an invalid QVariant.
QVariant idOf(StatusListEditor &editor, const char *name)
{
    CachedDataSet &statuses = editor.Statuses();
    for (int row = 0; row < statuses.RecordCount(); ++row)
        if (statuses.ValueAt(row, statuses.FieldIndex(QStringLiteral("NAME"))).toString() == QLatin1String(name))
            return statuses.ValueAt(row, statuses.FieldIndex(QStringLiteral("ID")));
    return {};
}

// "name:pos" of a group's statuses in the editor.
QString order(StatusListEditor &editor, qint64 groupId)
{
    QStringList names;
    CachedDataSet &statuses = editor.Statuses();
    const QList<StatusListEditor::TStatusRow> rows = editor.StatusesOf(groupId);
    for (const StatusListEditor::TStatusRow &row : rows) {
        // The row carries no POS that is used here, so it is read from the data set. Locate moves
        // the current status, and callers have to select again before the next edit.
        statuses.Locate(QStringLiteral("ID"), {row.Id});
        names << row.Name + QLatin1Char(':') + statuses.Value(QStringLiteral("POS")).toString();
    }
    return names.join(QLatin1Char(' '));
}

// Runs answer on the next modal dialog once it is shown.
void onNextDialog(const std::function<void(QDialog *)> &answer)
{
    // The click that opens a modal dialog does not return until the dialog closes, so the answer
    // has to be queued before the click. The timer then fires inside the dialog's own event loop.
    // The answer must close the dialog, or the click would never return. It is captured by value
    // because it runs after this function has returned.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

QTreeWidgetItem *itemNamed(QTreeWidget *tree, const QString &name)
{
    // The statuses are children of the group items, so a search of the top level alone would miss
    // them. Callers have to expect nullptr.
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// The template is built once and each Open starts from its rows again, so the cases do not see
// each other's changes.
class TestStatusList : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate(Rows)); }
    void init() { failOnAnyWarning(); }
    void cleanup() { FFixture.Close(); }

    // Appends follow the group's last POS (1 in an empty group), an insert
    // shifts only the rows of its group, and every row it touched is marked.
    void positions()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            StatusListEditor editor(Frm, *FFixture.Vorelon);
            // AddStatus has no group argument; the selected group decides where the new status
            // goes.
            QVERIFY(editor.SelectGroup(9200));
            editor.AddStatus(QStringLiteral("First"), 3);
            QVERIFY(editor.SelectGroup(9100));
            editor.AddStatus(QStringLiteral("A6"), -1);
            // InsertStatus takes the place of the selected status, here A2 at POS 2.
            QVERIFY(editor.SelectStatus(9102));
            QVERIFY(editor.InsertStatus(QStringLiteral("New"), 5));
            // A6 was appended at 6. New then takes 2, and A2 to A6 move from 2..6 to 3..7, while
            // A1 stays at 1.
            QCOMPARE(order(editor, 9100), QStringLiteral("A1:1 New:2 A2:3 A3:4 A4:5 A5:6 A6:7"));
            QVERIFY(editor.Save());
        }
        FFixture.Close();
        // Only A1 keeps SYNC 0, as it lies before the insertion point and was not renumbered.
        QCOMPARE(FFixture.Rows(AlbumsOrder), QStringList({"A1|1|0", "New|2|1", "A2|3|1", "A3|4|1", "A4|5|1",
                                                          "A5|6|1", "A6|7|1"}));
        // Statuses made in the editor are stored as neither groups nor system rows, with the
        // colour they were given.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, POS, COLOR_INDEX, IS_GROUP, SYS, SYNC FROM VRL_STATUS "
                                              "WHERE GROUP_ID = 9200 OR NAME = 'New' ORDER BY NAME")),
                 QStringList({"First|1|3|0|0|1", "New|2|5|0|0|1"}));
        // A count of 0 means that each of the three new rows has been given an identity.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT COUNT(*) FROM VRL_STATUS WHERE UNIQUE_GUID IS NULL "
                                              "AND NAME IN ('First', 'A6', 'New')")),
                 QStringList{"0"});
        QVERIFY(prompt.shown.isEmpty());
    }

    // A deleted status takes its record links with it on save, nothing when
    // the editor goes without saving; a deleted group renumbers the others.
    void deletes()
    {
        RecordingPrompt prompt;
        // The yes lets the deletions below go ahead.
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        {
            StatusListEditor editor(Frm, *FFixture.Vorelon);
            QVERIFY(editor.SelectStatus(9102));
            QVERIFY(editor.DeleteStatus());
            // The gap closes at once in the editor: A3, A4 and A5 go from 3, 4, 5 to 2, 3, 4.
            QCOMPARE(order(editor, 9100), QStringLiteral("A1:1 A3:2 A4:3 A5:4"));
        }
        FFixture.Close();
        // No Save was called, so both links and all five statuses are still stored.
        QCOMPARE(FFixture.Rows(Links), QStringList({"9301", "9302"}));
        QCOMPARE(FFixture.Rows(AlbumsOrder).size(), 5);

        QVERIFY(FFixture.Reopen());
        {
            StatusListEditor editor(Frm, *FFixture.Vorelon);
            QVERIFY(editor.SelectStatus(9102));
            QVERIFY(editor.DeleteStatus());
            QVERIFY(editor.Save());
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(Links), QStringList{"9302"});
        // A1 was before the deleted row and stays unmarked; the three that moved up are marked.
        QCOMPARE(FFixture.Rows(AlbumsOrder), QStringList({"A1|1|0", "A3|2|1", "A4|3|1", "A5|4|1"}));

        // Starts again with all five statuses and both links, so this part covers the deletion of
        // a whole group.
        QVERIFY(FFixture.Open());
        {
            StatusListEditor editor(Frm, *FFixture.Vorelon);
            QVERIFY(editor.SelectGroup(9100));
            QVERIFY(editor.DeleteGroup());
            QVERIFY(editor.Save());
        }
        FFixture.Close();
        // The group's statuses go with it, and so does link 9301 of its status A2.
        QCOMPARE(FFixture.Rows(Links), QStringList{"9302"});
        QCOMPARE(FFixture.Rows(AlbumsOrder), QStringList{});
        const QStringList groups = FFixture.Rows(GroupOrder);
        // "Empty" was seeded at POS 4 behind "Albums" at 3 and closes up to 3. The group in
        // between is built in, and its name is not checked.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0), QStringLiteral("Status|1"));
        QCOMPARE(groups.at(2), QStringLiteral("Empty|3"));
        QCOMPARE(prompt.shown, QStringList({"yesno: Are you sure that you want to delete the selected status?",
                                            "yesno: Are you sure that you want to delete the selected status?",
                                            "yesno: Are you sure that you want to delete the selected group?"}));
    }

    // Have, Wish, Trade and Sell can be neither edited nor deleted, nor their
    // group; the group can be renamed. Moves that go nowhere change nothing.
    void refusalsAndMovesInPlace()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        {
            StatusListEditor editor(Frm, *FFixture.Vorelon);
            for (const char *name : {"Have", "Wish", "Trade", "Sell"}) {
                // Each round gives two messages, one from CanEditStatus and one from DeleteStatus.
                // No yes/no question comes first, although the prompt would answer yes.
                QVERIFY(editor.SelectStatus(idOf(editor, name)));
                QVERIFY(!editor.CanEditStatus());
                QVERIFY(!editor.DeleteStatus());
            }
            // Selecting "Sell" has also made its group the current one, so this call and the
            // renaming below act on the built-in group.
            QVERIFY(!editor.DeleteGroup());
            editor.RenameGroup(QStringLiteral("Mine"));
            QVERIFY(editor.SelectStatus(9101));
            // A1 is already at the top of its group. A move without effect returns false and shows
            // no message.
            QVERIFY(!editor.MoveStatus(Mode::Up));
            editor.Groups().First();
            QVERIFY(!editor.MoveGroup(Mode::First));
            QVERIFY(editor.SelectStatus(9101));
            QVERIFY(editor.MoveStatus(Mode::Last));
            QVERIFY(editor.Save());
        }
        FFixture.Close();
        // With A1 at the end the other four each move up one place, so all five rows are marked.
        QCOMPARE(FFixture.Rows(AlbumsOrder), QStringList({"A2|1|1", "A3|2|1", "A4|3|1", "A5|4|1", "A1|5|1"}));
        QCOMPARE(FFixture.Rows(GroupOrder).value(0), QStringLiteral("Mine|1"));
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME FROM VRL_STATUS WHERE SYS = 1 AND IS_GROUP = 0 ORDER BY POS")),
                 QStringList({"Have", "Wish", "Trade", "Sell"}));
        QStringList expected;
        // Two messages for each of the four statuses and one for the group make nine; the moves
        // and the renaming add none.
        for (int i = 0; i < 4; ++i)
            expected << "information: You cannot edit system statuses."
                     << "information: You cannot delete system statuses.";
        expected << "information: You cannot delete system statuses.";
        QCOMPARE(prompt.shown, expected);
    }

    void colourQuestion_data()
    {
        QTest::addColumn<QString>("extraSql");
        QTest::addColumn<bool>("browserOpen");
        QTest::addColumn<bool>("asked");
        QTest::newRow("first colour") << QString() << true << true;
        QTest::newRow("browser closed") << QString() << false << false;
        // A5 has a colour before the editor opens, so colouring A1 is no longer the first time.
        QTest::newRow("already coloured") << QStringLiteral("UPDATE VRL_STATUS SET COLOR_INDEX = 2 WHERE ID = 9105;")
                                          << true << false;
    }

    // The question comes only with the browser open and no status coloured
    // before; Yes asks for the custom column.
    void colourQuestion()
    {
        QFETCH(QString, extraSql);
        QFETCH(bool, browserOpen);
        QFETCH(bool, asked);
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open(extraSql));
        StatusListEditor editor(Frm, *FFixture.Vorelon);
        // Tells the editor whether the browser is open; it has to be set before Save, which asks
        // the question.
        editor.FbCheckCustomStatus = browserOpen;
        QVERIFY(editor.SelectStatus(9101));
        // The name stays the same and only the colour changes, from -1 to 7.
        editor.EditStatus(QStringLiteral("A1"), 7);
        QVERIFY(editor.Save());
        // The prompt says yes whenever it is asked, so the flag is set exactly in the row where
        // the question comes.
        QCOMPARE(editor.FbShowStatusCustomFields, asked);
        QCOMPARE(prompt.shown.size(), asked ? 1 : 0);
    }

    // A save the engine refuses writes nothing, not even the link removal,
    // and keeps every change for the next try.
    void failedSaveKeepsEveryChange()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        // The trigger comes in with the database, so it is in force for both saves below.
        QVERIFY(FFixture.Open(QString::fromUtf8(RefuseName)));
        {
            StatusListEditor editor(Frm, *FFixture.Vorelon);
            // This deletion would succeed alone. Queued with an insert that fails, it shows
            // whether a save is all or nothing.
            QVERIFY(editor.SelectStatus(9102));
            QVERIFY(editor.DeleteStatus());
            QVERIFY(editor.SelectGroup(9200));
            editor.AddStatus(QStringLiteral("Refused"), -1);
            QVERIFY(!editor.Save());
            // The first text is the question about the deletion, the second the engine's error.
            QCOMPARE(prompt.shown.size(), 2);
            QVERIFY(prompt.shown.at(1).contains(QStringLiteral("refused by the test")));
            QCOMPARE(order(editor, 9200), QStringLiteral("Refused:1"));
            QVERIFY(editor.SelectStatus(idOf(editor, "Refused")));
            // The new name gets past the trigger, so the second save can store both the insert and
            // the deletion still waiting from the first try.
            editor.EditStatus(QStringLiteral("Accepted"), -1);
            QVERIFY(editor.Save());
        }
        FFixture.Close();
        // 9301 is gone although nobody deleted A2 again, so the failed save had not dropped that
        // change.
        QCOMPARE(FFixture.Rows(Links), QStringList{"9302"});
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, POS FROM VRL_STATUS WHERE GROUP_ID = 9200")),
                 QStringList{"Accepted|1"});
    }

    // The form: "Add Status" on the chosen group through the status dialog,
    // the refusal on a built-in status, then "Save and close".
    void formAddsAndSaves()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelListStatus form(*FFixture.Vorelon);
            form.show();
            auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("dbgStatus"));
            QVERIFY(tree);
            QTreeWidgetItem *empty = itemNamed(tree, QStringLiteral("Empty"));
            QVERIFY(empty);
            // A group without statuses shows one placeholder child in its place.
            QCOMPARE(empty->child(0)->text(0), QStringLiteral("<No records in this group>"));
            // The current item decides which group the dialog offers; the answer below checks that
            // it is "Empty".
            tree->setCurrentItem(empty);
            onNextDialog([](QDialog *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Status"));
                auto *group = dialog->findChild<QComboBox *>(QStringLiteral("lcbGroup"));
                QCOMPARE(group->currentText(), QStringLiteral("Empty"));
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("dbeName")), QStringLiteral("Blue"));
                auto *color = dialog->findChild<QComboBox *>(QStringLiteral("dbeColorIndex"));
                color->setCurrentIndex(color->findData(4));
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("btnAddStatus")), Qt::LeftButton);
            // The click returns only when the dialog has closed, so the new item can be looked up
            // right away.
            QTreeWidgetItem *blue = itemNamed(tree, QStringLiteral("Blue"));
            QVERIFY(blue);
            // The group is looked up again instead of reusing the earlier pointer, so the check
            // holds even if the tree has been refilled.
            QCOMPARE(blue->parent(), itemNamed(tree, QStringLiteral("Empty")));
            QCOMPARE(tree->currentItem(), blue);

            tree->setCurrentItem(itemNamed(tree, QStringLiteral("Have")));
            // No answer is queued for this click, because the refusal comes through the prompt and
            // no dialog opens.
            QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("btnEdit")), Qt::LeftButton);
            QCOMPARE(prompt.shown, QStringList{"information: You cannot edit system statuses."});

            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        FFixture.Close();
        // The colour picked by its data value 4 is stored as that same number, at POS 1 of a group
        // that was empty.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, POS, COLOR_INDEX FROM VRL_STATUS WHERE GROUP_ID = 9200")),
                 QStringList{"Blue|1|4"});
    }
};

QTEST_MAIN(TestStatusList)
#include "tst_statuslist.moc"
