#pragma once

#include <QTableView>

#include <functional>

class CachedDataSet;

// A grey line under each row's cells with the row's note, across the row:
// rows twice as high, cells kept to the upper line.
namespace NotePreviewRows {

// The note of a row on one line (line breaks as blanks); empty for none.
QString OneLine(const CachedDataSet &rows, int row);
void SetRowHeight(QTableView *view);
// Cells keep to the upper line; the lower one is the preview's.
void KeepCellsUp(QStyleOptionViewItem *option);
// Draws the notes of the visible rows over the painted cells.
void Paint(QTableView *view, const std::function<QString(int row)> &noteOf);

}

// A dataset's grid with its NOTE column shown that way.
class NotePreviewGrid : public QTableView {
    Q_OBJECT
public:
    NotePreviewGrid(const CachedDataSet &rows, QWidget *parent);
    QString NotePreview(int row) const;

protected:
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    const CachedDataSet &FRows;
};
