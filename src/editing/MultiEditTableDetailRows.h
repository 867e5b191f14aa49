#pragma once

#include "collection/CollectionDetailRows.h"

// The rows of the table-style bulk editor's "Details" pane: the categories
// and rows of the browser's details, where only the fields the grid does not
// offer as columns of their own edit here (the year of issue a second time,
// under "Issued / Expiry", as an editable row).
const QVector<CollectionDetailRow> &MultiEditTableDetailRows();
