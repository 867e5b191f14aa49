// The form-style and quantity bulk editors driven by real input offscreen,
// and the browser's form-style edit through them on a real collection file.
#include "EditorFixture.h"

#include "collection/BulkRecordEdit.h"
#include "collection/ui/CollectionBulkEditActions.h"
#include "editing/ui/BrowserBulkEditDialogs.h"
#include "editing/ui/FormVorelCollectionMultiEdit.h"
#include "editing/ui/FormVorelCollectionMultiEditQuantity.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// Finds a widget by object name and type anywhere below parent. A missing one ends the whole run
// through qFatal, so callers use the result without a null check.
template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Sends the text as key presses, so the edit reacts as it would to a user. setText would not emit
// textEdited. The keys add to what the edit already holds; use empty() or selectAll() first to
// replace it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// A click on the box's indicator, whatever width the layout gave the box.
void click(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Selects the text and removes it with one Backspace, so the edit goes from filled to empty in a
// single user edit.
void empty(QLineEdit *edit)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
}

// Makes every update of record 9002 fail.
void AddFailingTrigger(TFDConnection &connection)
{
    // The exception has to exist before the trigger, whose body refers to it by name.
    connection.ExecSQL(QStringLiteral("CREATE EXCEPTION TEST_EDIT_FAILS 'edit refused'"));
    // The trigger tests NEW.ID row by row, so updates of other records still pass. That lets a
    // test save 9001 and 9002 together and see whether the refusal of one also undoes the other.
    connection.ExecSQL(QStringLiteral("CREATE TRIGGER TEST_EDIT_9002 FOR VRL_COLLECTION ACTIVE BEFORE UPDATE POSITION 5 AS "
                                      "BEGIN IF (NEW.ID = 9002) THEN EXCEPTION TEST_EDIT_FAILS; END"));
}

}

// Each test opens the shared fixture, drives a dialog built on its lists and checks the codes,
// column names and values the dialog reports. Tests that save then close the fixture and read the
// rows back from the file.
class TestMultiEditDialogs : public QObject {
    Q_OBJECT

    EditorFixture F;

    // Opens the fixture on record 9001, handing it the optional hook that can alter the database.
    // The result is returned rather than verified here, because a failing QVERIFY leaves only the
    // function it stands in; the caller's own QVERIFY has to end the test.
    bool openRecords(const std::function<void(TFDConnection &)> &before = {})
    {
        if (!F.Open(9001, before))
            return false;
        // The tests want a record set with no edit under way, so an edit left by Open is dropped.
        F.Records().Cancel();
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }
    // The pattern is a negative lookahead: a warning fails the test unless it begins with "This
    // plugin does not support", which the offscreen platform prints for window requests it can't
    // carry out. It is set here because Qt forgets such patterns after each test function.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)"))); }
    // Runs even after a test stopped early. The default locale and the settings belong to the
    // whole process, so a German locale or a renamed catalogue would otherwise reach the next
    // test.
    void cleanup()
    {
        F.Close();
        QLocale::setDefault(QLocale::c());
        Settings.RenameCatalog.clear();
    }

    void typingTicksEmptyingAndUntickingClear()
    {
        QVERIFY(openRecords());
        TfrmVorelCollectionMultiEdit dialog(*F.Lists);
        dialog.show();
        auto *name = child<QLineEdit>(dialog, "dbeName");
        auto *nameTick = child<QCheckBox>(dialog, "chkName");
        typeInto(name, QStringLiteral("abc"));
        QVERIFY(nameTick->isChecked());
        empty(name);
        QVERIFY(!nameTick->isChecked());
        // An empty value is applied by ticking the box after emptying.
        click(nameTick);
        // A ticked box with an empty editor still counts as a field to apply, with an empty value.
        // That is how a user asks for a column to be emptied in the chosen records.
        QCOMPARE(dialog.TickedFields().size(), 1);
        QCOMPARE(dialog.TickedFields().first().value, QString());
        // Three steps: this click unticks the box, typing "again" ticks it once more, and the last
        // click unticks it and takes the text away with it.
        click(nameTick);
        typeInto(name, QStringLiteral("again"));
        click(nameTick);
        QVERIFY(name->text().isEmpty());
        QVERIFY(!nameTick->isChecked());

        // Both overprint boxes may be ticked; "Clear All" clears every editor and box.
        click(dialog.chkOverprint);
        click(dialog.chkNotOverprinted);
        typeInto(child<QLineEdit>(dialog, "dbeDenomination"), QStringLiteral("5 c"));
        // The note is focused and typed into below, and a widget on a page that is not showing
        // can't take the focus.
        dialog.PageControl->setCurrentWidget(dialog.tsPersonal);
        click(dialog.chkImagesAdditional);
        child<QPlainTextEdit>(dialog, "dbeNote")->setFocus();
        QTest::keyClicks(child<QPlainTextEdit>(dialog, "dbeNote"), QStringLiteral("note"));
        // The list follows the dialog's own order, not the order of ticking: the denomination (4)
        // was typed after both overprint boxes were clicked, yet comes first. The comparison is by
        // position, so a changed order fails too. Boxes without an editor, such as the images box
        // (-20), have negative codes.
        QCOMPARE(dialog.TickedCodes(), (QList<int>{4, -10, -11, 37, -20}));
        QCOMPARE(dialog.GetFieldName(-20), QStringLiteral("IMAGE"));
        QTest::mouseClick(dialog.btnClearAll, Qt::LeftButton);
        QVERIFY(dialog.TickedCodes().isEmpty());
        QVERIFY(child<QLineEdit>(dialog, "dbeDenomination")->text().isEmpty());
        QVERIFY(child<QPlainTextEdit>(dialog, "dbeNote")->toPlainText().isEmpty());
    }

    void theCountryGivesItsIdAndListsOpenOnDemand()
    {
        QVERIFY(openRecords());
        // Closed on purpose, so that finding the table active after the click proves that the
        // click opened it.
        F.Lists->tabCountry.Close();
        TfrmVorelCollectionMultiEdit dialog(*F.Lists);
        dialog.show();
        auto *country = child<QComboBox>(dialog, "dbeCouId");
        QCOMPARE(dialog.GetEditValue(2), QString());
        QTest::mouseClick(country, Qt::LeftButton);
        QVERIFY(F.Lists->tabCountry.Active());
        // An open popup takes the keyboard, so Escape goes to it when there is one and to the box
        // otherwise. Left open, it would disturb the steps that follow.
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : country, Qt::Key_Escape);
        country->setCurrentIndex(country->findText(QStringLiteral("Lemuria")));
        QCOMPARE(dialog.GetFieldName(2), QStringLiteral("COU_ID"));
        // The value is the country's ID, matching the COU_ID column, and not the name shown in the
        // box. A choice made by index ticks the box just as typing does.
        QCOMPARE(dialog.GetEditValue(2), QStringLiteral("9102"));
        QVERIFY(child<QCheckBox>(dialog, "chkCouId")->isChecked());
        // An editable list takes a value not yet in it.
        auto *series = child<QComboBox>(dialog, "dbeSeries");
        typeInto(series->lineEdit(), QStringLiteral("New series"));
        QVERIFY(F.Lists->tabSeries.Active());
        QCOMPARE(dialog.GetEditValue(3), QStringLiteral("New series"));
        // A code the dialog doesn't know gives an empty value and an empty column name instead of
        // an error.
        QCOMPARE(dialog.GetEditValue(99), QString());
        QCOMPARE(dialog.GetFieldName(99), QString());
    }

    void renamedCaptionsReplaceTheBuiltInOnes()
    {
        // The outer spaces test the trimming: " My List " has to come out as "My List:". The
        // setting is in place before the dialog is built, which is not even shown here.
        Settings.RenameCatalog = QStringLiteral(" My List ");
        QVERIFY(openRecords());
        TfrmVorelCollectionMultiEdit dialog(*F.Lists);
        QStringList captions;
        // Labels are recognised by the editor they are buddy to, since their captions are what is
        // being tested. The buddy check also keeps labels without an editor from being
        // dereferenced.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->buddy() && label->buddy()->objectName().startsWith(QLatin1String("dbeCatalogNumber")))
                captions << label->text();
        // Sorting frees the comparison from the order in which the labels are found.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Catalog 2 No.:", "My List:"}));
    }

    // A date typed in the German short form reaches the DATE column as that day.
    void aDateTypedUnderAGermanLocaleIsStoredAsThatDate()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(openRecords());
        TfrmVorelCollectionMultiEdit dialog(*F.Lists);
        dialog.show();
        typeInto(child<QLineEdit>(dialog, "dbeIssuedDate"), QStringLiteral("24.12.2020"));
        // A two-digit year and a day-first order: "1.2.30" has to become 1 February 2030, neither
        // 2 January nor 1930.
        typeInto(child<QLineEdit>(dialog, "dbeExpiryDate"), QStringLiteral("1.2.30"));
        typeInto(child<QLineEdit>(dialog, "dbeIssuedYear"), QStringLiteral("2020"));
        QCOMPARE(dialog.GetEditValue(14), QStringLiteral("2020-12-24"));
        QCOMPARE(dialog.GetEditValue(18), QStringLiteral("2030-02-01"));
        NullBusyIndicator busy;
        // The dialog's ticked fields go straight to the bulk save, without the browser's action.
        // Typing has ticked the three boxes, so three columns are written to both records.
        const auto outcome =
            BulkRecordEdit(F.Vorelon->FDConnection1, F.Records()).Apply({9001, 9002}, dialog.TickedFields(), busy, {});
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        F.Close();
        // Read from the closed file, so the result shows what was stored and not what the record
        // set holds in memory. The query needs no ORDER BY, as both rows are expected to be equal.
        QCOMPARE(FirebirdTestDb::isqlRows(F.FPath, QStringLiteral("SELECT ISSUED_DATE, EXPIRY_DATE, ISSUED_YEAR FROM "
                                                                  "VRL_COLLECTION WHERE ID IN (9001, 9002)")),
                 (QStringList{"2020-12-24|2030-02-01|2020", "2020-12-24|2030-02-01|2020"}));
    }

    // The browser's action: a failed save changes nothing and brings the
    // dialog back with what was typed.
    void aFailedApplyBringsTheDialogBackWithItsValues()
    {
        QVERIFY(openRecords(AddFailingTrigger));
        // Collects the messages shown during the action, so that the test can count and read them.
        RecordingPrompt prompt;
        QWidget browser;
        browser.setObjectName(QStringLiteral("frmVorelCollection"));
        CollectionBulkEditActions actions(F.Vorelon->FDConnection1, F.Records(), &browser);
        actions.SelectedIds = [] { return QList<qint64>{9001, 9002}; };
        ConnectBrowserBulkEditDialogs(actions, *F.Lists, F.Vorelon->FDConnection1, &browser);
        QStringList shownNames;
        int shows = 0;
        // Runs inside the dialog's modal loop while trigger() is blocked. Until the editor is the
        // active modal widget it looks again every 10 ms. The first dialog gets a new name and is
        // saved, the second is cancelled. It is a std::function because a lambda can't name
        // itself, and its references hold because trigger() returns before the locals go.
        std::function<void()> drive = [&] {
            auto *dialog = qobject_cast<TfrmVorelCollectionMultiEdit *>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, drive);
                return;
            }
            auto *name = child<QLineEdit>(*dialog, "dbeName");
            shownNames << name->text();
            if (++shows == 1) {
                typeInto(name, QStringLiteral("changed"));
                // The next look is queued before the click, because the click ends this dialog.
                // The extra 10 ms give it time to close and the second one time to appear.
                QTimer::singleShot(0, [&] { QTimer::singleShot(10, drive); });
                QTest::mouseClick(dialog->btnSaveExit, Qt::LeftButton);
            } else {
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
            }
        };
        // Has to be queued before trigger(), which doesn't return until the dialogs are done.
        QTimer::singleShot(0, drive);
        actions.acnEditMulti->trigger();
        QCOMPARE(shownNames, (QStringList{QString(), QStringLiteral("changed")}));
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown.first().contains(QLatin1String("edit refused")));
        QVERIFY(F.Records().Locate(QStringLiteral("ID"), {9001}));
        // The record set in memory has to keep the old name as well, not just the file.
        QCOMPARE(F.Records().Value(QStringLiteral("NAME")).toString(), QStringLiteral("Penny"));
        F.Close();
        // Record 9001 was not refused, yet it keeps its name too: the two updates succeed or fail
        // together. SYNC staying 0 shows that neither record was marked as edited.
        QCOMPARE(FirebirdTestDb::isqlRows(F.FPath, QStringLiteral("SELECT NAME, SYNC FROM VRL_COLLECTION WHERE ID IN "
                                                                  "(9001, 9002) ORDER BY ID")),
                 (QStringList{"Penny|0", "Holder|0"}));
    }

    // One selected record is no selection: the current record alone changes.
    void oneSelectedRecordChangesTheCurrentOneOnly()
    {
        QVERIFY(openRecords());
        // The current record and the selected one differ on purpose, so the result tells which of
        // them was used.
        QVERIFY(F.Records().Locate(QStringLiteral("ID"), {9001}));
        QWidget browser;
        CollectionBulkEditActions actions(F.Vorelon->FDConnection1, F.Records(), &browser);
        actions.SelectedIds = [] { return QList<qint64>{9002}; };
        ConnectBrowserBulkEditDialogs(actions, *F.Lists, F.Vorelon->FDConnection1, &browser);
        std::function<void()> drive = [&drive] {
            auto *dialog = qobject_cast<TfrmVorelCollectionMultiEdit *>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, drive);
                return;
            }
            typeInto(child<QLineEdit>(*dialog, "dbeMichelNumber"), QStringLiteral("77b"));
            QTest::mouseClick(dialog->btnSaveExit, Qt::LeftButton);
        };
        QTimer::singleShot(0, drive);
        actions.acnEditMulti->trigger();
        F.Close();
        // The number part goes to its own column on saving: "77b" gives 77. Record 9002, though
        // selected, keeps its nulls.
        QCOMPARE(FirebirdTestDb::isqlRows(F.FPath, QStringLiteral("SELECT ID, MICHEL_NUMBER, MICHEL_NUMBER_K FROM "
                                                                  "VRL_COLLECTION WHERE ID IN (9001, 9002) ORDER BY ID")),
                 (QStringList{"9001|77b|77", "9002|<null>|<null>"}));
    }

    // Values show in the currency format and take nine digits and four
    // decimals; the print run shows its digits grouped.
    void valuesAndCountsShowInTheirFormats()
    {
        QVERIFY(openRecords());
        // The format is changed before the dialog is built, and the old one kept for the guard
        // below, which puts it back even when a check ends the test early.
        const QString format = std::exchange(Settings.DisplayFormatShow, QStringLiteral(",0.00 \"EUR\""));
        const auto restore = qScopeGuard([format] { Settings.DisplayFormatShow = format; });
        TfrmVorelCollectionMultiEditQuantity quantities(*F.Lists);
        quantities.show();
        // Focus events reach only the active window.
        quantities.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&quantities));
        auto *price = child<QLineEdit>(quantities, "dbeValuePrice");
        QCOMPARE(price->text(), QStringLiteral("0.00 EUR"));
        price->setFocus();
        price->selectAll();
        // The tenth and eleventh digits, "01", are refused, then the point is taken, then the
        // fifth decimal "6" is refused: 123456789.2345 remains.
        QTest::keyClicks(price, QStringLiteral("12345678901.23456"));
        QCOMPARE(price->text(), QStringLiteral("123456789.2345"));
        QVERIFY(child<QCheckBox>(quantities, "chkValuePrice")->isChecked());
        QCOMPARE(quantities.GetEditValue(16), QStringLiteral("123456789.2345"));
        child<QLineEdit>(quantities, "dbeValueSell")->setFocus();
        // Leaving the editor brings the format back. It rounds the display to two decimals; while
        // being edited, the text and the value had four.
        QCOMPARE(price->text(), QStringLiteral("123,456,789.23 EUR"));

        TfrmVorelCollectionMultiEdit records(*F.Lists);
        records.show();
        records.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&records));
        auto *printRun = child<QLineEdit>(records, "dbePrintRun");
        typeInto(printRun, QStringLiteral("1500000"));
        // The value to store is plain digits; the grouping appears in the text once the focus
        // moves on.
        QCOMPARE(records.GetEditValue(19), QStringLiteral("1500000"));
        child<QLineEdit>(records, "dbeName")->setFocus();
        QCOMPARE(printRun->text(), QStringLiteral("1,500,000"));
    }

    void theQuantityEditorTicksChangedValuesOnly()
    {
        QVERIFY(openRecords());
        TfrmVorelCollectionMultiEditQuantity dialog(*F.Lists);
        dialog.show();
        // Start values tick nothing; Letter and FDC start undetermined.
        QVERIFY(dialog.TickedCodes().isEmpty());
        QCOMPARE(dialog.chkLetter->checkState(), Qt::PartiallyChecked);
        QCOMPARE(dialog.GetFieldName(0), QStringLiteral("STAMP_TYPE"));
        // -1 is a code in use, the Letter box reports it below, but it has no column name, as
        // Letter is handed over separately in Choice().
        QCOMPARE(dialog.GetFieldName(-1), QString());
        QCOMPARE(dialog.GetFieldName(15), QString());
        auto *have = child<QSpinBox>(dialog, "dbeQuantityHave");
        have->setFocus();
        QTest::keyClick(have, Qt::Key_Up);
        QVERIFY(child<QCheckBox>(dialog, "chkQuantityHave")->isChecked());
        QCOMPARE(dialog.GetEditValue(1), QStringLiteral("1"));
        // Unticking does not clear in this dialog.
        click(child<QCheckBox>(dialog, "chkQuantityHave"));
        QCOMPARE(have->value(), 1);
        click(child<QCheckBox>(dialog, "chkQuantityHave"));
        // A click takes a three-state box from undetermined to ticked, so one click is enough for
        // "yes".
        click(dialog.chkLetter);
        QCOMPARE(dialog.TickedCodes(), (QList<int>{-1, 1}));
        QTest::mouseClick(dialog.dbeCondition, Qt::LeftButton);
        QVERIFY(F.Lists->tabCondition.Active());
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : dialog.dbeCondition,
                        Qt::Key_Escape);
        dialog.dbeCondition->setCurrentIndex(dialog.dbeCondition->findText(QStringLiteral("Used")));
        // Clicked near its left edge, since a stretched radio button may not react at its centre.
        QTest::mouseClick(dialog.rbInsert, Qt::LeftButton, {}, QPoint(6, dialog.rbInsert->height() / 2));
        const BulkHoldingsChoice choice = dialog.Choice();
        // Two codes are ticked but one field comes out: the quantity is a plain column, while
        // Letter has its own member. The optional keeps three answers apart: Letter is true, and
        // FDC, left undetermined, is empty rather than false.
        QCOMPARE(choice.fields.size(), 1);
        QCOMPARE(choice.fields.first().column, QStringLiteral("QUANTITY_HAVE"));
        QCOMPARE(choice.letter, std::optional<bool>(true));
        QCOMPARE(choice.fdc, std::optional<bool>());
        QCOMPARE(choice.conditionId.toLongLong(), 9502);
        QCOMPARE(choice.conditionText, QStringLiteral("Used"));
        // No gum condition was chosen, which is reported as null and so differs from a chosen ID
        // such as 9502 for "Used".
        QVERIFY(choice.gumConditionId.isNull());
        QVERIFY(!choice.editExisting);
    }
};

QTEST_MAIN(TestMultiEditDialogs)
#include "tst_multieditdialogs.moc"
