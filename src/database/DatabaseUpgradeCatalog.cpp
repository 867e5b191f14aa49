/*
 * Reads column facts from the engine's system tables, tells expected failures from real ones and
 * turns columns into UTF8 text. ChangeColumnToText looks up the column and a possible left-over of
 * an earlier rebuild, then finishes, leaves, widens or rebuilds. Its statements go one by one
 * through run, which turns an exception into an entry in failures and returns false, so their
 * order decides what an interruption leaves behind.
 */
#include "DatabaseUpgradeCatalog.h"

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace DatabaseUpgradeCatalog {

namespace {

// RDB$FIELD_TYPE of a VARCHAR. A CHAR column has another number and is therefore rebuilt, even
// with the right character set.
constexpr int VarcharType = 37;

struct ColumnInfo {
    bool exists = false;
    int type = 0;
    QString characterSet;
    QString collation;
    int length = 0;
    int position = 0;
};

// The LEFT JOINs keep the row of a numeric column, which has no character set; its texts then come
// back empty. A collation set on the column goes before the one of its domain, and 0 is the
// character set's default. Without a row, exists stays false.
ColumnInfo columnInfo(TFDConnection &connection, const QString &table, const QString &column)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT F.RDB$FIELD_TYPE, TRIM(CS.RDB$CHARACTER_SET_NAME), TRIM(CO.RDB$COLLATION_NAME), "
        "F.RDB$CHARACTER_LENGTH, RF.RDB$FIELD_POSITION "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "  AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
        "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"));
    query.addBindValue(table);
    query.addBindValue(column);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    ColumnInfo info;
    if (query.next()) {
        info.exists = true;
        info.type = query.value(0).toInt();
        info.characterSet = query.value(1).toString();
        info.collation = query.value(2).toString();
        info.length = query.value(3).toInt();
        info.position = query.value(4).toInt();
    }
    return info;
}

// The name of the column a rebuild fills, within the engine's 31 characters.
QString rebuildColumnName(const QString &column)
{
    // CONDITION becomes UPG_CONDITION. With four characters of prefix, a name longer than 27 loses
    // its end.
    return (QStringLiteral("UPG_") + column).left(31);
}

bool run(TFDConnection &connection, const QString &statement, QList<TScriptFailure> &failures)
{
    try {
        connection.ExecSQLCommitted(statement);
        return true;
    } catch (const EError &e) {
        failures.append({statement, e.message()});
        return false;
    }
}

}

QStringList ColumnsOf(TFDConnection &connection, const QString &table)
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
    query.addBindValue(table);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString();
    return columns;
}

bool ColumnExists(TFDConnection &connection, const QString &table, const QString &column)
{
    return ColumnsOf(connection, table).contains(column);
}

bool IsToleratedFailure(const QString &message)
{
    // Only the message text decides. The key violation is limited to tables starting with RDB$, so
    // a duplicate in the user's own tables remains a failure.
    static const QRegularExpression tolerated(
        QStringLiteral("already exists"
                       "|violation of PRIMARY or UNIQUE KEY constraint \"RDB\\$INDEX_\\d+\" on table \"RDB\\$"
                       "|Attempt to define a second PRIMARY KEY"
                       "|New size specified for column \\S+ must be at least"),
        QRegularExpression::CaseInsensitiveOption);
    return tolerated.match(message).hasMatch();
}

void ChangeColumnToText(TFDConnection &connection, const QString &table, const QString &column, int length,
                        QList<TScriptFailure> &failures)
{
    // The names are pasted into the statements, since DDL takes no parameters for them; anything
    // but a plain identifier is refused before the first query.
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column))
        throw EError(QStringLiteral("Invalid column name %1.%2").arg(table, column));

    const QString rebuilt = rebuildColumnName(column);
    const QString textType = QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(length);
    ColumnInfo info = columnInfo(connection, table, column);
    const ColumnInfo leftOver = columnInfo(connection, table, rebuilt);

    if (!info.exists) {
        // An earlier rebuild dropped the old column but did not rename the new one.
        if (leftOver.exists)
            run(connection, QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, rebuilt, column), failures);
        return;
    }
    // While the old column exists it still holds the data, so the left-over is an unfinished copy.
    // It is dropped and the rebuild starts anew.
    if (leftOver.exists && !run(connection, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, rebuilt), failures))
        return;

    const bool unicodeText = info.type == VarcharType && info.characterSet == QLatin1String("UTF8")
                             && info.collation == QLatin1String("UNICODE_CI");
    if (unicodeText) {
        // Both lengths count characters. A column of 150 asked to become 50 keeps its 150.
        if (info.length < length)
            run(connection, QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(table, column, textType), failures);
        return;
    }

    if (!run(connection,
             QStringLiteral("ALTER TABLE %1 ADD %2 %3 COLLATE UNICODE_CI").arg(table, rebuilt, textType), failures))
        return;
    // If the copy or the drop of the old column fails, the new column is removed again and the old
    // one stays in use.
    if (!run(connection, QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, rebuilt, column), failures)
        || !run(connection, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column), failures)) {
        run(connection, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, rebuilt), failures);
        return;
    }
    // RDB$FIELD_POSITION counts from 0 but POSITION counts from 1: the third column is stored as 2
    // and moved to 3.
    if (run(connection, QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, rebuilt, column), failures))
        run(connection, QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(table, column).arg(info.position + 1),
            failures);
}

}
