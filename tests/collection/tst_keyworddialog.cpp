// The keyword dialog on a real file, driven by clicks and typing.
#include "CollectionFixture.h"

#include "collection/ui/FormVorelMultiSelectKeywords.h"
#include "database/FDConnection.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Drives the keyword dialog with simulated clicks and typing over five seeded rows, then checks
// row order, check states, the summary label and the returned choice. The connection is opened
// once in initTestCase and shared, while each test builds its own dialog on it. The helpers find
// widgets by object name and rows by keyword name, since row numbers depend on the filter and on
// the ids passed in. Expected results rest on the ids below: an id in a choice, such as 3, is
// checked against the name Cars seen in the list.
const char *const kKeywords = R"(
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS) VALUES (1, 'Birds', 1);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS) VALUES (2, 'Animals', 1);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS) VALUES (3, 'Cars', 0);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS) VALUES (4, 'Flowers', 0);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS) VALUES (5, 'Ships', 1);
)";

// Gives the test the delegate's own layout of a cell, to click the tick itself.
class CellLayout : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

}

class TestKeywordDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TFDConnection> FConnection;

    using Dialog = TfrmVorelMultiSelectKeywords;

    // Searches the whole widget tree for an object with this name and this type. A miss ends the
    // test program through qFatal, so callers use the result without a null check.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Waits until the window is exposed, because the click helpers need real cell geometry. The
    // ids pointer goes to the dialog as it is, null meaning that no keywords are passed; callers
    // declare their list before the dialog, so it outlives it. List type 0 is the case of one
    // record, 1 that of several.
    std::unique_ptr<Dialog> shownDialog(const QStringList *ids, int listType)
    {
        auto dialog = std::make_unique<Dialog>(*FConnection, ids, listType);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("dialog not shown");
        return dialog;
    }

    static QTableView *list(const Dialog &dialog) { return child<QTableView>(dialog, "dbgList"); }

    // Looks the row up anew on each call, as filtering changes the row numbers. The first match
    // wins and -1 means that the name is not listed, so the click helpers need a name that is in
    // the list at that moment.
    static int rowOf(const Dialog &dialog, const QString &name)
    {
        const QAbstractItemModel *model = list(dialog)->model();
        const int column = dialog.FSelection.tabKeywords.FieldIndex(QStringLiteral("NAME"));
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, column).data().toString() == name)
                return row;
        return -1;
    }

    // Reads the names from the model top to bottom, so a comparison checks the order as well as
    // the content.
    static QStringList visibleNames(const Dialog &dialog)
    {
        QStringList names;
        const QAbstractItemModel *model = list(dialog)->model();
        const int column = dialog.FSelection.tabKeywords.FieldIndex(QStringLiteral("NAME"));
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, column).data().toString();
        return names;
    }

    // The state as the check box shows it: 1 ticked, 0 cleared, -1 grey.
    static int shownState(const Dialog &dialog, const QString &name)
    {
        const QAbstractItemModel *model = list(dialog)->model();
        const int column = dialog.FSelection.tabKeywords.FieldIndex(QStringLiteral("SELECTED"));
        // Qt::Checked is 2 and Qt::Unchecked is 0; the partial state, 1, falls to the default and
        // becomes -1.
        switch (model->index(rowOf(dialog, name), column).data(Qt::CheckStateRole).toInt()) {
        case Qt::Checked:
            return 1;
        case Qt::Unchecked:
            return 0;
        default:
            return -1;
        }
    }

    static void doubleClickName(const Dialog &dialog, const QString &name)
    {
        QTableView *view = list(dialog);
        const int column = dialog.FSelection.tabKeywords.FieldIndex(QStringLiteral("NAME"));
        const QRect cell = view->visualRect(view->model()->index(rowOf(dialog, name), column));
        // What a real double click sends.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // For a widget, mouseDClick delivers just the double-click event, so the click before it
        // and the release after it are sent separately.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Asks the style where the check indicator lies instead of guessing an offset. The option
    // first takes the view's state and the cell's rectangle, then the index's own data, which
    // tells the style that there is an indicator; the rectangle has to be set before
    // subElementRect, which places the indicator inside it.
    static void clickTick(const Dialog &dialog, const QString &name)
    {
        QTableView *view = list(dialog);
        const QModelIndex index = view->model()->index(
            rowOf(dialog, name), dialog.FSelection.tabKeywords.FieldIndex(QStringLiteral("SELECTED")));
        CellLayout layout;
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(index);
        layout.initStyleOption(&option, index);
        const QRect tick = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tick.center());
    }

private slots:
    void initTestCase()
    {
        const QString path = CreateCollectionFixture(QStringLiteral("keyword_dialog"), QString::fromUtf8(kKeywords));
        QVERIFY(!path.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
        FConnection->SetDatabase(path);
        FConnection->Open();
    }

    void cleanupTestCase() { FConnection.reset(); }

    // QtTest calls this before each test function and again before each data row.
    void init() { failOnAnyWarning(); }

    void passedKeywordsComeFirstInTheCallersOrder()
    {
        // Id 99 has no row in the table, so it must vanish from the list, the label and the choice
        // alike. Ids 4 and 2 give Flowers and Animals in that order, and the unticked rest follows
        // by name: Birds, Cars, Ships.
        const QStringList ids{QStringLiteral("4"), QStringLiteral("99"), QStringLiteral("2")};
        const auto dialog = shownDialog(&ids, 0);
        QCOMPARE(visibleNames(*dialog), (QStringList{"Flowers", "Animals", "Birds", "Cars", "Ships"}));
        QCOMPARE(shownState(*dialog, QStringLiteral("Flowers")), 1);
        QCOMPARE(shownState(*dialog, QStringLiteral("Animals")), 1);
        QCOMPARE(shownState(*dialog, QStringLiteral("Birds")), 0);
        QCOMPARE(child<QLabel>(*dialog, "labSelectedKeywords")->text(), QStringLiteral("Flowers, Animals"));
        QVERIFY(!child<QWidget>(*dialog, "panMultiItems")->isVisible());
        const TKeywordChoice choice = dialog->Choice();
        QCOMPARE(choice.Ticked, (QList<qint64>{4, 2}));
        QVERIFY(choice.Cleared.isEmpty());
    }

    void severalRecordsStartGreyAndOkChangesNothing()
    {
        std::optional<TKeywordChoice> choice;
        // CreateListID blocks in a modal loop until the dialog closes. The zero timer is therefore
        // queued before the call and fires inside that loop, where the dialog is the active modal
        // widget.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(child<QWidget>(*dialog, "panMultiItems")->isVisible());
            for (const QString &name : visibleNames(*dialog))
                QCOMPARE(shownState(*dialog, name), -1);
            QCOMPARE(child<QLabel>(*dialog, "labSelectedKeywords")->text(), QString());
            QTest::mouseClick(child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
        });
        choice = Dialog::CreateListID(*FConnection, nullptr, 1);
        QVERIFY(choice.has_value());
        // Grey means "leave as it is": with nothing clicked, OK still returns a choice, but one
        // with both lists empty.
        QVERIFY(choice->Ticked.isEmpty());
        QVERIFY(choice->Cleared.isEmpty());
        QVERIFY(!choice->RemoveExisting);

        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A keyword is changed before Cancel, so the missing value below shows that the change
            // is dropped. Cancel gives no value at all, unlike OK on an untouched dialog.
            doubleClickName(*dialog, QStringLiteral("Cars"));
            QTest::mouseClick(child<QPushButton>(*dialog, "btnCancel"), Qt::LeftButton);
        });
        QVERIFY(!Dialog::CreateListID(*FConnection, nullptr, 1).has_value());
    }

    void removeExistingKeywordsIsPartOfTheChoice()
    {
        const auto dialog = shownDialog(nullptr, 1);
        QCheckBox *remove = child<QCheckBox>(*dialog, "chkRemoveKeywords");
        // A check box reacts only on its indicator and label, so the centre of a wide one could
        // miss. Six pixels from the left edge hits the indicator.
        QTest::mouseClick(remove, Qt::LeftButton, {}, QPoint(6, remove->height() / 2));
        doubleClickName(*dialog, QStringLiteral("Cars"));   // add
        doubleClickName(*dialog, QStringLiteral("Ships"));  // add
        doubleClickName(*dialog, QStringLiteral("Ships"));  // remove
        // Cars went from grey to ticked, so 3 is in Ticked. Ships went from grey to ticked to
        // cleared, so 5 is in Cleared. The three untouched keywords stay grey and appear in
        // neither list.
        const TKeywordChoice choice = dialog->Choice();
        QVERIFY(choice.RemoveExisting);
        QCOMPARE(choice.Ticked, QList<qint64>{3});
        QCOMPARE(choice.Cleared, QList<qint64>{5});
    }

    void filterKeepsTickedKeywordsAndTheLabelListsThem()
    {
        const QStringList ids{QStringLiteral("5")};
        const auto dialog = shownDialog(&ids, 0);
        QLineEdit *filter = child<QLineEdit>(*dialog, "dbeFilter");
        QTest::keyClicks(filter, QStringLiteral("ir"));
        // "ir" matches only Birds; Ships stays in view because it is ticked.
        QCOMPARE(visibleNames(*dialog), (QStringList{"Ships", "Birds"}));
        clickTick(*dialog, QStringLiteral("Birds"));
        QTRY_COMPARE(child<QLabel>(*dialog, "labSelectedKeywords")->text(), QStringLiteral("Ships, Birds"));
        // The keys are added to the text already there, so the filter is now "irzz". It matches no
        // keyword, and just the two ticked ones remain.
        QTest::keyClicks(filter, QStringLiteral("zz"));
        QCOMPARE(visibleNames(*dialog), (QStringList{"Ships", "Birds"}));
        // Selecting all and deleting empties the filter as a user would. All five rows return and
        // both ticks survive, with 5 before 1 because Ships was passed in and Birds was ticked
        // later.
        QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(filter, Qt::Key_Delete);
        QCOMPARE(visibleNames(*dialog).size(), 5);
        QCOMPARE(child<QLabel>(*dialog, "labSelectedKeywords")->text(), QStringLiteral("Ships, Birds"));
        QCOMPARE(dialog->Choice().Ticked, (QList<qint64>{5, 1}));
    }

    void filterQuotesAreText()
    {
        // The quote and bracket must be searched for as plain characters. No keyword contains them
        // and none is ticked, so the list is empty.
        const auto dialog = shownDialog(nullptr, 0);
        QTest::keyClicks(child<QLineEdit>(*dialog, "dbeFilter"), QStringLiteral("'); DROP"));
        QCOMPARE(visibleNames(*dialog), QStringList());
    }

    // The first entry of states is the state on opening; each later one is expected after one more
    // click. With one record the state alternates between 0 and 1, with several it runs -1, 1, 0
    // and back to -1.
    void clicksCycleTheState_data()
    {
        QTest::addColumn<int>("listType");
        QTest::addColumn<bool>("onTick");
        QTest::addColumn<QList<int>>("states");
        QTest::newRow("one record, double click") << 0 << false << QList<int>{0, 1, 0, 1};
        QTest::newRow("one record, tick") << 0 << true << QList<int>{0, 1, 0, 1};
        QTest::newRow("several, double click") << 1 << false << QList<int>{-1, 1, 0, -1, 1};
        QTest::newRow("several, tick") << 1 << true << QList<int>{-1, 1, 0, -1, 1};
    }

    void clicksCycleTheState()
    {
        QFETCH(int, listType);
        QFETCH(bool, onTick);
        QFETCH(QList<int>, states);
        const auto dialog = shownDialog(nullptr, listType);
        const QString name = QStringLiteral("Cars");
        QCOMPARE(shownState(*dialog, name), states.first());
        // Starts at 1 because entry 0 was checked before any click. The label must follow each
        // step too: it names Cars in state 1 and is empty for both cleared and grey.
        for (int step = 1; step < states.size(); ++step) {
            if (onTick)
                clickTick(*dialog, name);
            else
                doubleClickName(*dialog, name);
            QTRY_COMPARE(shownState(*dialog, name), states.at(step));
            QTRY_COMPARE(child<QLabel>(*dialog, "labSelectedKeywords")->text(),
                         states.at(step) == 1 ? name : QString());
        }
    }
};

QTEST_MAIN(TestKeywordDialog)
#include "tst_keyworddialog.moc"
