/*
 * Builds the rows of the "View by" list, carries ticks across a reload and turns the ticks into
 * filter data, row keys and caption text. ReadViewByValues fetches the plain values,
 * BuildViewByList puts the two special rows before them and restores ticks, and the remaining list
 * functions read the finished rows. A row's kind is decided by its sort number and not by its
 * texts, which may be translated. StoreCountryCount stands apart and saves the number of countries
 * in the statistics table.
 */
#include "collection/ViewByList.h"

#include "collection/ViewByDimensions.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QCollator>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

QVector<ViewByRow> ReadViewByValues(TFDConnection &connection, int dimension, const QList<qint64> &tickedStatuses)
{
    QVector<ViewByRow> rows;
    const QString sql = ViewByListSql(dimension, tickedStatuses);
    // An unknown dimension or a closed connection gives an empty list; only a failing query
    // throws.
    if (sql.isEmpty() || !connection.Connected())
        return rows;
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(query.lastError().text());
    // Columns 2, 3 and 4 are ID, REC_COUNT and NAME of ViewByListSql; CHECKED and SORT are not
    // read but set here as unticked and 1.
    while (query.next())
        rows << ViewByRow{false, 1, query.value(2).toString(), query.value(3).toLongLong(), query.value(4).toString()};
    return rows;
}

ViewByList BuildViewByList(const QVector<ViewByRow> &values, const ViewByTicks *carry, const QString &allId,
                           const QString &allName, const QString &undefinedId, const QString &undefinedName)
{
    ViewByList list;
    list.rows.reserve(values.size() + 2);
    // The order matters: the code below reaches "all" as rows[0] and "undefined" as rows[1].
    list.rows << ViewByRow{true, ViewBySortAll, allId, 0, allName}
              << ViewByRow{false, ViewBySortUndefined, undefinedId, 0, undefinedName};
    QVector<ViewByRow> sorted = values;
    // By the collector's language: "Österreich" among the O's.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case compare as equal, and the stable sort leaves them in the
    // order of the query.
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const ViewByRow &a, const ViewByRow &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    list.rows += sorted;
    if (!carry || (carry->values.isEmpty() && !carry->undefined))
        return list;
    bool ticked = false;
    if (carry->undefined) {
        list.rows[1].checked = true;
        ticked = true;
    }
    for (ViewByRow &row : list.rows) {
        // The sort test keeps a carried value from ticking a special row whose ID happens to read
        // the same.
        if (row.sort == 1 && carry->values.contains(row.id)) {
            row.checked = true;
            ticked = true;
        }
    }
    // If A and B were ticked and only B still exists, B is ticked and "all" is cleared. If neither
    // exists, "all" stays ticked and ticksFound reports the loss. A carried "undefined" is always
    // found, as its row is always there.
    if (ticked)
        list.rows[0].checked = false;
    else
        list.ticksFound = false;
    return list;
}

ViewByTicks TicksOfViewByList(const QVector<ViewByRow> &rows, int dimension)
{
    ViewByTicks ticks;
    ticks.dimension = dimension;
    ticks.all = false;
    for (const ViewByRow &row : rows) {
        if (!row.checked)
            continue;
        if (row.sort == ViewBySortAll) {
            ticks.all = true;
            ticks.undefined = false;
            ticks.values.clear();
            return ticks;
        }
        if (row.sort == ViewBySortUndefined)
            ticks.undefined = true;
        else
            ticks.values << row.id;
    }
    // A list without a single tick is read as "all", so it does not restrict the records.
    ticks.all = !ticks.undefined && ticks.values.isEmpty();
    return ticks;
}

bool ViewByTicksRestrict(const QVector<ViewByRow> &rows)
{
    if (rows.isEmpty())
        return false;
    return std::none_of(rows.begin(), rows.end(),
                        [](const ViewByRow &row) { return row.sort == ViewBySortAll && row.checked; });
}

QString ViewByDisplayText(const ViewByRow &row, int language)
{
    if (row.count <= 0)
        return row.name;
    return language == 11 ? row.name + QStringLiteral(" ... ") + QString::number(row.count)
                          : row.name + QStringLiteral("  (") + QString::number(row.count) + QLatin1Char(')');
}

QString ViewByRowKey(const ViewByRow &row)
{
    // The prefixes keep the kinds apart: a value with ID "-10" gets "v:-10", the "all" row
    // "s:-10".
    return row.sort == 1 ? QStringLiteral("v:") + row.id : QStringLiteral("s:") + QString::number(row.sort);
}

QString ViewByAllKey()
{
    return QStringLiteral("s:") + QString::number(ViewBySortAll);
}

QString ViewByCaptionPart(const QVector<ViewByRow> &rows, const QString &dimensionCaption,
                          const QString &undefinedText)
{
    QStringList names;
    for (const ViewByRow &row : rows) {
        if (!row.checked)
            continue;
        // "All" outweighs other ticks, and names already gathered are dropped.
        if (row.sort == ViewBySortAll)
            return {};
        names << (row.sort == ViewBySortUndefined ? undefinedText : row.name);
    }
    return names.isEmpty() ? QString() : dimensionCaption + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

bool StoreCountryCount(TDMVorelon &vorelon, const QString &formName, int countries)
{
    CachedDataSet &statistics = vorelon.tabStatistics;
    try {
        // Read afresh: the record count beside it moves with every insert.
        statistics.Close();
        statistics.Open();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return false;
    }
    if (statistics.IsEmpty())
        return false;
    const QString field = QStringLiteral("COUNTRY_COUNT");
    // A null reads as 0, so without the null test a count of 0 would pass as already stored. An
    // equal count returns true without writing.
    if (!statistics.IsNull(field) && statistics.Value(field).toLongLong() == countries)
        return true;
    statistics.Edit();
    statistics.SetValue(field, countries);
    statistics.Post();
    return vorelon.ApplyUpdates(formName, {&statistics});
}
