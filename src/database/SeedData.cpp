/*
 * Fills a database from two resource files: the built-in lookup rows and a set of sample records.
 * LoadDatabaseInfo decodes its file line by line, follows the section markers and has
 * InsertDefaultLookupRows turn each row into a bound insert. InsertSampleData takes the records
 * cut by ReadSampleRecords and links them to countries and keywords by UNIQUE_NUMBER, so the
 * lookup rows should be loaded first. Each load runs in one transaction of its own and rolls back
 * when an EError stops it.
 */
#include "database/SeedData.h"

#include "database/FDConnection.h"
#include "framework/DateFunctions.h"
#include "framework/GuidFunctions.h"
#include "framework/ResourceFolder.h"
#include "framework/SixBitCodec.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/VapiFieldDecoding.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// Values are addressed as 0 to 32; the last one holds the picture as Base64.
constexpr int SampleValueCount = 33;
// A block with 30 to 32 values is padded with empty ones; a shorter block is dropped.
constexpr int SampleMinimumItems = 30;

// A prepared insert run many times with bound values.
class PreparedInsert {
public:
    // Preparing fails with an EError, so an object that exists can be run.
    PreparedInsert(TFDConnection &connection, const QString &sql) : FQuery(connection.Db())
    {
        if (!FQuery.prepare(sql))
            throw EError(SqlErrorText(FQuery.lastError()));
    }

    void exec(const QVariantList &values)
    {
        // Values are bound by position and must therefore stand in the order of the question marks
        // in the statement.
        for (int i = 0; i < values.size(); ++i)
            FQuery.bindValue(i, values.at(i));
        if (!FQuery.exec())
            throw EError(SqlErrorText(FQuery.lastError()));
    }

private:
    QSqlQuery FQuery;
};

// The numbers are those GetDatabaseInfoSection returns; a number outside 1 to 4 throws before any
// SQL is built.
QString lookupTable(int section)
{
    switch (section) {
    case 1: return QStringLiteral("VRL_COUNTRY");
    case 2: return QStringLiteral("VRL_KEYWORDS");
    case 3: return QStringLiteral("VRL_COUNTRY_LANGUAGE");
    case 4: return QStringLiteral("VRL_KEYWORDS_LANGUAGE");
    default: throw EError(QStringLiteral("Unknown section %1 of the seed file.").arg(section));
    }
}

QString insertText(int section)
{
    // The two built-in tables share one set of columns and take four values, with SYS fixed at 1
    // in the text. The translation tables take three.
    if (section == 1 || section == 2)
        return QStringLiteral("INSERT INTO %1 (UNIQUE_GUID, \"NAME\", NAME_EN, UNIQUE_NUMBER, SYS) "
                              "VALUES (?, ?, ?, ?, 1)")
            .arg(lookupTable(section));
    return QStringLiteral("INSERT INTO %1 (LANGUAGE, UNIQUE_NUMBER, \"NAME\") VALUES (?, ?, ?)")
        .arg(lookupTable(section));
}

int integerField(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // An unreadable number stops the whole load, because LoadDatabaseInfo passes the error on
    // after rolling back.
    if (!ok)
        throw EError(QStringLiteral("\"%1\" is not a number.").arg(text.trimmed()));
    return value;
}

// Stores an empty text as NULL, so a value absent from the sample file is absent in the table too.
QVariant nullable(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// An empty value becomes NULL, but other text that is not a number throws; what names the field in
// the message.
QVariant integerOrNull(const QString &value, const char *what)
{
    if (value.isEmpty())
        return {};
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok)
        throw EError(QStringLiteral("The %1 \"%2\" is not a number.").arg(QLatin1String(what), value));
    return number;
}

QVariant dateOrNull(const QString &value)
{
    if (value.isEmpty())
        return {};
    const QDate date = IsoTextToDate(value);
    // FirstDay() is treated as "no date" and stored as NULL.
    return date == FirstDay() ? QVariant() : QVariant(date);
}

QStringList listItems(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(QLatin1Char(','))) {
        // Blank pieces are left out: "12,,7" gives "12" and "7".
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

} // namespace

QString DatabaseInfoFilePath()
{
    return ResourceFilePath(QStringLiteral("DatabaseInfo.dat"));
}

QString SampleDataFilePath()
{
    return ResourceFilePath(QStringLiteral("SampleData.dat"));
}

int GetDatabaseInfoSection(const QString &line)
{
    // The whole trimmed line must equal a marker, with the same capitals, so a data row that
    // merely begins with such a word is not taken for one.
    const QString marker = line.trimmed();
    if (marker == QLatin1String("COUNTRY"))
        return 1;
    if (marker == QLatin1String("KEYWORDS"))
        return 2;
    if (marker == QLatin1String("COUNTRY_LANGUAGE"))
        return 3;
    if (marker == QLatin1String("KEYWORDS_LANGUAGE"))
        return 4;
    return -1;
}

BoundStatement InsertDefaultLookupRows(const QString &row, int section)
{
    const QStringList fields = row.split(QLatin1Char('|'));
    BoundStatement statement{insertText(section), {}};
    if (section == 1 || section == 2) {
        if (fields.size() < 2)
            throw EError(QStringLiteral("A row needs a number and a name."));
        const QString name = DecodeJsonText(fields.at(1)).trimmed();
        // A row "7|Name" gives a new GUID, the name for both NAME and NAME_EN, and 7. The order
        // follows the question marks of insertText.
        statement.Values = {NewGuidText(), name, name, integerField(fields.at(0))};
    } else {
        if (fields.size() < 3)
            throw EError(QStringLiteral("A row needs a language, a number and a name."));
        // Here the language comes first and the number second, unlike in the rows of sections 1
        // and 2.
        statement.Values = {DecodeJsonText(fields.at(0)).trimmed(), integerField(fields.at(1)),
                            DecodeJsonText(fields.at(2)).trimmed()};
    }
    return statement;
}

int LoadDatabaseInfo(TFDConnection &connection, const QString &filePath, const QList<int> &sections)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(filePath + QStringLiteral("\r\n") + ResString(rsDoesNotExist));

    // Five slots let the section numbers 1 to 4 serve as indexes directly; slot 0 stays unused.
    QList<std::shared_ptr<PreparedInsert>> inserts(5);
    // Stays 0 until the first marker, and lines before it are skipped.
    int section = 0;
    int lineNumber = 0;
    int written = 0;
    connection.StartTransaction();
    try {
        while (!file.atEnd()) {
            const QByteArray raw = file.readLine();
            // Counts markers and skipped lines as well, so the number in an error message matches
            // the line in the file.
            ++lineNumber;
            const QString line = DecodeSixBit(QString::fromLatin1(raw));
            const int marker = GetDatabaseInfoSection(line);
            if (marker > 0) {
                section = marker;
                continue;
            }
            // Markers are followed even for sections the caller did not ask for; only their rows
            // are passed over.
            if (section == 0 || !sections.contains(section) || line.trimmed().isEmpty())
                continue;
            try {
                const BoundStatement statement = InsertDefaultLookupRows(line, section);
                // Prepared with the first row of a section and used again for the rest, since rows
                // of one section share the same statement text.
                if (!inserts[section])
                    inserts[section] = std::make_shared<PreparedInsert>(connection, statement.Sql);
                inserts[section]->exec(statement.Values);
                ++written;
            } catch (const EError &error) {
                // Adds the file and line to the message; the outer handler then rolls back and
                // passes it on.
                throw EError(QStringLiteral("%1, line %2: %3").arg(filePath).arg(lineNumber).arg(error.message()));
            }
        }
        // Releases the prepared statements before the transaction ends; the error path below keeps
        // the same order.
        inserts.clear();
        connection.Commit();
    } catch (...) {
        // Rows already inserted are undone with the failing one, so the table never keeps part of
        // a load.
        inserts.clear();
        connection.Rollback();
        throw;
    }
    return written;
}

QList<QStringList> ReadSampleRecords(const QByteArray &fileContent)
{
    QList<QStringList> records;
    QString block;
    const QString text = QString::fromUtf8(fileContent);
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Removes the carriage return of a Windows line end, which would otherwise keep the
        // separator line from matching.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line != QLatin1String("-----")) {
            // Lines are joined with nothing between them, so a long value may run over several
            // lines. Text after the last separator line does not become a record.
            block += line;
            continue;
        }
        // There is no escape for a semicolon: one inside a value would shift the values after it.
        QStringList items = block.split(QLatin1Char(';'));
        block.clear();
        if (items.size() < SampleMinimumItems)
            continue;
        // A block of 30 values gets three empty ones, which means no statuses, no image address
        // and no picture.
        while (items.size() < SampleValueCount)
            items << QString();
        items = items.mid(0, SampleValueCount);
        for (QString &item : items)
            item = item.trimmed();
        records << items;
    }
    return records;
}

QVariant CatalogSortValue(const QString &number)
{
    const QString digits = ExtractDigits(number, true);
    // Nine digits fit an int at their largest, 999999999, while ten may not; longer numbers and
    // those without digits get NULL.
    if (digits.isEmpty() || digits.size() > 9)
        return {};
    return digits.toInt();
}

int InsertSampleData(TFDConnection &connection, const QString &filePath)
{
    // A closed connection or an unreadable file gives 0 without an error, unlike LoadDatabaseInfo,
    // which throws for a file it cannot open.
    if (!connection.Connected())
        return 0;
    QFile file(filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QStringList> records = ReadSampleRecords(file.readAll());

    // Taken once, so the records of one load share the same date at midnight.
    const QDateTime added(QDate::currentDate(), QTime(0, 0));
    int written = 0;
    connection.StartTransaction();
    try {
        // Forty values are bound for 41 columns, because SYNC is the literal 1. The statements are
        // declared inside the try block and so are gone before the handler rolls back.
        PreparedInsert record(
            connection,
            QStringLiteral(
                "INSERT INTO VRL_COLLECTION (ID, \"NAME\", NAME_SORT, COU_ID, COU_NAME, SERIES, SERIES_SORT, "
                "DENOMINATION, PRINT_RUN, COLOR, FORMAT, EMISSION, MICHEL_NUMBER, MICHEL_NUMBER_K, "
                "STANLEY_GIBBONS_NUMBER, STANLEY_GIBBONS_NUMBER_K, SCOTT_NUMBER, SCOTT_NUMBER_K, "
                "YVERT_ET_TELLIER_NUMBER, YVERT_ET_TELLIER_NUMBER_K, CATALOG_NUMBER, CATALOG_NUMBER_K, "
                "COLNECT_CATALOG_NUMBER, ISSUED_YEAR, ISSUED_DATE, EXPIRY_YEAR, EXPIRY_DATE, ISSUED_BY, "
                "PRINTING_BY, PERFORATION, \"SIZE\", SHAPE, MATERIAL, PRINTING_TYPE, UNIQUE_NUMBER, UNIQUE_GUID, "
                "COLNECT_IMAGE_URL, IMAGE, COLNECT_IMAGE_EXISTS, SYNC, RECORD_ADDED) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"));
        PreparedInsert keywordLink(connection, QStringLiteral("INSERT INTO VRL_COL_KEY_LINK "
                                                              "(ID, UNIQUE_GUID, KEY_ID, COL_ID) VALUES (?, ?, ?, ?)"));
        PreparedInsert statusLink(connection, QStringLiteral("INSERT INTO VRL_COL_STA_LINK "
                                                             "(ID, UNIQUE_GUID, COL_ID, STA_ID) VALUES (?, ?, ?, ?)"));
        // Part of the same transaction, so a failed load undoes it too. The count is a fixed
        // value, not taken from the records.
        connection.ExecSQL(QStringLiteral("UPDATE VRL_STATISTICS SET COUNTRY_COUNT = 8 WHERE ID = 1"));

        QString lastCountryNumber;
        QVariant countryId, countryName;
        for (const QStringList &v : records) {
            // Neighbouring records with the same country number reuse the last lookup. An empty
            // number in the first record equals the empty start value, so the lookup is skipped
            // and both country fields stay NULL.
            if (v.at(2) != lastCountryNumber) {
                lastCountryNumber = v.at(2);
                // Cleared before the search, so an unknown number does not inherit the previous
                // record's country.
                countryId = countryName = QVariant();
                bool ok = false;
                const int number = v.at(2).toInt(&ok);
                if (ok) {
                    QSqlQuery country(connection.Db());
                    country.prepare(QStringLiteral("SELECT FIRST 1 ID, \"NAME\" FROM VRL_COUNTRY WHERE UNIQUE_NUMBER = ? ORDER BY ID"));
                    country.addBindValue(number);
                    if (country.exec() && country.next()) {
                        countryId = country.value(0);
                        countryName = country.value(1);
                    }
                }
            }

            // Stays null without picture data, and the image flag in the insert below is then NULL
            // instead of 1.
            QVariant picture;
            if (!v.at(32).isEmpty())
                picture = QByteArray::fromBase64(v.at(32).toLatin1());

            // Fetched before the insert because the keyword and status links below need the same
            // ID.
            const qint64 id = connection.NextGeneratorValue(QStringLiteral("VRL_COLLECTION_ID_GEN"));
            record.exec({id,
                         nullable(v.at(0)), nullable(v.at(1)), countryId, countryName, nullable(v.at(3)),
                         nullable(v.at(4)), nullable(v.at(5)), integerOrNull(v.at(6), "print run"),
                         nullable(v.at(7)), nullable(v.at(8)), nullable(v.at(9)),
                         nullable(v.at(10)), CatalogSortValue(v.at(10)),
                         nullable(v.at(11)), CatalogSortValue(v.at(11)),
                         nullable(v.at(12)), CatalogSortValue(v.at(12)),
                         nullable(v.at(13)), CatalogSortValue(v.at(13)),
                         nullable(v.at(14)), CatalogSortValue(v.at(14)),
                         nullable(v.at(15)), integerOrNull(v.at(16), "year of issue"), dateOrNull(v.at(17)),
                         integerOrNull(v.at(18), "year of expiry"), dateOrNull(v.at(19)), nullable(v.at(20)),
                         nullable(v.at(21)), nullable(v.at(22)), nullable(v.at(23)), nullable(v.at(24)),
                         nullable(v.at(25)), nullable(v.at(26)), integerOrNull(v.at(27), "catalogue item number"),
                         nullable(v.at(28)), nullable(v.at(31)), picture,
                         picture.isNull() ? QVariant() : QVariant(1), added});

            for (const QString &keyword : listItems(v.at(29))) {
                bool ok = false;
                const int number = keyword.toInt(&ok);
                if (!ok)
                    continue;
                const QVariant keywordId = connection.ExecSQLScalar(
                    QStringLiteral("SELECT FIRST 1 ID FROM VRL_KEYWORDS WHERE UNIQUE_NUMBER = ? ORDER BY ID"), {number});
                // A keyword missing from the table is skipped and the record keeps its other
                // links, whereas a status that is not a number ends the load.
                if (keywordId.isNull())
                    continue;
                keywordLink.exec({connection.NextGeneratorValue(QStringLiteral("VRL_COL_KEY_LINK_ID_GEN")),
                                  NewGuidText(), keywordId, id});
            }
            for (const QString &status : listItems(v.at(30))) {
                bool ok = false;
                const int statusId = status.toInt(&ok);
                if (!ok)
                    throw EError(QStringLiteral("The status \"%1\" is not a number.").arg(status));
                // The status number is used as STA_ID directly, without the lookup that keywords
                // need.
                statusLink.exec({connection.NextGeneratorValue(QStringLiteral("VRL_COL_STA_LINK_ID_GEN")),
                                 NewGuidText(), id, statusId});
            }
            ++written;
        }
        connection.Commit();
    } catch (const EError &error) {
        connection.Rollback();
        // Puts a general heading and the failed step before the cause, each on its own line.
        throw EError(ResString(rsErrorAtApplyingData) + QStringLiteral("\r\n") + ResString(rsInsertingSampleData)
                     + QStringLiteral("\r\n") + error.message());
    }
    return written;
}
