#pragma once

#include "collection/CollectionDetailRows.h"

class CachedDataSet;
class DataSetTableModel;
class QTableWidget;

// Fills a details grid (caption and value columns) with the rows of the
// record current in main, a bold heading before each category; a row whose
// field main lacks is left out. The value cells carry the row's place in
// rows and its editability for CollectionRightPaneDelegate.
void FillDetailRows(QTableWidget *grid, const QVector<CollectionDetailRow> &rows, const CachedDataSet &main,
                    const DataSetTableModel *model);
// Sets the captions and headings again in the current language.
void CaptionDetailRows(QTableWidget *grid, const QVector<CollectionDetailRow> &rows);
