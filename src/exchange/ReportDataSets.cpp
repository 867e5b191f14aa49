/*
 * Opens the ten report datasets on the connection and hands them out by alias. Open builds the
 * SQL, learns the field names and, when everything is to be read, takes the values too; it keeps
 * the SQL and the browser's clauses for later. ReadFor then takes the fields one template uses,
 * narrows the main statement to them and reads a detail again when a wanted field is not held yet.
 * Open has to come first, since ReadFor and Table work on the list of tables it leaves. Pictures
 * travel apart from the rows, through RecordPicture.
 */
#include "exchange/ReportDataSets.h"

#include "database/FDConnection.h"
#include "exchange/ReportDataSetStatements.h"
#include "exchange/ReportTemplateFields.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString PictureField = QStringLiteral("IMAGE");

// The same statement without its rows: the engine opens no stream below
// FIRST 0, so nothing is sorted or read, yet the columns are described.
QString WithoutRows(const QString &select)
{
    // The text must begin with "SELECT ", whose seven characters are replaced: "SELECT A FROM B"
    // becomes "SELECT FIRST 0 A FROM B".
    return QStringLiteral("SELECT FIRST 0 ") + select.mid(QStringLiteral("SELECT ").size());
}

QStringList FieldsOf(const QSqlQuery &query)
{
    QStringList fields;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    return fields;
}

}

TReportDataSets::TReportDataSets(TFDConnection &connection)
    : FConnection(connection)
{
}

std::unique_ptr<QSqlQuery> TReportDataSets::RunQuery(const QString &sql) const
{
    // The rows can be walked forward once. The caller owns the query, and a failure raises EError,
    // so a returned query has run.
    auto query = std::make_unique<QSqlQuery>(FConnection.Db());
    query->setForwardOnly(true);
    if (!query->exec(sql))
        throw EError(SqlErrorText(query->lastError()));
    return query;
}

QStringList TReportDataSets::RecordColumnsWithoutPicture(int &picturePosition) const
{
    // Firebird pads the names in its system tables with blanks; untrimmed, the picture column
    // would not compare equal to IMAGE.
    const auto query = RunQuery(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                               "WHERE RDB$RELATION_NAME = 'VRL_COLLECTION' ORDER BY RDB$FIELD_POSITION"));
    QStringList columns;
    while (query->next()) {
        // The position counts the columns kept so far: after ID and NAME, IMAGE gets 2. Without an
        // IMAGE column picturePosition stays as the caller set it, which is why Open starts it at
        // -1.
        const QString column = query->value(0).toString();
        // Only plain identifiers reach the statement.
        if (column == PictureField)
            picturePosition = int(columns.size());
        else if (IsPlainIdentifier(column))
            columns << column;
    }
    return columns;
}

void TReportDataSets::Open(const QString &where, const QString &orderBy, const QString &displayFormat,
                           const TReportCustomCaptions &captions, Reading reading)
{
    // Cleared before the connection is checked, so a closed connection leaves no tables of an
    // earlier Open behind.
    FTables.clear();
    FDetailSql.clear();
    FHeldFields.clear();
    FReading = reading;
    if (!FConnection.Connected())
        return;
    FPicturePosition = -1;
    FRecordColumns = RecordColumnsWithoutPicture(FPicturePosition);
    FDisplayFormat = displayFormat;
    FWhere = where;
    FOrderBy = orderBy;
    FMainSql = ReportMainStatement(FRecordColumns, displayFormat, where, orderBy);
    // Reading as the templates need, Open only learns the fields.
    auto statement = [reading](const QString &sql) { return reading == Reading::Everything ? sql : WithoutRows(sql); };
    {
        const auto query = RunQuery(statement(FMainSql));
        // The picture keeps its place among the record's columns; its value
        // is read when a page draws it.
        QStringList fields = FieldsOf(*query);
        if (FPicturePosition >= 0)
            fields.insert(FPicturePosition, PictureField);
        TReportTable main(ReportDataSetAliases().first(), fields);
        if (reading == Reading::Everything)
            main.ReadQuery(*query);
        FTables << main;
    }
    // Of the ten aliases the first is the main dataset and the last the custom names, which need
    // no SQL; positions 1 to 8 are the details.
    for (const QString &alias : ReportDataSetAliases().mid(1, 8)) {
        FDetailSql.insert(alias, ReportDetailStatement(alias, where));
        const auto query = RunQuery(statement(FDetailSql.value(alias)));
        TReportTable table(alias, FieldsOf(*query));
        if (reading == Reading::Everything)
            table.ReadQuery(*query);
        FTables << table;
    }

    TReportTable names(ReportDataSetAliases().last(),
                       {QStringLiteral("CUSTOM1"), QStringLiteral("CUSTOM2"), QStringLiteral("CUSTOM3"),
                        QStringLiteral("CATALOG"), QStringLiteral("CATALOG2")});
    // Trimmed before the cut, so leading blanks do not use up the 150 characters.
    names.AppendRow({captions.Custom1.trimmed().left(150), captions.Custom2.trimmed().left(150),
                     captions.Custom3.trimmed().left(150), captions.Catalog.trimmed().left(150),
                     captions.Catalog2.trimmed().left(150)});
    FTables << names;
}

void TReportDataSets::ReadFor(const TReportTemplate &report)
{
    if (FReading != Reading::AsTemplatesNeed || FTables.isEmpty())
        return;
    const QHash<QString, QSet<QString>> used = ReportTemplateFields(report);
    TReportTable &main = FTables.first();
    // A template that uses no main field falls back to ID, so the field set is not empty.
    const QSet<QString> mainFields = used.value(main.Alias(), {QStringLiteral("ID")});
    main.KeepFields(mainFields);
    // Only the record columns the template shows travel; the order may name others.
    QStringList columns;
    // ID is selected even when the template does not show it; the columns keep the order of the
    // table.
    for (const QString &column : std::as_const(FRecordColumns)) {
        if (mainFields.contains(column) || column == QLatin1String("ID"))
            columns << column;
    }
    FMainSql = ReportMainStatement(columns, FDisplayFormat, FWhere, FOrderBy);
    // The lambda reads FMainSql when it is called, not now, and it captures this object, so it
    // must not be called after the object is gone.
    main.StreamQuery([this] { return RunQuery(FMainSql); });
    for (auto it = FDetailSql.constBegin(); it != FDetailSql.constEnd(); ++it) {
        const QSet<QString> wanted = used.value(it.key());
        // The held fields grow from template to template. With A held, a template wanting A and B
        // reads the detail again with both; a later one wanting B alone reads nothing.
        QSet<QString> &held = FHeldFields[it.key()];
        if (wanted.isEmpty() || held.contains(wanted))
            continue;
        held.unite(wanted);
        held.insert(QStringLiteral("COL_ID"));
        TReportTable *table = WritableTable(it.key());
        TReportTable fresh(it.key(), table->Fields());
        fresh.KeepFields(held);
        fresh.ReadQuery(*RunQuery(it.value()));
        *table = fresh;
    }
}

TReportTable *TReportDataSets::WritableTable(const QString &alias)
{
    for (TReportTable &table : FTables) {
        if (table.Alias() == alias)
            return &table;
    }
    return nullptr;
}

// The pointer leads into FTables, so it must not be kept across another Open, which clears the
// list.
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
    // Unlike RunQuery this raises nothing: a failed statement gives the same empty bytes as a
    // missing record.
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toByteArray();
}
