/*
 * Takes the user from a row of the series list to the same stamp in the main records, matched by
 * ID. The handler tries the cheapest way first: the record already current, then a locate among
 * the loaded rows, and last the SearchSeries hook followed by a second locate.
 */
#include "collection/ui/CollectionGoToStamp.h"

#include "database/CachedDataSet.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QToolButton>

CollectionGoToStamp::CollectionGoToStamp(CachedDataSet &records, CachedDataSet &series, QWidget *browser)
    : QObject(browser), FRecords(records), FSeries(series), FBrowser(browser)
{
    acnGotoLinkedStamp = new QAction(browser);
    acnGotoLinkedStamp->setObjectName(QStringLiteral("acnGotoLinkedStamp"));
    connect(acnGotoLinkedStamp, &QAction::triggered, this, &CollectionGoToStamp::acnGotoLinkedStampExecute);
    Retranslate();
    browser->installEventFilter(this);
}

bool CollectionGoToStamp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBrowser && event->type() == QEvent::LanguageChange)
        Retranslate();
    return QObject::eventFilter(watched, event);
}

void CollectionGoToStamp::Retranslate()
{
    acnGotoLinkedStamp->setText(tr("Go to Stamp"));
}

void CollectionGoToStamp::Attach(QToolButton *button, QAbstractItemView *seriesGrid)
{
    button->setDefaultAction(acnGotoLinkedStamp);
    FSeriesGrid = seriesGrid;
}

void CollectionGoToStamp::acnGotoLinkedStampExecute()
{
    if (!FSeries.Active() || FSeries.IsEmpty())
        return;
    // Grid rows count from 0 and record numbers from 1, so grid row 4 selects record 5. Without a
    // valid index the series' own current record is taken.
    if (FSeriesGrid && FSeriesGrid->currentIndex().isValid())
        FSeries.SetRecNo(FSeriesGrid->currentIndex().row() + 1);
    const QVariant id = FSeries.Value(QStringLiteral("ID"));
    const QString field = QStringLiteral("ID");
    if (FRecords.Active() && !FRecords.IsEmpty() && CachedDataSet::ValuesEqual(FRecords.Value(field), id))
        return;
    if (FRecords.Active() && FRecords.Locate(field, {id}))
        return;
    if (!SearchSeries)
        return;
    // Read before the reload: the series list follows the new current record.
    const QString series = FSeries.Value(QStringLiteral("SERIES")).toString();
    SearchSeries(series);
    // The search replaced the loaded rows, so the stamp has to be found again by the ID read
    // beforehand.
    if (FRecords.Active())
        FRecords.Locate(field, {id});
}
