/*
 * Keeps a stacked page and a checkable button in step under one group index, handed out by
 * AddGroup in call order. A click arrives at SetActiveGroup through the button group's idClicked,
 * and code calls the same method, so both ways switch the page and signal alike. Collapsing hides
 * the pages and narrows the pane but leaves the active group as it was.
 */
#include "NavigationBar.h"

#include <QButtonGroup>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TNavigationBar::TNavigationBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    FCollapse = new QToolButton(this);
    FCollapse->setObjectName(QStringLiteral("btnNavBarCollapse"));
    FCollapse->setAutoRaise(true);
    FCollapse->setArrowType(Qt::LeftArrow);
    connect(FCollapse, &QToolButton::clicked, this, [this] { SetCollapsed(!FCollapsed); });
    layout->addWidget(FCollapse, 0, Qt::AlignRight);
    FControls = new QStackedWidget(this);
    layout->addWidget(FControls, 1);
    FButtonColumn = new QVBoxLayout;
    FButtonColumn->setSpacing(1);
    layout->addLayout(FButtonColumn);
    FButtonGroup = new QButtonGroup(this);
    FButtonGroup->setExclusive(true);
    connect(FButtonGroup, &QButtonGroup::idClicked, this, &TNavigationBar::SetActiveGroup);
}

int TNavigationBar::AddGroup(const QString &objectName, const QString &caption, const QIcon &icon)
{
    // The count before the append is the new index: 0 for the first group, then 1. Page and button
    // are added in the same call, which keeps their indexes equal.
    const int group = int(FButtons.size());
    auto *control = new QWidget(FControls);
    control->setObjectName(objectName + QStringLiteral("Control"));
    auto *controlLayout = new QVBoxLayout(control);
    controlLayout->setContentsMargins(0, 0, 0, 0);
    FControls->addWidget(control);

    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    // A group added while collapsed must start icon-only, since SetCollapsed restyles just the
    // buttons present when it runs.
    button->setToolButtonStyle(FCollapsed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setText(caption);
    button->setToolTip(caption);
    FButtonGroup->addButton(button, group);
    FButtonColumn->addWidget(button);
    FButtons << button;
    FCaptions << caption;
    if (FActiveGroup < 0) {
        FActiveGroup = group; // the first group is active as designed, without an event
        button->setChecked(true);
        FControls->setCurrentIndex(group);
    }
    return group;
}

void TNavigationBar::SetGroupCaption(int group, const QString &caption)
{
    if (group < 0 || group >= FButtons.size())
        return;
    FCaptions[group] = caption;
    FButtons[group]->setText(caption);
    FButtons[group]->setToolTip(caption);
}

QWidget *TNavigationBar::GroupControl(int group) const
{
    return group >= 0 && group < FControls->count() ? FControls->widget(group) : nullptr;
}

void TNavigationBar::SetActiveGroup(int group)
{
    if (group < 0 || group >= FButtons.size())
        return;
    // Needed for calls from code; a clicked button is checked already. setChecked emits no click,
    // so this does not re-enter.
    FButtons[group]->setChecked(true);
    if (group == FActiveGroup)
        return;
    FActiveGroup = group;
    FControls->setCurrentIndex(group);
    emit ActiveGroupChanged();
}

void TNavigationBar::SetCollapsed(bool collapsed)
{
    // Compared before the field is overwritten: the look is applied again on a repeated call, the
    // signal is not.
    const bool changed = collapsed != FCollapsed;
    FCollapsed = collapsed;
    FControls->setVisible(!collapsed);
    setMaximumWidth(collapsed ? 60 : QWIDGETSIZE_MAX);
    FCollapse->setArrowType(collapsed ? Qt::RightArrow : Qt::LeftArrow);
    for (QToolButton *button : std::as_const(FButtons))
        button->setToolButtonStyle(collapsed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    updateGeometry();
    if (changed)
        emit CollapsedChanged(collapsed);
}

QSize TNavigationBar::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    // A layout hint of 30 becomes 50, one of 120 stays.
    hint.setWidth(qMax(hint.width(), 50));
    return hint;
}
