/*
 * Reads the column types and lengths of the given tables from Firebird's system tables into a hash
 * by table and column, and checks single values against it. Load has to run before Fitted, since a
 * table or column missing from the hash lets its values through unchanged. Texts that are too long
 * get shortened, while numbers out of range raise, so the caller has to expect both outcomes.
 */
#include "cloudsync/SyncColumnLimits.h"

#include "cloudsync/SyncFieldRules.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

// Limits of an earlier load are dropped first. The statement is prepared once and run again for
// each table with only the name bound anew.
void SyncColumnLimits::Load(TFDConnection &connection, const QStringList &tables)
{
    FLimits.clear();
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    // System names come back padded with blanks, so without TRIM the keys would not match the
    // plain names that Fitted looks up.
    if (!query.prepare(QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ?")))
        throw EError(SqlErrorText(query.lastError()));
    for (const QString &table : tables) {
        query.bindValue(0, table);
        if (!query.exec())
            throw EError(SqlErrorText(query.lastError()));
        while (query.next()) {
            Limit limit;
            const int scale = query.value(3).toInt();
            switch (query.value(2).toInt()) {
            // A scaled NUMERIC is stored as an integer with a negative scale. With scale -2 a
            // column holds 12.34, which the whole-number check would spoil, so such columns become
            // Other and pass unchecked.
            case 7:
                limit.kind = scale == 0 ? Kind::SmallInt : Kind::Other;
                break;
            case 8:
                limit.kind = scale == 0 ? Kind::Integer : Kind::Other;
                break;
            case 16:
                limit.kind = scale == 0 ? Kind::BigInt : Kind::Other;
                break;
            case 10:
                limit.kind = Kind::Float;
                break;
            case 27:
                limit.kind = Kind::Double;
                break;
            case 14:
            case 37:
                limit.kind = Kind::Text;
                limit.length = query.value(4).toInt();
                break;
            default:
                break;
            }
            FLimits[query.value(0).toString()].insert(query.value(1).toString(), limit);
        }
    }
}

namespace {
[[noreturn]] void refuse(const QString &column, const QVariant &value)
{
    throw ESyncValueRefused(QStringLiteral("%1 \"%2\" does not fit its column").arg(column, value.toString()));
}
}

QVariant SyncColumnLimits::Fitted(const QString &table, const QString &column, const QVariant &value, int &cutTo) const
{
    cutTo = 0;
    if (value.isNull())
        return value;
    const auto columns = FLimits.constFind(table);
    if (columns == FLimits.constEnd())
        return value;
    const auto found = columns->constFind(column);
    if (found == columns->constEnd())
        return value;
    const Limit &limit = *found;
    const bool isText = value.typeId() == QMetaType::QString;
    switch (limit.kind) {
    case Kind::Text: {
        const QString text = value.toString();
        if (limit.length <= 0 || text.size() <= limit.length)
            return value;
        // The engine counts characters, not UTF-16 units.
        const QList<uint> characters = text.toUcs4();
        // A character outside the basic plane takes two UTF-16 units: two letters and one emoji
        // are 4 units but 3 characters, and still fit a column of 3.
        if (characters.size() <= limit.length)
            return value;
        cutTo = limit.length;
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), limit.length);
    }
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::BigInt: {
        bool ok = false;
        // Blanks around a text are ignored, so " 12 " gives 12. An empty text is no number and is
        // refused.
        const qint64 number = isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        const qint64 largest = limit.kind == Kind::SmallInt ? std::numeric_limits<qint16>::max()
                               : limit.kind == Kind::Integer ? std::numeric_limits<qint32>::max()
                                                             : std::numeric_limits<qint64>::max();
        // For SmallInt this is -32767 - 1 = -32768.
        const qint64 smallest = limit.kind == Kind::BigInt ? std::numeric_limits<qint64>::min() : -largest - 1;
        if (!ok || number > largest || number < smallest)
            refuse(column, value);
        return number;
    }
    case Kind::Float:
    case Kind::Double: {
        bool ok = false;
        const double number = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        const double largest =
            limit.kind == Kind::Float ? double(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
        // The isfinite test is needed for NaN, because a comparison with NaN is false and would
        // let it through.
        if (!ok || !std::isfinite(number) || std::fabs(number) > largest)
            refuse(column, value);
        return number;
    }
    case Kind::Other:
        break;
    }
    return value;
}
