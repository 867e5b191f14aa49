/*
 * Runs the lookup list editor and the country dialog against a Firebird database and checks what
 * they refuse, which prompts they raise and which rows end up stored. The tests share one fixture:
 * its template is made once, each test opens it, and the editors work directly on the fixture's
 * own list data sets. Tests that look at stored rows first end the editor's or form's scope, then
 * close the fixture, and only then query the database with separate SQL.
 */
#include "editing/LookupListEditor.h"
#include "editing/ui/FormVorelListLookup.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using Kind = LookupListEditor::TKind;

namespace {

// Each country has its own part: 9101 is a system row, 9102 is used by both collection records,
// and 9103 is used by none. COU_NAME repeats the country's name beside COU_ID, so a rename has two
// places to reach. SYNC starts at 0 throughout, so a 1 read back later shows that a save marked
// the row.
const char *const Rows = R"SQL(
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9101, 'Ruritania', 1, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9102, 'Atlantis', 0, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9103, 'Unused', 0, 0);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS, SYNC) VALUES (9201, 'Ships', 0, 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SYNC) VALUES (9001, 'Penny', 9102, 'Atlantis', 0);
INSERT INTO VRL_COLLECTION (ID, NAME, COU_ID, COU_NAME, SYNC) VALUES (9002, 'Tuppence', 9102, 'Atlantis', 0);
)SQL";

// The trigger raises its exception for the exact name 'Refused' and lets other names through, so
// one save can hold both a good and a bad row. SET TERM moves the terminator to ^ so that the
// semicolons in the body don't end the statement early.
const char *const RefuseName = R"SQL(
CREATE EXCEPTION E_REFUSED 'refused by the test';
SET TERM ^ ;
CREATE TRIGGER T_REFUSE FOR VRL_COUNTRY BEFORE INSERT OR UPDATE AS
BEGIN
  IF (NEW.NAME = 'Refused') THEN EXCEPTION E_REFUSED;
END^
SET TERM ; ^
)SQL";

// Besides reporting whether the row is found, this makes it the current row, which is the one
// Rename and Remove act on. A row hidden by the filter is not found.
bool locate(CachedDataSet &list, int id)
{
    return list.Locate(QStringLiteral("ID"), {id});
}

} // namespace

class TestLookupLists : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate(Rows)); }
    void init() { failOnAnyWarning(); }
    // Qt Test also runs this after a failed check has left a test early, so the next test can open
    // the fixture again. After a test that closed it itself, this is a second Close.
    void cleanup() { FFixture.Close(); }

    // Names differing only in letter case are one name, also against a
    // hidden built-in row; a rename compares with the rows shown only.
    void duplicateNames()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        LookupListEditor editor(Kind::Country, QStringLiteral("frmVorelListCountry"), *FFixture.Vorelon,
                                *FFixture.Lists);
        CachedDataSet &list = editor.List();
        QVERIFY(!editor.Add(QStringLiteral("ruritania")));
        editor.SetHideSystem(true);
        QVERIFY(!editor.Add(QStringLiteral(" RURITANIA ")));
        QVERIFY(!editor.Add(QStringLiteral("   ")));
        // Three adds were refused but only two messages appear: the two spellings of Ruritania are
        // reported, while the blank name is turned down silently.
        QCOMPARE(prompt.shown, QStringList(2, QStringLiteral("information: Data Already Exists.")));
        QVERIFY(locate(list, 9102));
        QVERIFY(!editor.Rename(QStringLiteral("ATLANTIS")));
        QVERIFY(!editor.Rename(QStringLiteral("unused")));
        // The two refused renames add a single message, taking the count from 2 to 3, and neither
        // leaves a pending change.
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(list.ChangeCount(), 0);
        // This name belongs to 9101, which the filter hides at this point, so the rename is
        // accepted and the current row stays 9102.
        QVERIFY(editor.Rename(QStringLiteral("Ruritania")));
        QCOMPARE(list.Value(QStringLiteral("ID")).toInt(), 9102);
        QVERIFY(locate(list, 9101) == false); // hidden
        editor.SetHideSystem(false);
        QVERIFY(locate(list, 9101));
        QVERIFY(!editor.Rename(QStringLiteral("Other")));
        QVERIFY(!editor.Remove());
        QCOMPARE(prompt.shown.mid(3), QStringList({"information: You cannot rename system records.",
                                                   "information: You cannot remove system records."}));
    }

    // A saved rename reaches the records' copy without marking them, sets
    // bRename, and the list is left unfiltered.
    void savedRenameReachesTheRecords()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            LookupListEditor editor(Kind::Country, QStringLiteral("frmVorelListCountry"), *FFixture.Vorelon,
                                    *FFixture.Lists);
            editor.SetHideSystem(true);
            QVERIFY(locate(editor.List(), 9102));
            QVERIFY(editor.Rename(QStringLiteral("Atlantica")));
            QVERIFY(!editor.bRename);
            QVERIFY(editor.Save());
            QVERIFY(editor.bRename);
        }
        // The editor has gone out of scope here, so the shared data set must have lost both its
        // filter and its scroll handler; a handler left behind could outlive the editor.
        QVERIFY(!FFixture.Lists->tabCountry.Filtered());
        QVERIFY(!FFixture.Lists->tabCountry.AfterScroll);
        FFixture.Close();
        const auto [country, records] = FirebirdTestDb::isqlRowSets(
            FFixture.Path, {QStringLiteral("SELECT NAME, SYNC FROM VRL_COUNTRY WHERE ID = 9102"),
                            QStringLiteral("SELECT COU_NAME, SYNC FROM VRL_COLLECTION WHERE ID IN (9001, 9002)")});
        QCOMPARE(country, QStringList{"Atlantica|1"});
        QCOMPARE(records, QStringList({"Atlantica|0", "Atlantica|0"}));
        QVERIFY(prompt.shown.isEmpty());
    }

    // A country in use stays; an unused one removed and then cancelled is
    // still in the database.
    void removals()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        QVERIFY(FFixture.Open());
        {
            LookupListEditor editor(Kind::Country, QStringLiteral("frmVorelListCountry"), *FFixture.Vorelon,
                                    *FFixture.Lists);
            QVERIFY(locate(editor.List(), 9102));
            // 9102 is referenced by records 9001 and 9002, so it is refused with a message and the
            // yes/no question is never asked.
            QVERIFY(!editor.Remove());
            QVERIFY(locate(editor.List(), 9103));
            QVERIFY(editor.Remove());
            QVERIFY(!locate(editor.List(), 9103));
            editor.Cancel();
            QVERIFY(locate(editor.List(), 9103));
        }
        FFixture.Close();
        QCOMPARE(prompt.shown, QStringList({"information: You cannot delete country which is already used in data.",
                                            "yesno: Are you sure that you want to delete selected country?"}));
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME FROM VRL_COUNTRY WHERE ID = 9103")), QStringList{"Unused"});
    }

    // A save the engine refuses writes nothing and keeps every change for
    // another try; a keyword rename is noted once per rename.
    void failedSaveKeepsTheChanges()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open(QString::fromUtf8(RefuseName)));
        {
            LookupListEditor editor(Kind::Country, QStringLiteral("frmVorelListCountry"), *FFixture.Vorelon,
                                    *FFixture.Lists);
            QVERIFY(editor.Add(QStringLiteral("Elbonia")));
            QVERIFY(editor.Add(QStringLiteral("Refused")));
            QVERIFY(!editor.Save());
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(prompt.shown.first().contains(QStringLiteral("refused by the test")));
            // Elbonia alone would pass the trigger, yet it is still pending along with Refused:
            // the save is all or nothing.
            QCOMPARE(editor.List().ChangeCount(), 2);
            // The current row is still the last one added, so this turns Refused into Freedonia
            // and the second save can succeed.
            QVERIFY(editor.Rename(QStringLiteral("Freedonia")));
            QVERIFY(editor.Save());
        }
        {
            LookupListEditor keywords(Kind::Keywords, QStringLiteral("frmVorelListKeywords"), *FFixture.Vorelon,
                                      *FFixture.Lists);
            QVERIFY(locate(keywords.List(), 9201));
            QVERIFY(keywords.Rename(QStringLiteral("Boats")));
            QVERIFY(keywords.Rename(QStringLiteral("Vessels")));
            // Two renames of the same row before one save give two entries with the same ID; they
            // are not merged.
            QCOMPARE(keywords.slEditRecords, QStringList({"9201", "9201"}));
            QVERIFY(keywords.Save());
            QVERIFY(keywords.bRename);
        }
        FFixture.Close();
        // 'Refused' is in the query so that a row left over from the failed save would show up as
        // an extra result.
        const auto [countries, keywords] = FirebirdTestDb::isqlRowSets(
            FFixture.Path, {QStringLiteral("SELECT NAME, SYNC FROM VRL_COUNTRY WHERE NAME IN ('Elbonia', 'Freedonia', 'Refused') ORDER BY NAME"),
                            QStringLiteral("SELECT NAME FROM VRL_KEYWORDS WHERE ID = 9201")});
        QCOMPARE(countries, QStringList({"Elbonia|1", "Freedonia|1"}));
        QCOMPARE(keywords, QStringList{"Vessels"});
    }

    // The dialog: Enter in the name edit adds, moving in the list copies the
    // name, "Save and close" writes and closes with OK.
    void formAddsAndSaves()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelListCountry form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(locate(FFixture.Lists->tabCountry, 9103));
            QCOMPARE(form.dbeName->text(), QStringLiteral("Unused"));
            // Without clearing, the typed text would be added to the "Unused" copied from the
            // current row.
            form.dbeName->clear();
            QTest::keyClicks(form.dbeName, QStringLiteral("Elbonia"));
            QTest::keyClick(form.dbeName, Qt::Key_Return);
            QCOMPARE(form.dbeName->text(), QStringLiteral("Elbonia"));
            QTest::mouseClick(form.chkSystemItems, Qt::LeftButton);
            QVERIFY(FFixture.Lists->tabCountry.Filtered());
            QTest::mouseClick(form.btnSave, Qt::LeftButton);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // Only an add was saved, and that does not count as a rename.
            QVERIFY(!form.bRename());
        }
        FFixture.Close();
        // The GUID differs on each run, so the query tests just its opening brace, and isql prints
        // the boolean as <true>.
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT SYS, SYNC, UNIQUE_GUID STARTING WITH '{' FROM VRL_COUNTRY WHERE NAME = 'Elbonia'")),
                 QStringList{"0|1|<true>"});
        QVERIFY(prompt.shown.isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here for its test slots to be found.
QTEST_MAIN(TestLookupLists)
#include "tst_lookuplists.moc"
