#pragma once

#include "collection/CustomStatusList.h"
#include "collection/StatusMarkGeometry.h"

#include <QStyledItemDelegate>
#include <QVariant>
#include <QVector>

class QPainter;

// Paints a record's badges (from its STATUS_ID) or custom marks (from its
// STATUS_CUSTOM) at the places the geometry gives, with the shared status
// image lists.
void PaintSystemStatusMarks(QPainter *painter, StatusView view, const StatusCell &cell, const QVariant &statusIds,
                            int language);
void PaintCustomStatusMarks(QPainter *painter, StatusView view, const StatusCell &cell, const QVariant &statusCustom,
                            const QVector<CustomStatus> &statuses);

// The interface language whose badge set is shown.
int ActiveStatusLanguage();

// A status column of the table views: the cell's background without text,
// then the record's marks. Custom cells without custom statuses stay empty.
class StatusCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    StatusCellDelegate(StatusView view, bool custom, const QVector<CustomStatus> &statuses, QObject *parent);
    // The hidden value column the marks are read from.
    void SetValueColumn(int column) { FValueColumn = column; }
    // The column keeps this width when columns are sized to their contents.
    void SetWidth(int width) { FWidth = width; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    StatusView FView;
    bool FCustom;
    const QVector<CustomStatus> &FStatuses;
    int FValueColumn = -1;
    int FWidth = 134;
};
