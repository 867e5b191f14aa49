// The "Stamp Properties" form and the purchase dialog, driven by input
// events on a real database.
#include "EditorFixture.h"
#include "GridInk.h"

#include "editing/ui/FormVorelCollectionAddSingle.h"
#include "collection/ui/FormVorelMultiSelectKeywords.h"
#include "editing/ui/FormVorelCollectionAddQuantity.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "editing/ui/RecordImagesPage.h"
#include "editing/ui/NotePreviewRows.h"
#include "editing/ui/RecordListPages.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "framework/ui/BandedHeaderView.h"
#include "framework/ui/GridFooter.h"
#include "framework/ui/OptionalValueEdit.h"
#include "support/FailOnWarning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace FirebirdTestDb;

// The tests share the fixture F: each opens a record in it, and cleanup closes it. A test that
// reads stored rows saves first, then destroys the form, closes F and queries the file with
// isqlRows or isqlRowSets. The form holds references into F, so it has to go before F.Close.
class TestFormRecordEditor : public QObject {
    Q_OBJECT

    EditorFixture F;

    // Looks through all levels below the parent. A missing child ends the test program with its
    // name, so callers use the result without a check.
    template <typename T>
    static T *child(const QObject &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Gives null when the record can't be opened, so callers check the form before they use it.
    // The form borrows the connection and lists of F and must not outlive them.
    std::unique_ptr<TfrmVorelCollectionAddSingle> shownEditor(qint64 id)
    {
        if (!F.Open(id))
            return {};
        auto form = std::make_unique<TfrmVorelCollectionAddSingle>(*F.Vorelon, *F.Lists);
        // The editor needs its record list before show, as the form reads from it.
        form->Editor.dsCollectionList = &F.Records();
        form->show();
        return form;
    }

    // Collects the ticked statuses in the order of the tree. The top level holds the groups, so
    // only their children are looked at.
    static QStringList checkedStatuses(const QTreeWidget *tree)
    {
        QStringList names;
        for (int group = 0; group < tree->topLevelItemCount(); ++group)
            for (int row = 0; row < tree->topLevelItem(group)->childCount(); ++row) {
                const QTreeWidgetItem *item = tree->topLevelItem(group)->child(row);
                if (item->checkState(0) == Qt::Checked)
                    names << item->text(0);
            }
        return names;
    }

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }

    void init()
    {
        failOnAnyWarning();
        // Settings is shared by the whole program, so the value is set again before each test.
        // With it off, the Next button saves without a question, while closing after a change
        // still asks.
        Settings.ConformationEditingOneByOne = false;
    }

    void cleanup() { F.Close(); }

    void showsTheRecordAndSavesTypingOnNext()
    {
        RecordingPrompt prompt;
        auto form = shownEditor(9001);
        QVERIFY(form);
        QCOMPARE(child<QLineEdit>(*form, "dbeName")->text(), QStringLiteral("Penny"));
        QCOMPARE(child<QComboBox>(*form, "dbeSeries")->currentText(), QStringLiteral("Lost series"));
        QCOMPARE(child<QComboBox>(*form, "dbeCountry")->currentText(), QStringLiteral("Atlantis"));
        auto *statuses = child<QTreeWidget>(*form, "tvStatus");
        QCOMPARE(checkedStatuses(statuses), QStringList{"Wish"});
        // Without Qt::MatchRecursive findItems looks at the top level alone, so both lines are
        // about groups and not about statuses.
        QVERIFY(statuses->findItems("Empty group", Qt::MatchExactly).isEmpty());
        QVERIFY(!statuses->findItems("Marks", Qt::MatchExactly).isEmpty());

        QLineEdit *name = child<QLineEdit>(*form, "dbeName");
        name->setFocus();
        // The old name has to be selected, or the typed text would be added to "Penny".
        name->selectAll();
        QTest::keyClicks(name, "penny red");
        // The move to the next record is what saves the typing; nothing else in this test does.
        QTest::mouseClick(child<QToolButton>(*form, "btnNext"), Qt::LeftButton);
        QCOMPARE(prompt.shown, QStringList());
        form.reset();
        F.Close();
        // The name was typed as "penny red"; saving gives it the capital.
        QCOMPARE(isqlRows(F.FPath, "SELECT NAME FROM VRL_COLLECTION WHERE ID = 9001"), QStringList{"Penny red"});
    }

    void closeButtonAfterAChangeAsks()
    {
        RecordingPrompt prompt;
        // The question is answered with No, and the form closes all the same: close() returns true
        // below.
        prompt.yesNoAnswer = false;
        auto form = shownEditor(9001);
        QVERIFY(form);
        QLineEdit *denomination = child<QLineEdit>(*form, "dbeDenomination");
        denomination->setFocus();
        QTest::keyClicks(denomination, "2d");
        QVERIFY(form->close());
        QCOMPARE(prompt.shown, QStringList{"yesno: Do you want to save your changes?"});
        QVERIFY(!form->isVisible());
    }

    // A purchase with nothing filled in is not accepted, but a single field is enough, here the
    // note.
    void emptyPurchaseCannotBeConfirmed()
    {
        TMemTable purchases("tabPurchases");
        for (const char *field : {"PURCHASE_QUANTITY", "PEO_ID", "CON_ID"})
            purchases.AddFieldDef(field, QMetaType::Int);
        purchases.AddFieldDef("PURCHASE_DATE", QMetaType::QDate);
        purchases.AddFieldDef("PURCHASE_VALUE", QMetaType::Double);
        purchases.AddFieldDef("PURCHASE_SUM", QMetaType::Double);
        purchases.AddFieldDef("NOTE", QMetaType::QString, 4000);
        purchases.CreateDataSet();
        // The row is appended but not posted, so the dialog works on a new, empty row.
        purchases.Append();
        QVERIFY(F.Open(9001));
        TfrmVorelCollectionAddPurchase dialog(*F.Vorelon, *F.Lists);
        dialog.SetDataSet(&purchases);
        dialog.show();
        QPushButton *ok = child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
        // This press has to leave the dialog open, so that the second press can accept it after
        // the note is typed.
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QTest::keyClicks(child<QPlainTextEdit>(dialog, "dbeNote"), "at the fair");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(purchases.Value("NOTE").toString(), QStringLiteral("at the fair"));
        // With neither quantity nor value the sum stays NULL and does not become 0.
        QCOMPARE(purchases.Value("PURCHASE_SUM").isNull(), true);
    }

    void purchaseSumFollowsTyping()
    {
        TMemTable purchases("tabPurchases");
        purchases.AddFieldDef("PURCHASE_QUANTITY", QMetaType::Int);
        purchases.AddFieldDef("PURCHASE_VALUE", QMetaType::Double);
        purchases.AddFieldDef("PURCHASE_SUM", QMetaType::Double);
        purchases.AddFieldDef("PURCHASE_DATE", QMetaType::QDate);
        purchases.AddFieldDef("PEO_ID", QMetaType::Int);
        purchases.AddFieldDef("CON_ID", QMetaType::Int);
        purchases.AddFieldDef("NOTE", QMetaType::QString, 4000);
        purchases.CreateDataSet();
        purchases.Append();
        QVERIFY(F.Open(9001));
        TfrmVorelCollectionAddPurchase dialog(*F.Vorelon, *F.Lists);
        dialog.SetDataSet(&purchases);
        dialog.show();
        // The sum is 3 x 12.5 = 37.5. It is read while the value field still holds the typing and
        // OK has not been pressed, so the sum has to follow the keys.
        QTest::keyClicks(child<QLineEdit>(dialog, "dbeQuantity"), "3");
        QTest::keyClicks(child<QLineEdit>(dialog, "dbeValue"), "12.5");
        QCOMPARE(purchases.Value("PURCHASE_SUM").toDouble(), 37.5);
    }

    // Runs act on the next modal dialog as soon as it is shown.
    static void whenModal(const std::function<void(QWidget *)> &act)
    {
        // A modal dialog blocks the code that opens it, so the action has to come from its event
        // loop. Call this just before the step that opens the dialog: the timer goes on until some
        // modal dialog is active and would act on that one.
        auto *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                // Stopped before act runs, because act sends events to the dialog and must not be
                // started a second time. The timer is inside its own signal here, so it is deleted
                // later and not at once.
                poll->stop();
                poll->deleteLater();
                act(dialog);
            }
        });
        poll->start();
    }

    // Dates typed over a filled date (Ctrl+A) in the purchase, sale and
    // holding dialogs of the record editor: the locale's short date, ISO
    // and the shown form are stored as typed; any other text is refused with
    // a word, the dialog stays open and the field keeps its date.
    void typedDatesAreStoredAsTypedOrRefused_data()
    {
        // The five texts per locale stand in a fixed order: the short date, ISO, the form shown in
        // the field, a date in a foreign form, and a word. The last two have to be refused.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("stored");
        const QLocale de(QLocale::German, QLocale::Germany);
        // The same for all three locales. The two refused texts leave the first date 2001-05-06,
        // which is then stored.
        const QStringList kept{"2023-03-12", "2024-02-10", "2022-01-09", "2001-05-06", "2001-05-06"};
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                               << QStringList{"12/03/2023", "2024-02-10", "9 Jan 2022", "12.03.2023", "soon"} << kept;
        // The same day as in the British row, with the month first. 31/12/2023 is refused because
        // there is no month 31.
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << QStringList{"3/12/2023", "2024-02-10", "9 Jan 2022", "31/12/2023", "soon"} << kept;
        // The shown form is built by QLocale, so the test does not depend on how German month
        // names are shortened.
        QTest::newRow("de_DE") << de
                               << QStringList{"12.03.2023", "2024-02-10", de.toString(QDate(2022, 1, 9), "d MMM yyyy"),
                                              "3/12/2023", "bald"}
                               << kept;
    }
    void typedDatesAreStoredAsTypedOrRefused()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, stored);
        // A default QLocale copies the current default, so it has to be taken before setDefault.
        // The guard below puts it back even when a check ends the test early.
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        auto form = shownEditor(9002);
        QVERIFY(form);
        QStringList refused;
        // Names the action that opens a dialog, the date field in it, and the letter that starts
        // its notes. The dialogs name their date fields differently.
        struct Dialog {
            const char *action;
            const char *date;
            const char *note;
        };
        const Dialog dialogs[]{{"acnPurchaseAdd", "dbeDate", "p"}, {"acnSaleAdd", "dbeDate", "s"},
                               {"acnQuantitesAdd", "dbePostmarkDate", "h"}};
        for (const Dialog &kind : dialogs)
            for (int at = 0; at < typed.size(); ++at) {
                const QString text = typed.at(at);
                // The references in the capture stay valid, because the function runs inside
                // trigger() below, before the loop goes on.
                whenModal([&, text, at](QWidget *dialog) {
                    // Focus moves between the fields only in an active window, and the date field
                    // depends on it.
                    QApplication::setActiveWindow(dialog);
                    auto *note = dialog->findChild<QPlainTextEdit *>(QStringLiteral("dbeNote"));
                    QTest::mouseClick(note->viewport(), Qt::LeftButton);
                    // The note numbers the row, p0 to p4 for purchases, so that ORDER BY NOTE
                    // returns the dates in the order they were typed.
                    QTest::keyClicks(note, QLatin1String(kind.note) + QString::number(at));
                    auto *date = dialog->findChild<OptionalValueEdit *>(QLatin1String(kind.date));
                    QString said;
                    QObject::connect(date, &OptionalValueEdit::Refused, dialog, [&said](const QString &word) { said = word; });
                    QTest::mouseClick(date, Qt::LeftButton);
                    // A first date is entered and left with Tab, so that the field has a value to
                    // keep when the text typed over it is refused.
                    QTest::keyClicks(date, QStringLiteral("2001-05-06"));
                    QTest::keyClick(date, Qt::Key_Tab);
                    QTest::mouseClick(date, Qt::LeftButton);
                    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(date, text);
                    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
                    QTest::mouseClick(ok, Qt::LeftButton);
                    // Still visible after OK means that the date was refused. The entry reads, for
                    // example, p3, then 1 if the message quotes the typed text, then the date now
                    // in the field.
                    if (dialog->isVisible()) {
                        // Refused: the word names the text, the field its old date.
                        refused << QLatin1String(kind.note) + QString::number(at) + QLatin1Char('|')
                                       + QString::number(said.contains(text))
                                       + QLatin1Char('|') + date->text();
                        // The second press accepts the dialog with the old date, so a refused text
                        // also ends up as a stored row.
                        QTest::mouseClick(ok, Qt::LeftButton);
                    }
                });
                // trigger() comes back when the dialog is closed, so whenModal has to be set up
                // before it.
                form->findChild<QAction *>(QLatin1String(kind.action))->trigger();
                QVERIFY(!QApplication::activeModalWidget());
            }
        const QString oldDate = locale.toString(QDate(2001, 5, 6), "d MMM yyyy");
        // Two refusals for each of the three dialogs, at positions 3 and 4; a wrongly accepted
        // text would be missing from the list.
        QCOMPARE(refused, (QStringList{"p3|1|" + oldDate, "p4|1|" + oldDate, "s3|1|" + oldDate, "s4|1|" + oldDate,
                                       "h3|1|" + oldDate, "h4|1|" + oldDate}));
        // The new rows are still in the editor at this point; the move writes them to the
        // database.
        QTest::mouseClick(child<QToolButton>(*form, "btnNext"), Qt::LeftButton);
        form.reset();
        F.Close();
        // The holdings are narrowed to notes that start with h, because record 9002 has holdings
        // of its own which must not mix with the five new ones.
        const auto [purchases, sales, holdings] = isqlRowSets(
            F.FPath, {QStringLiteral("SELECT CAST(PURCHASE_DATE AS VARCHAR(10)) FROM VRL_COLLECTION_PURCHASES "
                                     "WHERE COL_ID = 9002 ORDER BY NOTE"),
                      QStringLiteral("SELECT CAST(SALE_DATE AS VARCHAR(10)) FROM VRL_COLLECTION_SALES "
                                     "WHERE COL_ID = 9002 ORDER BY NOTE"),
                      QStringLiteral("SELECT CAST(POSTMARK_DATE AS VARCHAR(10)) FROM VRL_COLLECTION_QUANTITES "
                                     "WHERE COL_ID = 9002 AND NOTE STARTING WITH 'h' ORDER BY NOTE")});
        QCOMPARE(purchases, stored);
        QCOMPARE(sales, stored);
        QCOMPARE(holdings, stored);
    }

    // The view scrolls first, since visualRect depends on the scroll position. The point is in
    // viewport coordinates and holds until the view scrolls again.
    static QPoint cellAt(QTableView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        return view->visualRect(index).center();
    }

    // The single click makes the cell current before the double click opens its editor.
    static void doubleClickCell(QTableView *view, int row, int column)
    {
        const QPoint at = cellAt(view, row, column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // The purchase grid: captions, a typed quantity gives the stored sum,
    // the sum takes no typing, the condition is picked by name.
    void purchaseGridTypingStoresTheSumAndTheCondition()
    {
        auto form = shownEditor(9001);
        QVERIFY(form);
        // The page has to be in front, as the mouse events below need a visible grid.
        child<QTabWidget>(*form, "PC1")->setCurrentWidget(child<QWidget>(*form, "tsPurchasesSales"));
        CachedDataSet &purchases = form->Editor.tabPurchases;
        // No quantity is set, which counts as one piece: the sum is 1 x 12.5 = 12.5.
        purchases.Append();
        purchases.SetValue("PURCHASE_VALUE", 12.5);
        purchases.Post();
        QCOMPARE(purchases.Value("PURCHASE_SUM").toDouble(), 12.5);
        auto *grid = child<QTableView>(*form, "tvPurchased");
        QAbstractItemModel *model = grid->model();
        // The model has one column per field of the data set, so a field's index serves as its
        // column in the grid.
        const auto column = [&purchases](const char *field) { return purchases.FieldIndex(QLatin1String(field)); };
        QCOMPARE(model->headerData(column("PURCHASE_QUANTITY"), Qt::Horizontal).toString(), QStringLiteral("Quantity"));
        QCOMPARE(model->headerData(column("PEO_ID"), Qt::Horizontal).toString(), QStringLiteral("Purchased From"));
        QCOMPARE(model->headerData(column("CON_ID"), Qt::Horizontal).toString(), QStringLiteral("Condition"));

        // The grid's own editor, which keeps an empty quantity empty.
        doubleClickCell(grid, 0, column("PURCHASE_QUANTITY"));
        auto *quantity = grid->findChild<OptionalValueEdit *>();
        QVERIFY(quantity);
        quantity->selectAll();
        QTest::keyClicks(quantity, "3");
        // A click on another cell takes the focus from the editor, and this is what writes the
        // typed 3 to the row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(grid, 0, column("NOTE")));
        QCOMPARE(purchases.Value("PURCHASE_QUANTITY").toInt(), 3);
        // The grid works out the new sum itself: 3 x 12.5 = 37.5.
        QCOMPARE(purchases.Value("PURCHASE_SUM").toDouble(), 37.5);

        doubleClickCell(grid, 0, column("PURCHASE_SUM"));
        // A cell editor is a direct child of the viewport. Earlier editors may still wait there
        // for deletion, so the check is that none is visible, not that none exists.
        for (const QWidget *editor : grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY(!editor->isVisible());

        doubleClickCell(grid, 0, column("CON_ID"));
        auto *box = grid->findChild<QComboBox *>(QStringLiteral("cbTradeList"));
        QVERIFY(box);
        // A key typed on a closed list picks an entry that starts with it.
        QTest::keyClicks(box, "P");
        QCOMPARE(box->currentText(), QStringLiteral("Poor"));
        QVERIFY(!purchases.Value("CON_ID").isNull());
        // The row holds the key of the condition; the column's delegate turns it into the name for
        // display.
        const auto *shown = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(column("CON_ID")));
        QVERIFY(shown);
        QCOMPARE(shown->displayText(purchases.Value("CON_ID"), QLocale()), QStringLiteral("Poor"));
        // The record's totals follow the typed quantity.
        QTRY_VERIFY2(child<QLineEdit>(*form, "edtPurchaseSum")->text().startsWith(QStringLiteral("37.5")),
                     qPrintable(child<QLineEdit>(*form, "edtPurchaseSum")->text()));
        // The picture is taken only when the variable names a folder, so a normal run writes none.
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(form->grab().save(QDir(shots).filePath(QStringLiteral("editor-purchases.png"))));

        QTest::mouseClick(child<QToolButton>(*form, "btnNext"), Qt::LeftButton);
        form.reset();
        F.Close();
        // The cast gives the sum two fixed decimals, so it can be compared as text. The join shows
        // that the stored key belongs to "Poor".
        QCOMPARE(isqlRows(F.FPath, "SELECT P.PURCHASE_QUANTITY, CAST(P.PURCHASE_SUM AS NUMERIC(9, 2)), C.NAME "
                                   "FROM VRL_COLLECTION_PURCHASES P JOIN VRL_CONDITIONS C ON C.ID = P.CON_ID "
                                   "WHERE P.COL_ID = 9001"),
                 QStringList{"3|37.50|Poor"});
    }

    // The holdings grid: Letter and FDC tick, a postmark typed into its
    // list, a condition picked by name; stored as key and text.
    void holdingsGridTicksAndListsAreStored()
    {
        auto form = shownEditor(9002);
        QVERIFY(form);
        child<QTabWidget>(*form, "PC1")->setCurrentWidget(child<QWidget>(*form, "tsQuantities"));
        CachedDataSet &list = form->Editor.cdsQuantitesShow();
        auto *grid = child<QTableView>(*form, "tvQuantites");
        const auto column = [&list](const char *field) { return list.FieldIndex(QLatin1String(field)); };
        // The row is found by its condition, as the order of the holdings is not given. It must
        // not be row 0, which is ticked and unticked below for comparison.
        int row = -1;
        for (int at = 0; at < list.RecordCount(); ++at)
            if (list.ValueAt(at, column("CONDITION")).toString() == QLatin1String("Used"))
                row = at;
        QVERIFY(row >= 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(grid, row, column("LETTER")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(grid, row, column("FDC")));
        // Two clicks tick the box and clear it again, so row 0 has to end at 0.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(grid, 0, column("FDC")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(grid, 0, column("FDC")));
        // The two ticks are stored differently: LETTER as 1 and FDC as -1.
        QCOMPARE(list.ValueAt(row, column("LETTER")).toInt(), 1);
        QCOMPARE(list.ValueAt(row, column("FDC")).toInt(), -1);
        QCOMPARE(list.ValueAt(0, column("FDC")).toInt(), 0);

        doubleClickCell(grid, row, column("POSTMARK"));
        auto *postmark = grid->findChild<QComboBox *>(QStringLiteral("cbHoldingValueList"));
        // The postmark list takes free text, so "Berlin" need not be one of its entries.
        QVERIFY(postmark && postmark->isEditable());
        QTest::keyClicks(postmark, "Berlin");
        QTest::keyClick(postmark, Qt::Key_Return);
        doubleClickCell(grid, row, column("CONDITION"));
        auto *condition = grid->findChild<QComboBox *>(QStringLiteral("cbHoldingKeyList"));
        QVERIFY(condition);
        // The list opens on the condition that the row has now, so a user who changes nothing
        // keeps it.
        QCOMPARE(condition->currentText(), QStringLiteral("Used"));
        QTest::keyClicks(condition, "P");
        QTest::keyClick(condition, Qt::Key_Return);
        QCOMPARE(list.ValueAt(row, column("CONDITION")).toString(), QStringLiteral("Poor"));

        QTest::mouseClick(child<QToolButton>(*form, "btnNext"), Qt::LeftButton);
        form.reset();
        F.Close();
        // The condition FDC <> 0 picks out the edited row. "Poor" appears twice because the row
        // keeps the name in CONDITION and the key in CON_ID, and both have to change together.
        QCOMPARE(isqlRows(F.FPath, "SELECT Q.LETTER, Q.FDC, Q.POSTMARK, Q.CONDITION, C.NAME FROM VRL_COLLECTION_QUANTITES Q "
                                   "JOIN VRL_CONDITIONS C ON C.ID = Q.CON_ID WHERE Q.COL_ID = 9002 AND Q.FDC <> 0"),
                 QStringList{"1|-1|Berlin|Poor|Poor"});
    }

    // The grids' layouts are kept under their fields, which a switch of
    // the language leaves as they are, and under the editor's name, so that
    // the browser's grids of the same names keep theirs.
    void detailGridLayoutsAreKeyedByField()
    {
        const QString before = Settings.IniGridUserSettings;
        // A fresh file keeps the user's layouts out of the test and starts without any section.
        // The guard puts the old path back, since Settings outlives the test.
        Settings.IniGridUserSettings = TestPaths::freshFolder(QStringLiteral("grids")) + QStringLiteral("/GridCustom.ini");
        const auto restore = qScopeGuard([&before] { Settings.IniGridUserSettings = before; });
        auto form = shownEditor(9001);
        QVERIFY(form);
        // Closing the form is what writes the layouts, so the file is read after it.
        QVERIFY(form->close());
        const IniFile ini(Settings.IniGridUserSettings);
        QVERIFY(ini.ReadString("frmVorelCollectionAddSingle.tvQuantites", "Columns", {})
                    .startsWith(QLatin1String("ID,POS,LETTER,CON_ID,CONDITION")));
        QVERIFY(ini.ReadString("frmVorelCollectionAddSingle.tvPurchased", "Columns", {})
                    .contains(QLatin1String("PURCHASE_QUANTITY,PURCHASE_VALUE")));
        // The plain grid names belong to the browser. Since the file was new, an empty entry shows
        // that the editor did not write there.
        for (const char *browserGrid : {"tvQuantites", "tvPurchased", "tvSales"})
            QCOMPARE(ini.ReadString(QLatin1String(browserGrid), "Columns", {}), QString());
    }

    // The holdings grid's columns in the order shown: field, width, and
    // whether hidden.
    static QStringList holdingsLayout(TfrmVorelCollectionAddSingle &form)
    {
        // Goes by visual position, so a moved column changes the order of the result. A hidden
        // section has the size 0, which gives a text such as "NOTE 0 hidden".
        const CachedDataSet &list = form.Editor.cdsQuantitesShow();
        const auto *header = child<BandedHeaderView>(form, "tvQuantitesHeader");
        QStringList shown;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            shown << QStringLiteral("%1 %2%3")
                         .arg(list.FieldDef(column).Name)
                         .arg(header->sectionSize(column))
                         .arg(header->isSectionHidden(column) ? QStringLiteral(" hidden") : QString());
        }
        return shown;
    }

    // A holdings column widened with the mouse comes back after a switch to
    // German and after the switch back to English.
    void holdingsLayoutSurvivesALanguageSwitch()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        // A language file that could not be loaded would have shown a message by now.
        QCOMPARE(prompt.shown, QStringList());
        // The language holds for the whole program, so the guard returns it to English even after
        // a failed check. It is declared after module and therefore runs while module still
        // exists. processEvents delivers the events that the switch has posted.
        const auto english = qScopeGuard([&module] {
            module.siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
            QCoreApplication::processEvents();
        });
        const QString before = Settings.IniGridUserSettings;
        Settings.IniGridUserSettings = TestPaths::freshFolder(QStringLiteral("grids")) + QStringLiteral("/GridCustom.ini");
        const auto restore = qScopeGuard([&before] { Settings.IniGridUserSettings = before; });

        // The holdings page is brought to the front each time, so that its header can be dragged
        // and measured.
        const auto reopened = [this]() {
            auto form = shownEditor(9002);
            if (form)
                child<QTabWidget>(*form, "PC1")->setCurrentWidget(child<QWidget>(*form, "tsQuantities"));
            return form;
        };
        auto form = reopened();
        QVERIFY(form);
        auto *header = child<BandedHeaderView>(*form, "tvQuantitesHeader");
        const int condition = form->Editor.cdsQuantitesShow().FieldIndex("CONDITION");
        const int width = header->sectionSize(condition);
        // The last pixel inside the column's right border, where the header takes a drag as a
        // change of width.
        const int edge = header->sectionViewportPosition(condition) + width - 1;
        // Three quarters down, to hit the part with the columns and not the bands above them.
        const int y = header->height() * 3 / 4;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
        // Counted from the point of the press, so the two moves widen the column by 60 and not by
        // 30 + 60.
        QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
        QCOMPARE(header->sectionSize(condition), width + 60);
        // Taken before the form closes; both reopened forms are compared with this list.
        const QStringList changed = holdingsLayout(*form);
        QVERIFY(form->close());

        // German first, then back to English. Each round also closes the form, so the second one
        // restores a layout that was saved under the German captions.
        for (const auto &[language, caption] : {std::pair{10, "Zustand"}, std::pair{1, "Condition"}}) {
            // The form goes before the fixture it refers to, and both before the switch, so the
            // next form is built in the new language.
            form.reset();
            F.Close();
            module.siLangDispatcher.setActiveLanguage(language);
            QCoreApplication::processEvents();
            form = reopened();
            QVERIFY(form);
            // The field keeps its place while the caption changes, which is why a layout kept by
            // field still fits.
            QCOMPARE(form->Editor.cdsQuantitesShow().FieldIndex("CONDITION"), condition);
            QCOMPARE(child<QTableView>(*form, "tvQuantites")->model()->headerData(condition, Qt::Horizontal).toString(),
                     QLatin1String(caption));
            QCOMPARE(holdingsLayout(*form), changed);
            QVERIFY(form->close());
        }
    }

    // The holding dialog ticks FDC for -1 and for the 1 that an older bulk
    // edit wrote; a tick it sets is -1.
    void holdingDialogReadsEitherFdcTick_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("-1") << -1 << true;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("0") << 0 << false;
    }
    void holdingDialogReadsEitherFdcTick()
    {
        QFETCH(int, stored);
        QFETCH(bool, ticked);
        QVERIFY(F.Open(9002));
        CachedDataSet &list = F.Editor->cdsQuantitesShow();
        // Record numbers start at 1, so this is the first holding.
        list.SetRecNo(1);
        list.Edit();
        // The value is set before the dialog gets the data set, so the box has to take its state
        // from the row.
        list.SetValue("FDC", stored);
        TfrmVorelCollectionAddQuantity dialog(*F.Lists);
        dialog.SetDataSet(&list);
        dialog.show();
        auto *fdc = child<QCheckBox>(dialog, "dbeFDC");
        QCOMPARE(fdc->isChecked(), ticked);
        // A click on a ticked box would clear it, so only the row that starts at 0 is used to see
        // what a new tick writes. The -1 is in the data set at once, without OK.
        if (!ticked) {
            QTest::mouseClick(fdc, Qt::LeftButton);
            QCOMPARE(list.Value("FDC").toInt(), -1);
        }
        // Gives up the edit, so the trial value is not posted.
        list.Cancel();
    }

    void tagKeywordsLinksWhatTheDialogTicks()
    {
        auto form = shownEditor(9001);
        QVERIFY(form);
        auto *links = child<QListView>(*form, "tvKeywords");
        QCOMPARE(links->model()->rowCount(), 1);
        bool ticked = false;
        // The click on the button below blocks while the dialog is open, so this function is
        // queued first and runs in the dialog's event loop. If the dialog is not there, ticked
        // stays false and the test fails on it.
        QTimer::singleShot(0, this, [&ticked] {
            auto *dialog = qobject_cast<TfrmVorelMultiSelectKeywords *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            CachedDataSet &keywords = dialog->FSelection.tabKeywords;
            if (keywords.Locate(QStringLiteral("ID"), {9201})) {
                // RecNo starts at 1 but SetSelected counts rows from 0: record 1 is row 0.
                dialog->FSelection.SetSelected(keywords.RecNo() - 1, 1);
                ticked = true;
            }
            // Pressed even when the keyword was not found, because the blocked click would not
            // return otherwise.
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(*form, "btnKeywordsAdd"), Qt::LeftButton);
        QVERIFY(ticked);
        QCOMPARE(form->Editor.tabKeywordsAlready.RecordCount(), 2);
        // The new link is only marked as unsaved here; OK in the dialog does not write it to the
        // database.
        QVERIFY(form->Editor.Unsaved.keywords);
        QCOMPARE(links->model()->rowCount(), 2);
    }

    void holdingsHeaderBandsAndTradeFootersAndMoneyFormat()
    {
        // The comma asks for thousands separators, and the text in quotes is added as it stands.
        Settings.DisplayFormatShow = QStringLiteral(",0.00 'EUR'");
        auto form = shownEditor(9001);
        QVERIFY(form);
        CachedDataSet &list = form->Editor.cdsQuantitesShow();
        auto *header = child<BandedHeaderView>(*form, "tvQuantitesHeader");
        QCOMPARE(header->Bands().size(), 9);
        QCOMPARE(header->Bands().value(header->BandOf(list.FieldIndex("QUANTITY_HAVE"))).caption, QStringLiteral("Have"));
        QList<int> condition;
        for (const char *field : {"LETTER", "CONDITION", "GUM_CONDITION", "STAMP_TYPE"})
            condition << header->visualIndex(list.FieldIndex(QLatin1String(field)));
        // These are visual positions. ID and POS stand before LETTER in the field list, yet LETTER
        // is the first column shown.
        QCOMPARE(condition, (QList<int>{0, 1, 2, 3}));
        // -1 means that the column belongs to no band.
        QCOMPARE(header->BandOf(list.FieldIndex("NOTE")), -1);
        // The header has to be taller than a plain one to have room for the bands above the
        // captions.
        QVERIFY(header->sizeHint().height() > QHeaderView(Qt::Horizontal).sizeHint().height());

        CachedDataSet &purchases = form->Editor.tabPurchases;
        // The sums are 3 x 12.5 = 37.5 and 1 x 1000.25, together 1037.75, large enough to show the
        // thousands separator; the quantities add up to 4.
        for (const auto &[quantity, value] : {std::pair{3, 12.5}, std::pair{1, 1000.25}}) {
            purchases.Append();
            purchases.SetValue("PURCHASE_QUANTITY", quantity);
            purchases.SetValue("PURCHASE_VALUE", value);
            purchases.SetValue("PURCHASE_SUM", quantity * value);
            purchases.Post();
        }
        auto *page = child<RecordTradesPage>(*form, "tsPurchasesSales");
        // Called directly, so the totals can be read at once and need no waiting.
        page->ShowTotals();
        auto *footer = child<GridFooter>(*form, "tvPurchasedFooter");
        // The footer shows the bare amount, while the total field below the grid adds the currency
        // text of the format.
        QCOMPARE(footer->Text(purchases.FieldIndex("PURCHASE_SUM")), QStringLiteral("1,037.75"));
        QCOMPARE(footer->Text(purchases.FieldIndex("PURCHASE_QUANTITY")), QStringLiteral("4"));
        QCOMPARE(child<QLineEdit>(*form, "edtPurchaseSum")->text(), QStringLiteral("1,037.75 EUR"));
        // The setting would otherwise reach the tests that run after this one.
        Settings.DisplayFormatShow.clear();
    }

    // A holding's note shows on one line under its row's cells; a holding
    // without a note leaves that line blank.
    void holdingNotePreviewUnderTheRow()
    {
        auto form = shownEditor(9002);
        QVERIFY(form);
        child<QTabWidget>(*form, "PC1")->setCurrentWidget(child<QWidget>(*form, "tsQuantities"));
        CachedDataSet &list = form->Editor.cdsQuantitesShow();
        QVERIFY(list.RecordCount() >= 2);
        list.SetRecNo(1);
        list.Edit();
        // The note has a line break inside and one at the end. The preview turns the first into a
        // blank and drops the last, so the text fits on one line.
        list.SetValue("NOTE", QStringLiteral("Bought at the\r\nspring fair\n"));
        list.Post();
        auto *grid = child<NotePreviewGrid>(*form, "tvQuantites");
        QCOMPARE(grid->NotePreview(0), QStringLiteral("Bought at the spring fair"));
        QCOMPARE(grid->NotePreview(1), QString());
        // The note has no column of its own on screen; the line under the row takes its place.
        QVERIFY(grid->isColumnHidden(list.FieldIndex("NOTE")));

        // Without a current row and grid lines the rows' lower lines differ only by the note.
        grid->setCurrentIndex(QModelIndex());
        grid->clearSelection();
        grid->setShowGrid(false);
        // Only the viewport is grabbed, without headers, so the row positions of the view fit the
        // picture.
        const QImage shot = grid->viewport()->grab().toImage();
        const auto inkIn = [&shot](int top, int bottom) { return GridInk(shot, top, bottom); };
        // The upper half of a row holds the cells and the lower half the note.
        const int half = grid->rowHeight(0) / 2;
        const int first = grid->rowViewportPosition(0);
        const int second = grid->rowViewportPosition(1);
        // Room for two lines of text; with less, the note would run into the cells and the halves
        // could not be told apart.
        QVERIFY(grid->rowHeight(0) >= 2 * grid->fontMetrics().height());
        QVERIFY(inkIn(first + half, first + grid->rowHeight(0) - 1) > 0);
        // The second holding has no note, so its lower half has to be blank. This also shows that
        // the ink in the first row comes from its note and not from the cells.
        QCOMPARE(inkIn(second + half, second + grid->rowHeight(1) - 1), 0);
    }

    // Save and Cancel, a line, then the four moves.
    void quickAccessRowOrder()
    {
        auto form = shownEditor(9001);
        QVERIFY(form);
        QWidget *ribbon = child<QWidget>(*form, "dxRibbon1");
        QList<std::pair<int, QString>> row;
        // Takes the separator and the visible text-only buttons that lie directly on the ribbon.
        // Buttons inside its pages are deeper children and stay out, and the application button is
        // left out by name.
        for (QWidget *each : ribbon->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (each->objectName() == QLatin1String("QuickAccessSeparator") ||
                (qobject_cast<QToolButton *>(each) && each->isVisibleTo(ribbon) &&
                 static_cast<QToolButton *>(each)->toolButtonStyle() == Qt::ToolButtonTextOnly &&
                 each->objectName() != QLatin1String("ApplicationButton")))
                row << std::pair{each->x(), each->objectName()};
        // findChildren gives the order of creation, so the row is sorted by x to get what the user
        // sees from left to right.
        std::sort(row.begin(), row.end());
        QStringList names;
        for (const auto &[x, name] : row)
            names << name;
        QCOMPARE(names, (QStringList{"btnSave", "btnCancel", "QuickAccessSeparator", "btnFirst", "btnPrevious",
                                     "btnNext", "btnLast"}));
    }

    void imagesPageAddsAndPromotesAPicture()
    {
        auto form = shownEditor(9001);
        QVERIFY(form);
        const QString file = QDir(TestPaths::freshFolder(QStringLiteral("pictures"))).filePath(QStringLiteral("side.png"));
        // The unusual size of 30 x 20 serves to recognise the picture later in both places.
        QImage side(30, 20, QImage::Format_RGB32);
        side.fill(Qt::red);
        QVERIFY(side.save(file));
        auto *page = child<RecordImagesPage>(*form, "tsImages");
        // Replaces the file dialog, which would wait for a user, with the path of the picture just
        // saved.
        page->PictureFileChooser = [file](QWidget *) { return file; };
        form->PC1->setCurrentWidget(page);
        QTest::mouseClick(child<QToolButton>(*form, "btnAddPictureFile2"), Qt::LeftButton);
        QCOMPARE(page->tvListCard->model()->rowCount(), 1);
        QCOMPARE(page->dbeImage2->Picture().size(), QSize(30, 20));
        // The picture is moved and not copied: it leaves the list, which is empty again, and
        // becomes the record's main image.
        QTest::mouseClick(child<QToolButton>(*form, "btnPictureFirst"), Qt::LeftButton);
        QCOMPARE(page->tvListCard->model()->rowCount(), 0);
        QCOMPARE(child<RecordPictureControl>(*form, "dbeImage")->Picture().size(), QSize(30, 20));
        // A main image that comes from a file must leave the record without an image URL.
        QVERIFY(F.Records().IsNull(QStringLiteral("COLNECT_IMAGE_URL")));
    }
};

QTEST_MAIN(TestFormRecordEditor)
#include "tst_formrecordeditor.moc"
