// The two import wizards driven by real input events.
#include "ImportFixture.h"

#include "exchange/ui/ImportDatabaseParametersPage.h"
#include "exchange/ui/ImportDatabaseWizard.h"
#include "exchange/ui/ImportTextWizard.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

using namespace FirebirdTestDb;

// Drives the text and the database import wizard as a user would, typing file names and clicking
// buttons found by object name, then checks both the pages shown and the rows stored. A template
// collection is created once; each test works on its own copy, opened through a TDMVorelon. A
// RecordingPrompt gathers the messages and supplies the answers to questions. Before the stored
// rows are read with isqlRows, both connections of the data module are closed.
class TestImportWizards : public QObject {
    Q_OBJECT

    QString FTemplate;
    // Counts up before use, so the first copy is wizard1 and no two tests write to the same copy.
    int FCopies = 0;

    QString openCopy(TDMVorelon &dm)
    {
        // Failure comes back as an empty string for the caller to QVERIFY, since that macro
        // returns without a value and cannot stand in a function with a result. The copy counts as
        // open only if SetConnection succeeds and the outcome is Connected.
        const QString path = CopyOfFixture(FTemplate, QStringLiteral("wizard%1").arg(++FCopies));
        return dm.SetConnection(path) && dm.LastConnectOutcome() == TConnectOutcome::Connected ? path : QString();
    }

    template <typename T>
    static T *child(QWidget *parent, const char *name)
    {
        // The search covers all descendants, and both type and object name must match. The warning
        // puts the missing name in the log before the caller uses the null pointer.
        T *found = parent->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }

    static void typeFile(QWidget *wizard, const QString &file)
    {
        // keyClicks adds to the text already there, so the field is emptied first; this lets a
        // test type a second file after a refused one.
        QLineEdit *edit = child<QLineEdit>(wizard, "dbeDestinationFile");
        edit->clear();
        QTest::keyClicks(edit, file);
    }

    // The click is delivered directly and not queued, so the checks can follow without waiting.
    static void next(QWidget *wizard) { QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        // The second argument adds no rows, so every copy starts with an empty collection and the
        // counts below come from the import alone.
        FTemplate = CreateCollectionFixture(QStringLiteral("wizard_template"), QString());
        QVERIFY(!FTemplate.isEmpty());
    }

    void init()
    {
        failOnAnyWarning();
        // Settings outlives the single test, so it is pointed at a fresh folder each time and
        // files left by one wizard do not reach the next.
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
    }

    void textWizardMapsAndImports()
    {
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        const QString file = writeTempFile(QStringLiteral("csv"), QStringLiteral("stamps.csv"),
                                           "Name;Year;Note\nBlue;1990;a\nRed;1991;b\n");
        TfrmVorelImportDataFromTXT wizard(dm);
        wizard.show();
        auto *pages = child<QStackedWidget>(&wizard, "pgcMain");

        // Next with an empty field must give a message and stay on the first page; the same holds
        // for a file that does not exist.
        next(&wizard);
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: Please do not leave the field empty.")});
        typeFile(&wizard, file + QStringLiteral(".missing"));
        next(&wizard);
        // The list of messages keeps growing through a test, hence the look at its last entry.
        QCOMPARE(prompt.shown.last(), QStringLiteral("information: The specified file does not exist."));
        QCOMPARE(pages->currentIndex(), 0);

        typeFile(&wizard, file);
        next(&wizard);
        QCOMPARE(pages->currentIndex(), 1);
        auto *year = child<QComboBox>(&wizard, "cbSource_ISSUED_YEAR");
        // The columns are already matched when the page appears: the caption Year has gone to the
        // year of issue without any choice by hand.
        QCOMPARE(year->currentText(), QStringLiteral("Year (Column 2)"));
        // The note column is taken off by hand.
        auto *note = child<QComboBox>(&wizard, "cbSource_NOTE");
        QCOMPARE(note->currentText(), QStringLiteral("Note (Column 3)"));
        // Index 0 is the choice of no column. The notes a and b must then stay out of the
        // database, which the null values at the end confirm.
        note->setCurrentIndex(0);

        next(&wizard);
        // This click runs the import, which has ended when the click returns; index 3 is the
        // result page.
        QCOMPARE(pages->currentIndex(), 3);
        QCOMPARE(child<QLabel>(&wizard, "labPage51")->text(), QStringLiteral("Import successfully finished"));
        QCOMPARE(child<QLabel>(&wizard, "labPage52")->text(), QStringLiteral("2 Records inserted"));
        QCOMPARE(child<QPushButton>(&wizard, "btnCancel")->text(), QStringLiteral("Close"));
        // isHidden asks about the button itself, so it would not be satisfied by a parent that is
        // merely not shown.
        QVERIFY(child<QPushButton>(&wizard, "btnNext")->isHidden());
        QCOMPARE(wizard.FiRecApplyCount, 2);
        QTest::mouseClick(child<QPushButton>(&wizard, "btnCancel"), Qt::LeftButton);
        QVERIFY(!wizard.isVisible());
        // isqlRows reads the database file outside these connections, so both let go of it first.
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT NAME, ISSUED_YEAR, NOTE FROM VRL_COLLECTION ORDER BY ID")),
                 (QStringList{QStringLiteral("Blue|1990|<null>"), QStringLiteral("Red|1991|<null>")}));
    }

    void textWizardAsksBeforeMergingLinesAndKeepsHeadings()
    {
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        // The opening quote before France closes only on the next line.
        const QString file = writeTempFile(QStringLiteral("strayQuote"), QStringLiteral("stamps.csv"),
                                           "Name;Country;Rate %1\nBlue;\"France;1\nRed;Germany\";2\nGreen;Italy;3\n");
        TfrmVorelImportDataFromTXT wizard(dm);
        wizard.show();
        auto *pages = child<QStackedWidget>(&wizard, "pgcMain");
        typeFile(&wizard, file);
        next(&wizard);
        QCOMPARE(prompt.shown,
                 QStringList{QStringLiteral("yesno: A double quote opens a text that runs over several lines, so these "
                                            "lines are read as one record each: lines 2 to 3.\n\n"
                                            "Import the file as it is read?")});
        QCOMPARE(pages->currentIndex(), 0);

        prompt.yesNoAnswer = true;
        next(&wizard);
        QCOMPARE(pages->currentIndex(), 1);
        auto *name = child<QComboBox>(&wizard, "cbSource_NAME");
        // A heading that contains %1 must come through unchanged, although it looks like a place
        // marker of QString::arg. findText gives -1 for a missing text and 0 is the choice of no
        // column, so only a value above 0 proves a real entry.
        QVERIFY(name->findText(QStringLiteral("Rate %1 (Column 3)")) > 0);
        QVERIFY(name->findText(QStringLiteral("Country (Column 2)")) > 0);
        // Leaving at the mapping page must store nothing, which the count of 0 shows.
        QTest::mouseClick(child<QPushButton>(&wizard, "btnCancel"), Qt::LeftButton);
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")), QStringList{QStringLiteral("0")});
    }

    // A price written with the other decimal separator is left empty, and
    // the result page says so with its line and field.
    void textWizardSaysWhatItCouldNotRead()
    {
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        const QString file = writeTempFile(QStringLiteral("unread"), QStringLiteral("prices.csv"),
                                           "Name;Price\nBlue;12,34\nRed;2.5\n");
        TfrmVorelImportDataFromTXT wizard(dm);
        wizard.show();
        typeFile(&wizard, file);
        auto *separator = child<QLineEdit>(&wizard, "dbeParDecimalSeparator");
        // Selecting first makes the typed point replace the current separator instead of joining
        // it.
        separator->selectAll();
        QTest::keyClicks(separator, QStringLiteral("."));
        next(&wizard);
        QCOMPARE(child<QComboBox>(&wizard, "cbSource_VALUE_PRICE")->currentText(), QStringLiteral("Price (Column 2)"));
        next(&wizard);
        // An unreadable price empties only its own field; the record is still inserted, so the
        // count is 2.
        QCOMPARE(child<QLabel>(&wizard, "labPage52")->text(), QStringLiteral("2 Records inserted"));
        QCOMPARE(child<QLabel>(&wizard, "labPage54")->text(), QStringLiteral("1 value could not be read and was left empty:"));
        QVERIFY(child<QLabel>(&wizard, "labPage54")->isVisible());
        auto *notes = child<QPlainTextEdit>(&wizard, "memNotes");
        QVERIFY(notes->isVisible());
        QCOMPARE(notes->toPlainText(),
                 QStringLiteral("Line 2, Price: \"12,34\" is not a number with the decimal separator chosen"));
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        // The outer join keeps Blue in the result whether it has a holding with an empty price or
        // no holding at all.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT C.NAME, H.VALUE_PRICE FROM VRL_COLLECTION C "
                                               "LEFT JOIN VRL_COLLECTION_QUANTITES H ON H.COL_ID = C.ID ORDER BY C.ID")),
                 (QStringList{QStringLiteral("Blue|<null>"), QStringLiteral("Red|2.5")}));
        // Unread values are reported on the result page alone, with no message box.
        QVERIFY(prompt.shown.isEmpty());
    }

    void textWizardRefusesWhatIsNotText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The running test program itself serves as the binary sample, so no extra data file is
        // needed, and its first 20 KB are enough.
        QFile program(QCoreApplication::applicationFilePath());
        QVERIFY(program.open(QIODevice::ReadOnly));
        QTest::newRow("program") << program.read(20 * 1024) << QStringLiteral("is not a text file and cannot be imported.");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("is empty: there is nothing to import.");
        // Line breaks alone, LF or CR LF, count as an empty file although the size is not zero.
        QTest::newRow("blank lines") << QByteArray("\n \r\n\n") << QStringLiteral("is empty: there is nothing to import.");
    }
    void textWizardRefusesWhatIsNotText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        const QString file = writeTempFile(QStringLiteral("notText"), QStringLiteral("stamps.csv"), bytes);
        TfrmVorelImportDataFromTXT wizard(dm);
        wizard.show();
        typeFile(&wizard, file);
        next(&wizard);
        // Exactly one message is expected, and it must name the file as it was typed.
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("error: The file \"") + file + QStringLiteral("\" ") + message});
        QCOMPARE(child<QStackedWidget>(&wizard, "pgcMain")->currentIndex(), 0);
        QCOMPARE(wizard.FiRecApplyCount, 0);
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")), QStringList{QStringLiteral("0")});
    }

    void databaseWizardRefusesTheOpenFileAndCopies()
    {
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        // The link has another folder and another name, so comparing the two paths as text would
        // not reveal that both lead to the open collection.
        const QString link = QDir(TestPaths::freshFolder(QStringLiteral("link"))).filePath(QStringLiteral("same.fdb"));
        QVERIFY(QFile::link(path, link));
        const QString source = CreateCollectionFixture(
            QStringLiteral("wizard_source"), QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Copied', 5);\n"));
        QVERIFY(!source.isEmpty());

        TfrmVorelImportDataFromDatabase wizard(dm);
        wizard.show();
        auto *keyField = child<QComboBox>(&wizard, "cbKeyField");
        // The key field can be chosen only while the option to import new records alone is set.
        QVERIFY(!keyField->isEnabled());
        auto *onlyNew = child<QRadioButton>(&wizard, "chkParImportNew");
        // A radio button reacts only on its indicator and text, and the default click in the
        // middle may miss both when the button is wider. Six pixels from the left edge hits the
        // indicator.
        QTest::mouseClick(onlyNew, Qt::LeftButton, {}, QPoint(6, onlyNew->height() / 2));
        QVERIFY(keyField->isEnabled());

        typeFile(&wizard, link);
        next(&wizard);
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: You can not import the same database.")});
        // A refused file changes nothing, so no refresh is asked for; the flag turns true only
        // after the import below.
        QVERIFY(!wizard.FNeedRefresh);

        typeFile(&wizard, source);
        next(&wizard);
        // The result page has index 2 here, not 3 as in the text wizard.
        QCOMPARE(child<QStackedWidget>(&wizard, "pgcMain")->currentIndex(), 2);
        QCOMPARE(child<QLabel>(&wizard, "labPage51")->text(), QStringLiteral("Import successfully finished"));
        QCOMPARE(child<QLabel>(&wizard, "labPage52")->text(), QStringLiteral("1 Records inserted"));
        QVERIFY(wizard.FNeedRefresh);
        // After the import the connection must still belong to the open collection and not to the
        // source file.
        QCOMPARE(dm.FDConnection1.Database(), path);
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT NAME, UNIQUE_NUMBER FROM VRL_COLLECTION")),
                 QStringList{QStringLiteral("Copied|5")});
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestImportWizards)
#include "tst_importwizards.moc"
