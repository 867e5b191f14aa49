#pragma once

#include <QColor>
#include <QObject>
#include <QSet>

class QTableView;

// Shades the columns the records are sorted by in light grey, under the
// cells, for a table view.
class SortColumnShading : public QObject {
    Q_OBJECT
public:
    explicit SortColumnShading(QTableView *table);

    void SetColumns(const QSet<int> &columns);
    const QSet<int> &Columns() const { return FColumns; }

    static QColor Colour() { return QColor(0xF2, 0xF2, 0xF2); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *FTable;
    QSet<int> FColumns;
};
