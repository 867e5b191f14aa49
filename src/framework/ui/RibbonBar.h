#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QWidget>

class QAction;
class QEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

// One group of a ribbon tab: tool buttons bound to actions, with its caption
// underneath. When its tab is narrow the group gives way: its buttons turn
// small and stack, and at last one drop-down button holds them all.
class TRibbonGroup : public QFrame {
    Q_OBJECT
public:
    enum class Size { Large, Small, Collapsed };

    explicit TRibbonGroup(const QString &caption, QWidget *parent = nullptr);

    void SetCaption(const QString &caption);
    QString Caption() const;

    // A large button (icon above the text) or a small one (icon beside it).
    QToolButton *AddLargeButton(QAction *action);
    QToolButton *AddSmallButton(QAction *action);
    // A button that runs its action and opens a menu of more from its arrow.
    QToolButton *AddSplitButton(QAction *action, const QList<QAction *> &menuActions);
    // A button that only opens a menu.
    QToolButton *AddMenuButton(const QString &caption, const QList<QAction *> &menuActions);
    // Any other control; a group with a list or an edit box never collapses.
    void AddWidget(QWidget *widget);

    // `rows` is how many small buttons stack in one column; the buttons'
    // area keeps `itemsHeight` in every size, so the ribbon keeps its height.
    void SetSize(Size size, int rows, int itemsHeight);
    Size CurrentSize() const { return FSize; }
    bool CanCollapse() const;
    int WidthAt(Size size, int rows) const;
    int LargeItemsHeight() const;
    int SmallButtonHeight() const;
    // The drop-down button that stands for the group while it is collapsed.
    QToolButton *CollapsedButton() const { return FCollapsed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Item {
        QWidget *Widget;
        QToolButton *Button;
        bool Large;
    };
    QToolButton *NewButton(bool large);
    QSize ButtonSize(const QToolButton *button, bool large) const;
    QSize ItemSize(const Item &item, bool large) const;
    QList<QList<const Item *>> Columns(Size size, int rows) const;
    void Arrange();
    void FillCollapsedMenu();

    QList<Item> FEntries;
    QWidget *FItemsBox;
    QToolButton *FCollapsed;
    QToolButton *FProbe;
    QMenu *FProbeMenu;
    // The probe's measures by what they depend on: fitting a tab asks for
    // each button's size many times, and measuring its text is slow.
    mutable QHash<QString, QSize> FProbeSizes;
    QLabel *FCaption;
    Size FSize = Size::Large;
    int FRows = 3;
};

// One page of the ribbon: groups side by side, made smaller from the right
// when the page is narrower than they need.
class TRibbonTab : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonTab(QWidget *parent = nullptr);
    TRibbonGroup *AddGroup(const QString &objectName, const QString &caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How many small buttons stack in a column beside a large one.
    int StackRows() const;
    int ItemsHeight() const;

protected:
    bool event(QEvent *event) override;

private:
    int WidthOf(const QList<TRibbonGroup::Size> &sizes, int rows) const;
    void FitGroups();

    QHBoxLayout *FGroups;
    QList<TRibbonGroup *> FGroupList;
};

// The command bar at the top of the main window: the application button
// (opens the backstage page), a quick-access row, tabs of groups, and a
// help button.
class TRibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonBar(QWidget *parent = nullptr);

    TRibbonTab *AddTab(const QString &objectName, const QString &caption);
    void SetTabCaption(TRibbonTab *tab, const QString &caption);
    void SetTabVisible(TRibbonTab *tab, bool visible);
    bool IsTabVisible(TRibbonTab *tab) const;
    void SetActiveTab(TRibbonTab *tab);
    TRibbonTab *ActiveTab() const;
    // Hides the groups of every tab (the tab row stays), for a page that
    // takes the ribbon's place.
    void SetPagesVisible(bool visible);
    QList<TRibbonTab *> Tabs() const { return FTabs; }

    QToolButton *AddQuickAccess(QAction *action);
    // A line between the quick-access buttons before and after it.
    void AddQuickAccessSeparator();

    QToolButton *ApplicationButton;
    QToolButton *HelpButton;

signals:
    void ApplicationButtonClicked();
    void HelpButtonClicked();
    // A tab was clicked, also the one already active.
    void TabClicked();

private:
    int IndexOf(TRibbonTab *tab) const;

    QHBoxLayout *FQuickAccess;
    QTabBar *FTabBar;
    QStackedWidget *FPages;
    QList<TRibbonTab *> FTabs;
};
