#pragma once

#include "exchange/ReportTable.h"
#include "exchange/ReportTemplate.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class QSqlQuery;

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
    // Everything reads every value of every dataset at Open. AsTemplatesNeed
    // learns only the fields at Open; ReadFor then holds the detail values a
    // template uses (each detail is read once until a template needs more of
    // its fields) and streams the main rows with only their used values.
    enum class Reading { Everything, AsTemplatesNeed };

    explicit TReportDataSets(TFDConnection &connection);

    // Raises EError with the engine's text when a query fails. A closed
    // connection leaves every dataset empty.
    void Open(const QString &where, const QString &orderBy, const QString &displayFormat,
              const TReportCustomCaptions &captions, Reading reading = Reading::Everything);
    void ReadFor(const TReportTemplate &report);

    // The dataset of an alias, or nullptr.
    const TReportTable *Table(const QString &alias) const;

    // The picture of a collection record (empty when it has none).
    QByteArray RecordPicture(qint64 recordId) const;

private:
    std::unique_ptr<QSqlQuery> RunQuery(const QString &sql) const;
    QStringList RecordColumnsWithoutPicture(int &picturePosition) const;
    TReportTable *WritableTable(const QString &alias);

    TFDConnection &FConnection;
    Reading FReading = Reading::Everything;
    QStringList FRecordColumns;
    QString FDisplayFormat;
    QString FWhere;
    QString FOrderBy;
    QString FMainSql;
    int FPicturePosition = -1;
    QHash<QString, QString> FDetailSql;
    QHash<QString, QSet<QString>> FHeldFields;
    QList<TReportTable> FTables;
};
