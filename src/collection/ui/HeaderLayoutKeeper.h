#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

class QTableView;

// Keeps a table view's column layout (order, widths, hidden columns) while
// its rows are read again: the model's reset to no columns would drop it.
// The layout is taken before each reset and put back when the same columns
// return.
class HeaderLayoutKeeper : public QObject {
    Q_OBJECT
public:
    // columns: the names of the model's columns, to tell a layout of other
    // columns apart.
    HeaderLayoutKeeper(QTableView *view, std::function<QStringList()> columns, QObject *parent);

    QTableView *View() const { return FView; }
    QStringList Columns() const { return FColumns(); }
    // The layout shown, or the one kept while the view has no columns;
    // empty before the view first had columns.
    QByteArray Current() const;
    QStringList CurrentColumns() const;
    // Shows the layout now when the view has these columns, else when they
    // return.
    void Apply(const QByteArray &state, const QStringList &columns);
    bool HasColumns() const;

private:
    void remember();
    void restore();

    QTableView *FView;
    std::function<QStringList()> FColumns;
    QByteArray FState;
    QStringList FStateColumns;
};
