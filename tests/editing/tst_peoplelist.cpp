/*
 * Covers the list of people at two levels: the editor, which filters the shared tabPeople table
 * and deletes from it, and the form with its dialog and search box. Both tests read that table
 * directly, since a search narrows the table itself and not a copy. As with the other lists, the
 * fixture is closed before the stored rows are queried.
 */
#include "editing/PeopleListEditor.h"
#include "editing/ui/FormVorelListPeople.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {

// Searching for "fair" must find Anna through her note in capitals and Seller through the e-mail
// address, but not Nobody. The sale makes Seller a person in use.
const char *const Rows = R"SQL(
INSERT INTO VRL_PEOPLE (ID, NAME, NOTE) VALUES (9301, 'Anna', 'met at the FAIR');
INSERT INTO VRL_PEOPLE (ID, NAME, EMAIL) VALUES (9302, 'Seller', 'fair@example.org');
INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (9303, 'Nobody');
INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (9001, 'Penny', 0);
INSERT INTO VRL_COLLECTION_SALES (ID, COL_ID, PEO_ID, SYNC) VALUES (9901, 9001, 9302, 0);
)SQL";

// Lists the rows the table shows at the moment, so an active search limits the result.
QStringList names(CachedDataSet &list)
{
    QStringList shown;
    for (int row = 0; row < list.RecordCount(); ++row)
        shown << list.ValueAt(row, list.FieldIndex(QStringLiteral("NAME"))).toString();
    return shown;
}

void clickButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttons"))->button(which), Qt::LeftButton);
}

} // namespace

// The fixture is shared by both tests and closed after each, even when a check has failed.
class TestPeopleList : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate(Rows)); }
    void init() { failOnAnyWarning(); }
    void cleanup() { FFixture.Close(); }

    // The search looks into every field; the placeholder shows everyone, and
    // the list is whole again once the editor goes.
    void searchAndRemovals()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        CachedDataSet &list = FFixture.Lists->tabPeople;
        {
            PeopleListEditor editor(QStringLiteral("frmVorelListPeople"), *FFixture.Vorelon, *FFixture.Lists);
            // The text runs across words and differs in case from the stored "at the FAIR".
            editor.Search(QStringLiteral("at the f"), QStringLiteral("Search Records"));
            QCOMPARE(names(list), QStringList{"Anna"});
            // A search text equal to the placeholder counts as no search, so all three people are
            // back.
            editor.Search(QStringLiteral("Search Records"), QStringLiteral("Search Records"));
            QCOMPARE(list.RecordCount(), 3);
            editor.Search(QStringLiteral("fair"), QStringLiteral("Search Records"));
            QCOMPARE(names(list), QStringList({"Anna", "Seller"}));
            // Under the search for "fair" the last row is Seller, whom the sale refers to.
            list.Last();
            QVERIFY(!editor.Delete());
            // Nobody does not match "fair", so the search has to be lifted before the row can be
            // located.
            editor.Search(QString(), QString());
            QVERIFY(list.Locate(QStringLiteral("ID"), {9303}));
            QVERIFY(editor.Delete());
            editor.Search(QStringLiteral("fair"), QStringLiteral("Search Records"));
        }
        QCOMPARE(names(list), QStringList({"Anna", "Seller"}));
        FFixture.Close();
        // The refusal comes without a question first; only the person who may go is asked about.
        QCOMPARE(prompt.shown, QStringList({"information: You cannot delete person which is already used in data.",
                                            "yesno: Are you sure that you want to delete the selected record?"}));
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT ID FROM VRL_PEOPLE WHERE ID > 9300 ORDER BY ID")),
                 QStringList({"9301", "9302"}));
    }

    // The dialog: Cancel after Add leaves no row, OK without a name stays
    // open, and a named person is stored at once.
    void formAddsOnlyNamedPeople()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelListPeople form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            auto *bar = form.findChild<QToolBar *>(QStringLiteral("rbEdit"));
            // Queued before the click, because the click does not return until the dialog is
            // closed.
            QTimer::singleShot(0, [] { clickButton(qobject_cast<QDialog *>(QApplication::activeModalWidget()), QDialogButtonBox::Cancel); });
            QTest::mouseClick(bar->widgetForAction(form.acnAdd), Qt::LeftButton);
            // The template's three people and no more: the row begun by Add is gone after Cancel.
            QCOMPARE(FFixture.Lists->tabPeople.RecordCount(), 3);
            // Starts as false, so the check below also fails if the dialog was never reached.
            bool stayedOpen = false;
            QTimer::singleShot(0, [&stayedOpen] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                // Only the e-mail is filled in at first, so OK meets a dialog with input but no
                // name.
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("dbeEmail")), QStringLiteral("z@example.org"));
                clickButton(dialog, QDialogButtonBox::Ok);
                // Read right after the click: a refused OK leaves the dialog visible, and the same
                // dialog then takes the name.
                stayedOpen = dialog->isVisible();
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("dbeName")), QStringLiteral("Zoe"));
                clickButton(dialog, QDialogButtonBox::Ok);
            });
            QTest::mouseClick(bar->widgetForAction(form.acnAdd), Qt::LeftButton);
            QVERIFY(stayedOpen);
            QTest::keyClicks(form.dbeFilterString, QStringLiteral("zoe"));
            // The search is applied with Return; "zoe" must find Zoe in spite of the capital.
            QTest::keyClick(form.dbeFilterString, Qt::Key_Return);
            QCOMPARE(names(FFixture.Lists->tabPeople), QStringList{"Zoe"});
        }
        FFixture.Close();
        // The identifier itself changes with each run, so only its opening brace is checked.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, EMAIL, SYNC, UNIQUE_GUID STARTING WITH '{' FROM VRL_PEOPLE WHERE NAME = 'Zoe'")),
                 QStringList{"Zoe|z@example.org|1|<true>"});
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestPeopleList)
#include "tst_peoplelist.moc"
