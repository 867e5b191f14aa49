// The statistics page's quick filter driven by real input on a real
// collection file: status tree, status list, search box, advanced part,
// parameter fields and the wheel.
#include "StatisticsFixture.h"
#include "../collection/CollectionFixture.h"

#include "collection/StatusTreeModel.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "exchange/ui/FormVorelStatistics.h"
#include "exchange/ui/StatisticsChart.h"
#include "framework/TarnSettings.h"
#include "framework/ui/CheckComboBox.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// A status of 16 characters, in use by record 3.
const char *const LongStatusRows = R"(
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (8, 'Long status name', 6, 0, -1, 2, 0);
INSERT INTO VRL_COL_STA_LINK (ID, COL_ID, STA_ID) VALUES (4, 3, 8);
)";

// Counts the loading dialogs shown: one per reload of the figures.
class LoadCounter : public QObject {
public:
    // The filter sits on the application, so it sees the events of every widget. Counting starts
    // with the construction of the counter, and loads made earlier are not in Count. QObject takes
    // the filter off again when the counter is destroyed.
    LoadCounter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog is matched by its class name, which spares its header here. If that class is
        // renamed, this text has to follow or Count stays at zero.
        if (event->type() == QEvent::Show && watched->inherits("TfrmVorelDlgLoading"))
            ++Count;
        // False lets the event go on to its receiver, so the counter watches without changing what
        // the page does.
        return false;
    }
    int Count = 0;
};

}

// The tests share one connection and one collection file, opened once, while openForm builds a new
// page in each test and cleanup takes it down. A test that adds records gives them an ID of 50 or
// more, because that is the range cleanup deletes.
class TestStatisticsQuickFilter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void statusTicksSettleOnceAndCaption();
    void statusListShowsStatusesInUse();
    void searchMatches_data();
    void searchMatches();
    void advancedPartColoursAndClear();
    void parameterFieldFilledWhenOpened();
    void customCaptionsAndLanguageChange();
    void wheelFollowsTheTurnUnlessModal();

private:
    void openForm();
    void tick(const QString &name);
    QStringList shown() const { return FForm->findChild<TStatisticsChart *>()->ShownCategories(); }
    // Searches the host's whole widget tree by object name, which covers both the page and its
    // side panel once openForm has laid them out. A missing name ends the program, so callers use
    // the result without a null check.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = FHost->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    std::unique_ptr<TDMVorelon> FDm;
    std::unique_ptr<TDMVorelList> FLists;
    std::unique_ptr<TDMVorelTemp> FTemp;
    std::unique_ptr<QWidget> FHost;
    TfrmVorelStatistics *FForm = nullptr;
    // The page reads these again after it is built: customCaptionsAndLanguageChange changes a
    // caption here and has SetCustomFieldName pick it up.
    TSettings FSettings;
    bool FModal = false;
};

void TestStatisticsQuickFilter::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The long status comes after the fixture's rows because its link refers to record 3 from
    // them.
    const QString path = CreateCollectionFixture(
        QStringLiteral("statistics_quickfilter"),
        QString::fromUtf8(StatisticsFixtureRows()) + QString::fromUtf8(LongStatusRows));
    QVERIFY(!path.isEmpty());
    FDm = std::make_unique<TDMVorelon>();
    FDm->FDConnection1.SetDatabase(path);
    FDm->FDConnection1.Open();
    QVERIFY(FDm->FDConnection1.Connected());
    FLists = std::make_unique<TDMVorelList>(*FDm);
    FTemp = std::make_unique<TDMVorelTemp>();
    FSettings.IniGeneralUserSettings = TestPaths::freshFolder(QStringLiteral("ini")) + QStringLiteral("/General.ini");
}

void TestStatisticsQuickFilter::init()
{
    // Fails the running test on a warning unless its text begins with "This plugin does not
    // support", which Qt's offscreen platform prints for window calls it lacks. Qt Test drops the
    // pattern when a test function ends, so it is set here and not in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
}

void TestStatisticsQuickFilter::cleanup()
{
    // The page first: it keeps its side panel, which the host only shows.
    delete FForm;
    FForm = nullptr;
    FHost.reset();
    FModal = false;
    // Qt Test calls cleanup after a failed test too, so the wheel test's records 60 to 71 cannot
    // change the categories another test expects.
    QSqlQuery(FDm->FDConnection1.Db()).exec(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE ID >= 50"));
}

void TestStatisticsQuickFilter::cleanupTestCase()
{
    // The list module was built on *FDm, so it goes before the data module does.
    FLists.reset();
    FTemp.reset();
    FDm.reset();
}

// Puts the page and its side panel into a host window and returns once the first load has produced
// categories. A LoadCounter made after this call therefore starts from a finished load.
void TestStatisticsQuickFilter::openForm()
{
    FHost = std::make_unique<QWidget>();
    // The modal state is passed as a function, so a test can change FModal while the page is open
    // and the next wheel turn sees the new value.
    FForm = new TfrmVorelStatistics(FDm->FDConnection1, FSettings,
                                    {FLists.get(), FTemp.get(), [this] { return FModal; }});
    auto *layout = new QHBoxLayout(FHost.get());
    // Adding the panel and the page to the layout makes the host their parent, which is what
    // child() relies on to find their fields.
    layout->addWidget(FForm->pnlNavBarControl());
    layout->addWidget(FForm, 1);
    // Showing a parent does not show a child that was hidden explicitly, so the panel gets its own
    // call.
    FForm->pnlNavBarControl()->show();
    FHost->resize(1300, 700);
    FHost->show();
    QVERIFY(QTest::qWaitForWindowExposed(FHost.get()));
    QTRY_VERIFY(!shown().isEmpty());
}

// Toggles the status with this name by pressing Space on its row, as a user would: a second call
// for the same name takes the tick off again. "all" and "undefined" are reached in the same way as
// the real statuses.
void TestStatisticsQuickFilter::tick(const QString &name)
{
    auto *view = child<QTreeView>("dbgViewByStatus");
    auto *model = static_cast<StatusTreeModel *>(view->model());
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        for (int r = 0; r < model->rowCount(group); ++r) {
            const QModelIndex row = model->index(r, 0, group);
            // The bare name is compared, because nameShow also carries the number of records, as
            // in "Have (1)".
            if (model->StatusAt(row)->name == name) {
                view->setFocus();
                view->setCurrentIndex(row);
                QTest::keyClick(view, Qt::Key_Space);
                return;
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("no status ") + name));
}

void TestStatisticsQuickFilter::statusTicksSettleOnceAndCaption()
{
    openForm();
    auto *view = child<QTreeView>("dbgViewByStatus");
    auto *model = static_cast<StatusTreeModel *>(view->model());
    QStringList rows;
    for (const StatusTreeStatus &status : model->Tree().statuses)
        rows << status.nameShow;
    // Trade and Sell have no record.
    QCOMPARE(rows, (QStringList{"all", "undefined", "Have (1)", "Wish (1)", "For replace (1)", "Long status name (1)"}));
    // The record without a country is shown under "  [UNDEFINED]"; the two leading spaces belong
    // to the category's text.
    QCOMPARE(shown(), (QStringList{"  [UNDEFINED]", "Austria", "Belgium"}));

    LoadCounter loads;
    tick(QStringLiteral("Have"));
    tick(QStringLiteral("Wish"));
    tick(QStringLiteral("undefined"));
    QTest::qWait(500);
    // Three ticks in a row must not load yet after half a second. The page waits for the ticks to
    // settle, then loads once for the three together, and the longer wait below shows that no
    // second load follows.
    QCOMPARE(loads.Count, 0);
    QTRY_COMPARE(loads.Count, 1);
    QTest::qWait(1200);
    QCOMPARE(loads.Count, 1);
    QList<qint64> ticked = TickedStatusIds(model->Tree());
    // Sorted because the order of the ticked IDs is not part of the check. The expected list puts
    // StatusTreeUndefined before 2 and 3, so its value has to be the lowest. "all" has lost its
    // tick by now.
    std::sort(ticked.begin(), ticked.end());
    QCOMPARE(ticked, (QList<qint64>{StatusTreeUndefined, 2, 3}));

    tick(QStringLiteral("Wish"));
    QTRY_COMPARE(loads.Count, 2);
    auto *caption = child<QLabel>("labFilterCaption");
    QVERIFY(caption->isVisible());
    // The caption names "undefined" after the real statuses, although the tree lists it before
    // them.
    QCOMPARE(caption->text(), QStringLiteral("Status: Have, undefined"));
    QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // Have alone gives Austria, as customCaptionsAndLanguageChange shows, so Belgium comes in
    // through "undefined". The category without a country went with the tick on Wish.
    QCOMPARE(shown(), (QStringList{"Austria", "Belgium"}));

    FForm->acnClearFilter->trigger();
    // Checked without waiting: clearing loads at once, unlike a tick, which is delayed.
    QCOMPARE(loads.Count, 3);
    QVERIFY(!caption->isVisible());
    QCOMPARE(TickedStatusIds(model->Tree()), QList<qint64>{StatusTreeAll});
    QCOMPARE(shown(), (QStringList{"  [UNDEFINED]", "Austria", "Belgium"}));
    // Nothing set any more: no reload.
    FForm->acnClearFilter->trigger();
    QCOMPARE(loads.Count, 3);

    // Unticking the only ticked status ticks "all" again.
    tick(QStringLiteral("Have"));
    // Waiting for this load keeps the two ticks apart. Without it they would fall into one
    // settling period, and the count could not reach 5.
    QTRY_COMPARE(loads.Count, 4);
    tick(QStringLiteral("Have"));
    QTRY_COMPARE(loads.Count, 5);
    QCOMPARE(TickedStatusIds(model->Tree()), QList<qint64>{StatusTreeAll});
    // Unticking "all" itself only ticks it again.
    tick(QStringLiteral("all"));
    // That nothing loads can only be shown by waiting longer than the delay after a tick.
    QTest::qWait(1300);
    QCOMPARE(loads.Count, 5);
    QCOMPARE(TickedStatusIds(model->Tree()), QList<qint64>{StatusTreeAll});
}

void TestStatisticsQuickFilter::statusListShowsStatusesInUse()
{
    openForm();
    auto *list = child<CheckComboBox>("dbeFilterParStatus");
    QStringList shortTexts;
    for (const CheckListItem &item : list->Items())
        shortTexts << item.shortDescription;
    // The long name is cut to its first 10 characters plus three dots, while "For replace" with 11
    // characters stays whole. "all" and "undefined" from the tree are not offered in this list.
    QCOMPARE(shortTexts, (QStringList{"Have", "Wish", "For replace", "Long statu..."}));
    // An item's tag is its status ID; 8 is the long status added by LongStatusRows.
    list->TickTags({qint64(8)});
    QCOMPARE(list->Text(), QStringLiteral("Long statu..."));
    // Return in the search box applies the whole panel. Nothing was typed, so the box still holds
    // its hint "Filter Records", and the result below shows that the hint is not searched for.
    QTest::keyClick(child<QLineEdit>("dbeFilterString"), Qt::Key_Return);
    QCOMPARE(shown(), QStringList{QStringLiteral("  [UNDEFINED]")});
    list->setFocus();
    // Backspace on the closed list takes off the ticks in one go.
    QTest::keyClick(list, Qt::Key_Backspace);
    QVERIFY(list->TickedTags().isEmpty());
}

void TestStatisticsQuickFilter::searchMatches_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("yearFrom");
    QTest::addColumn<QString>("yearTo");
    QTest::addColumn<QStringList>("countries");
    // Alpha (Austria, 1900, Colnect 12345, Michel A123, format Block), Beta
    // (Belgium, 10000, 91234, B9), Gamma (no country, 555).
    QTest::newRow("Colnect from its start") << "Colnect No." << "123" << "" << "" << QStringList{"Austria"};
    // 234 occurs within 12345 but not at its start, so Alpha must not be found. The Michel row
    // below finds A123 by 123, because that field matches anywhere.
    QTest::newRow("Colnect not inside") << "Colnect No." << "234" << "" << "" << QStringList{};
    QTest::newRow("Michel anywhere") << "Michel No." << "123" << "" << "" << QStringList{"Austria"};
    QTest::newRow("name from its start") << "Name" << "lph" << "" << "" << QStringList{};
    // Alpha is found through its format Block, Beta through its own name, its country or B9.
    QTest::newRow("all fields") << "Search By All Fields" << "B" << "" << "" << QStringList{"Austria", "Belgium"};
    // The years combine with the search: both records match "B", but 1900 lies within 1800 to 2000
    // and Beta's 10000 does not.
    QTest::newRow("all fields within years") << "Search By All Fields" << "B" << "1800" << "2000"
                                             << QStringList{"Austria"};
}

void TestStatisticsQuickFilter::searchMatches()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, yearFrom);
    QFETCH(QString, yearTo);
    QFETCH(QStringList, countries);
    openForm();
    // The year fields are in the advanced part, which has to be open before they can be filled as
    // a user would.
    QTest::mouseClick(child<QToolButton>("imgbtnFilter"), Qt::LeftButton);
    auto *fields = child<QComboBox>("dbeFilterFields");
    fields->setCurrentIndex(fields->findText(field));
    // findText gives -1 for an unknown caption, so a misspelt field in the table fails here
    // instead of searching in another field.
    QVERIFY(fields->currentIndex() >= 0);
    // An empty text types nothing, which leaves the year without a limit.
    QTest::keyClicks(child<QLineEdit>("dbeFilterParIssuedYearFrom"), yearFrom);
    QTest::keyClicks(child<QLineEdit>("dbeFilterParIssuedYearTo"), yearTo);
    auto *search = child<QLineEdit>("dbeFilterString");
    // The hint "Filter Records" is real text in the box. Clicking before typing enters the box the
    // way a user does, so that the hint does not mix with the search.
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, text);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(shown(), countries);
}

void TestStatisticsQuickFilter::advancedPartColoursAndClear()
{
    openForm();
    auto *panel = child<QWidget>("panFilter");
    auto *search = child<QLineEdit>("dbeFilterString");
    QCOMPARE(panel->height(), 39);
    // The hint is the box's own text in grey, not a Qt placeholder, so text() returns it.
    QCOMPARE(search->text(), QStringLiteral("Filter Records"));
    QCOMPARE(search->palette().color(QPalette::Text), QColor(158, 158, 158));
    QTest::mouseClick(child<QToolButton>("imgbtnFilter"), Qt::LeftButton);
    QCOMPARE(panel->height(), 145);
    QVERIFY(FForm->acnAdvancedFilter->isChecked());
    QVERIFY(child<QPushButton>("btnSearch")->isVisible() && !child<QToolButton>("btnFilterStringSearch")->isVisible());
    QCOMPARE(search->width(), 146);

    LoadCounter loads;
    QTest::keyClicks(child<QLineEdit>("dbeFilterParQuantity1"), QStringLiteral("5"));
    QTest::mouseClick(child<QPushButton>("btnSearch"), Qt::LeftButton);
    QCOMPARE(loads.Count, 1);
    QCOMPARE(shown(), QStringList{QStringLiteral("Austria")});
    const QBrush fill = panel->palette().brush(QPalette::Window);
    // gradient() is null for a plain brush, so this check has to come before the stops are read.
    QVERIFY(fill.gradient());
    QCOMPARE(fill.gradient()->stops().first().second, QColor(250, 222, 112));
    // Besides the panel, the box beside the field in use is coloured, which shows where the active
    // filter is.
    QCOMPARE(child<QComboBox>("cbFilterParQuantity1")->palette().color(QPalette::Button), QColor(255, 216, 108));

    QTest::mouseClick(child<QPushButton>("btnSearchClear"), Qt::LeftButton);
    QCOMPARE(loads.Count, 2);
    QVERIFY(child<QLineEdit>("dbeFilterParQuantity1")->text().isEmpty());
    QCOMPARE(shown(), (QStringList{"  [UNDEFINED]", "Austria", "Belgium"}));
    QCOMPARE(panel->palette().brush(QPalette::Window).gradient()->stops().first().second, QColor(Qt::white));
    // Nothing to clear: no reload, the box empty for typing.
    QTest::mouseClick(child<QPushButton>("btnSearchClear"), Qt::LeftButton);
    QCOMPARE(loads.Count, 2);
    QVERIFY(search->text().isEmpty());
    // focusWidget() on the host tells which child has the focus within the window even while the
    // window itself is not active.
    QCOMPARE(FHost->focusWidget(), search);

    FForm->acnAdvancedFilter->trigger();
    QCOMPARE(panel->height(), 39);
    QVERIFY(!FForm->acnAdvancedFilter->isChecked());
}

void TestStatisticsQuickFilter::parameterFieldFilledWhenOpened()
{
    openForm();
    QTest::mouseClick(child<QToolButton>("imgbtnFilter"), Qt::LeftButton);
    QCOMPARE(child<QComboBox>("cbParFilter1")->currentText(), QStringLiteral("Country"));
    QCOMPARE(child<QComboBox>("cbParFilter2")->currentText(), QStringLiteral("Emission"));
    auto *field = child<QComboBox>("cbParFilter3");
    QCOMPARE(field->currentText(), QStringLiteral("Format"));
    // A field chosen in one of the three boxes is missing from the others. Choosing Series here
    // therefore removes it from the first box below.
    QVERIFY(field->findText(QStringLiteral("Country")) < 0);
    LoadCounter loads;
    field->setCurrentIndex(field->findText(QStringLiteral("Series")));
    QCOMPARE(loads.Count, 0);
    QVERIFY(child<QComboBox>("cbParFilter1")->findText(QStringLiteral("Series")) < 0);
    auto *check = child<CheckComboBox>("dbeFilterPar3Check");
    // Choosing a field does not read its values; the list stays empty until it is opened by the
    // click below.
    QVERIFY(check->isVisible() && check->Items().isEmpty());
    QTest::mouseClick(check, Qt::LeftButton);
    QStringList values;
    for (const CheckListItem &item : check->Items())
        values << item.description;
    // The value contains markup characters and has to come back exactly as stored, neither escaped
    // nor shortened.
    QCOMPARE(values, QStringList{QStringLiteral("<b>&")});
    check->hidePopup();
    check->TickDescriptions({QStringLiteral("<b>&")});
    QTest::keyClick(child<QLineEdit>("dbeFilterString"), Qt::Key_Return);
    QCOMPARE(shown(), QStringList{QStringLiteral("  [UNDEFINED]")});
}

void TestStatisticsQuickFilter::customCaptionsAndLanguageChange()
{
    FSettings.RenameCustom3 = QStringLiteral(" Drawer ");
    openForm();
    // The captions checked next must have been read while the page was built, since the setting is
    // empty by now. Clearing it also keeps it out of later tests, which share FSettings.
    FSettings.RenameCustom3.clear();
    // The blanks around " Drawer " are trimmed. The same field is item 19 here and item 18 in the
    // search fields.
    QCOMPARE(child<QComboBox>("cbViewBy")->itemText(19), QStringLiteral("Drawer"));
    QCOMPARE(child<QComboBox>("dbeFilterFields")->itemText(18), QStringLiteral("Drawer"));
    FForm->SetCustomFieldName();
    QCOMPARE(child<QComboBox>("cbViewBy")->itemText(19), QStringLiteral("Custom 3"));

    tick(QStringLiteral("Have"));
    // A tick loads after a delay, so this comparison waits; the later ones follow Return or
    // LanguageChanged and check at once.
    QTRY_COMPARE(shown(), QStringList{QStringLiteral("Austria")});
    auto *search = child<QLineEdit>("dbeFilterString");
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, QStringLiteral("Zz"));
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(shown().isEmpty());
    // The focus leaves the search box first, because a box with the focus is kept empty for typing
    // and the hint is expected below.
    FForm->setFocus();
    FForm->LanguageChanged();
    // The search goes, the status tree stays.
    QCOMPARE(search->text(), QStringLiteral("Filter Records"));
    QCOMPARE(shown(), QStringList{QStringLiteral("Austria")});
}

void TestStatisticsQuickFilter::wheelFollowsTheTurnUnlessModal()
{
    QSqlQuery query(FDm->FDConnection1.Db());
    // Twelve more countries, C00 to C11, give the chart more categories than one page holds. The
    // number is padded to two digits so that the names sort in counting order.
    for (int i = 0; i < 12; ++i)
        QVERIFY(query.exec(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, COU_NAME) VALUES (%1, 'W', 'C%2')")
                               .arg(60 + i)
                               .arg(i, 2, 10, QLatin1Char('0'))));
    openForm();
    child<QComboBox>("parItemsPerPage")->setCurrentIndex(1);
    const QString first = shown().first();
    // The event goes to the window and not to a widget, so Qt picks the receiver under the
    // position as it does for a real wheel.
    const auto turn = [this](int delta, Qt::KeyboardModifiers keys) {
        const QPointF at(600, 400);
        QWheelEvent wheel(at, FHost->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(FHost->windowHandle(), &wheel);
    };
    // Away from the user with Ctrl held: back, so nothing before the first.
    turn(120, Qt::ControlModifier);
    QCOMPARE(shown().first(), first);
    // A turn of 7 is far below a full notch of 120 and still moves on: the direction counts, not
    // the amount.
    turn(-7, Qt::NoModifier);
    const QString second = shown().first();
    QVERIFY(second != first);
    FModal = true;
    turn(-120, Qt::NoModifier);
    QCOMPARE(shown().first(), second);
    FModal = false;
    // The modal turn left the second position in place, so a turn back ends at the first, with
    // Shift held and three notches at once.
    turn(360, Qt::ShiftModifier);
    QCOMPARE(shown().first(), first);
}

QTEST_MAIN(TestStatisticsQuickFilter)
#include "tst_statisticsquickfilter.moc"
