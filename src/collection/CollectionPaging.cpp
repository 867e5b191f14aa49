/*
 * Moves and checks the window of records the browser shows and words its count captions. A window
 * is half-open, from the first record's offset up to but not including "to". The functions work on
 * their arguments alone and keep no state between calls.
 */
#include "collection/CollectionPaging.h"

#include "framework/TarnResourceString.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

qint64 ValidPageSize(int pageSize)
{
    // A page size of zero or less would make an empty window, which Usable rejects.
    return std::max(pageSize, 1);
}

PagingWindow FirstPage(int pageSize)
{
    return {0, ValidPageSize(pageSize)};
}

bool Usable(const PagingWindow &window)
{
    return window.from >= 0 && window.to > window.from;
}

}

bool PagingNext(PagingWindow &window, qint64 recCount, int pageSize)
{
    const PagingWindow before = window;
    const qint64 page = ValidPageSize(pageSize);
    // With 250 records and pages of 100, 0-100 moves to 100-200 and then to 200-300. There 200 +
    // 100 is not below 250, so the window stays and the result is false.
    if (!Usable(window) || recCount <= page)
        window = FirstPage(pageSize);
    else if (window.from + page < recCount)
        window = {window.to, window.to + page};
    return !(window == before);
}

bool PagingPrior(PagingWindow &window, qint64 recCount, int pageSize)
{
    const PagingWindow before = window;
    const qint64 page = ValidPageSize(pageSize);
    // A step that would reach or pass the start gives a full first page: 50-150 becomes 0-100.
    if (!Usable(window) || recCount <= page || window.from - page <= 0)
        window = FirstPage(pageSize);
    else
        window = {window.from - page, window.from};
    return !(window == before);
}

PagingWindow CheckedPagingWindow(const PagingWindow &window, qint64 recCount, int pageSize)
{
    // A window that starts at or after the last match would show an empty page.
    if (!Usable(window) || (window.from > 0 && recCount <= window.from))
        return FirstPage(pageSize);
    return window;
}

qint64 RecordCountInWindow(const PagingWindow &window, qint64 recCount)
{
    // For 200-300 and 250 records this gives 50; for 300-400 the difference is -50 and becomes 0.
    return std::max<qint64>(std::min(window.to, recCount) - window.from, 0);
}

QString CountingCaption()
{
    return QCoreApplication::translate("TfrmVorelCollection", "counting...");
}

RecordCountCaptions SetNumberOfRecordsCaption(bool open, qint64 recCount, qint64 recCountView, qint64 selectedCount,
                                              bool countPending)
{
    RecordCountCaptions captions;
    if (!open)
        return captions;
    const QChar blank = QLatin1Char(' ');
    // Returns early because recCount is no total yet.
    if (countPending) {
        captions.showing = ResString(rsShowing) + blank + QString::number(recCountView) + blank + ResString(rsRecords3)
                           + QStringLiteral(", ") + CountingCaption();
        if (selectedCount > 1)
            captions.selected = QString::number(selectedCount) + blank + ResString(rsSelectedRecords);
        captions.itemsCount = ResString(rsOf) + blank + CountingCaption();
        captions.itemsCountVisible = true;
        return captions;
    }
    // With no records at all this text stays empty, while the label below still shows the zero.
    if (recCount == recCountView && recCount > 0)
        captions.showing = ResString(rsShowing) + blank + QString::number(recCount) + blank + ResString(rsRecords3);
    else if (recCount != recCountView && recCountView >= 0)
        captions.showing = ResString(rsShowing) + blank + QString::number(recCountView) + blank + ResString(rsOf)
                           + blank + QString::number(recCount) + blank + ResString(rsRecords3);
    if (selectedCount > 1)
        captions.selected = QString::number(selectedCount) + blank + ResString(rsSelectedRecords);
    if (recCount >= 0) {
        captions.itemsCount = ResString(rsOf) + blank + QString::number(recCount);
        captions.itemsCountVisible = true;
    }
    return captions;
}
