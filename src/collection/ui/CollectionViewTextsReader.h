#pragma once

#include "collection/ViewTexts.h"

#include <QStringList>

class GridFooter;
class QAbstractItemView;

// The texts a view over a dataset model shows, for its exports and
// printouts. A table view gives its visible columns in display order, each
// value as the column's delegate shows it; a list view is a card view and
// gives cardFields. Pictures are left out; the status columns give the
// status names. footer, when shown, gives the footer row.
TViewTexts ReadViewTexts(const QAbstractItemView *view, const QStringList &cardFields,
                         const GridFooter *footer = nullptr);
