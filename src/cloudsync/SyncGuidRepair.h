#pragma once

class TFDConnection;

// Gives every row of the fourteen synchronised tables a UNIQUE_GUID of its
// own: an empty one gets a new GUID, and of rows sharing one the lowest ID
// keeps it. A repaired row is marked pending, so the partners receive it
// under its new identity. Each table is repaired in one transaction; a
// failure rolls it back and raises EError naming the table.
// everyRow: every GUID is compared with every other (before a database's
// first export). Otherwise only the GUIDs of pending rows are, through the
// GUID index: a row that shares its GUID got it in a change since the last
// export, and that change left the row marked.
void RepairUniqueGuids(TFDConnection &connection, bool everyRow);
