/*
 * Moves data that older schemas kept elsewhere into the tables of the upgraded database, in two
 * separate transfers, each with a check that tells whether it is still needed. Both work the same
 * way: they read rows into memory, turn them into a list of pending writes, and run that list in
 * one transaction. Nothing is written while rows are still being collected, so an unreadable value
 * stops the transfer before the database changes. The record transfer drops the old columns in its
 * transaction, and the identity transfer stores the database identity in its own, so a committed
 * run is what makes the matching check turn false. Failures are shown to the user here and reach
 * the caller as false.
 */
#include "DatabaseUpgradeTransfers.h"

#include "database/BuiltInRows.h"
#include "database/DatabaseUpgradeCatalog.h"
#include "database/DatabaseUpgradeContext.h"
#include "database/DatabaseUpgradeSteps.h"
#include "database/FDConnection.h"
#include "framework/BusyIndicator.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UserPrompt.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <QScopeGuard>

#include <cmath>
#include <functional>
#include <optional>

namespace DatabaseUpgradeTransfers {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// One row to write: the dataset it belongs to (named in error reports), the
// statement and its values.
struct TPendingWrite {
    // DataSet and UpdateKind serve the error message alone; they have no effect on what is
    // executed.
    QString DataSet;
    QString UpdateKind;
    // The text is also the key under which the prepared statement is reused, so rows of one kind
    // should share exactly the same text.
    QString Sql;
    // Bound by position, so the order must match the question marks in Sql.
    QVariantList Values;
};

// A write the engine refused, reported like a reconcile error.
struct TWriteFailure {
    TPendingWrite Write;
    QString Message;
};

// Reads the whole result into memory before returning, so callers can run other statements while
// they go through the rows. Values are reached by their position in the SELECT list, which ties
// each caller's indexes to its own column order. A refused query is thrown as EError; an empty
// result gives an empty list.
QList<QVariantList> selectRows(TFDConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(SqlErrorText(query.lastError()));
    QList<QVariantList> rows;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

// Runs the writes in order inside the running transaction, one prepared
// statement per text.
void executeWrites(TFDConnection &connection, const QList<TPendingWrite> &writes)
{
    // The map holds raw pointers that this function owns; the guard deletes them on normal return
    // and also when a failed write throws.
    QHash<QString, QSqlQuery *> prepared;
    auto cleanup = qScopeGuard([&prepared] { qDeleteAll(prepared); });
    for (const TPendingWrite &write : writes) {
        QSqlQuery *query = prepared.value(write.Sql);
        if (!query) {
            query = new QSqlQuery(connection.Db());
            // Stored before it is prepared, so that the guard frees the query even if prepare
            // fails.
            prepared.insert(write.Sql, query);
            if (!query->prepare(write.Sql))
                throw TWriteFailure{write, SqlErrorText(query->lastError())};
        }
        for (int i = 0; i < write.Values.size(); ++i)
            query->bindValue(i, write.Values.at(i));
        if (!query->exec())
            throw TWriteFailure{write, SqlErrorText(query->lastError())};
    }
}

// Writes everything, then runs finish (still inside the transaction), and
// commits; on any failure rolls back and shows what failed.
bool applyInOneTransaction(TFDConnection &connection, const QList<TPendingWrite> &writes,
                           const std::function<void()> &finish = {})
{
    // A refused write arrives as TWriteFailure and is reported with its dataset and kind of
    // update. Errors from starting, finishing or committing arrive as EError and are shown with
    // their plain message. Both paths roll back and end in false.
    try {
        connection.StartTransaction();
        executeWrites(connection, writes);
        // An empty function tests false, so callers without closing work can leave the argument
        // out.
        if (finish)
            finish();
        connection.Commit();
        return true;
    } catch (const TWriteFailure &failure) {
        connection.Rollback();
        UserPrompt::current().showError(ResString(rsErrorAtApplyingData) + Crlf + ResString(rsDatabaseUpdateRecordsUpdate)
                                        + Crlf + QStringLiteral("DataSet: ") + failure.Write.DataSet + QStringLiteral(", ")
                                        + QStringLiteral("UpdateKind: ") + failure.Write.UpdateKind + QStringLiteral(", ")
                                        + Crlf + ResString(rsErrorMessage) + failure.Message + Crlf);
    } catch (const EError &e) {
        connection.Rollback();
        UserPrompt::current().showError(e.message());
    }
    return false;
}

// ---- Step to 102: per-record columns into holdings, purchases, sellers ----

// The sixteen old columns the transfer reads, in the order it reads them.
enum OldColumn {
    // The numbers index both transferColumns() and the list of old values passed to addHoldings
    // and addPurchase. A change of order here must be made in transferColumns() as well, or values
    // land in the wrong fields.
    Condition, Hinged, Postmark, PostmarkCity, PostmarkDate, LocationAlbum, LocationAlbumPage, Location1,
    Quantity, SellValue1, SellValue2, SellValue3, PurchaseDate, PurchaseValue, PurchaseQuantity, PurchaseFrom,
    OldColumnCount
};

// Column names in the order of OldColumn. They build the SELECT of the transfer and name the
// column in conversion errors.
const QStringList &transferColumns()
{
    static const QStringList columns{
        QStringLiteral("CONDITION"),     QStringLiteral("HINGED"),         QStringLiteral("POSTMARK"),
        QStringLiteral("POSTMARK_CITY"), QStringLiteral("POSTMARK_DATE"),  QStringLiteral("LOCATION_ALBUM"),
        QStringLiteral("LOCATION_ALBUM_PAGE"), QStringLiteral("LOCATION1"), QStringLiteral("QUANTITY"),
        QStringLiteral("SELL_VALUE1"),   QStringLiteral("SELL_VALUE2"),    QStringLiteral("SELL_VALUE3"),
        QStringLiteral("PURCHASE_DATE"), QStringLiteral("PURCHASE_VALUE"), QStringLiteral("PURCHASE_QUANTITY"),
        QStringLiteral("PURCHASE_FROM")};
    return columns;
}

// Null and blank text both come back as an empty string, which is what the rest of the record
// transfer treats as "no value".
QString filledText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

bool isFilled(const QVariant &value)
{
    return !filledText(value).isEmpty();
}

// Tells whether the driver delivered a real number, so that the converters parse text only when
// they have to.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Ends the whole record transfer: the exception leaves the collecting loop before any transaction
// is started, and the message names the record and column the user has to correct.
[[noreturn]] void notConvertible(int recordId, OldColumn column, const QVariant &value, const char *kind)
{
    throw EError(QStringLiteral("Record %1: the value \"%2\" of %3 is not %4.")
                     .arg(recordId)
                     .arg(filledText(value), transferColumns().at(column), QLatin1String(kind)));
}

// Accepts a numeric value without a fraction or a text that reads as an integer: 3.0 gives 3,
// while 3.5 is refused. Callers test isFilled first, because an empty text would also be refused.
QVariant wholeNumber(int recordId, OldColumn column, const QVariant &value)
{
    if (isNumber(value)) {
        const double number = value.toDouble();
        // The range test comes before the cast, since converting a double outside the range of int
        // is undefined in C++.
        if (std::floor(number) == number && std::abs(number) <= 2147483647.0)
            return QVariant(static_cast<int>(number));
        notConvertible(recordId, column, value, "a whole number");
    }
    bool ok = false;
    const int number = QLocale::c().toInt(filledText(value), &ok);
    if (!ok)
        notConvertible(recordId, column, value, "a whole number");
    return number;
}

// Like wholeNumber, but fractions are allowed. Text is normalised with a point as separator first,
// because the C locale reads the point as the decimal sign whatever the system settings are.
QVariant decimalNumber(int recordId, OldColumn column, const QVariant &value)
{
    if (isNumber(value))
        return value.toDouble();
    bool ok = false;
    const double number = QLocale::c().toDouble(NormalizeDecimalText(filledText(value), QLatin1Char('.')), &ok);
    if (!ok)
        notConvertible(recordId, column, value, "a number");
    return number;
}

// Takes a date as it is, drops the time of a timestamp, and reads anything else as ISO text such
// as 1998-05-31. Text in another date format is refused, not guessed.
QVariant dateValue(int recordId, OldColumn column, const QVariant &value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = QDate::fromString(filledText(value), Qt::ISODate);
    if (!date.isValid())
        notConvertible(recordId, column, value, "a date");
    return date;
}

// Translates an old condition word into the new name, for example "Very good" into "Very Fine
// (VF)". The match is case-sensitive after trimming. An unlisted word gives null and no error,
// unlike the number and date converters.
QVariant mappedCondition(const QVariant &old)
{
    static const QHash<QString, QString> map{
        {QStringLiteral("Excellent"), QStringLiteral("Extra Fine (EF)")},
        {QStringLiteral("Very good"), QStringLiteral("Very Fine (VF)")},
        {QStringLiteral("Good"), QStringLiteral("Fine (F)")},
        {QStringLiteral("Average"), QStringLiteral("Average (AVG)")},
        {QStringLiteral("Mint"), QStringLiteral("Mint")},
        {QStringLiteral("Poor"), QStringLiteral("Poor")}};
    const auto found = map.constFind(filledText(old));
    return found == map.constEnd() ? QVariant() : QVariant(*found);
}

// Same rules as mappedCondition, for the gum: "Hinged" becomes "Hinge Remaining (HR)", an unlisted
// text becomes null.
QVariant mappedGumCondition(const QVariant &old)
{
    static const QHash<QString, QString> map{
        {QStringLiteral("Heavily Hinged"), QStringLiteral("Heavily Hinged (HH)")},
        {QStringLiteral("Hinged"), QStringLiteral("Hinge Remaining (HR)")},
        {QStringLiteral("Hinged Lightly"), QStringLiteral("Lightly Hinged (LH)")},
        {QStringLiteral("Never Hinged"), QStringLiteral("Mint Never Hinged (MNH)")}};
    const auto found = map.constFind(filledText(old));
    return found == map.constEnd() ? QVariant() : QVariant(*found);
}

// Stores blank text as NULL, so that the new tables do not receive empty strings; other text is
// stored trimmed.
QVariant textIfFilled(const QVariant &value)
{
    return isFilled(value) ? QVariant(filledText(value)) : QVariant();
}

// LETTER is fixed at 0 in the text, so the eleven bound values skip it: the second value belongs
// to CONDITION.
const QString InsertHolding = QStringLiteral(
    "INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, LETTER, CONDITION, GUM_CONDITION, POSTMARK, POSTMARK_CITY, "
    "POSTMARK_DATE, LOCATION_ALBUM, LOCATION_ALBUM_PAGE, LOCATION1, QUANTITY_HAVE, VALUE_SELL) "
    "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString InsertPurchase = QStringLiteral(
    "INSERT INTO VRL_COLLECTION_PURCHASES (COL_ID, PURCHASE_DATE, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM, PEO_ID) "
    "VALUES (?, ?, ?, ?, ?, ?)");
// The ID is given explicitly because the purchase row has to name the person before this statement
// has run.
const QString InsertPerson = QStringLiteral("INSERT INTO VRL_PEOPLE (ID, \"NAME\") VALUES (?, ?)");
const QString Inserted = QStringLiteral("rsInserted");
const QString Modified = QStringLiteral("rsModified");

// Collects the result of all records before anything is written. PersonIds lives as long as the
// run, so a seller named in several records gets one person row; it starts empty and knows only
// the names met in this run.
struct TRecordTransfer {
    QList<TPendingWrite> Holdings;
    QList<TPendingWrite> Purchases;
    QList<TPendingWrite> People;
    QHash<QString, qint64> PersonIds;
};

// Makes up to three holdings from one record, one for each further sell value. With SELL_VALUE1 =
// 5, SELL_VALUE2 = 7 and SELL_VALUE3 empty it adds two rows: the first with all the details and 5,
// the second with only the conditions and 7.
void addHoldings(int id, const QVariantList &old, TRecordTransfer &out)
{
    static const OldColumn holdingColumns[] = {Condition, Hinged, Postmark, PostmarkCity, PostmarkDate, LocationAlbum,
                                               LocationAlbumPage, Location1, Quantity, SellValue1, SellValue2, SellValue3};
    bool any = false;
    for (OldColumn column : holdingColumns)
        any = any || isFilled(old.at(column));
    // A record whose holding columns are all blank gets no row here, though it may still get a
    // purchase.
    if (!any)
        return;
    const QVariant condition = mappedCondition(old.at(Condition));
    const QVariant gumCondition = mappedGumCondition(old.at(Hinged));
    // Converts filled columns only; a blank one becomes NULL without reaching the converter, which
    // would throw on it.
    const auto optional = [&](OldColumn column, QVariant (*convert)(int, OldColumn, const QVariant &)) {
        return isFilled(old.at(column)) ? convert(id, column, old.at(column)) : QVariant();
    };
    // Added even when SELL_VALUE1 is blank, so the postmark, location and quantity have a row to
    // go to; VALUE_SELL is then NULL.
    out.Holdings << TPendingWrite{QStringLiteral("tabTemp2"), Inserted, InsertHolding,
                                  {id, condition, gumCondition, textIfFilled(old.at(Postmark)),
                                   textIfFilled(old.at(PostmarkCity)), optional(PostmarkDate, dateValue),
                                   textIfFilled(old.at(LocationAlbum)), optional(LocationAlbumPage, wholeNumber),
                                   textIfFilled(old.at(Location1)), optional(Quantity, wholeNumber),
                                   optional(SellValue1, decimalNumber)}};
    for (OldColumn column : {SellValue2, SellValue3}) {
        if (!isFilled(old.at(column)))
            continue;
        // Quantity, postmark and location stay NULL here, so that the pieces of the first row are
        // not counted twice.
        out.Holdings << TPendingWrite{QStringLiteral("tabTemp2"), Inserted, InsertHolding,
                                      {id, condition, gumCondition, QVariant(), QVariant(), QVariant(), QVariant(),
                                       QVariant(), QVariant(), QVariant(), decimalNumber(id, column, old.at(column))}};
    }
}

// Adds at most one purchase, and none if date, value, quantity and seller are all blank. Missing
// value and quantity are stored as 0, while a missing date or seller is stored as NULL.
void addPurchase(TFDConnection &connection, int id, const QVariantList &old, TRecordTransfer &out)
{
    if (!isFilled(old.at(PurchaseDate)) && !isFilled(old.at(PurchaseValue)) && !isFilled(old.at(PurchaseQuantity))
        && !isFilled(old.at(PurchaseFrom)))
        return;
    const QVariant date = isFilled(old.at(PurchaseDate)) ? dateValue(id, PurchaseDate, old.at(PurchaseDate)) : QVariant();
    const int quantity = isFilled(old.at(PurchaseQuantity))
                             ? wholeNumber(id, PurchaseQuantity, old.at(PurchaseQuantity)).toInt() : 0;
    const double value = isFilled(old.at(PurchaseValue))
                             ? decimalNumber(id, PurchaseValue, old.at(PurchaseValue)).toDouble() : 0.0;
    QVariant sum;
    // The sum is value times quantity, with a missing quantity counted as one piece: value 2.5 and
    // quantity 4 give 10, value 2.5 without a quantity gives 2.5. Without a positive value the sum
    // stays NULL.
    if (value > 0)
        sum = quantity < 1 ? value : quantity * value;
    QVariant personId;
    if (isFilled(old.at(PurchaseFrom))) {
        // The trimmed name is the key, and case counts: "Smith" and "smith" become two people.
        const QString name = filledText(old.at(PurchaseFrom));
        auto found = out.PersonIds.constFind(name);
        if (found == out.PersonIds.constEnd()) {
            // The number is drawn while collecting, before the write transaction begins, since
            // this purchase and later ones with the same seller need it at once.
            const qint64 newId = connection.NextGeneratorValue(QStringLiteral("VRL_PEOPLE_ID_GEN"));
            found = out.PersonIds.insert(name, newId);
            out.People << TPendingWrite{QStringLiteral("tabTemp4"), Inserted, InsertPerson, {newId, name}};
        }
        personId = *found;
    }
    out.Purchases << TPendingWrite{QStringLiteral("tabTemp3"), Inserted, InsertPurchase,
                                   {id, date, value, quantity, sum, personId}};
}

// ---- Step to 106: identities, sort twins and condition links ----

QString newGuid()
{
    return NewGuidText();
}

bool hasText(const QVariant &value)
{
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}

// Where a name occurs twice, the row with the lower POS, then the lower ID, wins, because the
// first one met is kept. Rows without a name are left out.
QHash<QString, int> namesToIds(TFDConnection &connection, const QString &table)
{
    QHash<QString, int> ids;
    for (const QVariantList &row : selectRows(connection, QStringLiteral("SELECT ID, \"NAME\" FROM %1 ORDER BY POS, ID").arg(table)))
        if (!row.at(1).isNull() && !ids.contains(row.at(1).toString()))
            ids.insert(row.at(1).toString(), row.at(0).toInt());
    return ids;
}

// Keeps the link the row already has when its name is blank or unknown, so an existing link is
// replaced only by a real match.
QVariant lookupExact(const QHash<QString, int> &ids, const QVariant &name, const QVariant &current)
{
    const QString trimmed = filledText(name);
    if (trimmed.isEmpty())
        return current;
    const auto found = ids.constFind(trimmed);
    return found == ids.constEnd() ? current : QVariant(*found);
}

// Compares as text, so that the same number in two integer types counts as equal. Two nulls are
// equal, but null and an empty string differ, which makes callers write the row.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// Holdings and quantity kinds: condition links by exact name, an identity
// where there is none. Returns the identities the rows end with, by ID.
void linkConditions(TFDConnection &connection, const QString &table, const QString &dataSet,
                    const QHash<QString, int> &conditions, const QHash<QString, int> &gumConditions,
                    const QHash<int, QString> &fixedGuids, QList<TPendingWrite> &writes)
{
    const QString update = QStringLiteral("UPDATE %1 SET CON_ID = ?, GUM_CON_ID = ?, UNIQUE_GUID = ? WHERE ID = ?").arg(table);
    for (const QVariantList &row : selectRows(
             connection,
             QStringLiteral("SELECT ID, CON_ID, CONDITION, GUM_CON_ID, GUM_CONDITION, UNIQUE_GUID FROM %1 ORDER BY ID").arg(table))) {
        const int id = row.at(0).toInt();
        const QVariant conId = lookupExact(conditions, row.at(2), row.at(1));
        const QVariant gumConId = lookupExact(gumConditions, row.at(4), row.at(3));
        // An existing identity is kept, so a repeated run does not give the row a new one.
        QVariant guid = hasText(row.at(5)) ? row.at(5) : QVariant(newGuid());
        // A fixed identity replaces even one the row already has, as built-in rows must carry the
        // same identity in every database.
        if (fixedGuids.contains(id))
            guid = fixedGuids.value(id);
        // Unchanged rows produce no write, which keeps the transaction down to the rows that need
        // it.
        if (sameValue(conId, row.at(1)) && sameValue(gumConId, row.at(3)) && sameValue(guid, row.at(5)))
            continue;
        writes << TPendingWrite{dataSet, Modified, update, {conId, gumConId, guid, id}};
    }
}

// The built-in quantity kinds: found among the kinds without gum condition
// (or appended), each given its fixed identity. Returns the fixed identities
// of found kinds by ID; appended kinds go to writes.
QHash<int, QString> builtInQuantityKinds(TFDConnection &connection, const QHash<QString, int> &conditions,
                                         QList<TPendingWrite> &appended)
{
    const QList<QVariantList> kinds =
        selectRows(connection, QStringLiteral("SELECT ID, CONDITION, GUM_CONDITION FROM VRL_QUANTITES ORDER BY ID"));
    // Position of the last appended kind, starting from the number of existing ones: with 10 kinds
    // in the table the first appended one gets POS 11.
    int count = kinds.size();
    QHash<int, QString> fixed;
    // Returns the lowest matching ID; an empty argument asks for the kind without a condition.
    const auto find = [&](const QString &condition) -> std::optional<int> {
        for (const QVariantList &kind : kinds) {
            // A kind already given a fixed identity is passed over, so no row can be claimed
            // twice.
            if (hasText(kind.at(2)) || fixed.contains(kind.at(0).toInt()))
                continue;
            const bool matches = condition.isEmpty() ? !hasText(kind.at(1)) : kind.at(1).toString() == condition;
            if (matches)
                return kind.at(0).toInt();
        }
        return std::nullopt;
    };
    const QString insert = QStringLiteral("INSERT INTO VRL_QUANTITES (POS, CONDITION, CON_ID, UNIQUE_GUID) VALUES (?, ?, ?, ?)");

    // The found row is only noted here. Its identity is written by linkConditions, which receives
    // the returned map, so each existing kind gets a single update.
    if (const auto id = find(QString()))
        fixed.insert(*id, QLatin1String(BuiltInRows::QuantityWithoutConditionGuid));
    else
        appended << TPendingWrite{QStringLiteral("tabTemp3"), Inserted, insert,
                                  {++count, QVariant(), QVariant(), QLatin1String(BuiltInRows::QuantityWithoutConditionGuid)}};
    for (const BuiltInRows::NamedRow &kind : BuiltInRows::ConditionQuantities) {
        const QString name = QString::fromUtf8(kind.name);
        if (const auto id = find(name)) {
            fixed.insert(*id, QLatin1String(kind.guid));
            continue;
        }
        // The appended kind is linked to the condition of the same name; if there is none, CON_ID
        // stays NULL and the kind is still added.
        const auto condition = conditions.constFind(name);
        appended << TPendingWrite{QStringLiteral("tabTemp3"), Inserted, insert,
                                  {++count, name, condition == conditions.constEnd() ? QVariant() : QVariant(*condition),
                                   QLatin1String(kind.guid)}};
    }
    return fixed;
}

// Gives a new identity to rows whose UNIQUE_GUID is NULL or blank. The test is done in SQL, so
// rows that already have one are never fetched.
void missingGuids(TFDConnection &connection, const QString &table, const QString &dataSet, QList<TPendingWrite> &writes)
{
    const QString update = QStringLiteral("UPDATE %1 SET UNIQUE_GUID = ? WHERE ID = ?").arg(table);
    for (const QVariantList &row : selectRows(
             connection,
             QStringLiteral("SELECT ID FROM %1 WHERE UNIQUE_GUID IS NULL OR TRIM(UNIQUE_GUID) = '' ORDER BY ID").arg(table)))
        writes << TPendingWrite{dataSet, Modified, update, {newGuid(), row.at(0)}};
}

// Works out the final identity of each status in memory, then writes the differences and appends
// the two built-in statuses that cannot be found by name.
void statusIdentities(TFDConnection &connection, QList<TPendingWrite> &writes)
{
    const QList<QVariantList> rows = selectRows(
        connection, QStringLiteral("SELECT ID, \"NAME\", IS_GROUP, SYS_INDEX, UNIQUE_GUID FROM VRL_STATUS ORDER BY ID"));
    const QString update = QStringLiteral("UPDATE VRL_STATUS SET UNIQUE_GUID = ? WHERE ID = ?");
    const QString dataSet = QStringLiteral("tabTemp8");
    QHash<int, QString> guids;
    int groups = 0;
    std::optional<int> customTags;
    std::optional<int> forReplace;
    for (const QVariantList &row : rows) {
        const int id = row.at(0).toInt();
        const QString sysIndex = row.at(3).isNull() ? QString() : row.at(3).toString();
        // The position in the list doubles as the index into SystemStatusGuids: SYS_INDEX "2"
        // gives 2, a NULL or other index gives -1. System statuses get their fixed identity even
        // if they hold another, the rest keep theirs or get a new one.
        const int fixed = QStringList{"0", "1", "2", "3", "4"}.indexOf(sysIndex);
        guids.insert(id, fixed >= 0 ? QLatin1String(BuiltInRows::SystemStatusGuids.at(fixed))
                                    : hasText(row.at(4)) ? row.at(4).toString() : newGuid());
        if (!row.at(2).isNull() && row.at(2).toInt() == 1)
            ++groups;
        const QString name = row.at(1).toString();
        // Rows come in ID order and only the first match is kept, so of several statuses with this
        // name the lowest ID becomes the built-in one.
        if (!customTags && name == QLatin1String(BuiltInRows::CustomTagsGroup.name))
            customTags = id;
        if (!forReplace && name == QLatin1String(BuiltInRows::ForReplaceStatus.name))
            forReplace = id;
    }
    // Done after the loop so that the built-in identity overrides whatever the loop chose for that
    // row.
    if (customTags)
        guids.insert(*customTags, QLatin1String(BuiltInRows::CustomTagsGroup.guid));
    if (forReplace)
        guids.insert(*forReplace, QLatin1String(BuiltInRows::ForReplaceStatus.guid));
    for (const QVariantList &row : rows) {
        const int id = row.at(0).toInt();
        if (!sameValue(guids.value(id), row.at(4)))
            writes << TPendingWrite{dataSet, Modified, update, {guids.value(id), id}};
    }

    // Appended statuses get no colour of their own: COLOR_INDEX stays NULL.
    const QString insert =
        QStringLiteral("INSERT INTO VRL_STATUS (ID, UNIQUE_GUID, \"NAME\", GROUP_ID, IS_GROUP, POS) VALUES (?, ?, ?, ?, ?, ?)");
    if (!customTags) {
        // The group's ID is needed right away as GROUP_ID of the status below, so it is drawn here
        // and the group is queued first.
        customTags = static_cast<int>(connection.NextGeneratorValue(QStringLiteral("VRL_STATUS_ID_GEN")));
        // POS follows from the groups counted above: with 3 existing groups the new one gets 5.
        writes << TPendingWrite{dataSet, Inserted, insert,
                                {*customTags, QLatin1String(BuiltInRows::CustomTagsGroup.guid),
                                 QLatin1String(BuiltInRows::CustomTagsGroup.name), QVariant(), 1, groups + 2}};
    }
    if (!forReplace) {
        const qint64 id = connection.NextGeneratorValue(QStringLiteral("VRL_STATUS_ID_GEN"));
        writes << TPendingWrite{dataSet, Inserted, insert,
                                {id, QLatin1String(BuiltInRows::ForReplaceStatus.guid),
                                 QLatin1String(BuiltInRows::ForReplaceStatus.name), *customTags, 0, 1}};
    }
}

// The order matters: TransferIdentities pairs these names by index with its list of datasets and
// inserts the status work at a fixed index.
const QStringList &identityTables()
{
    // The synchronised tables whose rows this transfer identifies, with the
    // scratch dataset each belongs to in error reports.
    static const QStringList tables{
        QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("VRL_COLLECTION_SALES"), QStringLiteral("VRL_COL_KEY_LINK"),
        QStringLiteral("VRL_IMAGE"),                QStringLiteral("VRL_COL_STA_LINK"),     QStringLiteral("VRL_PEOPLE"),
        QStringLiteral("VRL_COUNTRY"),              QStringLiteral("VRL_KEYWORDS")};
    return tables;
}

}

// One remaining old column is enough for true. The columns are dropped in the transaction that
// writes their data, so their presence shows that the move has not been committed.
bool NeedsRecordTransfer(TFDConnection &connection)
{
    const QStringList columns = DatabaseUpgradeCatalog::ColumnsOf(connection, QStringLiteral("VRL_COLLECTION"));
    for (const QString &column : DatabaseUpgradeSteps::OldRecordColumns())
        if (columns.contains(column))
            return true;
    return false;
}

bool TransferRecordColumns(TDatabaseUpgradeContext &context)
{
    TFDConnection &connection = *context.Main;
    BusyIndicator &busy = *context.Busy;
    const QStringList existing = DatabaseUpgradeCatalog::ColumnsOf(connection, QStringLiteral("VRL_COLLECTION"));
    // Just the columns that still exist, since ALTER TABLE would fail on a DROP of a missing one.
    QStringList present;
    for (const QString &column : DatabaseUpgradeSteps::OldRecordColumns())
        if (existing.contains(column))
            present << column;
    // Nothing left to move counts as success, so the upgrade can go on.
    if (present.isEmpty())
        return true;

    busy.setStatus(ResString(rsUpdatingRecords));
    TRecordTransfer transfer;
    bool ok = false;
    try {
        QStringList selected{QStringLiteral("ID")};
        // A missing column is read as NULL, which keeps the others at their places; without it the
        // OldColumn indexes would shift.
        for (const QString &column : transferColumns())
            selected << (existing.contains(column) ? column : QStringLiteral("NULL"));
        QList<QVariantList> records;
        for (const QVariantList &row : selectRows(
                 connection, QStringLiteral("SELECT %1 FROM VRL_COLLECTION ORDER BY ID").arg(selected.join(QStringLiteral(", "))))) {
            bool any = false;
            // Index 0 is the ID, so the sixteen old values are at 1 to 16. Text made of blanks
            // passes this rough test and is sorted out later by isFilled.
            for (int i = 1; i <= OldColumnCount && !any; ++i)
                any = !row.at(i).isNull() && !row.at(i).toString().isEmpty();
            if (any)
                records << row;
        }

        busy.setMaximum(static_cast<int>(records.size()));
        busy.setPosition(0);
        int position = 0;
        for (const QVariantList &record : records) {
            const int id = record.at(0).toInt();
            // Cuts off the ID so that the list starts at index 0 with CONDITION, as OldColumn
            // expects.
            const QVariantList old = record.mid(1);
            addHoldings(id, old, transfer);
            addPurchase(connection, id, old, transfer);
            busy.setPosition(++position);
            // Lets the interface react every 15 records; the loop would otherwise block it during
            // a long collection.
            if (position % 15 == 0)
                busy.processEvents();
        }
        busy.setPosition(static_cast<int>(records.size()));

        // The old columns go in the same transaction, so they stay exactly as
        // long as their data has not been moved.
        QStringList drops;
        for (const QString &column : present)
            drops << QStringLiteral("DROP ") + column;
        const QString drop = QStringLiteral("ALTER TABLE VRL_COLLECTION ") + drops.join(QStringLiteral(", "));
        // The drop runs as the closing step, after the inserts and before the commit. If it fails,
        // the inserts are rolled back with it, so a new attempt does not duplicate them.
        ok = applyInOneTransaction(connection, transfer.Holdings + transfer.Purchases + transfer.People,
                                   [&connection, &drop] { connection.ExecSQL(drop); });
    } catch (const EError &e) {
        UserPrompt::current().showError(e.message());
    }
    // Reached after success and failure alike, so the indicator does not stay at the record count.
    busy.setStatus(ResString(rsUpdatingDatabase));
    busy.setMaximum(0);
    busy.processEvents();
    return ok;
}

bool NeedsIdentityTransfer(TFDConnection &connection)
{
    // The database identity is written in the transfer's own transaction, so
    // it stands for the whole transfer: no table needs to be scanned.
    return !hasText(
        connection.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 DATABASE_GUID FROM COM_DATABASE ORDER BY ID")));
}

// Queues all changes first and applies them together at the end. The order of the queue is the
// order of execution: sort values, holdings, quantity kinds, the identity tables with the statuses
// among them, and last the database identity.
bool TransferIdentities(TDatabaseUpgradeContext &context)
{
    TFDConnection &connection = *context.Main;
    QList<TPendingWrite> writes;
    bool ok = false;
    try {
        for (const QVariantList &row : selectRows(
                 connection, QStringLiteral("SELECT ID, CATALOG_NUMBER, CATALOG_NUMBER_K FROM VRL_COLLECTION "
                                            "WHERE CATALOG_NUMBER IS NOT NULL AND CATALOG_NUMBER <> '' ORDER BY ID"))) {
            const QString digits = ExtractDigits(row.at(1).toString(), true);
            // At most nine digits are converted, because 999999999 fits into an int while ten
            // digits may not. "0123" gives 123; no digits or ten of them give -1.
            const int sortValue = digits.size() >= 1 && digits.size() <= 9 ? digits.toInt() : -1;
            // Writes the number only where it is missing or different.
            if (row.at(2).isNull() || row.at(2).toInt() != sortValue)
                writes << TPendingWrite{QStringLiteral("tabTemp"), Modified,
                                        QStringLiteral("UPDATE VRL_COLLECTION SET CATALOG_NUMBER_K = ? WHERE ID = ?"),
                                        {sortValue, row.at(0)}};
        }

        const QHash<QString, int> conditions = namesToIds(connection, QStringLiteral("VRL_CONDITIONS"));
        const QHash<QString, int> gumConditions = namesToIds(connection, QStringLiteral("VRL_GUM_CONDITIONS"));
        linkConditions(connection, QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("tabTemp2"), conditions,
                       gumConditions, {}, writes);
        QList<TPendingWrite> appendedKinds;
        // Must come before the call of linkConditions for this table, which needs the fixed
        // identities of the kinds found here.
        const QHash<int, QString> fixedKinds = builtInQuantityKinds(connection, conditions, appendedKinds);
        linkConditions(connection, QStringLiteral("VRL_QUANTITES"), QStringLiteral("tabTemp3"), conditions, gumConditions,
                       fixedKinds, writes);
        // Queued after the updates; linkConditions does not see these rows, so they already carry
        // their condition link and identity.
        writes << appendedKinds;

        // Matched by index with identityTables(), so both lists must keep the same length and
        // order. tabTemp8 is absent because statusIdentities uses it for VRL_STATUS.
        static const char *const dataSets[] = {"tabTemp4", "tabTemp5", "tabTemp6", "tabTemp7",
                                               "tabTemp9", "tabTemp10", "tabTemp11", "tabTemp12"};
        const QStringList &tables = identityTables();
        for (int i = 0; i < tables.size(); ++i) {
            // Puts the status writes just before those of VRL_COL_STA_LINK, which has index 4; a
            // table inserted earlier in the list would move this point.
            if (i == 4)
                statusIdentities(connection, writes);
            missingGuids(connection, tables.at(i), QLatin1String(dataSets[i]), writes);
        }

        const QList<QVariantList> info =
            selectRows(connection, QStringLiteral("SELECT FIRST 1 ID, DATABASE_GUID FROM COM_DATABASE ORDER BY ID"));
        // An existing database identity is left alone. The new one takes 36 characters from the
        // second on, the length of a GUID without braces, whereas row identities store the full
        // text of newGuid().
        if (!info.isEmpty() && !hasText(info.first().at(1)))
            writes << TPendingWrite{QStringLiteral("tabTemp13"), Modified,
                                    QStringLiteral("UPDATE COM_DATABASE SET DATABASE_GUID = ? WHERE ID = ?"),
                                    {newGuid().mid(1, 36), info.first().at(0)}};

        ok = applyInOneTransaction(connection, writes);
    } catch (const EError &e) {
        UserPrompt::current().showError(e.message());
    }
    // Called only after the commit, so the listener can already read the stored identity; the
    // callback may be unset.
    if (ok && context.DatabaseInfoChanged)
        context.DatabaseInfoChanged();
    return ok;
}

}
