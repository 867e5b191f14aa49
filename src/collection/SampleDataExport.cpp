/*
 * Runs one SELECT per ID and turns each record into a block of text lines, added to the file as
 * UTF-8. Most values come straight from the record; the country number, keyword numbers and status
 * IDs are fetched by queries of their own while the column table is walked. A block is written
 * only after all its values are known, so a record that is left out leaves nothing behind in the
 * file. A failed query throws EError and ends the export at that record.
 */
#include "collection/SampleDataExport.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The record's columns in file order; null marks the three values read from
// other tables (country number, keyword numbers, status IDs).
const char *const Columns[] = {
    "\"NAME\"", "NAME_SORT", nullptr, "SERIES", "SERIES_SORT", "DENOMINATION", "PRINT_RUN", "COLOR", "FORMAT",
    "EMISSION", "MICHEL_NUMBER", "STANLEY_GIBBONS_NUMBER", "SCOTT_NUMBER", "YVERT_ET_TELLIER_NUMBER",
    "CATALOG_NUMBER", "COLNECT_CATALOG_NUMBER", "ISSUED_YEAR", "ISSUED_DATE", "EXPIRY_YEAR", "EXPIRY_DATE",
    "ISSUED_BY", "PRINTING_BY", "PERFORATION", "\"SIZE\"", "SHAPE", "MATERIAL", "PRINTING_TYPE", "UNIQUE_NUMBER",
    "UNIQUE_GUID", nullptr, nullptr, "COLNECT_IMAGE_URL"};

QStringList Values(TFDConnection &connection, const QString &sql, qint64 id)
{
    QSqlQuery query(connection.Db());
    if (!PrepareWithValues(query, sql, {id}) || !query.exec())
        throw EError(query.lastError().text());
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

QString Text(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Dates and timestamps give the same text, so the time of day is dropped whichever type the
    // driver returns.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

QString SelectOfRecord()
{
    QStringList columns;
    // The null entries are skipped here, so results follow the table's order but not its indexes.
    for (const char *column : Columns)
        if (column)
            columns << QLatin1String(column);
    return QStringLiteral("SELECT COU_ID, IMAGE, %1 FROM VRL_COLLECTION WHERE ID = ?").arg(columns.join(QStringLiteral(", ")));
}

}

SampleDataExported ExportSampleData(TFDConnection &connection, const QList<qint64> &ids, const QString &folder)
{
    SampleDataExported result;
    QFile file(folder + QStringLiteral("/SampleData.dat"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return result;
    // Set before the first query: with no IDs the result is a created, empty file.
    result.created = true;
    const QString select = SelectOfRecord();
    for (const qint64 id : ids) {
        QSqlQuery record(connection.Db());
        if (!PrepareWithValues(record, select, {id}) || !record.exec())
            throw EError(record.lastError().text());
        // An ID without a record is passed over, neither counted nor listed in leftOut.
        if (!record.next())
            continue;
        QStringList lines;
        // COU_ID and IMAGE are results 0 and 1, so named columns start at 2. The counter moves
        // only for them: SERIES has index 3 in the table but is result 4, NAME being 2 and
        // NAME_SORT 3.
        int column = 2;
        bool splits = false;
        // One line is added per entry, so lines.size() is the index of the current entry. The null
        // entries stand at 2, 29 and 30; inserting a column before one of them means changing the
        // numbers tested below.
        for (const char *name : Columns) {
            QString value;
            if (name) {
                value = Text(record.value(column++));
            } else if (lines.size() == 2) {
                const QVariant country = record.value(0);
                value = country.isNull() ? QString()
                                         : Text(connection.ExecSQLScalar(
                                               QStringLiteral("SELECT UNIQUE_NUMBER FROM VRL_COUNTRY WHERE ID = ?"), {country}));
            } else if (lines.size() == 29) {
                value = Values(connection,
                               QStringLiteral("SELECT K.UNIQUE_NUMBER FROM VRL_COL_KEY_LINK L JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID "
                                              "WHERE L.COL_ID = ? ORDER BY L.ID"),
                               id)
                            .join(QLatin1Char(','));
            } else {
                value = Values(connection, QStringLiteral("SELECT STA_ID FROM VRL_COL_STA_LINK WHERE COL_ID = ? ORDER BY ID"), id)
                            .join(QLatin1Char(','));
            }
            // Tested before the value gets its own ";", which would otherwise mark every record.
            splits = splits || value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\n'))
                     || value.contains(QLatin1Char('\r'));
            lines << value + QLatin1Char(';');
        }
        if (splits) {
            result.leftOut << record.value(2).toString();
            continue;
        }
        const QByteArray picture = record.value(1).toByteArray().toBase64();
        if (picture.isEmpty())
            lines << QString();
        // A picture of 100 bytes gives 136 Base64 characters, hence one line of 76 and one of 60.
        for (qsizetype at = 0; at < picture.size(); at += 76)
            lines << QString::fromLatin1(picture.mid(at, 76));
        lines << QStringLiteral("-----");
        file.write((lines.join(LineEnd) + LineEnd).toUtf8());
        ++result.written;
    }
    return result;
}
