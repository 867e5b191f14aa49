/*
 * Lays prepared texts out as a read-only grid: band row, caption row, data rows and a footer.
 * SetTexts rebuilds the whole grid each time, while the band flag is kept apart from the cells, so
 * it outlives a rebuild and may be set before there are texts.
 */
#include "exchange/ui/StatisticsTableView.h"

#include <QHeaderView>

namespace {

QTableWidgetItem *Cell(const QString &text, bool bold, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

}

TStatisticsTableView::TStatisticsTableView(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("dbgStatisticsDetailsTable"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TStatisticsTableView::SetTexts(const TStatisticsTableTexts &texts)
{
    clear();
    // clear() drops the cells but not the spans, so merged bands of the previous texts would
    // otherwise stay.
    clearSpans();
    const int columns = int(texts.Captions.size());
    setColumnCount(columns);
    // Bands, captions and footer take the three extra rows: 5 data rows make 8, the footer at
    // index 7.
    setRowCount(int(texts.Rows.size()) + 3);
    // Row 0 the bands, row 1 the captions, then the rows, the footer last.
    for (int c = 0; c < columns; ++c) {
        // Only the first column of a run of equal bands gets a cell: A, A, B gives a span of 2 at
        // column 0 and a single cell at column 2.
        if (c == 0 || texts.Bands.at(c) != texts.Bands.at(c - 1)) {
            int span = 1;
            while (c + span < columns && texts.Bands.at(c + span) == texts.Bands.at(c))
                ++span;
            setItem(0, c, Cell(texts.Bands.at(c), true, Qt::AlignCenter));
            if (span > 1)
                setSpan(0, c, 1, span);
        }
        setItem(1, c, Cell(texts.Captions.at(c), true, c == 0 ? Qt::AlignLeft : Qt::AlignRight));
        for (int r = 0; r < texts.Rows.size(); ++r)
            setItem(r + 2, c, Cell(texts.Rows.at(r).value(c), false, c == 0 ? Qt::AlignLeft : Qt::AlignRight));
        setItem(rowCount() - 1, c, Cell(texts.Footer.value(c), true, c == 0 ? Qt::AlignLeft : Qt::AlignRight));
    }
    setRowHidden(0, !FBandsVisible);
    resizeColumnsToContents();
}

void TStatisticsTableView::SetBandsVisible(bool visible)
{
    FBandsVisible = visible;
    if (rowCount() > 0)
        setRowHidden(0, !visible);
}
