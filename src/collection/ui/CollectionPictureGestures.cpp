/*
 * Turns mouse gestures on a picture and on a grid into calls of ShowPicture, fed from the current
 * row of a data set. The main picture is watched through an event filter, the linked grid through
 * its doubleClicked signal, and both paths end in showRowPicture. The two data sets are held by
 * reference, so they must outlive this object, which the browser widget owns as its child.
 */
#include "collection/ui/CollectionPictureGestures.h"

#include "collection/ui/PictureWindow.h"
#include "database/CachedDataSet.h"
#include "framework/TarnSettings.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace {

// A missing column and a null value both give an empty string, so the import type read through it
// falls back to 0.
QString text(const CachedDataSet &rows, const char *field)
{
    const QString name = QString::fromLatin1(field);
    if (!rows.HasField(name) || rows.IsNull(name))
        return {};
    return rows.Value(name).toString().trimmed();
}

// A row's picture; the catalogue's high-quality one only when the user
// always wants it.
void showRowPicture(const CachedDataSet &rows, QWidget *browser)
{
    ShowPicture(rows.Value(QStringLiteral("IMAGE")), text(rows, "NAME_YEAR"), browser,
                Settings.AlwaysShowHighQualityImages ? text(rows, "UNIQUE_NUMBER") : QString(), false,
                text(rows, "STAMP_IMPORT_TYPE").toInt());
}

}

CollectionPictureGestures::CollectionPictureGestures(CachedDataSet &records, CachedDataSet &series, QWidget *browser)
    : QObject(browser), FRecords(records), FSeries(series), FBrowser(browser)
{
}

void CollectionPictureGestures::AttachMainPicture(QWidget *picture)
{
    FPicture = picture;
    picture->installEventFilter(this);
}

void CollectionPictureGestures::AttachLinkedSeries(QAbstractItemView *grid)
{
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { tvSeriesDblClick(index.row()); });
}

bool CollectionPictureGestures::eventFilter(QObject *watched, QEvent *event)
{
    // The release must lie inside the widget: a press dragged off the picture before letting go
    // opens nothing.
    if (watched == FPicture && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && FPicture->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
        ImageClick();
    return QObject::eventFilter(watched, event);
}

void CollectionPictureGestures::ImageClick()
{
    if (FRecords.Active() && !FRecords.IsEmpty())
        showRowPicture(FRecords, FBrowser);
}

void CollectionPictureGestures::tvSeriesDblClick(int row)
{
    if (!FSeries.Active() || row < 0 || row >= FSeries.RecordCount())
        return;
    // View rows count from 0 and records from 1, so row 0 is record 1; the move comes first
    // because showRowPicture reads the current row.
    FSeries.SetRecNo(row + 1);
    showRowPicture(FSeries, FBrowser);
}
