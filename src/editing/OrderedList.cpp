/*
 * Maintains POS as a running order from 1 while rows are added, removed or moved. OpenGap,
 * CloseGap and Move renumber through shift, which posts the affected rows one by one, and then
 * choose the current row themselves. The changes are posted to the data set only; applying them is
 * left to the caller.
 */
#include "editing/OrderedList.h"

#include "database/CachedDataSet.h"

#include <QList>

namespace OrderedList {
namespace {

const QString kPos = QStringLiteral("POS");

int positionOf(const CachedDataSet &list)
{
    return list.Value(kPos).toInt();
}

// Bookmarks first: every post re-sorts the rows, so walking the view while
// changing POS would skip or repeat rows.
QList<TBookmark> visibleRows(const CachedDataSet &list)
{
    QList<TBookmark> rows;
    rows.reserve(list.RecordCount());
    for (int row = 0; row < list.RecordCount(); ++row)
        rows << list.BookmarkAt(row);
    return rows;
}

void setPosition(CachedDataSet &list, int position)
{
    list.Edit();
    list.SetValue(kPos, position);
    list.Post();
}

// Adds delta to the POS of every visible row whose POS lies in [low, high].
void shift(CachedDataSet &list, int low, int high, int delta)
{
    for (TBookmark row : visibleRows(list)) {
        if (!list.GotoBookmark(row))
            continue;
        const int position = positionOf(list);
        // Zero and negative positions are skipped, which leaves alone the row that Move has
        // parked.
        if (position > 0 && position >= low && position <= high)
            setPosition(list, position + delta);
    }
}

int lastPosition(const CachedDataSet &list)
{
    int last = 0;
    const int field = list.FieldIndex(kPos);
    for (int row = 0; row < list.RecordCount(); ++row)
        last = qMax(last, list.ValueAt(row, field).toInt());
    return last;
}

} // namespace

int AppendPosition(const CachedDataSet &list)
{
    // Relies on positions running from 1 without gaps: three rows give 4.
    return list.RecordCount() + 1;
}

void OpenGap(CachedDataSet &list, int position)
{
    const TBookmark current = list.GetBookmark();
    list.DisableControls();
    shift(list, position, lastPosition(list), 1);
    list.GotoBookmark(current);
    list.EnableControls();
}

void CloseGap(CachedDataSet &list, int position)
{
    list.DisableControls();
    shift(list, position + 1, lastPosition(list), -1);
    // Unlike OpenGap, this restores no bookmark; the first row becomes current.
    list.First();
    list.EnableControls();
}

bool Move(CachedDataSet &list, TMoveMode mode)
{
    if (list.IsEmpty())
        return false;
    const TBookmark moved = list.GetBookmark();
    const int from = positionOf(list);
    switch (mode) {
    case TMoveMode::First: list.First(); break;
    case TMoveMode::Up: list.Prior(); break;
    case TMoveMode::Down: list.Next(); break;
    case TMoveMode::Last: list.Last(); break;
    }
    // The step only reads the target's POS. At the end of the list the row stays the same, so both
    // values match and nothing changes.
    const int to = positionOf(list);
    list.GotoBookmark(moved);
    if (from == to)
        return false;
    list.DisableControls();
    // Parked at a negative POS to keep it out of the shift. Moving 4 to 2 sets -4, turns 2 and 3
    // into 3 and 4, then posts 2.
    setPosition(list, -from);
    if (to < from)
        shift(list, to, from - 1, 1);
    else
        shift(list, from + 1, to, -1);
    list.GotoBookmark(moved);
    setPosition(list, to);
    list.GotoBookmark(moved);
    list.EnableControls();
    return true;
}

}
