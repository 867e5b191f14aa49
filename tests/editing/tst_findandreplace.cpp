/*
 * Checks the find and replace over the stamp records on a test database, first through
 * FindAndReplace alone and then through its dialog. The engine tests follow one order:
 * OpenCandidates picks the records, ReplaceRow changes them one at a time, Save writes them and
 * Close ends the work. Candidates are found without regard to case but replaced with exact case,
 * so a candidate may stay unchanged. The dialog tests reach the same work through clicks and typed
 * keys, with counts, filter and selection handed over as the browser would. Tests that check
 * stored rows first let the editor or form go, then close the fixture, and read the table
 * afterwards.
 */
#include "database/DataModuleVorelTemp.h"
#include "editing/FindAndReplace.h"
#include "editing/ui/FormVorelCollectionFindAndReplace.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// The rows are told apart by what they match: 9001 has "Austria" in both name and series, 9002
// only in capitals, 9003 twice in the series, 9004 not at all, and 9005 has an apostrophe and a
// NULL series. SYNC 0 and the old date make a later change visible.
const char *const Rows = R"SQL(
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, ISSUED_YEAR, MICHEL_NUMBER, MICHEL_NUMBER_K, SYNC, RECORD_LAST_EDIT) VALUES (9001, 'the Austria post', 'Austria 1850', 1850, NULL, NULL, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, ISSUED_YEAR, MICHEL_NUMBER, MICHEL_NUMBER_K, SYNC, RECORD_LAST_EDIT) VALUES (9002, 'Eagle', 'AUSTRIA', 1850, NULL, NULL, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, ISSUED_YEAR, MICHEL_NUMBER, MICHEL_NUMBER_K, SYNC, RECORD_LAST_EDIT) VALUES (9003, 'Lion', 'Austria 1858 Austria', 1858, 'x12', 5, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, ISSUED_YEAR, MICHEL_NUMBER, MICHEL_NUMBER_K, SYNC, RECORD_LAST_EDIT) VALUES (9004, 'Bear', 'Birds', 1900, 'xb', 5, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, SERIES, ISSUED_YEAR, MICHEL_NUMBER, MICHEL_NUMBER_K, SYNC, RECORD_LAST_EDIT) VALUES (9005, 'O''Brien Austria', NULL, 1900, NULL, NULL, 0, '2020-01-02');
)SQL";

// Refuses an update of record 9003 alone, so a save over several records fails on one of them. SET
// TERM is needed because the trigger's body contains semicolons, which would otherwise end the
// statement early.
const QString RefuseLion = QStringLiteral(
    "CREATE EXCEPTION E_REFUSED 'refused';\n"
    "SET TERM ^;\n"
    "CREATE TRIGGER T_REFUSE FOR VRL_COLLECTION BEFORE UPDATE AS BEGIN IF (NEW.ID = 9003) THEN EXCEPTION E_REFUSED; END^\n"
    "SET TERM ;^\n");

// NULL is shown as '-' and the current date as 'today', so the expected texts can tell NULL from
// an empty string and do not depend on the day of the run.
const QString Stored = QStringLiteral(
    "SELECT ID, NAME, COALESCE(NAME_SORT, '-'), COALESCE(SERIES, '-'), COALESCE(SERIES_SORT, '-'), SYNC,"
    " IIF(RECORD_LAST_EDIT = CURRENT_DATE, 'today', CAST(RECORD_LAST_EDIT AS VARCHAR(30))) FROM VRL_COLLECTION WHERE ID > 9000 ORDER BY ID");

// What Stored gives for the seeded rows before any change. A test that must write nothing compares
// with this whole list, so a single changed SYNC or date is noticed too.
const QStringList Untouched{"9001|the Austria post|-|Austria 1850|-|0|2020-01-02 00:00:00.0000",
                            "9002|Eagle|-|AUSTRIA|-|0|2020-01-02 00:00:00.0000",
                            "9003|Lion|-|Austria 1858 Austria|-|0|2020-01-02 00:00:00.0000",
                            "9004|Bear|-|Birds|-|0|2020-01-02 00:00:00.0000",
                            "9005|O'Brien Austria|-|-|-|0|2020-01-02 00:00:00.0000"};

// The ids are sorted because the order of the candidates is not under test.
QList<qint64> candidateIds(FindAndReplace &editor)
{
    QList<qint64> ids;
    for (int row = 0; row < editor.CandidateCount(); ++row)
        ids << editor.tabCollectionList.ValueAt(row, editor.tabCollectionList.FieldIndex(QStringLiteral("ID"))).toLongLong();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// QFETCH and addColumn carry values in a QVariant, so both enums have to be known as metatypes.
Q_DECLARE_METATYPE(TReplaceScope)
Q_DECLARE_METATYPE(TReplaceType)

class TestFindAndReplace : public QObject {
    Q_OBJECT
    ListFixture FFixture;
    // Made once and shared by the dialog tests, which pass its field list to the form. tickField
    // toggles a box, so the form has to open with no field ticked, whatever an earlier test left.
    std::unique_ptr<TDMVorelTemp> FTemp;

    // The counts agree with Rows: five records, two of them from 1850, which is what the filter
    // picks. The filter carries its own leading blank and WHERE and refers to the table as COL.
    FindAndReplaceHandOver handOver(const QStringList &selected = {}) const
    {
        FindAndReplaceHandOver made;
        made.FiAllItems = 5;
        made.FiMainFormItems = 2;
        made.FiSelectedItems = selected.size();
        made.FsMainFormFilter = QStringLiteral(" WHERE COL.ISSUED_YEAR = 1850");
        made.FstRecSelectedIDs = selected;
        return made;
    }

    // Ticks the field of that caption with a click on its row and the space bar.
    static void tickField(TfrmVorelCollectionFindAndReplace &form, const QString &caption)
    {
        // A failed check here leaves this helper only; the test is marked as failed but its next
        // lines still run.
        const QList<QListWidgetItem *> found = form.grdFieldList->findItems(caption, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // visualItemRect is in viewport coordinates, so a row that is scrolled out of sight has to
        // be brought in before its centre can be clicked.
        form.grdFieldList->scrollToItem(found.first());
        const QRect place = form.grdFieldList->visualItemRect(found.first());
        // The click lands in the middle of the row, away from the box, and makes the row current;
        // the space bar then ticks it.
        QTest::mouseClick(form.grdFieldList->viewport(), Qt::LeftButton, {}, place.center());
        QTest::keyClick(form.grdFieldList, Qt::Key_Space);
        QCOMPARE(found.first()->checkState(), Qt::Checked);
    }

    static void typeTexts(TfrmVorelCollectionFindAndReplace &form, const QString &find, const QString &replace)
    {
        QTest::keyClicks(form.dbeFind, find);
        QTest::keyClicks(form.dbeReplace, replace);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FFixture.CreateTemplate(Rows));
        // Words in this list are left out at the start of a sort name; replacesAndSaves relies on
        // it for 9001.
        Settings.SortOmitWord = QStringList{QStringLiteral("the")};
        FTemp = std::make_unique<TDMVorelTemp>();
    }
    void init() { failOnAnyWarning(); }
    // Runs after a failed test too. Most tests that read stored rows have closed the fixture
    // themselves, so Close is called twice there.
    void cleanup() { FFixture.Close(); }

    // The candidates: a LIKE without regard to case over the chosen fields,
    // within the scope; the replacement type only shapes the pattern.
    void candidates_data()
    {
        QTest::addColumn<TReplaceScope>("scope");
        QTest::addColumn<TReplaceType>("type");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QList<qint64>>("expected");
        const QStringList series{QStringLiteral("SERIES")};
        // 9003 matches the text as well, but its year 1858 fails the browser's filter.
        QTest::newRow("browser's filter") << TReplaceScope::MainFormRecords << TReplaceType::Contains << "austria" << series
                                          << QStringList() << QList<qint64>{9001, 9002};
        // The request still carries the filter of 1850; with this scope 9003 is found in spite of
        // it.
        QTest::newRow("all records ignore it") << TReplaceScope::AllRecords << TReplaceType::Contains << "austria" << series
                                               << QStringList() << QList<qint64>{9001, 9002, 9003};
        QTest::newRow("selection only") << TReplaceScope::SelectedRecords << TReplaceType::Contains << "Austria" << series
                                        << QStringList{"9003", "9004"} << QList<qint64>{9003};
        // An empty selection has to mean no record, not a missing condition that lets everything
        // through.
        QTest::newRow("no selection, nothing") << TReplaceScope::SelectedRecords << TReplaceType::Contains << "Austria"
                                               << series << QStringList() << QList<qint64>{};
        QTest::newRow("ends with") << TReplaceScope::AllRecords << TReplaceType::EndsWith << "AUSTRIA" << series
                                   << QStringList() << QList<qint64>{9002, 9003};
        // The blanks around the text are cut off, or nothing would match. Bear and Birds both
        // start with B and belong to 9004, which is listed once.
        QTest::newRow("begins with, two fields") << TReplaceScope::AllRecords << TReplaceType::BeginsWith << "  b "
                                                 << QStringList{"NAME", "SERIES"} << QStringList() << QList<qint64>{9004};
        // The apostrophe has to reach the database as part of the text and not end an SQL string.
        QTest::newRow("apostrophe") << TReplaceScope::AllRecords << TReplaceType::Contains << "o'brien"
                                    << QStringList{"NAME"} << QStringList() << QList<qint64>{9005};
    }
    void candidates()
    {
        QFETCH(TReplaceScope, scope);
        QFETCH(TReplaceType, type);
        QFETCH(QString, find);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, selected);
        QFETCH(QList<qint64>, expected);
        QVERIFY(FFixture.Open());
        FindAndReplace editor(*FFixture.Vorelon);
        // The replacement "x" has no effect here, since no row is replaced after the candidates
        // are opened.
        FindAndReplaceRequest request{find, QStringLiteral("x"), scope, type, fields,
                                      QStringLiteral(" WHERE COL.ISSUED_YEAR = 1850"), selected};
        editor.OpenCandidates(request);
        QCOMPARE(candidateIds(editor), expected);
        editor.Close();
    }

    // Exact replacement of every occurrence; a record changed in two fields
    // counts once; only changed records are marked and dated, and a changed
    // name or series gets its capital and sort name.
    void replacesAndSaves()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            // The inner block destroys the editor before the fixture it works on is closed.
            FindAndReplace editor(*FFixture.Vorelon);
            editor.OpenCandidates({QStringLiteral(" Austria "), QStringLiteral("Österreich"), TReplaceScope::AllRecords,
                                   TReplaceType::Contains, {QStringLiteral("NAME"), QStringLiteral("SERIES")}, {}, {}});
            // All the seeded rows but 9004 contain the text in one of the two fields; 9002 does so
            // in capitals.
            QCOMPARE(editor.CandidateCount(), 5 - 1);
            for (int row = 0; row < editor.CandidateCount(); ++row)
                editor.ReplaceRow(row);
            // Four candidates give three changes: "AUSTRIA" in 9002 differs in case and stays, and
            // 9001 counts once for its name and series.
            QCOMPARE(editor.FiRecEditedCount, 3);
            QVERIFY(editor.Save());
            QVERIFY(editor.FbDataSetRefresh);
            editor.Close();
        }
        QVERIFY(prompt.shown.isEmpty());
        FFixture.Close();
        // 9001 shows both name rules: the capital turns "the" into "The", and the sort name drops
        // that word. The sort name of 9003 stays NULL because its name was not changed, and the
        // NULL series of 9005 gets no sort name.
        QCOMPARE(FFixture.Rows(Stored),
                 QStringList({"9001|The Österreich post|Österreich post|Österreich 1850|Österreich 1850|1|today",
                              "9002|Eagle|-|AUSTRIA|-|0|2020-01-02 00:00:00.0000",
                              "9003|Lion|-|Österreich 1858 Österreich|Österreich 1858 Österreich|1|today",
                              "9004|Bear|-|Birds|-|0|2020-01-02 00:00:00.0000",
                              "9005|O'Brien Österreich|O'Brien Österreich|-|-|1|today"}));
    }

    // A replaced catalogue number gets its integer twin, NULL without digits.
    void catalogueNumberTwin()
    {
        QVERIFY(FFixture.Open());
        {
            FindAndReplace editor(*FFixture.Vorelon);
            editor.OpenCandidates({QStringLiteral("x"), QStringLiteral("q"), TReplaceScope::AllRecords,
                                   TReplaceType::BeginsWith, {QStringLiteral("MICHEL_NUMBER")}, {}, {}});
            for (int row = 0; row < editor.CandidateCount(); ++row)
                editor.ReplaceRow(row);
            QVERIFY(editor.Save());
            editor.Close();
        }
        FFixture.Close();
        // Both records start with 5 in the integer field, so 12 and NULL, shown as -9, prove that
        // it was written anew from "q12" and "qb".
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT ID, MICHEL_NUMBER, COALESCE(MICHEL_NUMBER_K, -9) FROM VRL_COLLECTION"
                                              " WHERE ID IN (9003, 9004) ORDER BY ID")),
                 QStringList({"9003|q12|12", "9004|qb|-9"}));
    }

    // The dialog end to end: empty texts and no field are refused, then the
    // selection's series are replaced and the result is announced.
    void dialogReplacesTheSelection()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelCollectionFindAndReplace form(*FFixture.Vorelon, FTemp->cdsFindAndReplaceFieldParameters,
                                                   handOver({"9001", "9002"}));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // These are the defaults on opening; the scope has to be changed by a click below,
            // even though a selection was handed over.
            QVERIFY(form.rbPar11->isChecked() && form.rbPar21->isChecked());
            QCOMPARE(form.rbPar11->text(), QStringLiteral("Main Form Records (2)"));
            QCOMPARE(form.rbPar12->text(), QStringLiteral("All Records (5)"));
            QVERIFY(form.rbPar13->isEnabled());
            QVERIFY(!form.ProgressBar->isVisible());

            // The first press has a find text but no replacement, the second has both but no
            // field, so each meets a different refusal.
            QTest::keyClicks(form.dbeFind, QStringLiteral("Austria"));
            QTest::mouseClick(form.btnReplace, Qt::LeftButton);
            QTest::keyClicks(form.dbeReplace, QStringLiteral("Österreich"));
            QTest::mouseClick(form.btnReplace, Qt::LeftButton);
            QCOMPARE(prompt.shown, QStringList({"warning: Please do not leave the field empty.",
                                                "warning: No fields selected."}));
            // Emptied so that the comparison after the run sees its closing message alone.
            prompt.shown.clear();

            tickField(form, QStringLiteral("Series"));
            QTest::mouseClick(form.rbPar13, Qt::LeftButton);
            QVERIFY(form.rbPar13->isChecked());
            QTest::mouseClick(form.btnReplace, Qt::LeftButton);
            // Two records are selected but one is updated, since "AUSTRIA" in 9002 does not match
            // in exact case.
            QCOMPARE(prompt.shown,
                     QStringList{"information: Replacement successfully finished.\n\n1 Records updated."});
            QVERIFY(form.btnReplace->isVisible() && !form.ProgressBar->isVisible());
            QVERIFY(form.FbDataSetRefresh());
            QTest::mouseClick(form.btnClose, Qt::LeftButton);
            QVERIFY(!form.isVisible());
        }
        FFixture.Close();
        // 9003 contains the text too and is read back to show that a record outside the selection
        // is left alone.
        const QStringList stored = FFixture.Rows(QStringLiteral("SELECT ID, SERIES, SYNC FROM VRL_COLLECTION"
                                                                " WHERE ID IN (9001, 9002, 9003) ORDER BY ID"));
        QCOMPARE(stored, QStringList({"9001|Österreich 1850|1", "9002|AUSTRIA|0", "9003|Austria 1858 Austria|0"}));
    }

    // A refused save is rolled back and shown; the dialog stays open and
    // nothing reaches the records.
    void refusedSaveWritesNothing()
    {
        RecordingPrompt prompt;
        // The script adds the refusing trigger to this test's database.
        QVERIFY(FFixture.Open(RefuseLion));
        {
            TfrmVorelCollectionFindAndReplace form(*FFixture.Vorelon, FTemp->cdsFindAndReplaceFieldParameters,
                                                   handOver());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            typeTexts(form, QStringLiteral("Austria"), QStringLiteral("Österreich"));
            tickField(form, QStringLiteral("Series"));
            // The scope has to cover all records; the default filter of 1850 would leave out 9003,
            // and the trigger would never fire.
            QTest::mouseClick(form.rbPar12, Qt::LeftButton);
            QTest::mouseClick(form.btnReplace, Qt::LeftButton);
            QCOMPARE(prompt.shown.size(), 1);
            // Only the start is compared, because the rest is the text of the database error.
            QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("error: ")), qPrintable(prompt.shown.first()));
            QVERIFY(form.isVisible() && form.btnReplace->isVisible());
            QVERIFY(!form.FbDataSetRefresh());
            QTest::mouseClick(form.btnClose, Qt::LeftButton);
        }
        FFixture.Close();
        // 9001 and 9005 were due for a change in the same run, so their old values show that the
        // whole save was undone.
        QCOMPARE(FFixture.Rows(Stored), Untouched);
    }

    // "Close" pressed while the replacement runs stops it before the save.
    void closeDuringRunWritesNothing()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelCollectionFindAndReplace form(*FFixture.Vorelon, FTemp->cdsFindAndReplaceFieldParameters,
                                                   handOver());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            typeTexts(form, QStringLiteral("Austria"), QStringLiteral("Österreich"));
            QTest::mouseClick(form.btnSelect, Qt::LeftButton);
            QTest::mouseClick(form.rbPar12, Qt::LeftButton);
            // Taken when the run first lets the event loop go.
            QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.btnClose, Qt::LeftButton); });
            // This call returns when the run is over. The timer set before it can fire within the
            // run only if the run handles events on its way.
            QTest::mouseClick(form.btnReplace, Qt::LeftButton);
            // An empty list rules out both other endings: a finished run would announce its
            // result, and a run without a ticked field would warn.
            QVERIFY(prompt.shown.isEmpty());
            QVERIFY(!form.isVisible());
            QVERIFY(!form.FbDataSetRefresh());
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(Stored), Untouched);
    }
};

QTEST_MAIN(TestFindAndReplace)
#include "tst_findandreplace.moc"
