#pragma once

#include <QColor>
#include <QObject>

#include <functional>

class QTableView;

// Paints the rows a predicate picks in a colour, under the cells of a table
// view (the holdings grid's stored rows in green).
class StoredRowShading : public QObject {
    Q_OBJECT
public:
    StoredRowShading(QTableView *table, std::function<bool(int row)> shaded);

    static QColor Colour() { return QColor(0xBB, 0xF2, 0xB5); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *FTable;
    std::function<bool(int)> FShaded;
};
