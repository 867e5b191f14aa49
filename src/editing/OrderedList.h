#pragma once

class CachedDataSet;

// The order of the lists whose rows carry POS 1 to n without gaps
// (conditions, gum conditions, quantity kinds, status groups and the
// statuses of a group). Each routine works on the visible rows of a dataset
// indexed by POS and posts every row it changes on its own, so the row
// events mark each of them; nothing is written to the database here.
namespace OrderedList {

enum class TMoveMode { First = 1, Up = 2, Down = 3, Last = 4 };

// The place of a row appended at the end: n + 1.
int AppendPosition(const CachedDataSet &list);
// Before inserting at position: every row from there moves one down.
void OpenGap(CachedDataSet &list, int position);
// After deleting the row of position: the rows below it move one up.
void CloseGap(CachedDataSet &list, int position);
// Moves the current row to the first place, one up, one down or to the last
// place. The moved row is parked at minus its place while the rows between
// shift, then takes its new place; the cursor stays on it. Returns false,
// with nothing changed, when the row already stands there.
bool Move(CachedDataSet &list, TMoveMode mode);

}
