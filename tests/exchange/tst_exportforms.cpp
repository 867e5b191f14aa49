// The text, HTML and picture export dialogs driven by clicks on a real
// collection file.
#include "ExportFixture.h"

#include "database/FDConnection.h"
#include "exchange/ui/FormVorelExportDataToHTML.h"
#include "exchange/ui/FormVorelExportDataToTXT.h"
#include "exchange/ui/FormVorelExportImages.h"
#include "exchange/ui/FormVorelExportSettings.h"
#include "exchange/ui/FormVorelMultiSelectFieldsExport.h"
#include "framework/ui/TarnMessageBox.h"
#include "support/FailOnWarning.h"
#include "support/TestPaths.h"

#include <QtTest>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

// One connection to the fixture file serves all the tests, while each makes its own forms and
// takes a fresh folder for what it writes. Modal dialogs block the call that opens them, so their
// answers are queued on a timer before the click.
class TestExportForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { failOnAnyWarning(); }
    void textPreviewFollowsOptionsAndExportChecksName();
    void textExportToFullDiskSaysSo();
    void picturesOfSelectedRecord();
    void htmlProfileComesBackAndExportWritesIndex();
    void profileDialogsAskBeforeReplacing();
    void pickerFieldsMoveByDragAndDrop();

private:
    // Made in initTestCase(), once the file exists. The forms take it by reference, so it has to
    // outlive them.
    std::unique_ptr<TFDConnection> FConnection;
};

namespace {

// Finds a widget by object name and type. If either does not match, the warning names the widget
// and the result is null.
template <typename T>
T *child(QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("missing %s", name);
    return widget;
}

// The ribbon button of a form's action.
QToolButton *actionButton(QWidget &form, const char *action)
{
    // A ribbon button is known by its action, so the search goes through the default action. Tests
    // click the button itself and do not trigger the action behind its back.
    for (QToolButton *button : form.findChildren<QToolButton *>())
        if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String(action))
            return button;
    qWarning("no button for %s", action);
    return nullptr;
}

// Answers the next message box with OK and keeps its text.
void answerNextMessage(QObject *context, QString &text)
{
    // Call this before the click that opens the box. The box runs its own event loop inside that
    // click, and the timer fires there. The text is held by reference, so the caller's string must
    // live until then.
    QTimer::singleShot(0, context, [&text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        box->accept();
    });
}

}

void TestExportForms::initTestCase()
{
    // An empty path means that the fixture could not be made. A failure in this slot makes QtTest
    // skip the other tests.
    const QString path = CreateCollectionFixture(QStringLiteral("export_forms"), ExportFixtureRows());
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
}

void TestExportForms::textPreviewFollowsOptionsAndExportChecksName()
{
    const QString profiles = TestPaths::freshFolder(QStringLiteral("txt")) + QStringLiteral("/ExportTXT.ini");
    TfrmVorelExportDataToTXT form(*FConnection, ExportTestCatalogues(), profiles);
    // The counts match the fixture, three records with one selected, and are set before the form
    // is shown. The caption checked below contains the selected count.
    form.State().FiMainFormItems = 3;
    form.State().FiSelectedItems = 1;
    form.State().FstItemsIDs = {"42"};
    form.State().FstExportFieldsMainForm.Main = {"NAME", "KEYWORDS"};
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(child<QRadioButton>(form, "rbPar13")->text(), QStringLiteral("Selected Records (1)"));
    auto *preview = child<QPlainTextEdit>(form, "memPreview");
    // One header line and three records. NAME and KEYWORDS contain no line breaks; DESCRIPTION
    // would add one for record 42.
    QCOMPARE(preview->toPlainText().split('\n').size(), 4);
    QVERIFY(preview->toPlainText().startsWith(QStringLiteral("\"Name\";\"Keywords\"\n")));

    QTest::mouseClick(child<QRadioButton>(form, "rbPar13"), Qt::LeftButton);
    // Clicks do not reach the lower option groups on the offscreen
    // platform; the keyboard does.
    for (const char *name : {"rbPar43", "rbPar53"}) {
        // Space picks the focused radio button: rbPar43 makes the delimiter a tab and rbPar53
        // turns the qualifier off.
        child<QRadioButton>(form, name)->setFocus();
        QTest::keyClick(child<QRadioButton>(form, name), Qt::Key_Space);
    }
    // Without a qualifier the semicolon and quotes of the name come through unchanged. Just record
    // 42 is left, as the selected records were chosen.
    QCOMPARE(preview->toPlainText(), QStringLiteral("Name\tKeywords\nSemi;colon \"quoted\"\tBirds|Ships"));

    auto *destination = child<QLineEdit>(form, "dbeDestinationFile");
    destination->clear();
    // A bare name is completed with .txt before the file is created, so the message says 'x.txt'.
    // The form stays open for another try.
    QTest::keyClicks(destination, QStringLiteral("x"));
    QString message;
    answerNextMessage(this, message);
    QTest::mouseClick(actionButton(form, "acnExport"), Qt::LeftButton);
    QCOMPARE(message, QStringLiteral("Could not create file: 'x.txt'"));
    QVERIFY(form.isVisible());

    // The upper-case ending does not count as the extension, so .txt is added again and the file
    // is called out.TXT.txt.
    const QString file = TestPaths::freshFolder(QStringLiteral("txt-out")) + QStringLiteral("/out.TXT");
    destination->setText(file);
    answerNextMessage(this, message);
    QTest::mouseClick(actionButton(form, "acnExport"), Qt::LeftButton);
    QCOMPARE(message, QStringLiteral("1 Record exported to \"%1.txt\"").arg(file));
    QVERIFY(!form.isVisible());
    QFile written(file + QStringLiteral(".txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file ends each line with CR LF, the last one too, while the preview has a bare line feed
    // between lines. It was opened without text mode, so the bytes are compared as they are.
    QCOMPARE(written.readAll(), QByteArray("Name\tKeywords\r\nSemi;colon \"quoted\"\tBirds|Ships\r\n"));
}

void TestExportForms::textExportToFullDiskSaysSo()
{
    TfrmVorelExportDataToTXT form(*FConnection, ExportTestCatalogues(),
                                  TestPaths::freshFolder(QStringLiteral("txt-full")) + QStringLiteral("/ExportTXT.ini"));
    form.State().FiMainFormItems = 3;
    form.State().FstExportFieldsMainForm.Main = {"NAME"};
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The file exists, so the overwrite question comes first.
    const QString file = TestPaths::freshFolder(QStringLiteral("txt-full-out")) + QStringLiteral("/out.txt");
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. The link gives
    // it an ordinary .txt name, and the failure comes from writing, not from opening.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), file));
    child<QLineEdit>(form, "dbeDestinationFile")->setText(file);
    QStringList texts;
    // Two boxes follow each other within one click on Export. The first answer therefore queues
    // the second before it presses Yes.
    QTimer::singleShot(0, this, [this, &texts] {
        auto *question = qobject_cast<TTarnMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(question);
        texts << question->text();
        // The empty entry is added now and filled when the second box appears. The reference to it
        // holds only because nothing else is added to the list in between.
        answerNextMessage(this, texts.emplace_back());
        QTest::mouseClick(question->Button(mbYes), Qt::LeftButton);
    });
    QTest::mouseClick(actionButton(form, "acnExport"), Qt::LeftButton);
    QCOMPARE(texts.size(), 2);
    // The size above is 2 as soon as the question is answered; this text proves that the second
    // box came.
    QCOMPARE(texts.at(1), QStringLiteral("Could not create file: '%1'").arg(file));
    QVERIFY(form.isVisible());
}

void TestExportForms::picturesOfSelectedRecord()
{
    TfrmVorelExportImages form(*FConnection);
    // This form takes the total from FiAllItems, where the text and HTML forms are given
    // FiMainFormItems.
    form.State().FiAllItems = 3;
    form.State().FiSelectedItems = 1;
    // Record 42 has a picture as well, so a single file in the folder shows that only the selected
    // record was exported.
    form.State().FstItemsIDs = {"1234567"};
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(child<QRadioButton>(form, "rbPar13"), Qt::LeftButton);
    const QString folder = TestPaths::freshFolder(QStringLiteral("pictures-form"));
    child<QLineEdit>(form, "dbeDestinationPath")->setText(folder);
    QString message;
    answerNextMessage(this, message);
    QTest::mouseClick(actionButton(form, "acnExport"), Qt::LeftButton);
    // The folder was entered without a closing slash, and the message shows it with one.
    QCOMPARE(message, QStringLiteral("1 Record exported to \"%1/\"").arg(folder));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"1234567.jpg"});
}

void TestExportForms::htmlProfileComesBackAndExportWritesIndex()
{
    const QString profiles = TestPaths::freshFolder(QStringLiteral("html")) + QStringLiteral("/ExportHTML.ini");
    TfrmVorelExportDataToHTML form(*FConnection, ExportTestCatalogues(), profiles);
    form.State().FiMainFormItems = 3;
    form.State().FstExportFieldsMainForm.Main = {"NAME"};
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString folder = TestPaths::freshFolder(QStringLiteral("html-out"));
    auto *destination = child<QLineEdit>(form, "dbeDestinationPath");
    destination->setText(folder);
    // Uses the keyboard for the option groups, for the same reason as in the text export test.
    auto press = [&form](const char *name) {
        child<QRadioButton>(form, name)->setFocus();
        QTest::keyClick(child<QRadioButton>(form, name), Qt::Key_Space);
    };
    press("rbPar42");
    press("rbPar51");

    // Saved under a new name: no question, the section read back by Python.
    QTimer::singleShot(0, this, [] {
        auto *save = qobject_cast<TfrmVorelExportSaveSettings *>(QApplication::activeModalWidget());
        QVERIFY(save);
        QTest::keyClicks(save->findChild<QComboBox *>(QStringLiteral("dbeName")), QStringLiteral("Mine"));
        QTest::mouseClick(save->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(actionButton(form, "acnSaveExportSettings"), Qt::LeftButton);
    // In 11121100 the fourth digit is the 2 of rbPar42 and the fifth the 1 of rbPar51: the button
    // names give the group and then the choice.
    QCOMPARE(PythonOutput(QStringLiteral("import configparser, sys\n"
                                         "ini = configparser.ConfigParser()\n"
                                         "ini.read(sys.argv[1], encoding='utf-8')\n"
                                         "print(ini['Mine']['PARAMETERS_CHECKED'], ini['Mine']['DESTINATION_PATH'])"),
                          {profiles}),
             QStringLiteral("11121100 %1\n").arg(folder));

    // Other choices, then the profile loads them back.
    press("rbPar41");
    press("rbPar53");
    // All three settings are changed, so that each one has to be restored by loading.
    destination->clear();
    // Only OK is pressed, so the dialog must already offer "Mine", the one profile in this fresh
    // file.
    QTimer::singleShot(0, this, [] {
        auto *load = qobject_cast<TfrmVorelExportLoadSettings *>(QApplication::activeModalWidget());
        QVERIFY(load);
        QTest::mouseClick(load->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(actionButton(form, "acnLoadExportSettings"), Qt::LeftButton);
    QVERIFY(child<QRadioButton>(form, "rbPar42")->isChecked());
    QVERIFY(child<QRadioButton>(form, "rbPar51")->isChecked());
    QCOMPARE(destination->text(), folder);

    QString message;
    answerNextMessage(this, message);
    QTest::mouseClick(actionButton(form, "acnExport"), Qt::LeftButton);
    // The record choice was never changed, so all three main form records are exported.
    QCOMPARE(message, QStringLiteral("3 Records exported to \"%1/index.html\"").arg(folder));
    QVERIFY(!form.isVisible());
    QFile index(folder + QStringLiteral("/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    // The record is called Tulip without quotes. They come from the qualifier picked with rbPar51
    // and are escaped for HTML.
    QVERIFY(index.readAll().contains("&quot;Tulip&quot;"));
}

namespace {

// Presses on a row of a grid, as a drag begins, and drops on another row.
bool dragRow(TExportPickerGrid *from, int row, TExportPickerGrid *to, int targetRow)
{
    // The press tells the grid which row is dragged; the data below is the same text for any row.
    // The events are sent by hand because a real drag would run a loop of its own and wait for the
    // mouse.
    const QPoint start = from->visualRect(from->model()->index(row, 1)).center();
    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, start);
    const QPoint drop = to->visualRect(to->model()->index(targetRow, 1)).center();
    QMimeData data;
    data.setData(QStringLiteral("application/x-vorelia-export-field"), "field");
    QDragEnterEvent enter(drop, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(to->viewport(), &enter);
    QDropEvent dropped(QPointF(drop), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(to->viewport(), &dropped);
    // Ends the press, so that the next drag starts with no button held.
    QTest::mouseRelease(from->viewport(), Qt::LeftButton, {}, start);
    // False when either event was refused, which is how a grid turns down a foreign field.
    return enter.isAccepted() && dropped.isAccepted();
}

// Lists just the ticked fields in row order, without their positions.
QString order(const TExportPickerList &list)
{
    QStringList fields;
    for (int i = 0; i < list.RowCount(); ++i)
        if (list.Row(i).Selected)
            fields << list.Row(i).ParameterFieldName;
    return fields.join(QLatin1Char(' '));
}

}

void TestExportForms::pickerFieldsMoveByDragAndDrop()
{
    // Captions are the names in lower case, so a cell text shows that the caption is displayed and
    // not the field name.
    const TExportCatalogue fields = {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}, {"F", "f"}};
    TExportFieldPickerDialog picker(TExportFieldPickerDialog::Fields, {fields}, {{"A", "B", "C", "D", "E", "F"}});
    picker.show();
    auto *grid = child<TExportPickerGrid>(picker, "grdFields1");
    // The field at 6 dropped on the row at 2 takes its place; the others move down.
    QVERIFY(dragRow(grid, 5, grid, 1));
    QCOMPARE(order(picker.List(0)), QStringLiteral("A F B C D E"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("f"));
    // The current row follows the dropped field.
    QCOMPARE(grid->currentRow(), 1);
    // Dropped on itself, nothing moves.
    QVERIFY(dragRow(grid, 3, grid, 3));
    QCOMPARE(order(picker.List(0)), QStringLiteral("A F B C D E"));

    // A purchase field is refused over the holdings and kept in its own list.
    TExportFieldPickerDialog additional(TExportFieldPickerDialog::Additional, {fields, fields, fields},
                                        {{"A", "B"}, {"A", "B"}, {"A", "B"}});
    additional.show();
    auto *holdings = child<TExportPickerGrid>(additional, "grdFields1");
    auto *purchases = child<TExportPickerGrid>(additional, "grdFields2");
    // Both lists are checked after the refusal, as a half-done move could add the field to one or
    // take it from the other.
    QVERIFY(!dragRow(purchases, 1, holdings, 0));
    QCOMPARE(order(additional.List(0)), QStringLiteral("A B"));
    QCOMPARE(order(additional.List(1)), QStringLiteral("A B"));
    QVERIFY(dragRow(purchases, 1, purchases, 0));
    QCOMPARE(order(additional.List(1)), QStringLiteral("B A"));
}

void TestExportForms::profileDialogsAskBeforeReplacing()
{
    // The dialogs are opened with show(), not run modally, so clicks on them return at once. Only
    // the question needs a queued answer.
    TfrmVorelExportSaveSettings save({QStringLiteral("Mine"), QStringLiteral("Other")});
    save.show();
    QVERIFY(QTest::qWaitForWindowExposed(&save));
    auto *ok = child<QPushButton>(save, "btnOK");
    // No name: the dialog stays.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(save.isVisible());
    // An existing name in other case: asked, No keeps the dialog, Yes closes it.
    auto *name = child<QComboBox>(save, "dbeName");
    QTest::keyClicks(name, QStringLiteral("mine"));
    // The combo's completion may take the stored name's case.
    for (const TMsgDlgBtn answer : {mbNo, mbYes}) {
        QString question;
        QTimer::singleShot(0, this, [&question, answer] {
            auto *box = qobject_cast<TTarnMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            QTest::mouseClick(box->Button(answer), Qt::LeftButton);
        });
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(question.toLower(), QStringLiteral("'mine' already exists. replace it?"));
        // Expects the dialog to be visible after No and gone after Yes.
        QCOMPARE(save.isVisible(), answer == mbNo);
    }
    QCOMPARE(save.result(), int(QDialog::Accepted));
    QCOMPARE(save.ProfileName().toLower(), QStringLiteral("mine"));

    TfrmVorelExportLoadSettings load({QStringLiteral("Mine"), QStringLiteral("Other")});
    load.show();
    QVERIFY(QTest::qWaitForWindowExposed(&load));
    auto *names = child<QComboBox>(load, "dbeName");
    names->setFocus();
    // One step down moves from "Mine" to "Other", so the first name must have been chosen when the
    // dialog opened.
    QTest::keyClick(names, Qt::Key_Down);
    QTest::mouseClick(child<QPushButton>(load, "btnOK"), Qt::LeftButton);
    QCOMPARE(load.result(), int(QDialog::Accepted));
    QCOMPARE(load.ProfileName(), QStringLiteral("Other"));
}

// Starts a full QApplication, which the widgets need.
QTEST_MAIN(TestExportForms)
#include "tst_exportforms.moc"
