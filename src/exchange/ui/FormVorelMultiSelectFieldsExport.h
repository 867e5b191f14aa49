#pragma once

#include "exchange/ExportFieldPicker.h"

#include <QDialog>
#include <QTableWidget>

#include <memory>
#include <vector>

// A picker's grid over its list: a tick, the caption and, for the sort
// picker, the direction; no headings, incremental search as the user types.
class TExportPickerGrid : public QTableWidget {
    Q_OBJECT
public:
    TExportPickerGrid(TExportPickerList &list, bool sortPicker, QWidget *parent = nullptr);
    void Refresh();
    // Moves the current field; kinds of TExportPickerList::MoveKind.
    void Move(int kind);

protected:
    // A field dragged within its own grid is dropped on the row under the
    // cursor; a drag from another grid is refused.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void cellChangedByUser(int row, int column);
    bool acceptsDrag(const QDropEvent *event) const;

    TExportPickerList &FList;
    bool FSortPicker;
    bool FFilling = false;
    int FDragRow = -1; // the row pressed, which a drag carries
};

// The three field pickers: record fields ("Select Fields for Export"), sort
// fields ("Select Sort Fields") and the holding, purchase and sale fields
// ("Select Fields for Export - Additional"). Each list keeps its rows to its
// own grid.
class TExportFieldPickerDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Fields, Sort, Additional };

    // One catalogue and in-list per grid: one for Fields and Sort, three
    // (holdings, purchases, sales) for Additional.
    TExportFieldPickerDialog(Kind kind, const QList<TExportCatalogue> &catalogues, const QList<QStringList> &inLists,
                             QWidget *parent = nullptr);

    int ListCount() const { return int(FLists.size()); }
    const TExportPickerList &List(int index) const { return *FLists.at(index); }

private:
    std::vector<std::unique_ptr<TExportPickerList>> FLists;
};
