/*
 * Builds condition strings from the state of filter buttons and a typed search text; running them
 * is left to the caller. Both the list filter and the hand-over filter collect conditions in a
 * string list through buttonParts and join them with AND, so an unpressed button leaves no trace
 * in the result. Typed text enters a condition only through quoted.
 */
#include "online/VAPIResultFilter.h"

#include <QStringList>

namespace {

// The order is tied to the field choice: item n reads entry n - 1, so item 1 tests NAME and item
// 16 KEYWORDS. A new entry needs VAPIQuickSearchFieldCount raised with it.
const char *const QuickSearchFields[] = {"NAME",         "COU_NAME",      "SERIES",           "ISSUED_YEAR",
                                         "FACE_VALUE",   "COLOR",         "FORMAT",           "SUBFORMAT",
                                         "EMISSION",     "MICHEL_NUMBER", "STANLEY_GIBBONS_NUMBER", "STAMP_NUMBER",
                                         "YVERT_ET_TELLIER_NUMBER", "AFA_NUMBER", "WADP_WNS_NUMBER", "KEYWORDS"};

// Doubling apostrophes keeps them inside the literal: O'Neil becomes 'O''Neil'.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QStringList buttonParts(const TVAPIResultFilterButtons &buttons, bool handOver)
{
    const QString empty = quoted(QString());
    QStringList parts;
    if (buttons.OnlyNew)
        parts << QStringLiteral(" (IN_COLLECTION = -1) ");
    if (buttons.OnlyWithImages)
        parts << QStringLiteral(" (IMAGE_EXISTS = 1) ");
    if (buttons.OnlyWithCatalogNo)
        parts << QStringLiteral(" (CATALOG_CODES <> ") + empty + QStringLiteral(") ");
    // The outer brackets hold the OR together once the parts are joined by AND.
    if (buttons.OnlyWithMichelOrStanley && !handOver)
        parts << QStringLiteral(" ((MICHEL_NUMBER <> ") + empty + QStringLiteral(") OR (STANLEY_GIBBONS_NUMBER <> ") + empty
                     + QStringLiteral(")) ");
    return parts;
}

QString likeTest(const char *field, const QString &like)
{
    return QLatin1Char('(') + QLatin1String(field) + QLatin1Char(' ') + like + QLatin1Char(')');
}

}

QString VAPIResultFilter(const TVAPIResultFilterButtons &buttons, const QString &searchText, int fieldItem)
{
    QStringList parts = buttonParts(buttons, false);
    if (!searchText.trimmed().isEmpty() && fieldItem >= 0 && fieldItem < VAPIQuickSearchFieldCount) {
        // Only leading blanks are dropped, so "  red " searches for '%red %'.
        qsizetype start = 0;
        while (start < searchText.size() && searchText.at(start).isSpace())
            ++start;
        const QString like = QStringLiteral(" LIKE ") + quoted(QLatin1Char('%') + searchText.mid(start) + QLatin1Char('%'));
        if (fieldItem == 0) {
            QStringList tests;
            for (const char *field : QuickSearchFields)
                tests << likeTest(field, like);
            parts << QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        } else {
            parts << QLatin1Char(' ') + likeTest(QuickSearchFields[fieldItem - 1], like) + QLatin1Char(' ');
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString VAPIHandOverFilter(const TVAPIResultFilterButtons &buttons)
{
    QStringList parts = buttonParts(buttons, true);
    parts << QStringLiteral(" (CHECKED = 1)");
    return parts.join(QStringLiteral(" AND "));
}

QString VAPIPickListFilter(const QString &text)
{
    return QStringLiteral("NAME_COUNT LIKE ") + quoted(QLatin1Char('%') + text + QLatin1Char('%'));
}
