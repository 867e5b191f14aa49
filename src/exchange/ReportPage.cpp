/*
 * Writes a prepared page to a data stream and reads it back, item by item. The stream carries no
 * field names, so both operators must keep the same fields in the same order and with the same
 * types; a field added to one has to go into the other at the same place.
 */
#include "exchange/ReportPage.h"

QDataStream &operator<<(QDataStream &stream, const TReportPage &page)
{
    stream << page.PaperSize << qint32(page.Items.size());
    for (const TReportPageItem &item : page.Items) {
        stream << qint32(item.Kind) << item.Rect << item.Text << item.Font.Family << item.Font.Size << item.Font.Bold
               << item.Font.Italic << qint32(item.Align) << item.Frame << item.WordWrap << item.LineWidth
               << item.PictureRecordId << item.TotalPagesAt << item.Value << item.NumberFormat;
    }
    return stream;
}

QDataStream &operator>>(QDataStream &stream, TReportPage &page)
{
    qint32 count = 0;
    stream >> page.PaperSize >> count;
    page.Items.clear();
    // The status check ends the loop when the data runs out before count items are read.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        TReportPageItem item;
        qint32 kind = 0, align = 0;
        stream >> kind >> item.Rect >> item.Text >> item.Font.Family >> item.Font.Size >> item.Font.Bold
            >> item.Font.Italic >> align >> item.Frame >> item.WordWrap >> item.LineWidth >> item.PictureRecordId
            >> item.TotalPagesAt >> item.Value >> item.NumberFormat;
        item.Kind = TReportItemKind(kind);
        item.Align = align;
        page.Items << item;
    }
    return stream;
}
