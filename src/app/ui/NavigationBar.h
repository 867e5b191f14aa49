#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The navigation pane on the main window's left: one group per module, the
// active group's control (where the module shows its own panel) above the
// group buttons. The pane collapses to its buttons' icons and expands again.
class TNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit TNavigationBar(QWidget *parent = nullptr);

    int AddGroup(const QString &objectName, const QString &caption, const QIcon &icon);
    void SetGroupCaption(int group, const QString &caption);
    int GroupCount() const { return int(FButtons.size()); }
    // The container that receives a module's navigation panel.
    QWidget *GroupControl(int group) const;

    int ActiveGroup() const { return FActiveGroup; }
    // Makes a group active; ActiveGroupChanged follows only when it changed.
    void SetActiveGroup(int group);

    Q_INVOKABLE bool IsCollapsed() const { return FCollapsed; }
    Q_INVOKABLE void SetCollapsed(bool collapsed);

    QSize minimumSizeHint() const override;

signals:
    void ActiveGroupChanged();
    void CollapsedChanged(bool collapsed);

private:
    QStackedWidget *FControls;
    QVBoxLayout *FButtonColumn;
    QButtonGroup *FButtonGroup;
    QToolButton *FCollapse;
    QList<QToolButton *> FButtons;
    QList<QString> FCaptions;
    int FActiveGroup = -1;
    bool FCollapsed = false;
};
