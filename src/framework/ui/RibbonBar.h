#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

// One group of a ribbon tab: a row of tool buttons bound to actions, with
// its caption underneath.
class TRibbonGroup : public QFrame {
    Q_OBJECT
public:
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
    // Any other control (a list, a label).
    void AddWidget(QWidget *widget);

private:
    QToolButton *NewButton(bool large);

    QHBoxLayout *FItems;
    QLabel *FCaption;
};

// One page of the ribbon: groups side by side.
class TRibbonTab : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonTab(QWidget *parent = nullptr);
    TRibbonGroup *AddGroup(const QString &objectName, const QString &caption);

private:
    QHBoxLayout *FGroups;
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
