/*
 * Gives the people list two-line rows: the height is set at construction, cells are aligned to the
 * top, and once the base grid has painted, the notes of the visible rows are drawn beneath their
 * cells.
 */
#include "editing/ui/PeopleGrid.h"

#include "editing/ui/NotePreviewRows.h"

PeopleGrid::PeopleGrid(CachedDataSet &people, const QList<QPair<QString, QString>> &columns, QWidget *parent)
    : ListGrid(QStringLiteral("grdPeople"), people, columns, parent), FPeople(people)
{
    NotePreviewRows::SetRowHeight(this);
}

QString PeopleGrid::NotePreview(int row) const
{
    return NotePreviewRows::OneLine(FPeople, row);
}

void PeopleGrid::initViewItemOption(QStyleOptionViewItem *option) const
{
    ListGrid::initViewItemOption(option);
    NotePreviewRows::KeepCellsUp(option);
}

void PeopleGrid::paintEvent(QPaintEvent *event)
{
    ListGrid::paintEvent(event);
    NotePreviewRows::Paint(this, [this](int row) { return NotePreview(row); });
}
