/*
 * Builds a command bar of tabbed pages whose groups of buttons shrink to fit the window. A page
 * refits on each resize or layout request: it asks its groups for their widths at given sizes,
 * settles on a size for each by arithmetic alone, and only then hands the result to the groups,
 * which refill their grids. Those widths come from a hidden probe button and a cache, so trying a
 * size changes nothing on screen. The bar keeps the tab row, the stacked pages and its own list of
 * tabs in the same order, since one index serves all three.
 */
#include "RibbonBar.h"

#include "framework/ui/RibbonKeyTips.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <algorithm>

namespace {

constexpr int LargeIcon = 32;
constexpr int SmallIcon = 16;
constexpr int ItemSpacing = 2;
// Also the row span of an item that takes the full height, so the grid is treated as having three
// rows even when fewer small buttons are stacked.
constexpr int MostStacked = 3;

int HorizontalMargins(const QMargins &margins)
{
    return margins.left() + margins.right();
}

}

TRibbonGroup::TRibbonGroup(const QString &caption, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    // The items live in a box of their own so that one setVisible call swaps all of them for the
    // drop-down button without touching each item's own hidden state, which Columns reads.
    FItemsBox = new QWidget(this);
    auto *grid = new QGridLayout(FItemsBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ItemSpacing);
    grid->setVerticalSpacing(0);
    layout->addWidget(FItemsBox, 1);
    FCollapsed = new QToolButton(this);
    FCollapsed->setObjectName(QStringLiteral("RibbonGroupDropDown"));
    FCollapsed->setAutoRaise(true);
    FCollapsed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FCollapsed->setIconSize(QSize(LargeIcon, LargeIcon));
    FCollapsed->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    FCollapsed->setPopupMode(QToolButton::InstantPopup);
    auto *collapsedMenu = new QMenu(FCollapsed);
    // Filled at each opening, not when items are added, so the menu follows the texts, icons and
    // hidden states of that moment.
    connect(collapsedMenu, &QMenu::aboutToShow, this, &TRibbonGroup::FillCollapsedMenu);
    FCollapsed->setMenu(collapsedMenu);
    FCollapsed->setText(caption);
    FCollapsed->hide();
    layout->addWidget(FCollapsed, 1);
    // Measures a button in a size it does not have now, touching nothing shown.
    FProbe = new QToolButton(this);
    FProbe->setAutoRaise(true);
    FProbe->hide();
    // An empty menu lent to the probe when the measured button has one: the menu arrow can widen
    // the size hint, and the button's real menu stays where it is.
    FProbeMenu = new QMenu(FProbe);
    FCaption = new QLabel(caption, this);
    FCaption->setAlignment(Qt::AlignHCenter);
    FCaption->setEnabled(false); // drawn in the palette's quiet colour
    layout->addWidget(FCaption);
    Arrange();
}

void TRibbonGroup::SetCaption(const QString &caption)
{
    FCaption->setText(caption);
    FCollapsed->setText(caption);
}

QString TRibbonGroup::Caption() const
{
    return FCaption->text();
}

// Registers the button before it has an action or a text, so each caller must finish setting it up
// and then call Arrange.
QToolButton *TRibbonGroup::NewButton(bool large)
{
    auto *button = new QToolButton(FItemsBox);
    button->setAutoRaise(true);
    button->installEventFilter(this);
    FEntries << Item{button, button, large};
    return button;
}

QToolButton *TRibbonGroup::AddLargeButton(QAction *action)
{
    QToolButton *button = NewButton(true);
    button->setDefaultAction(action);
    Arrange();
    return button;
}

QToolButton *TRibbonGroup::AddSmallButton(QAction *action)
{
    QToolButton *button = NewButton(false);
    button->setDefaultAction(action);
    Arrange();
    return button;
}

QToolButton *TRibbonGroup::AddSplitButton(QAction *action, const QList<QAction *> &menuActions)
{
    QToolButton *button = NewButton(true);
    button->setDefaultAction(action);
    auto *menu = new QMenu(button);
    menu->addActions(menuActions);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    Arrange();
    return button;
}

QToolButton *TRibbonGroup::AddMenuButton(const QString &caption, const QList<QAction *> &menuActions)
{
    QToolButton *button = NewButton(true);
    button->setText(caption);
    auto *menu = new QMenu(button);
    menu->addActions(menuActions);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    Arrange();
    return button;
}

// A null Button marks the entry as a foreign control: it gets a column of its own at full height
// in every size. Being a child of FItemsBox is required, since the event filter checks for that
// parent.
void TRibbonGroup::AddWidget(QWidget *widget)
{
    widget->setParent(FItemsBox);
    widget->installEventFilter(this);
    FEntries << Item{widget, nullptr, true};
    Arrange();
}

// ShowToParent and HideToParent tell of an item's own show or hide, not of an ancestor's.
// Collapsing the group hides FItemsBox and therefore does not lead back into Arrange through here.
bool TRibbonGroup::eventFilter(QObject *watched, QEvent *event)
{
    // An item shown or hidden later takes or leaves its place in the rows.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && watched->parent() == FItemsBox)
        Arrange();
    return QFrame::eventFilter(watched, event);
}

// A control made of tool buttons alone (a row of choices) goes into the
// drop-down as its actions; a list or an edit box has no place in a menu.
static bool ButtonsOnly(const QWidget *widget)
{
    // The search goes through all levels, so a nested plain container also rules the control out.
    // At least one button is needed: labels alone, or no children, would leave nothing to put in
    // the menu.
    const QList<QWidget *> parts = widget->findChildren<QWidget *>();
    return std::any_of(parts.cbegin(), parts.cend(), [](QWidget *part) { return qobject_cast<QToolButton *>(part); })
           && std::all_of(parts.cbegin(), parts.cend(), [](QWidget *part) {
                  return qobject_cast<QToolButton *>(part) || qobject_cast<QLabel *>(part);
              });
}

// The check for an empty list is needed because all_of is true for no items, and a group without
// entries would then collapse to a button with an empty menu.
bool TRibbonGroup::CanCollapse() const
{
    return !FEntries.isEmpty() && std::all_of(FEntries.cbegin(), FEntries.cend(), [](const Item &item) {
        return item.Button || ButtonsOnly(item.Widget);
    });
}

void TRibbonGroup::SetSize(Size size, int rows, int itemsHeight)
{
    // Set ahead of the early return below, because the height can change while size and rows stay
    // the same.
    FItemsBox->setMinimumHeight(itemsHeight);
    FCollapsed->setMinimumHeight(itemsHeight);
    // WidthAt makes the same substitution, so the width the tab reckoned with is the width the
    // group takes. It comes before the comparison so that a repeated request counts as unchanged.
    if (size == Size::Collapsed && !CanCollapse())
        size = Size::Small;
    // Arrange alters the layout, which leads to another layout request and another fitting by the
    // tab. Stopping here when nothing changed lets that cycle end.
    if (size == FSize && rows == FRows)
        return;
    FSize = size;
    FRows = rows;
    Arrange();
}

// The cache key joins everything the probe copies. A large split button with an icon and the text
// Save gives 1|1|1|0|Save. The text comes last, so a bar character inside it cannot be taken for a
// field. A further property that affects the size must go into both the key and the probe.
QSize TRibbonGroup::ButtonSize(const QToolButton *button, bool large) const
{
    // A tool button's size hint takes the icon size it is given, not the
    // icon's own: only whether there is one counts.
    const QString key = QStringLiteral("%1|%2|%3|%4|")
                            .arg(int(large))
                            .arg(int(button->popupMode()))
                            .arg(int(button->menu() != nullptr))
                            .arg(int(button->icon().isNull()))
                        + button->text();
    auto found = FProbeSizes.constFind(key);
    if (found == FProbeSizes.constEnd()) {
        FProbe->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        FProbe->setIconSize(QSize(large ? LargeIcon : SmallIcon, large ? LargeIcon : SmallIcon));
        FProbe->setText(button->text());
        FProbe->setIcon(button->icon());
        FProbe->setPopupMode(button->popupMode());
        FProbe->setMenu(button->menu() ? FProbeMenu : nullptr);
        found = FProbeSizes.insert(key, FProbe->sizeHint());
    }
    // The button's own limits are applied outside the cache, as they are not part of the key: two
    // buttons with the same text may have different ones. The maximum wins if the two conflict.
    return found->expandedTo(button->minimumSize()).boundedTo(button->maximumSize());
}

// The key holds neither font nor style, so entries measured earlier would still be found and would
// give outdated widths.
void TRibbonGroup::changeEvent(QEvent *event)
{
    // A new font or style measures the texts anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FProbeSizes.clear();
    QFrame::changeEvent(event);
}

QSize TRibbonGroup::ItemSize(const Item &item, bool large) const
{
    if (item.Button)
        return ButtonSize(item.Button, large && item.Large);
    // QWidgetItem measures as a layout does, taking the widget's minimum and maximum size into
    // account.
    return QWidgetItem(item.Widget).sizeHint();
}

// Splits the visible items into grid columns, for both measuring and arranging, so the two cannot
// disagree. With rows at 3, five small buttons give columns of 3 and 2; buttons A and B, a list,
// then button C give A over B, the list, and C. The pointers lead into FEntries and hold only
// until that list changes.
QList<QList<const TRibbonGroup::Item *>> TRibbonGroup::Columns(Size size, int rows) const
{
    QList<QList<const Item *>> columns;
    bool stacking = false;
    for (const Item &item : FEntries) {
        // isHidden tells the item's own state. isVisible would also be false while the page is not
        // showing or the group is collapsed, and the width would come out as if there were no
        // items.
        if (item.Widget->isHidden())
            continue;
        if (size == Size::Large || !item.Button) {
            columns.emplaceBack(QList<const Item *>{&item});
            stacking = false;
            continue;
        }
        // The stacking flag is tested first: it is false until a stack has been opened, so last()
        // is not called on an empty list.
        if (!stacking || columns.last().size() >= rows)
            columns.emplaceBack();
        columns.last().append(&item);
        stacking = true;
    }
    return columns;
}

// Reckons the width without changing the group. Columns 50 and 30 wide give 50 + 2 + 30 = 82; a
// caption of 90 raises that to 90, and the layout's margins add 8, besides the frame's own
// margins.
int TRibbonGroup::WidthAt(Size size, int rows) const
{
    if (size == Size::Collapsed && !CanCollapse())
        size = Size::Small;
    int inner = 0;
    if (size == Size::Collapsed) {
        inner = FCollapsed->sizeHint().width();
    } else {
        const auto columns = Columns(size, rows);
        for (const auto &column : columns) {
            int widest = 0;
            for (const Item *item : column)
                widest = qMax(widest, ItemSize(*item, size == Size::Large).width());
            inner += widest;
        }
        // There is one gap fewer than columns; qMax keeps a group with no visible items from
        // getting a negative width.
        inner += ItemSpacing * qMax(0, int(columns.size()) - 1);
        inner = qMax(inner, FCaption->sizeHint().width());
    }
    return inner + HorizontalMargins(layout()->contentsMargins()) + HorizontalMargins(contentsMargins());
}

// Measured as if the group were large whatever its present size, so the height does not jump when
// the tab changes the sizes.
int TRibbonGroup::LargeItemsHeight() const
{
    int tallest = 0;
    for (const Item &item : FEntries)
        if (!item.Widget->isHidden())
            tallest = qMax(tallest, ItemSize(item, true).height());
    return tallest;
}

// Counts large buttons at their small size too, because they join the stacks once the group
// shrinks. Zero means no visible button.
int TRibbonGroup::SmallButtonHeight() const
{
    int tallest = 0;
    for (const Item &item : FEntries)
        if (item.Button && !item.Button->isHidden())
            tallest = qMax(tallest, ButtonSize(item.Button, false).height());
    return tallest;
}

void TRibbonGroup::Arrange()
{
    // The layout stays (an item may be showing right now); its cells are refilled.
    auto *grid = static_cast<QGridLayout *>(FItemsBox->layout());
    // Hidden items are taken out as well, or they would keep an old cell. removeWidget neither
    // deletes nor hides the widget.
    for (const Item &item : std::as_const(FEntries))
        grid->removeWidget(item.Widget);
    const bool collapsed = FSize == Size::Collapsed;
    for (const Item &item : std::as_const(FEntries)) {
        if (!item.Button)
            continue;
        const bool large = FSize == Size::Large && item.Large;
        item.Button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        item.Button->setIconSize(QSize(large ? LargeIcon : SmallIcon, large ? LargeIcon : SmallIcon));
        item.Button->setSizePolicy(QSizePolicy::Preferred, large ? QSizePolicy::Expanding : QSizePolicy::Preferred);
        // The drop-down takes the icon of the first button that has one and keeps it from then on.
        if (FCollapsed->icon().isNull())
            FCollapsed->setIcon(item.Button->icon());
    }
    const auto columns = Columns(collapsed ? Size::Small : FSize, FRows);
    for (int c = 0; c < columns.size(); ++c)
        for (int r = 0; r < columns.at(c).size(); ++r) {
            const Item *item = columns.at(c).at(r);
            // A stacked button fills one cell; anything else spans all three rows from row 0. In
            // the small size, buttons A and B followed by a list go to cells (0,0) and (1,0), with
            // the list at (0,1) across the full height.
            const bool stacked = FSize != Size::Large && item->Button;
            grid->addWidget(item->Widget, r, c, stacked ? 1 : MostStacked, 1,
                            stacked ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
        }
    FItemsBox->setVisible(!collapsed);
    FCaption->setVisible(!collapsed);
    FCollapsed->setVisible(collapsed);
}

void TRibbonGroup::FillCollapsedMenu()
{
    QMenu *menu = FCollapsed->menu();
    // Clearing deletes only what the menu itself owns, such as its separators. The buttons'
    // actions and menus belong elsewhere and can be added again.
    menu->clear();
    for (const Item &item : std::as_const(FEntries)) {
        QToolButton *button = item.Button;
        if (!button && !item.Widget->isHidden()) {
            menu->addSeparator();
            for (QToolButton *part : item.Widget->findChildren<QToolButton *>())
                if (part->defaultAction() && !part->isHidden())
                    menu->addAction(part->defaultAction());
            continue;
        }
        if (!button || button->isHidden())
            continue;
        // The button's own menu is reused as a submenu and stays owned by the button. A menu has
        // no caption of its own here, so title and icon are copied each time.
        if (QMenu *more = button->menu()) {
            more->setTitle(button->text());
            more->setIcon(button->icon());
            menu->addMenu(more);
        } else if (button->defaultAction()) {
            menu->addAction(button->defaultAction());
        }
    }
}

TRibbonTab::TRibbonTab(QWidget *parent) : QWidget(parent)
{
    FGroups = new QHBoxLayout(this);
    FGroups->setContentsMargins(2, 2, 2, 2);
    FGroups->setSpacing(3);
    // The stretch stays the last entry and takes the spare width, which keeps the groups at the
    // left. AddGroup therefore inserts at count() - 1.
    FGroups->addStretch(1);
}

TRibbonGroup *TRibbonTab::AddGroup(const QString &objectName, const QString &caption)
{
    auto *group = new TRibbonGroup(caption, this);
    group->setObjectName(objectName);
    FGroups->insertWidget(FGroups->count() - 1, group);
    FGroupList << group;
    return group;
}

// Groups that are hidden count here too, unlike in WidthOf, so showing or hiding one leaves the
// height as it is.
int TRibbonTab::ItemsHeight() const
{
    int tallest = 0;
    for (const TRibbonGroup *group : FGroupList)
        tallest = qMax(tallest, group->LargeItemsHeight());
    return tallest;
}

// Items 50 high with small buttons of 24 give 2 rows; 100 high would give 4 and is held to 3. The
// result is at least 1, and a tab without buttons gets 3, which also avoids dividing by zero.
int TRibbonTab::StackRows() const
{
    int small = 0;
    for (const TRibbonGroup *group : FGroupList)
        small = qMax(small, group->SmallButtonHeight());
    // As many small buttons as fit beside a large one.
    return small > 0 ? qBound(1, ItemsHeight() / small, MostStacked) : MostStacked;
}

// Follows the row layout: two shown groups of 200 and 150 need 4 for margins, 350 for themselves
// and 3 between them, 357 in all. The list of sizes must have an entry for each group, hidden ones
// included, in the order of FGroupList.
int TRibbonTab::WidthOf(const QList<TRibbonGroup::Size> &sizes, int rows) const
{
    int width = HorizontalMargins(FGroups->contentsMargins());
    int shown = 0;
    for (int i = 0; i < FGroupList.size(); ++i) {
        if (FGroupList.at(i)->isHidden())
            continue;
        width += FGroupList.at(i)->WidthAt(sizes.at(i), rows);
        ++shown;
    }
    return width + FGroups->spacing() * qMax(0, shown - 1);
}

// Asks for the width with all groups large, whatever they are now, so a shrunken tab still claims
// the room it needs to grow back.
QSize TRibbonTab::sizeHint() const
{
    const QList<TRibbonGroup::Size> large(FGroupList.size(), TRibbonGroup::Size::Large);
    return {WidthOf(large, StackRows()), QWidget::sizeHint().height()};
}

// Without this the minimum would follow the groups' present sizes, and the tab could not be made
// narrower than it already is, so no group would get to shrink.
QSize TRibbonTab::minimumSizeHint() const
{
    const QList<TRibbonGroup::Size> smallest(FGroupList.size(), TRibbonGroup::Size::Collapsed);
    return {WidthOf(smallest, StackRows()), QWidget::minimumSizeHint().height()};
}

bool TRibbonTab::event(QEvent *event)
{
    // The base class handles the event first; the fitting then works from the tab's new width.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        FitGroups();
    return handled;
}

// Three groups, each 200 large, 120 small and 60 collapsed, need 610. At a width of 400 all three
// turn small, the last step reaching 370. At 320 the rightmost also collapses, giving 310. If even
// the narrowest sizes do not fit, they are used all the same.
void TRibbonTab::FitGroups()
{
    const int rows = StackRows();
    const int itemsHeight = ItemsHeight();
    QList<TRibbonGroup::Size> sizes(FGroupList.size(), TRibbonGroup::Size::Large);
    // The usual ribbon way: from the right, buttons turn small first; only
    // when that is not enough do groups collapse, again from the right. A
    // step that would not make a group narrower is not taken.
    for (const TRibbonGroup::Size step : {TRibbonGroup::Size::Small, TRibbonGroup::Size::Collapsed})
        for (int i = int(FGroupList.size()) - 1; i >= 0 && WidthOf(sizes, rows) > width(); --i)
            if (FGroupList.at(i)->WidthAt(step, rows) < FGroupList.at(i)->WidthAt(sizes.at(i), rows))
                sizes[i] = step;
    // The collapse that made the tab fit may have saved more than was
    // missing: collapsed groups open again where their buttons fit, the
    // leftmost first.
    for (int i = 0; i < FGroupList.size(); ++i) {
        // Say 50 are missing with all groups small: collapsing the rightmost saves 10, the next
        // one 240. That leaves 200 to spare, too little to reopen the second but enough for the
        // rightmost, which opens again.
        if (sizes.at(i) != TRibbonGroup::Size::Collapsed)
            continue;
        QList<TRibbonGroup::Size> trial = sizes;
        trial[i] = TRibbonGroup::Size::Small;
        if (WidthOf(trial, rows) <= width())
            sizes = trial;
    }
    // Only here are the groups touched. All get the same rows and height, so their buttons line up
    // across the tab.
    for (int i = 0; i < FGroupList.size(); ++i)
        FGroupList.at(i)->SetSize(sizes.at(i), rows, itemsHeight);
}

TRibbonBar::TRibbonBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FQuickAccess = new QHBoxLayout;
    FQuickAccess->setContentsMargins(4, 2, 4, 2);
    FQuickAccess->addStretch(1);
    layout->addLayout(FQuickAccess);

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 4, 0);
    ApplicationButton = new QToolButton(this);
    ApplicationButton->setObjectName(QStringLiteral("ApplicationButton"));
    ApplicationButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(ApplicationButton, &QToolButton::clicked, this, &TRibbonBar::ApplicationButtonClicked);
    tabRow->addWidget(ApplicationButton);
    FTabBar = new QTabBar(this);
    FTabBar->setObjectName(QStringLiteral("RibbonTabs"));
    FTabBar->setDrawBase(false);
    FTabBar->setExpanding(false);
    tabRow->addWidget(FTabBar);
    tabRow->addStretch(1);
    HelpButton = new QToolButton(this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    HelpButton->setAutoRaise(true);
    HelpButton->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(HelpButton, &QToolButton::clicked, this, &TRibbonBar::HelpButtonClicked);
    tabRow->addWidget(HelpButton);
    layout->addLayout(tabRow);

    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("RibbonPages"));
    layout->addWidget(FPages);
    new TRibbonKeyTips(FPages);
    // Works because page and tab have the same index; AddTab adds to both in the same order.
    connect(FTabBar, &QTabBar::currentChanged, FPages, &QStackedWidget::setCurrentIndex);
    // currentChanged stays silent when the active tab is clicked again, hence this second signal.
    // The index is -1 for a click that hits no tab.
    connect(FTabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            emit TabClicked();
    });
}

// The page goes in before its tab: the first tab added becomes current at once, and the signal for
// it must find a page at index 0.
TRibbonTab *TRibbonBar::AddTab(const QString &objectName, const QString &caption)
{
    auto *tab = new TRibbonTab(FPages);
    tab->setObjectName(objectName);
    FPages->addWidget(tab);
    FTabBar->addTab(caption);
    FTabs << tab;
    return tab;
}

// Gives -1 for a tab that is not in this bar; the methods that take a tab then do nothing, or
// report it as not visible.
int TRibbonBar::IndexOf(TRibbonTab *tab) const
{
    return FTabs.indexOf(tab);
}

void TRibbonBar::SetTabCaption(TRibbonTab *tab, const QString &caption)
{
    const int index = IndexOf(tab);
    if (index >= 0)
        FTabBar->setTabText(index, caption);
}

void TRibbonBar::SetTabVisible(TRibbonTab *tab, bool visible)
{
    const int index = IndexOf(tab);
    // Hiding keeps the tab's index, whereas removing it would shift the later tabs away from their
    // pages.
    if (index >= 0)
        FTabBar->setTabVisible(index, visible);
}

bool TRibbonBar::IsTabVisible(TRibbonTab *tab) const
{
    const int index = IndexOf(tab);
    return index >= 0 && FTabBar->isTabVisible(index);
}

void TRibbonBar::SetActiveTab(TRibbonTab *tab)
{
    const int index = IndexOf(tab);
    if (index >= 0)
        FTabBar->setCurrentIndex(index);
}

// The current index is -1 while there are no tabs. value() also gives nullptr for an index FTabs
// does not hold yet, as during the signal sent by the first addTab.
TRibbonTab *TRibbonBar::ActiveTab() const
{
    const int index = FTabBar->currentIndex();
    return index >= 0 ? FTabs.value(index) : nullptr;
}

void TRibbonBar::SetPagesVisible(bool visible)
{
    FPages->setVisible(visible);
}

QToolButton *TRibbonBar::AddQuickAccess(QAction *action)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIconSize(QSize(SmallIcon, SmallIcon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setDefaultAction(action);
    // Inserted ahead of the closing stretch, so buttons and separators stand at the left in the
    // order they were added.
    FQuickAccess->insertWidget(FQuickAccess->count() - 1, button);
    return button;
}

void TRibbonBar::AddQuickAccessSeparator()
{
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("QuickAccessSeparator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    FQuickAccess->insertWidget(FQuickAccess->count() - 1, line);
}
