/*
 * Works the default-values dialog with key and mouse events and checks what ends up in
 * VRL_DEFAULT_VALUES. A test opens the fixture, uses the form in a scope of its own so that it is
 * gone before the database closes, then closes the fixture and compares the stored rows. Tests
 * start from the template rows again, whatever an earlier one saved. One test goes further and
 * feeds the stored defaults into a new collection record, so the stored form and its reading back
 * are checked together.
 */
#include "collection/BrowserDataSetRules.h"
#include "editing/ui/FormVorelDefaultValues.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QToolBar>

namespace {

// The row for VRL_OTHER has the same field name as a collection default, so it shows whether a
// save touches another table's rows. The country gets a fixed ID to compare with. A set flag is
// stored as -1 and a cleared one as 0.
const char *const Rows = R"SQL(
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9101, 'Atlantis', 0, 0);
INSERT INTO VRL_DEFAULT_VALUES (ID, TABLE_NAME, FIELD_NAME, FIELD_VALUE) VALUES (9001, 'VRL_OTHER', 'COLOR', 'kept');
INSERT INTO VRL_DEFAULT_VALUES (ID, TABLE_NAME, FIELD_NAME, FIELD_VALUE) VALUES (9002, 'VRL_COLLECTION', 'COLOR', 'green');
INSERT INTO VRL_DEFAULT_VALUES (ID, TABLE_NAME, FIELD_NAME, FIELD_VALUE) VALUES (9003, 'VRL_COLLECTION', 'USE_IN_AUTOMATIC_IMPORT', '-1');
)SQL";

// Sorted by table and field, so the expected lists do not depend on the order in which the rows
// were saved.
const QString StoredRows = QStringLiteral(
    "SELECT TABLE_NAME, FIELD_NAME, FIELD_VALUE FROM VRL_DEFAULT_VALUES ORDER BY TABLE_NAME, FIELD_NAME");

// Types into the editor of a column key by key, so that whatever reacts to single key presses
// takes part, which setting the text directly would pass by.
void type(TfrmVorelDefaultValues &form, const char *column, const QString &text)
{
    QWidget *editor = form.Editor(QLatin1String(column));
    QVERIFY(editor);
    // The keys of an editable combo box are meant for its inner line edit, so they are sent there.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        editor = box->lineEdit();
    // QTest types ASCII only; other characters come as key events of their own.
    for (const QChar character : text) {
        if (character.unicode() < 128) {
            QTest::keyClick(editor, character.toLatin1());
        } else {
            // The key code is 0 because a line edit inserts the text of the event, not its code.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(editor, &press);
        }
    }
}

// A click on the box itself, not beside its caption.
void tick(QCheckBox *check)
{
    // Six pixels from the left is on the box, and half the height is its middle line.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

// Clicks the action's toolbar button instead of triggering the action, so a disabled or missing
// button would show up as well.
void trigger(TfrmVorelDefaultValues &form, QAction *action)
{
    QTest::mouseClick(form.findChild<QToolBar *>(QStringLiteral("rbEdit"))->widgetForAction(action), Qt::LeftButton);
}

} // namespace

class TestDefaultValues : public QObject {
    Q_OBJECT
    ListFixture FFixture;

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate(Rows)); }
    void init() { failOnAnyWarning(); }
    void cleanup()
    {
        FFixture.Close();
        // One test changes the default locale, which holds for the whole process, so it is put
        // back here even when that test fails.
        QLocale::setDefault(QLocale::c());
    }

    // Loaded values show; "Clear All" keeps the option as ticked; an empty
    // set stores only the option row, and other tables' rows survive.
    void clearedSetKeepsOnlyTheOption()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelDefaultValues form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            QCOMPARE(qobject_cast<QComboBox *>(form.Editor(QStringLiteral("COLOR")))->currentText(), QStringLiteral("green"));
            QVERIFY(form.chkUseInAutoImport->isChecked());
            trigger(form, form.acnClearAll);
            QVERIFY(form.chkUseInAutoImport->isChecked());
            // The option is still set after "Clear All", so this click clears it and the saved row
            // reads 0.
            tick(form.chkUseInAutoImport);
            trigger(form, form.acnSave);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        FFixture.Close();
        QCOMPARE(FFixture.Rows(StoredRows),
                 QStringList({"VRL_COLLECTION|USE_IN_AUTOMATIC_IMPORT|0", "VRL_OTHER|COLOR|kept"}));
        QVERIFY(prompt.shown.isEmpty());
    }

    // Under a German locale a grouped number and a date are stored in the
    // fixed form and reach a new record as that number and date; names get
    // an upper-case ASCII first letter only; the country is stored by ID and
    // shown by name again.
    void valuesReachANewRecord()
    {
        RecordingPrompt prompt;
        // Set before the form is created, so its texts are both shown and read the German way.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(FFixture.Open());
        {
            TfrmVorelDefaultValues form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            trigger(form, form.acnClearAll);
            type(form, "NAME", QStringLiteral("élan"));
            type(form, "SERIES", QStringLiteral("series x"));
            // The dot groups digits in German, so this is twelve thousand and is stored as 12000.
            // Read with a decimal point it would be 12.
            type(form, "PRINT_RUN", QStringLiteral("12.000"));
            type(form, "ISSUED_DATE", QStringLiteral("24.12.2020"));
            auto *country = qobject_cast<QComboBox *>(form.Editor(QStringLiteral("COU_ID")));
            country->setCurrentIndex(country->findText(QStringLiteral("Atlantis")));
            // The flag is stored as -1, like the import option.
            tick(qobject_cast<QCheckBox *>(form.Editor(QStringLiteral("WATERMARKED"))));
            trigger(form, form.acnSave);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        {
            // A second form loads what the first one saved: the ID 9101 has to become a name
            // again, and 12000 and 2020-12-24 have to return to their German form.
            TfrmVorelDefaultValues again(*FFixture.Vorelon, *FFixture.Lists);
            QCOMPARE(qobject_cast<QComboBox *>(again.Editor(QStringLiteral("COU_ID")))->currentText(), QStringLiteral("Atlantis"));
            QCOMPARE(qobject_cast<QLineEdit *>(again.Editor(QStringLiteral("PRINT_RUN")))->text(), QStringLiteral("12.000"));
            QCOMPARE(qobject_cast<QLineEdit *>(again.Editor(QStringLiteral("ISSUED_DATE")))->text(), QStringLiteral("24.12.2020"));
        }
        CachedDataSet record(QStringLiteral("record"));
        record.SetConnection(&FFixture.Vorelon->FDConnection1);
        // No record has this ID, so the set opens empty but knows the table's columns, which is
        // enough to append to.
        record.SetSQL(QStringLiteral("SELECT * FROM VRL_COLLECTION WHERE ID = -1"));
        record.SetUpdateTable(QStringLiteral("VRL_COLLECTION"));
        record.SetKeyField(QStringLiteral("ID"));
        record.Open();
        record.Append();
        // Called by hand here, with the appended record current, to copy the defaults into it.
        CollectionAfterInsert(record, FFixture.Vorelon->tabDefaultValues, false);
        QCOMPARE(record.Value(QStringLiteral("PRINT_RUN")).toLongLong(), 12000);
        QCOMPARE(record.Value(QStringLiteral("ISSUED_DATE")).toDate(), QDate(2020, 12, 24));
        QCOMPARE(record.Value(QStringLiteral("COU_ID")).toInt(), 9101);
        // The new record was needed for reading its values and is dropped without being written.
        record.Cancel();
        record.Close();
        FFixture.Close();
        // "élan" stays as typed because its first letter is not ASCII, while "series x" becomes
        // "Series x". The import option is still -1 because nothing unticked it.
        QCOMPARE(FFixture.Rows(StoredRows),
                 QStringList({"VRL_COLLECTION|COU_ID|9101", "VRL_COLLECTION|ISSUED_DATE|2020-12-24",
                              "VRL_COLLECTION|NAME|élan", "VRL_COLLECTION|PRINT_RUN|12000",
                              "VRL_COLLECTION|SERIES|Series x", "VRL_COLLECTION|USE_IN_AUTOMATIC_IMPORT|-1",
                              "VRL_COLLECTION|WATERMARKED|-1", "VRL_OTHER|COLOR|kept"}));
        QVERIFY(prompt.shown.isEmpty());
    }

    // A text that is no number keeps the dialog open with what was typed.
    void badNumberKeepsTheDialogOpen()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            TfrmVorelDefaultValues form(*FFixture.Vorelon, *FFixture.Lists);
            form.show();
            // The template has no default for PRINT_RUN, so the field starts empty and holds
            // exactly this text.
            type(form, "PRINT_RUN", QStringLiteral("12x"));
            trigger(form, form.acnSave);
            QVERIFY(form.isVisible());
            QCOMPARE(qobject_cast<QLineEdit *>(form.Editor(QStringLiteral("PRINT_RUN")))->text(), QStringLiteral("12x"));
            QCOMPARE(prompt.shown.size(), 1);
        }
        FFixture.Close();
        // These are the three rows of the template: the refused save neither added nor removed
        // one.
        QCOMPARE(FFixture.Rows(StoredRows).size(), 3);
    }
};

QTEST_MAIN(TestDefaultValues)
#include "tst_defaultvalues.moc"
