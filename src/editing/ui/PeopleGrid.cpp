#include "editing/ui/PeopleGrid.h"

#include "database/CachedDataSet.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The cells keep to the upper line; the lower one is the preview's.
class UpperLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }
};

constexpr int Margin = 3;

}

PeopleGrid::PeopleGrid(CachedDataSet &people, const QList<QPair<QString, QString>> &columns, QWidget *parent)
    : ListGrid(QStringLiteral("grdPeople"), people, columns, parent), FPeople(people)
{
    setItemDelegate(new UpperLineDelegate(this));
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(2 * fontMetrics().height() + 3 * Margin);
}

QString PeopleGrid::NotePreview(int row) const
{
    if (!FPeople.Active() || row < 0 || row >= FPeople.RecordCount())
        return {};
    QString note = FPeople.ValueAt(row, FPeople.FieldIndex(QStringLiteral("NOTE"))).toString();
    note.replace(QLatin1String("\r\n"), QLatin1String(" "));
    note.replace(QLatin1Char('\n'), QLatin1Char(' '));
    note.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return note.trimmed();
}

void PeopleGrid::paintEvent(QPaintEvent *event)
{
    ListGrid::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int lineHeight = fontMetrics().height();
    const int width = viewport()->width() - 2 * Margin;
    for (int row = rowAt(0); row >= 0 && row < model()->rowCount(); ++row) {
        const int top = rowViewportPosition(row);
        if (top > viewport()->height())
            break;
        const QString note = NotePreview(row);
        if (note.isEmpty())
            continue;
        const QRect line(Margin, top + rowHeight(row) - lineHeight - Margin, width, lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(note, Qt::ElideRight, width));
    }
}
