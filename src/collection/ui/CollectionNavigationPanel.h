#pragma once

#include "collection/StatusCheckRules.h"
#include "collection/ViewByList.h"

#include <QWidget>

class AsyncDatabaseTask;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeView;
class StatusTreeModel;

// The Collections tab's side panel for the main window's navigation bar:
// the "View by" list above the status tree.
class CollectionNavigationPanel : public QWidget {
    Q_OBJECT
public:
    CollectionNavigationPanel(StatusTreeModel *statusModel, QWidget *parent);

    // The dimension captions of the combo, in the current language.
    void ShowDimensions();
    // Fills the "View by" list; the row that was current stays current
    // when it is still there, else the first row is.
    void ShowViewByRows(const QVector<ViewByRow> &rows, int language);
    // The rows with their ticks as the list shows them.
    QVector<ViewByRow> ViewByRows() const;
    // Sets the ticks by row key without telling the tick handler.
    void SetViewByChecks(const QVector<ViewByTickRow> &rows);
    // The tick rules' rows, keyed by ViewByRowKey.
    QVector<ViewByTickRow> ViewByTickRows() const;

    // Rebuilds the status tree from a read on a connection of its own, so a
    // page that does not depend on its ticks need not wait for its counts;
    // the tree stays disabled meanwhile. A rebuild by the form supersedes it
    // after CancelStatusTreeLoad.
    void LoadStatusTreeInBackground(const QString &databasePath, int language);
    void CancelStatusTreeLoad();

signals:
    // A row's tick changed by the user; the row's key.
    void ViewByTicked(const QString &key);

public:

    QGroupBox *gbViewByList;
    QComboBox *cbViewBy;
    QListWidget *dbgViewByList;
    QGroupBox *gbViewByStatus;
    QTreeView *dbgViewByStatus;
    // The pin of the main window's navigation pane, the status box's fold
    // button and "Customize..." (the status list editor).
    QToolButton *imgbtnNavBar;
    QToolButton *imgbtnStatus;
    QPushButton *btnStatusCustomize;
    static constexpr int StatusClosedHeight = 21;
    bool StatusExpanded() const { return FStatusExpanded; }
    void SetStatusExpanded(bool expanded);

public slots:
    // The pin's picture: unpinned while the pane is collapsed.
    void ShowNavBarCollapsed(bool collapsed);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void statusTreeRead(quint64 request, const QVariant &answer);

    QVector<ViewByRow> FViewByRows;
    QLabel *FHeader;
    QSplitter *spQuickFilter;
    bool FStatusExpanded = true;
    StatusTreeModel *FStatusModel;
    AsyncDatabaseTask *FStatusTreeReader = nullptr;
    quint64 FStatusTreeRequest = 0;
};
