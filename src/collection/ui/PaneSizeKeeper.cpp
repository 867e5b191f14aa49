/*
 * Holds one pane at a remembered size: a drag or Restore sets FKept, and a resize of the splitter
 * applies it again.
 */
#include "collection/ui/PaneSizeKeeper.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QSplitter>

PaneSizeKeeper::PaneSizeKeeper(QSplitter *splitter, int pane, QObject *parent)
    : QObject(parent), FSplitter(splitter), FPane(pane)
{
    splitter->installEventFilter(this);
    // setSizes does not emit splitterMoved, so apply cannot overwrite FKept with a size it had to
    // cut down.
    connect(splitter, &QSplitter::splitterMoved, this, [this] { FKept = FSplitter->sizes().value(FPane); });
}

void PaneSizeKeeper::Restore(int size)
{
    FKept = qMax(0, size);
    apply();
}

int PaneSizeKeeper::Size() const
{
    if (FKept > 0)
        return FKept;
    QWidget *pane = FSplitter->widget(FPane);
    return pane && !pane->isHidden() ? FSplitter->sizes().value(FPane) : 0;
}

bool PaneSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FSplitter && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

void PaneSizeKeeper::apply()
{
    QList<int> sizes = FSplitter->sizes();
    const int total = FSplitter->orientation() == Qt::Horizontal ? FSplitter->width() : FSplitter->height();
    if (FKept <= 0 || total <= 0 || sizes.size() != 2 || FSplitter->widget(FPane)->isHidden()
        || FSplitter->widget(1 - FPane)->isHidden())
        return;
    const int both = sizes[0] + sizes[1];
    // The other pane keeps at least one pixel: with 300 in both and 400 kept, the panes get 299
    // and 1. FKept stays 400 for when there is room again.
    const int kept = qMin(FKept, both - 1);
    sizes[1 - FPane] = both - kept;
    sizes[FPane] = kept;
    FSplitter->setSizes(sizes);
}
