/*
 * Lays out a statistics table as landscape pages of framed cells. Column widths are measured
 * first, then columns are split into slices that fit across a page and rows into blocks that fit
 * down it, and each pair of block and slice becomes a page drawn by TPageWriter. Titles and page
 * numbers come last, when the number of pages is known.
 */
#include "exchange/StatisticsPrintPages.h"

#include "exchange/ReportFonts.h"
#include "exchange/StatisticsTable.h"

#include <algorithm>

namespace {

constexpr QSizeF Paper{297, 210};
constexpr double Margin = 12.7;
constexpr double HeaderMargin = 6.35;
constexpr double RowHeight = 4.6;
constexpr double Padding = 1;
constexpr double MinColumnWidth = 8;
constexpr double MaxNameWidth = 90;

TReportFont cellFont(bool bold)
{
    return TReportFont{QStringLiteral("DejaVu Sans"), 8, bold, false};
}

TReportPageItem textItem(const QRectF &rect, const QString &text, bool bold, int align)
{
    TReportPageItem item;
    item.Rect = rect;
    item.Text = text;
    item.Font = cellFont(bold);
    // Callers pass the horizontal alignment alone; vertical centring is added here.
    item.Align = align | int(Qt::AlignVCenter);
    return item;
}

TReportPageItem frameItem(const QRectF &rect)
{
    // A frame is drawn as an empty text item, so it needs a real font too:
    // one without a family cannot be recorded by the print preview.
    TReportPageItem item;
    item.Rect = rect;
    item.Font = cellFont(false);
    item.Frame = true;
    return item;
}

// Each column as wide as its widest text; only the name column can be too
// wide for a page and is cut there.
QList<double> columnWidths(const TStatisticsTableTexts &texts)
{
    QList<double> widths;
    for (int column = 0; column < texts.Captions.size(); ++column) {
        // Captions and footer are printed bold, so they are measured bold. A footer or row shorter
        // than the captions counts as empty text in the missing columns.
        double widest = std::max(ReportTextWidth(cellFont(true), texts.Captions.at(column)),
                                 ReportTextWidth(cellFont(true), texts.Footer.value(column)));
        for (const QStringList &row : texts.Rows)
            widest = std::max(widest, ReportTextWidth(cellFont(false), row.value(column)));
        // The padding on both sides matches the inset of the text in its cell, and the 0.5 is
        // slack so that the widest text passes the test in fitted. A text 10 wide gives 12.5, and
        // one 3 wide is raised from 5.5 to the minimum of 8.
        double width = std::max(MinColumnWidth, widest + 2 * Padding + 0.5);
        if (column == 0)
            width = std::min(width, MaxNameWidth);
        widths << width;
    }
    return widths;
}

// Column groups side by side on one page: each starts with the name column.
QList<QList<int>> columnSlices(const QList<double> &widths, double pageWidth)
{
    QList<QList<int>> slices;
    if (widths.isEmpty())
        return slices;
    // Widths of 90, 80, 80 and 80 on a page 271.6 wide give two slices: columns 0, 1, 2 use 250,
    // and the last would make 330, so it moves to a slice of columns 0 and 3.
    QList<int> slice{0};
    double used = widths.at(0);
    for (int column = 1; column < widths.size(); ++column) {
        // The size test keeps a slice from holding the name column alone: a column too wide even
        // beside it is placed there anyway.
        if (used + widths.at(column) > pageWidth && slice.size() > 1) {
            slices << slice;
            slice = {0};
            used = widths.at(0);
        }
        slice << column;
        used += widths.at(column);
    }
    slices << slice;
    return slices;
}

// Draws table rows on a page. It keeps references to the texts and widths, so both must outlive
// it.
class TPageWriter {
public:
    TPageWriter(const TStatisticsTableTexts &texts, const QList<double> &widths) : FTexts(texts), FWidths(widths) {}

    // One row of cells; numbers stand right, the name column left.
    void addRow(TReportPage &page, const QList<int> &slice, double top, const QStringList &cells, bool bold) const
    {
        double left = Margin;
        for (int column : slice) {
            const QRectF cell(left, top, FWidths.at(column), RowHeight);
            const int align = column == 0 ? int(Qt::AlignLeft) : int(Qt::AlignRight);
            // The frame takes the full cell, while the text is inset by the padding on the left
            // and right.
            page.Items << frameItem(cell)
                       << textItem(cell.adjusted(Padding, 0, -Padding, 0), fitted(cells.value(column), column, bold),
                                   bold, align);
            left += FWidths.at(column);
        }
    }

    // The band row: one cell over each run of columns of the same band.
    void addBands(TReportPage &page, const QList<int> &slice, double top) const
    {
        double left = Margin;
        for (int index = 0; index < slice.size();) {
            const QString band = FTexts.Bands.value(slice.at(index));
            double width = 0;
            int next = index;
            // Runs are compared within the slice, so a band split between two slices gets its
            // caption on both pages. Columns past the end of Bands count as having an empty band.
            while (next < slice.size() && FTexts.Bands.value(slice.at(next)) == band)
                width += FWidths.at(slice.at(next++));
            const QRectF cell(left, top, width, RowHeight);
            page.Items << frameItem(cell)
                       << textItem(cell.adjusted(Padding, 0, -Padding, 0), band, true, int(Qt::AlignHCenter));
            left += width;
            index = next;
        }
    }

private:
    QString fitted(const QString &text, int column, bool bold) const
    {
        const double room = FWidths.at(column) - 2 * Padding;
        if (ReportTextWidth(cellFont(bold), text) <= room)
            return text;
        QString cut = text;
        // Characters are dropped from the end until the rest fits together with the ellipsis. If
        // nothing fits, the ellipsis stands alone.
        while (!cut.isEmpty() && ReportTextWidth(cellFont(bold), cut + QChar(0x2026)) > room)
            cut.chop(1);
        return cut + QChar(0x2026);
    }

    const TStatisticsTableTexts &FTexts;
    const QList<double> &FWidths;
};

}

QList<TReportPage> StatisticsPrintPages(const TStatisticsTableTexts &texts, const QString &title,
                                        const QString &pageOfPages)
{
    const QList<double> widths = columnWidths(texts);
    const QList<QList<int>> slices = columnSlices(widths, Paper.width() - 2 * Margin);
    const bool bands = !texts.Bands.isEmpty();
    const int headRows = bands ? 2 : 1;
    const double bodyTop = Margin + headRows * RowHeight;
    // Without bands the body starts at 17.3 and has 180 left, enough for 39 rows of 4.6; with
    // bands it holds 38. The minimum of 1 keeps the division below from dividing by zero.
    const int rowsPerPage = std::max(1, int((Paper.height() - Margin - bodyTop) / RowHeight));
    // The footer row needs a place after the last row.
    const qsizetype lines = texts.Rows.size() + (texts.Footer.isEmpty() ? 0 : 1);
    // Rounds up: 39 rows and a footer are 40 lines, at 39 a page two blocks, with the footer alone
    // on the second. An empty table still gets one block, for its captions.
    const qsizetype blocks = std::max<qsizetype>(1, (lines + rowsPerPage - 1) / rowsPerPage);
    const TPageWriter writer(texts, widths);
    QList<TReportPage> pages;
    for (qsizetype block = 0; block < blocks; ++block) {
        // The slices of a block follow one another before the next block begins, so pages that
        // belong side by side are neighbours in the list.
        for (const QList<int> &slice : slices) {
            TReportPage page{Paper, {}};
            if (bands)
                writer.addBands(page, slice, Margin);
            writer.addRow(page, slice, Margin + (headRows - 1) * RowHeight, texts.Captions, true);
            double top = bodyTop;
            for (qsizetype line = block * rowsPerPage; line < std::min(lines, (block + 1) * rowsPerPage); ++line) {
                // The line after the last row is the footer. It is reached only when there is one,
                // since lines leaves out an empty footer.
                const bool footer = line == texts.Rows.size();
                writer.addRow(page, slice, top, footer ? texts.Footer : texts.Rows.at(line), footer);
                top += RowHeight;
            }
            pages << page;
        }
    }
    const double textWidth = Paper.width() - 2 * Margin;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The title and page number stand in the top and bottom margins, outside the table's area.
        // The first placeholder of pageOfPages takes the page number and the second the page
        // count.
        pages[index].Items << textItem(QRectF(Margin, HeaderMargin, textWidth, RowHeight), title, true,
                                       int(Qt::AlignLeft))
                           << textItem(QRectF(Margin, Paper.height() - HeaderMargin - RowHeight, textWidth, RowHeight),
                                       pageOfPages.arg(index + 1).arg(pages.size()), false, int(Qt::AlignRight));
    }
    return pages;
}
