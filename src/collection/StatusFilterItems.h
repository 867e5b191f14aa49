#pragma once

#include "framework/CheckListItem.h"

#include <QList>

class TFDConnection;

// The values of the filter panel's status list: every status linked to at
// least one record, by group and position, its ID as the tag.
QList<CheckListItem> StatusFilterItems(TFDConnection &connection);
