#pragma once

#include "exchange/ExportCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of a field picker.
struct TExportPickerRow {
    bool Selected = false;
    QString ParameterName;
    QString ParameterFieldName;
    int SortOrder = 0; // sort picker: 1 ascending, 2 descending, -1 unticked, 0 never set
    int Position = 0;
};

// The list a field or sort picker shows: the catalogue's fields, the chosen
// ones first in the order of the in-list, the others after them in
// catalogue order; rows keep their place when ticked and move only by
// MoveField. Rows are kept in Position order.
class TExportPickerList {
public:
    enum MoveKind { MoveFirst = 1, MoveUp = 2, MoveDown = 3, MoveLast = 4, MoveDrag = 10 };

    TExportPickerList(const TExportCatalogue &catalogue, bool sortPicker);

    // Ticks and places the entries of the in-list (sort entries may end in
    // " DESC "); entries the catalogue lacks are passed over. The first row
    // becomes current.
    void Show(const QStringList &inList);

    int RowCount() const { return int(FRows.size()); }
    const TExportPickerRow &Row(int index) const { return FRows.at(index); }
    int CurrentRow() const;
    void SetCurrentRow(int index);

    void SetSelected(int index, bool selected);
    void SetSortOrder(int index, int sortOrder);
    // Moves the current row (kinds 1 to 4) or the row at start to end (10);
    // the moved row stays current.
    void MoveField(int kind, int start = 0, int end = 0);

    // Field names of the ticked rows in Position order; sort entries of
    // descending rows end in " DESC ".
    QStringList Result() const;
    bool AllSelected() const;

private:
    void sortRows();

    bool FSortPicker;
    QList<TExportPickerRow> FRows;
    QString FCurrentField;
};
