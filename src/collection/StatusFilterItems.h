#pragma once

#include "framework/CheckListItem.h"

#include <QList>

class TFDConnection;

// The values of the filter panel's status list: every status linked to at
// least one record, in the order of the groups' and then the statuses'
// positions, its ID as the tag. A failing read raises EError.
QList<CheckListItem> StatusFilterItems(TFDConnection &connection);
