#pragma once

class TFDConnection;

// Gives every row of the fourteen synchronised tables a UNIQUE_GUID of its
// own: an empty one gets a new GUID, and of rows sharing one the lowest ID
// keeps it. A repaired row is marked pending, so the partners receive it
// under its new identity. Each table is repaired in one transaction; a
// failure rolls it back and raises EError naming the table.
// The GUIDs compared with the whole table, through its GUID index, are those
// the shared-GUID notes hold (database/SharedGuidLog.h): every write of a
// GUID another row holds, pending or not, since the last repair, which
// clears the notes it read. everyRow (before a database's first export) or
// a whole-table note compares every GUID with every other.
void RepairUniqueGuids(TFDConnection &connection, bool everyRow);
