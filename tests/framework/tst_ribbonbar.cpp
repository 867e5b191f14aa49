// A ribbon tab giving way in a narrow window, driven by real resizes, clicks
// and keys.
#include "framework/ui/RibbonBar.h"
#include "framework/ui/RibbonKeyTips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using Size = TRibbonGroup::Size;
Q_DECLARE_METATYPE(QList<Size>)

class TestRibbonBar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void groupsGiveWayFromTheRight_data();
    void groupsGiveWayFromTheRight();
    void widerTextsMakeRoom_data();
    void widerTextsMakeRoom();
    void collapsedGroupOffersItsItems();
    void keyTipsReachCollapsedButtons();

private:
    QAction *action(const QString &text);
    void setTabWidth(int width);
    QList<Size> sizes() const;
    // Every shown button of the tab keeps its whole text and no group runs
    // past the tab's edge.
    void checkNothingCut() const;

    std::unique_ptr<QWidget> FWindow;
    TRibbonTab *FTab = nullptr;
    QList<TRibbonGroup *> FGroups;
    QList<QAction *> FActions;
    QStringList FTriggered;
};

QAction *TestRibbonBar::action(const QString &text)
{
    auto *result = new QAction(FWindow->style()->standardIcon(QStyle::SP_FileIcon), text, FWindow.get());
    connect(result, &QAction::triggered, this, [this, text] { FTriggered << text; });
    FActions << result;
    return result;
}

void TestRibbonBar::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    FTriggered.clear();
    FActions.clear();
    FWindow = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(FWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ribbon = new TRibbonBar(FWindow.get());
    layout->addWidget(ribbon);
    layout->addStretch(1);
    FTab = ribbon->AddTab(QStringLiteral("tab"), QStringLiteral("Tab"));
    TRibbonGroup *view = FTab->AddGroup(QStringLiteral("view"), QStringLiteral("View"));
    for (const char *text : {"Bar Chart", "Column Chart", "Line Chart", "Pie Chart"})
        view->AddLargeButton(action(QString::fromLatin1(text)));
    // A row of choices goes into the drop-down as its actions.
    auto *choices = new QWidget;
    auto *choiceRow = new QVBoxLayout(choices);
    for (const char *text : {"Small", "Large"}) {
        auto *choice = new QToolButton(choices);
        choice->setDefaultAction(action(QString::fromLatin1(text)));
        choiceRow->addWidget(choice);
    }
    view->AddWidget(choices);
    // A group with a list in it can turn small but never collapses.
    TRibbonGroup *options = FTab->AddGroup(QStringLiteral("options"), QStringLiteral("Options"));
    auto *list = new QComboBox;
    list->addItems({QStringLiteral("Twenty"), QStringLiteral("Thirty")});
    options->AddWidget(list);
    options->AddLargeButton(action(QStringLiteral("Refresh")));
    options->AddSmallButton(action(QStringLiteral("Export")));
    TRibbonGroup *search = FTab->AddGroup(QStringLiteral("search"), QStringLiteral("Search"));
    TRibbonKeyTips::SetKeyTip(search->AddLargeButton(action(QStringLiteral("Advanced Filter"))), QStringLiteral("1"));
    TRibbonKeyTips::SetKeyTip(search->AddLargeButton(action(QStringLiteral("Clear Filter"))), QStringLiteral("2"));
    FGroups = {view, options, search};
    FWindow->resize(FTab->sizeHint().width() + 50, 200);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

void TestRibbonBar::setTabWidth(int width)
{
    FWindow->resize(FWindow->width() + width - FTab->width(), FWindow->height());
    QTRY_COMPARE(FTab->width(), width);
    // The groups' layouts follow their new sizes on posted requests.
    const auto settled = [this] {
        return std::all_of(FGroups.cbegin(), FGroups.cend(),
                           [this](const TRibbonGroup *group) {
                               return group->width() == group->WidthAt(group->CurrentSize(), FTab->StackRows());
                           });
    };
    QTRY_VERIFY(settled());
}

QList<Size> TestRibbonBar::sizes() const
{
    QList<Size> result;
    for (const TRibbonGroup *group : FGroups)
        result << group->CurrentSize();
    return result;
}

void TestRibbonBar::checkNothingCut() const
{
    for (const QToolButton *button : FTab->findChildren<QToolButton *>())
        if (button->isVisible())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    for (const TRibbonGroup *group : FGroups) {
        QVERIFY2(group->geometry().right() < FTab->width(), qPrintable(group->objectName()));
        // What the tab plans by is what the group's layout takes.
        QCOMPARE(group->WidthAt(group->CurrentSize(), FTab->StackRows()), group->sizeHint().width());
    }
}

void TestRibbonBar::groupsGiveWayFromTheRight_data()
{
    QTest::addColumn<int>("smaller");
    QTest::addColumn<int>("collapsed");
    QTest::addColumn<int>("lessPixels");
    QTest::addColumn<QList<Size>>("expected");
    // Widths from the widest: the tab's own hint minus the room the first
    // `smaller` groups from the right save by turning small, and the first
    // `collapsed` of those by collapsing.
    QTest::newRow("all room") << 0 << 0 << 0 << QList<Size>{Size::Large, Size::Large, Size::Large};
    QTest::newRow("a pixel short") << 0 << 0 << 1 << QList<Size>{Size::Large, Size::Large, Size::Small};
    QTest::newRow("one group small") << 1 << 0 << 0 << QList<Size>{Size::Large, Size::Large, Size::Small};
    QTest::newRow("one small, a pixel short") << 1 << 0 << 1 << QList<Size>{Size::Large, Size::Small, Size::Small};
    QTest::newRow("all small") << 3 << 0 << 0 << QList<Size>{Size::Small, Size::Small, Size::Small};
    QTest::newRow("all small, a pixel short") << 3 << 0 << 1 << QList<Size>{Size::Small, Size::Small, Size::Collapsed};
    // The list's group keeps its place; the next one to the left collapses,
    // which saves enough for the right one to open again.
    QTest::newRow("right collapsed, a pixel short") << 3 << 1 << 1
                                                    << QList<Size>{Size::Collapsed, Size::Small, Size::Small};
    QTest::newRow("far too narrow") << 3 << 3 << 200 << QList<Size>{Size::Collapsed, Size::Small, Size::Collapsed};
}

void TestRibbonBar::groupsGiveWayFromTheRight()
{
    QFETCH(int, smaller);
    QFETCH(int, collapsed);
    QFETCH(int, lessPixels);
    QFETCH(QList<Size>, expected);
    const int rows = FTab->StackRows();
    QVERIFY(rows >= 2 && rows <= 3);
    int width = FTab->sizeHint().width();
    for (int i = 0; i < smaller; ++i) {
        TRibbonGroup *group = FGroups.at(FGroups.size() - 1 - i);
        width -= group->WidthAt(Size::Large, rows) - group->WidthAt(Size::Small, rows);
        if (i < collapsed)
            width -= group->WidthAt(Size::Small, rows) - group->WidthAt(Size::Collapsed, rows);
    }
    width = qMax(width - lessPixels, FTab->minimumSizeHint().width());
    setTabWidth(width);
    QCOMPARE(sizes(), expected);
    checkNothingCut();
    const int height = FTab->height();
    setTabWidth(FTab->sizeHint().width());
    QCOMPARE(sizes(), (QList<Size>{Size::Large, Size::Large, Size::Large}));
    checkNothingCut();
    // The tab's height follows its groups' swapped contents on a posted layout request.
    QTRY_COMPARE(FTab->height(), height);
}

// A text that grows (a language switch) makes the tab fit itself again.
void TestRibbonBar::widerTextsMakeRoom_data()
{
    QTest::addColumn<bool>("byFont");
    QTest::newRow("a longer text") << false;
    // The measures kept for the old font no longer hold.
    QTest::newRow("a larger font") << true;
}

void TestRibbonBar::widerTextsMakeRoom()
{
    QFETCH(bool, byFont);
    setTabWidth(FTab->sizeHint().width());
    QCOMPARE(sizes(), (QList<Size>{Size::Large, Size::Large, Size::Large}));
    if (byFont) {
        QFont font = FWindow->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        FWindow->setFont(font);
    } else {
        FActions.first()->setText(QStringLiteral("Balkendiagramm anzeigen"));
    }
    QTRY_VERIFY(sizes().last() != Size::Large);
    setTabWidth(FTab->width());
    checkNothingCut();
}

void TestRibbonBar::collapsedGroupOffersItsItems()
{
    setTabWidth(FTab->minimumSizeHint().width());
    QToolButton *dropDown = FGroups.first()->CollapsedButton();
    QVERIFY(dropDown->isVisible());
    QCOMPARE(dropDown->text(), QStringLiteral("View"));
    QStringList offered;
    QTimer::singleShot(0, dropDown, [&offered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *item : menu->actions())
            offered << item->text();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(dropDown, Qt::LeftButton);
    QCOMPARE(offered, (QStringList{"Bar Chart", "Column Chart", "Line Chart", "Pie Chart", "", "Small", "Large"}));
    QCOMPARE(FTriggered, QStringList{QStringLiteral("Column Chart")});
}

// The tips of a collapsed group show at its drop-down and still run their
// commands.
void TestRibbonBar::keyTipsReachCollapsedButtons()
{
    setTabWidth(FTab->minimumSizeHint().width());
    QCOMPARE(FGroups.last()->CurrentSize(), Size::Collapsed);
    auto *focus = FWindow->findChild<QComboBox *>();
    focus->setFocus();
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    QRect dropDown = FGroups.last()->CollapsedButton()->geometry();
    dropDown.moveTopLeft(FGroups.last()->CollapsedButton()->mapTo(FWindow.get(), QPoint(0, 0)));
    QStringList shown;
    for (const QLabel *label : FWindow->findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("KeyTip")) && label->isVisible()) {
            shown << label->text();
            QVERIFY(qAbs(label->geometry().center().x() - dropDown.center().x()) < dropDown.width() + label->width());
        }
    shown.sort();
    QCOMPARE(shown, (QStringList{"1", "2"}));
    QTest::keyClick(focus, Qt::Key_2);
    QCOMPARE(FTriggered, QStringList{QStringLiteral("Clear Filter")});
}

QTEST_MAIN(TestRibbonBar)
#include "tst_ribbonbar.moc"
