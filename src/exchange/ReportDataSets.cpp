#include "exchange/ReportDataSets.h"

#include "database/FDConnection.h"
#include "exchange/ReportDataSetStatements.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString PictureField = QStringLiteral("IMAGE");

}

TReportDataSets::TReportDataSets(TFDConnection &connection)
    : FConnection(connection)
{
}

TReportTable TReportDataSets::ReadTable(const QString &alias, const QString &sql) const
{
    QSqlQuery query(FConnection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(SqlErrorText(query.lastError()));
    TReportTable table(alias, {});
    table.ReadQuery(query);
    return table;
}

QStringList TReportDataSets::RecordColumnsWithoutPicture(int &picturePosition) const
{
    QSqlQuery query(FConnection.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                   "WHERE RDB$RELATION_NAME = 'VRL_COLLECTION' ORDER BY RDB$FIELD_POSITION")))
        throw EError(SqlErrorText(query.lastError()));
    QStringList columns;
    while (query.next()) {
        const QString column = query.value(0).toString();
        // Only plain identifiers reach the statement.
        if (column == PictureField)
            picturePosition = int(columns.size());
        else if (IsPlainIdentifier(column))
            columns << column;
    }
    return columns;
}

void TReportDataSets::Open(const QString &where, const QString &orderBy, const QString &displayFormat,
                           const TReportCustomCaptions &captions)
{
    FTables.clear();
    if (!FConnection.Connected())
        return;
    int picturePosition = -1;
    const QStringList recordColumns = RecordColumnsWithoutPicture(picturePosition);
    QSqlQuery query(FConnection.Db());
    query.setForwardOnly(true);
    if (!query.exec(ReportMainStatement(recordColumns, displayFormat, where, orderBy)))
        throw EError(SqlErrorText(query.lastError()));
    // The picture keeps its place among the record's columns; its value is
    // read when a page draws it.
    QStringList fields;
    for (int i = 0; i < query.record().count(); ++i)
        fields << query.record().fieldName(i);
    if (picturePosition >= 0)
        fields.insert(picturePosition, PictureField);
    TReportTable main(ReportDataSetAliases().first(), fields);
    main.ReadQuery(query);
    FTables << main;
    for (const QString &alias : ReportDataSetAliases().mid(1, 8))
        FTables << ReadTable(alias, ReportDetailStatement(alias, where));

    TReportTable names(ReportDataSetAliases().last(),
                       {QStringLiteral("CUSTOM1"), QStringLiteral("CUSTOM2"), QStringLiteral("CUSTOM3"),
                        QStringLiteral("CATALOG"), QStringLiteral("CATALOG2")});
    names.AppendRow({captions.Custom1.trimmed().left(150), captions.Custom2.trimmed().left(150),
                     captions.Custom3.trimmed().left(150), captions.Catalog.trimmed().left(150),
                     captions.Catalog2.trimmed().left(150)});
    FTables << names;
}

const TReportTable *TReportDataSets::Table(const QString &alias) const
{
    for (const TReportTable &table : FTables) {
        if (table.Alias() == alias)
            return &table;
    }
    return nullptr;
}

QByteArray TReportDataSets::RecordPicture(qint64 recordId) const
{
    QSqlQuery query(FConnection.Db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT IMAGE FROM VRL_COLLECTION WHERE ID = ?"));
    query.addBindValue(recordId);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toByteArray();
}
