/*
 * Keeps each page as serialised bytes, in memory while the limit allows and otherwise in a
 * temporary file. Append chooses the place page by page; Page rebuilds the page and puts the total
 * count into its texts. The stored bytes never hold the count, so it can be set after the pages
 * are appended.
 */
#include "exchange/ReportPageStore.h"

#include <QDataStream>
#include <QIODevice>

void TReportPageStore::Clear()
{
    FPages.clear();
    FMemoryBytes = 0;
    FTotalPages = 0;
    FFile.reset();
}

void TReportPageStore::Append(const TReportPage &page)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << page;
    }
    Stored stored;
    stored.Size = bytes.size();
    if (FMemoryBytes + bytes.size() > FMemoryLimit) {
        if (!FFile) {
            FFile = std::make_unique<QTemporaryFile>();
            if (!FFile->open())
                FFile.reset();
        }
        if (FFile) {
            // Page moves the file position, so each write first goes back to the end.
            stored.Offset = FFile->seek(FFile->size()) ? FFile->pos() : 0;
            if (FFile->write(bytes) == bytes.size()) {
                FPages << stored;
                return;
            }
        }
    }
    // Without a usable file the page stays in memory.
    FMemoryBytes += bytes.size();
    stored.Bytes = bytes;
    FPages << stored;
}

TReportPage TReportPageStore::Page(int index) const
{
    TReportPage page;
    if (index < 0 || index >= FPages.size())
        return page;
    const Stored &stored = FPages.at(index);
    QByteArray bytes = stored.Bytes;
    if (bytes.isEmpty() && FFile && FFile->seek(stored.Offset))
        bytes = FFile->read(stored.Size);
    QDataStream stream(bytes);
    stream >> page;
    const QString total = QString::number(FTotalPages);
    for (TReportPageItem &item : page.Items) {
        // With positions 9 and 4 and a count of 12, inserting at 9 first leaves 4 valid; the other
        // order would shift 9 to 11.
        for (const int at : std::as_const(item.TotalPagesAt))
            item.Text.insert(at, total);
        item.TotalPagesAt.clear();
    }
    return page;
}
