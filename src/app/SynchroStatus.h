#pragma once

class TFDConnection;

// Whether rows of the open database wait for the next cloud synchronisation.

// True when a record, or one of its status links, keyword links, holdings,
// purchases or sales, carries SYNC = 1; with additional pictures
// synchronised, a changed picture row counts too. Raises EError when the
// query fails.
bool HasPendingRecordChanges(TFDConnection &connection, bool withAdditionalImages);

// True as soon as one of the synchronised lookup lists has a changed row:
// countries, keywords and statuses counted only where they are not
// built-in, conditions, gum conditions and people all rows; one count per
// table in that order, stopping at the first hit.
bool HasPendingLookupChanges(TFDConnection &connection);
