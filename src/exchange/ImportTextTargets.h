#pragma once

#include "exchange/ImportTextFormat.h"

#include <QString>
#include <QVector>

// The tables a text line fills.
enum class TImportTable { Record = 1, Holding = 2, Purchase = 3 };

enum class TImportValueType { Text = 0, Lookup = 1, Date = 2, PictureFile = 3, Integer = 4, Decimal = 5 };

// One target field of the mapping and the file column mapped to it.
struct TImportTarget {
    QString FieldName;
    QString Caption;
    TImportTable Table = TImportTable::Record;
    TImportValueType Type = TImportValueType::Text;
    int SourceColumn = -1; // 0-based column of the file, -1 when not mapped
    QString SourceCaption;
};

// One column of the file as the mapping offers it.
struct TImportSourceColumn {
    QString FieldName; // the caption line's item as split
    int FieldNumber = 0;
    QString FieldCaption;
};

// The 60 targets in their fixed order, captions in the interface language.
QVector<TImportTarget> BuildTargetFieldList();

// The columns of the caption line: "Name (Column 1)" when the line holds
// field names, else "Column 1 - Germany"; none for an empty or blank line.
QVector<TImportSourceColumn> BuildSourceFieldList(const TImportTextLine &captionLine, bool firstRowHasNames,
                                                  QChar qualifier);

// Gives each column, in file order, to the first target without a column
// whose caption contains the column's name (ASCII letters compared
// upper-cased); every column goes to one target at most.
void MapColumnsAutomatically(QVector<TImportTarget> &targets, const QVector<TImportSourceColumn> &columns);
