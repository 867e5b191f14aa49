#include "exchange/ViewPages.h"

#include <algorithm>

namespace {

constexpr double Margin = 12.7;
constexpr double RowHeight = 5;
constexpr double CardLineHeight = 4.5;
constexpr double CardGap = 3;
constexpr double CellPadding = 1;

TReportPageItem textItem(const QRectF &rect, const QString &text, bool bold, bool frame)
{
    TReportPageItem item;
    item.Rect = rect;
    item.Text = text;
    item.Font.Family = QStringLiteral("DejaVu Sans");
    item.Font.Size = 8;
    item.Font.Bold = bold;
    item.Align = int(Qt::AlignLeft | Qt::AlignVCenter);
    item.Frame = frame;
    return item;
}

// Widths in proportion to each column's longest text, fitted to the page.
QList<double> columnWidths(const TViewTexts &texts, double pageWidth)
{
    QList<double> weights;
    for (int column = 0; column < texts.Captions.size(); ++column) {
        qsizetype longest = texts.Captions.at(column).size();
        for (const QStringList &row : texts.Rows)
            longest = std::max(longest, row.value(column).size());
        weights << double(std::clamp<qsizetype>(longest, 6, 40));
    }
    double total = 0;
    for (double weight : std::as_const(weights))
        total += weight;
    const double scale = total > 0 ? std::min(2.2, pageWidth / total) : 0;
    for (double &weight : weights)
        weight *= scale;
    return weights;
}

void addCells(TReportPage &page, const QList<double> &widths, double top, const QStringList &cells, bool bold)
{
    double left = Margin;
    for (int column = 0; column < widths.size(); ++column) {
        const QRectF cell(left, top, widths.at(column), RowHeight);
        TReportPageItem frame = textItem(cell, QString(), bold, true);
        page.Items << frame
                   << textItem(cell.adjusted(CellPadding, 0, -CellPadding, 0), cells.value(column), bold, false);
        left += widths.at(column);
    }
}

QList<TReportPage> tablePages(const TViewTexts &texts, QSizeF paper)
{
    const QList<double> widths = columnWidths(texts, paper.width() - 2 * Margin);
    const double bottom = paper.height() - Margin;
    QList<TReportPage> pages;
    double top = bottom;
    const auto newPage = [&] {
        pages << TReportPage{paper, {}};
        addCells(pages.last(), widths, Margin, texts.Captions, true);
        top = Margin + RowHeight;
    };
    newPage();
    for (const QStringList &row : texts.Rows) {
        if (top + RowHeight > bottom)
            newPage();
        addCells(pages.last(), widths, top, row, false);
        top += RowHeight;
    }
    if (!texts.Footer.isEmpty()) {
        if (top + RowHeight > bottom)
            newPage();
        addCells(pages.last(), widths, top, texts.Footer, true);
    }
    return pages;
}

QList<TReportPage> cardPages(const TViewTexts &texts, QSizeF paper)
{
    const double width = (paper.width() - 2 * Margin - CardGap) / 2;
    const double height = texts.Captions.size() * CardLineHeight + 2 * CellPadding;
    const double bottom = paper.height() - Margin;
    QList<TReportPage> pages{TReportPage{paper, {}}};
    int column = 0;
    double top = Margin;
    for (const QStringList &row : texts.Rows) {
        if (top > Margin && top + height > bottom) {
            top = Margin;
            if (++column > 1) {
                column = 0;
                pages << TReportPage{paper, {}};
            }
        }
        const double left = Margin + column * (width + CardGap);
        pages.last().Items << textItem(QRectF(left, top, width, height), QString(), false, true);
        for (int line = 0; line < texts.Captions.size(); ++line) {
            const QRectF rect(left + CellPadding, top + CellPadding + line * CardLineHeight, width - 2 * CellPadding,
                              CardLineHeight);
            pages.last().Items << textItem(rect, texts.Captions.at(line) + QStringLiteral(": ") + row.value(line),
                                           line == 0, false);
        }
        top += height + CardGap;
    }
    return pages;
}

}

QList<TReportPage> ViewTextPages(const TViewTexts &texts, bool landscape)
{
    const QSizeF paper = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    return texts.Cards ? cardPages(texts, paper) : tablePages(texts, paper);
}
