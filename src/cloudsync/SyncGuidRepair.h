#pragma once

class TFDConnection;

// Gives every row of the fourteen synchronised tables a UNIQUE_GUID of its
// own: an empty one gets a new GUID, and of rows sharing one the lowest ID
// keeps it. A repaired row is marked pending, so the partners receive it
// under its new identity. Each table is repaired in one transaction; a
// failure rolls it back and raises EError naming the table.
void RepairUniqueGuids(TFDConnection &connection);
