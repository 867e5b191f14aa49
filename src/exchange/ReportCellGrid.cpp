/*
 * Rebuilds a table from text items that are known only by their place on a page. ReportPagesToGrid
 * rounds the positions, gathers the items of each page by their top edge, and then lays them out
 * over the left edges found on all chosen pages. WithoutEmptyColumns works on a finished grid, and
 * IsReportCellNumber judges a single cell text.
 */
#include "exchange/ReportCellGrid.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Positions closer than this share a row or a column.
constexpr double Snap = 1.0;

// Rounds to the nearest multiple of Snap: 9.6 and 10.4 both become 10, while 10.6 becomes 11.
// Rounded values compare exactly equal, which the map keys and the search for a column below
// depend on.
double snapped(double value)
{
    return std::round(value / Snap) * Snap;
}

}

// Each row must be at least as wide as ColumnLefts, since cells are read by column index. A grid
// without rows loses all its columns.
TReportCellGrid TReportCellGrid::WithoutEmptyColumns() const
{
    TReportCellGrid result;
    QList<int> kept;
    for (int column = 0; column < ColumnCount(); ++column) {
        const bool used = std::any_of(Rows.begin(), Rows.end(),
                                      [column](const QStringList &row) { return !row.at(column).isEmpty(); });
        if (used) {
            kept << column;
            result.ColumnLefts << ColumnLefts.at(column);
        }
    }
    for (const QStringList &row : Rows) {
        QStringList cells;
        for (int column : kept)
            cells << row.at(column);
        result.Rows << cells;
    }
    return result;
}

TReportCellGrid ReportPagesToGrid(const TReportPageStore &pages, const QList<int> &pageNumbers)
{
    struct Cell {
        double Left;
        QString Text;
        QVariant Value;
        QString Format;
    };
    // One map per page keeps lines at the same height on different pages apart, and its sorted
    // keys give the rows from top to bottom.
    QList<QMap<double, QList<Cell>>> lines;   // per page: top -> cells
    QList<double> lefts;
    for (int number : pageNumbers) {
        QMap<double, QList<Cell>> page;
        for (const TReportPageItem &item : pages.Page(number - 1).Items) {
            if (item.Kind != TReportItemKind::Text || item.Text.isEmpty())
                continue;
            const double left = snapped(item.Rect.left());
            page[snapped(item.Rect.top())] << Cell{left, QString(item.Text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                                   item.Value, item.NumberFormat};
            // Collected over all pages, so a left edge means the same column on each of them.
            if (!lefts.contains(left))
                lefts << left;
        }
        lines << page;
    }
    std::sort(lefts.begin(), lefts.end());
    TReportCellGrid grid;
    grid.ColumnLefts = lefts;
    grid.NumbersFromTexts = true;
    for (const auto &page : std::as_const(lines)) {
        for (const QList<Cell> &cells : page) {
            QStringList row(lefts.size());
            QVariantList values(lefts.size());
            QStringList formats(lefts.size());
            for (const Cell &cell : cells) {
                const qsizetype column = lefts.indexOf(cell.Left);
                QString &target = row[column];
                // Two texts in one cell are text.
                values[column] = target.isEmpty() ? cell.Value : QVariant();
                formats[column] = target.isEmpty() ? cell.Format : QString();
                // The typed value and format are settled before this line because they depend on
                // the cell still being empty. "12" followed by "pcs" gives "12 pcs" without a
                // value.
                target = target.isEmpty() ? cell.Text : target + QLatin1Char(' ') + cell.Text;
            }
            grid.Rows << row;
            grid.Values << values;
            grid.CellFormats << formats;
        }
    }
    return grid;
}

bool IsReportCellNumber(const QString &text)
{
    // Accepts "0.5" and "-12", but not "007", "1,5", "+3" or ".5".
    static const QRegularExpression number(QStringLiteral(R"(^-?(0|[1-9]\d*)(\.\d+)?$)"));
    return number.match(text).hasMatch();
}
