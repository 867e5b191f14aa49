#pragma once

#include "collection/CustomStatusList.h"
#include "collection/StatusMarkGeometry.h"

#include <QObject>
#include <QPoint>
#include <QVector>

#include <functional>

class CachedDataSet;
class QAbstractItemView;
class QModelIndex;
class RecordCardDelegate;
class StatusCellDelegate;

// The status marks of the browser's four views: the delegates of the
// table views' status columns, the list of custom statuses all views
// draw, and the pointer over the marks (hand cursor, the balloon hint of
// a custom mark, the click that toggles a status).
class CollectionStatusMarks : public QObject {
    Q_OBJECT
public:
    // views: table, table with pictures, details cards, picture cards.
    CollectionStatusMarks(const QVector<QAbstractItemView *> &views, RecordCardDelegate *detailsCards,
                          RecordCardDelegate *pictureCards, CachedDataSet &data, QObject *parent);

    // After the main query opened: the status columns get their delegates.
    void ConfigureColumns();
    // "Status (Custom)" in the views; hidden until shown.
    void ShowCustomColumns(bool show);
    bool CustomColumnsShown() const { return FShowCustom; }

    // tabStatusListCustom: the statuses with a colour mark, in mark order.
    void SetCustomStatuses(const QVector<CustomStatus> &statuses);
    const QVector<CustomStatus> &CustomStatuses() const { return FCustom; }
    bool CustomStatusesLoaded() const { return FCustomLoaded; }

    // Reads the custom list (the form's SetStatusCustom).
    std::function<void()> OpenCustomStatuses;
    // Applies pending in-place edits before a status cell takes a click.
    std::function<void()> ApplyPendingEdits;

    // The status mark under a point of a view's viewport.
    struct Hit {
        int row = -1;
        bool statusCell = false;   // over a "Status" or "Status (Custom)" cell
        bool custom = false;
        int mark = 0;              // from 1; 0 off the marks
    };
    Hit HitAt(QAbstractItemView *view, const QPoint &point) const;

signals:
    // A click on a badge (SYS_INDEX 1 to 4) or a custom mark (from 1) of the
    // current record.
    void SystemStatusClicked(int sysIndex);
    void CustomStatusClicked(int index);
    // The balloon hint named custom status `index`.
    void CustomStatusHinted(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *viewOf(QObject *viewport) const;
    void hover(QAbstractItemView *view, const QPoint &point);
    bool press(QAbstractItemView *view, const QPoint &point);
    void hideHint();
    void ensureCustomStatuses();

    QVector<QAbstractItemView *> FViews;
    RecordCardDelegate *FDetailsCards;
    RecordCardDelegate *FPictureCards;
    CachedDataSet &FData;
    QVector<CustomStatus> FCustom;
    bool FCustomLoaded = false;
    bool FShowCustom = false;
    StatusCellDelegate *FDelegates[2][2];   // [table][custom]
    int FHintIndex = 0;                     // the custom status the hint shows, 0 for none
};
