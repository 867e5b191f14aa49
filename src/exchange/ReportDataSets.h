#pragma once

#include "exchange/ReportTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TFDConnection;

// The user's captions of the renamable fields, as the settings hold them.
struct TReportCustomCaptions {
    QString Custom1, Custom2, Custom3, Catalog, Catalog2;
};

// The ten datasets a report template lays out, read from the browser's
// filter and order. The main dataset's picture is read only when a page
// draws it.
class TReportDataSets {
public:
    explicit TReportDataSets(TFDConnection &connection);

    // Reads every dataset; raises EError with the engine's text when a query
    // fails. A closed connection leaves every dataset empty.
    void Open(const QString &where, const QString &orderBy, const QString &displayFormat,
              const TReportCustomCaptions &captions);

    // The dataset of an alias, or nullptr.
    const TReportTable *Table(const QString &alias) const;

    // The picture of a collection record (empty when it has none).
    QByteArray RecordPicture(qint64 recordId) const;

private:
    TReportTable ReadTable(const QString &alias, const QString &sql) const;
    QStringList RecordColumnsWithoutPicture(int &picturePosition) const;

    TFDConnection &FConnection;
    QList<TReportTable> FTables;
};
