#pragma once

#include "collection/StatusTree.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QSplitter;
class QToolButton;
class QTreeView;
class StatusTreeModel;
class TFDConnection;

// The status box of the statistics page's side panel: the groups and
// statuses in use with their ticks. Quick successive ticks are settled by
// the check rules once, a second after the last; ReloadNeeded follows when
// the figures must change.
class StatisticsStatusBox : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsStatusBox(QWidget *parent);

    // Rebuilds the tree from the database; with `locate` the ticks and the
    // current row are carried over. False when ticked statuses were
    // remembered and none exists any more. Raises EError on a query error,
    // the tree staying as it was.
    bool Rebuild(TFDConnection &connection, int language, bool locate);
    // Unticks every status and ticks "all".
    void Reset();
    const StatusTreeData &Tree() const;
    // The ticked IDs as the WHERE builder takes them; "all" while empty.
    QList<qint64> TickedIds() const;
    QTreeView *View() const { return dbgViewByStatus; }
    void Retranslate();
    // The splitter whose first pane the box is: opening and closing size
    // the box through it, and its handle shows only while the box is open.
    void AttachSplitter(QSplitter *splitter);

protected:
    void resizeEvent(QResizeEvent *event) override;

signals:
    void ReloadNeeded();

private:
    void settleTicks();
    void setOpen(bool open);
    void showArrow();

    StatusTreeModel *FModel;
    QTreeView *dbgViewByStatus;
    QToolButton *imgbtnStatus;
    QTimer tmrViewByListStatus;
    qint64 FLastTicked = 0;
    QPointer<QSplitter> FSplitter;
};
