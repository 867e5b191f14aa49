#include "RibbonBar.h"

#include "framework/ui/RibbonKeyTips.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int LargeIcon = 32;
constexpr int SmallIcon = 16;

}

TRibbonGroup::TRibbonGroup(const QString &caption, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    FItems = new QHBoxLayout;
    FItems->setSpacing(2);
    layout->addLayout(FItems, 1);
    FCaption = new QLabel(caption, this);
    FCaption->setAlignment(Qt::AlignHCenter);
    FCaption->setEnabled(false); // drawn in the palette's quiet colour
    layout->addWidget(FCaption);
}

void TRibbonGroup::SetCaption(const QString &caption)
{
    FCaption->setText(caption);
}

QString TRibbonGroup::Caption() const
{
    return FCaption->text();
}

QToolButton *TRibbonGroup::NewButton(bool large)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(large ? LargeIcon : SmallIcon, large ? LargeIcon : SmallIcon));
    if (large)
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    FItems->addWidget(button);
    return button;
}

QToolButton *TRibbonGroup::AddLargeButton(QAction *action)
{
    QToolButton *button = NewButton(true);
    button->setDefaultAction(action);
    return button;
}

QToolButton *TRibbonGroup::AddSmallButton(QAction *action)
{
    QToolButton *button = NewButton(false);
    button->setDefaultAction(action);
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
    return button;
}

void TRibbonGroup::AddWidget(QWidget *widget)
{
    widget->setParent(this);
    FItems->addWidget(widget);
}

TRibbonTab::TRibbonTab(QWidget *parent) : QWidget(parent)
{
    FGroups = new QHBoxLayout(this);
    FGroups->setContentsMargins(2, 2, 2, 2);
    FGroups->setSpacing(3);
    FGroups->addStretch(1);
}

TRibbonGroup *TRibbonTab::AddGroup(const QString &objectName, const QString &caption)
{
    auto *group = new TRibbonGroup(caption, this);
    group->setObjectName(objectName);
    FGroups->insertWidget(FGroups->count() - 1, group);
    return group;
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
    connect(FTabBar, &QTabBar::currentChanged, FPages, &QStackedWidget::setCurrentIndex);
    connect(FTabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            emit TabClicked();
    });
}

TRibbonTab *TRibbonBar::AddTab(const QString &objectName, const QString &caption)
{
    auto *tab = new TRibbonTab(FPages);
    tab->setObjectName(objectName);
    FPages->addWidget(tab);
    FTabBar->addTab(caption);
    FTabs << tab;
    return tab;
}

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
