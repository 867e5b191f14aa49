/*
 * Reserves a second text line in the rows of a table and draws each row's note into it. A view
 * sets the row height once, aligns its cells to the top through the style option, and draws the
 * notes after its own painting. The grid at the end wires these steps together for one dataset.
 */
#include "editing/ui/NotePreviewRows.h"

#include "database/CachedDataSet.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int Margin = 3;

}

QString NotePreviewRows::OneLine(const CachedDataSet &rows, int row)
{
    // A closed dataset or a row outside it gives an empty note, which Paint skips.
    if (!rows.Active() || row < 0 || row >= rows.RecordCount())
        return {};
    QString note = rows.ValueAt(row, rows.FieldIndex(QStringLiteral("NOTE"))).toString();
    // The pair goes first, so that CR LF becomes one blank and not two.
    note.replace(QLatin1String("\r\n"), QLatin1String(" "));
    note.replace(QLatin1Char('\n'), QLatin1Char(' '));
    note.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return note.trimmed();
}

void NotePreviewRows::SetRowHeight(QTableView *view)
{
    view->setWordWrap(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Two text lines and three margins: a font 16 pixels high gives 2 * 16 + 3 * 3 = 41.
    view->verticalHeader()->setDefaultSectionSize(2 * view->fontMetrics().height() + 3 * Margin);
}

void NotePreviewRows::KeepCellsUp(QStyleOptionViewItem *option)
{
    option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
}

void NotePreviewRows::Paint(QTableView *view, const std::function<QString(int row)> &noteOf)
{
    QWidget *viewport = view->viewport();
    QPainter painter(viewport);
    painter.setPen(view->palette().color(QPalette::Disabled, QPalette::Text));
    const QFontMetrics metrics = view->fontMetrics();
    const int lineHeight = metrics.height();
    const int width = viewport->width() - 2 * Margin;
    // rowAt gives -1 when no row lies at the top, so an empty table ends the loop at once.
    for (int row = view->rowAt(0); row >= 0 && row < view->model()->rowCount(); ++row) {
        const int top = view->rowViewportPosition(row);
        if (top > viewport->height())
            break;
        const QString note = noteOf(row);
        if (note.isEmpty())
            continue;
        const QRect line(Margin, top + view->rowHeight(row) - lineHeight - Margin, width, lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(note, Qt::ElideRight, width));
    }
}

NotePreviewGrid::NotePreviewGrid(const CachedDataSet &rows, QWidget *parent) : QTableView(parent), FRows(rows)
{
    NotePreviewRows::SetRowHeight(this);
}

QString NotePreviewGrid::NotePreview(int row) const
{
    return NotePreviewRows::OneLine(FRows, row);
}

void NotePreviewGrid::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTableView::initViewItemOption(option);
    NotePreviewRows::KeepCellsUp(option);
}

void NotePreviewGrid::paintEvent(QPaintEvent *event)
{
    // The cells go first, as their backgrounds would otherwise cover the notes.
    QTableView::paintEvent(event);
    NotePreviewRows::Paint(this, [this](int row) { return NotePreview(row); });
}
