#include "collection/SearchCandidates.h"

#include "collection/CollectionWhere.h"
#include "database/KeptSearchTexts.h"
#include "database/FDConnection.h"
#include "framework/SqlQuote.h"
#include "framework/TarnTypes.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QRegularExpression>

#include <algorithm>

namespace {

// The search box's fields 1 to 20 (0 is every field).
bool IsFromStartField(int field)
{
    return (field >= 1 && field <= 6) || (field >= 15 && field <= 18);
}

bool IsAnywhereField(int field)
{
    return (field >= 7 && field <= 14) || field == 20;
}

// What every value of a text field the search's mode lets through holds,
// as its kept text must contain it; empty when no text is certain.
QString FromStartMustContain(const SearchBoxFilter &search, const QString &text)
{
    const QString separator = KeptSearchTexts::Separator();
    static const QRegularExpression wildcards(QStringLiteral("[%_]"));
    switch (search.mode) {
    case SearchMode::Contains:
        return text;
    case SearchMode::BeginsWith: {
        // LIKE text + "%": the value begins with the text up to its first wildcard.
        const QString prefix = text.left(text.indexOf(wildcards) < 0 ? text.size() : text.indexOf(wildcards));
        return prefix.isEmpty() ? QString() : separator + prefix;
    }
    case SearchMode::Pattern: {
        // LIKE text: the value begins with its first literal run and holds every run.
        const QStringList runs = text.split(wildcards);
        if (!runs.first().isEmpty())
            return separator + runs.first();
        return *std::max_element(runs.begin(), runs.end(),
                                 [](const QString &a, const QString &b) { return a.size() < b.size(); });
    }
    }
    return {};
}

QString KeptContains(const QString &column, const QString &text)
{
    return QStringLiteral("(S.%1 CONTAINING %2)").arg(column, KeptSearchTexts::KeptBytes(SqlQuoted(text)));
}

}

QString SearchCandidateCondition(const SearchBoxFilter &search)
{
    const bool allFields = search.field == 0;
    if (!allFields && !IsFromStartField(search.field) && !IsAnywhereField(search.field))
        return {};
    if (search.colnectFromStart || !SearchRestricts(search))
        return {};
    const QString text = SearchedText(search);
    if (text.contains(KeptSearchTexts::Separator()))
        return {};
    // A record whose texts were too long to keep is always looked at.
    QStringList terms{QStringLiteral("(S.%1 IS NULL)").arg(KeptSearchTexts::FromStartColumn())};
    if (allFields || IsFromStartField(search.field)) {
        const QString fromStart = FromStartMustContain(search, text);
        if (fromStart.isEmpty())
            return {};
        terms << KeptContains(KeptSearchTexts::FromStartColumn(), fromStart);
    }
    // The catalogue and Colnect numbers are matched anywhere in every mode.
    if (allFields || IsAnywhereField(search.field))
        terms << KeptContains(KeptSearchTexts::AnywhereColumn(), text);
    // The auto index is the record's number in seven digits: a text with a
    // letter never matches it.
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    if (allFields && !text.contains(letter)) {
        SearchBoxFilter autoIndex = search;
        autoIndex.field = 19;
        QString condition = SearchBoxCondition(autoIndex);
        condition.replace(condition.indexOf(QLatin1String("COL.ID")), 6, QStringLiteral("S.COL_ID"));
        terms << condition.trimmed();
    }
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

SearchCandidates ResolveSearchCandidates(TFDConnection &connection, const QString &condition)
{
    if (condition.isEmpty())
        return {};
    const QString sql = QStringLiteral("SELECT FIRST %1 S.COL_ID FROM %2 S WHERE %3")
                            .arg(SearchCandidates::MaxListed + 1)
                            .arg(KeptSearchTexts::TableName(), condition);
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EError(SqlErrorText(query.lastError()));
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    if (query.lastError().isValid())
        throw EError(SqlErrorText(query.lastError()));
    if (ids.size() > SearchCandidates::MaxListed)
        return {condition, false};
    // Few: their IDs are the condition, read through the key.
    if (ids.isEmpty())
        return {QStringLiteral("(1 = 0)"), true};
    return {QStringLiteral("(S.COL_ID IN (%1))").arg(ids.join(QLatin1Char(','))), true};
}

QString CollectionFromClause(const QString &candidates)
{
    if (candidates.isEmpty())
        return QStringLiteral(" FROM VRL_COLLECTION COL ");
    // The outer join keeps the candidates first: the engine reads them and
    // then each one's record by its key.
    return QStringLiteral(" FROM (SELECT S.COL_ID AS ID FROM %1 S WHERE %2) SC LEFT OUTER JOIN VRL_COLLECTION COL "
                          "ON (COL.ID = SC.ID) ")
        .arg(KeptSearchTexts::TableName(), candidates);
}
