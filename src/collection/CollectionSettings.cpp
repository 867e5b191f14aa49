/*
 * Loads and saves the collection tab's choices in one ini section and converts picture sizes
 * between codes and geometries. Loading starts from a default-built struct, so a missing key
 * leaves the default in place, and range checks are made there. Sort lists travel as comma text,
 * written by ListToCommaText and parsed by CommaTextToList, which must agree on quoting. Both
 * picture functions use the same table, one by index and the other by search.
 */
#include "collection/CollectionSettings.h"

#include "framework/IniFile.h"

namespace {

const QString kSection = QStringLiteral("Collection");

// A code out of range is replaced by the default, not clamped: with last 3 and default 1, a stored
// 7 gives 1.
int readCode(const IniFile &ini, const QString &key, int defaultValue, int last)
{
    const int value = ini.ReadInteger(kSection, key, defaultValue);
    return value >= 0 && value <= last ? value : defaultValue;
}

}

QString ListToCommaText(const QStringList &items)
{
    QStringList parts;
    for (const QString &item : items) {
        // An empty item needs its quotes, since a list holding just one empty string would
        // otherwise be written as nothing and read back as an empty list.
        const bool quote = item.isEmpty() || item.contains(QLatin1Char(',')) || item.contains(QLatin1Char(' '))
                           || item.contains(QLatin1Char('"'));
        if (quote) {
            QString inner = item;
            inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parts << QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}

// Empty parts between commas count, a trailing comma does not: a,,b gives three items, the middle
// one empty, while "a," gives one.
QStringList CommaTextToList(const QString &text)
{
    QStringList items;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    // Two quotes in a row stand for one quote inside the item; a single one ends
                    // it. Without a closing quote the item runs to the end of the text.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
            // Whatever stands between the closing quote and the next comma is dropped.
            while (i < n && text.at(i) != QLatin1Char(','))
                ++i;
        } else {
            while (i < n && text.at(i) != QLatin1Char(','))
                item += text.at(i++);
            // Outer blanks go, inner ones stay, so hand-written text such as a b, c still gives "a
            // b" and "c".
            item = item.trimmed();
        }
        items << item;
        if (i < n && text.at(i) == QLatin1Char(','))
            ++i;
    }
    return items;
}

CollectionSettings LoadCollectionSettings(const IniFile &ini)
{
    CollectionSettings s;
    s.details = ini.ReadBool(kSection, QStringLiteral("DETAILS"), s.details);
    s.detailsBottom = ini.ReadBool(kSection, QStringLiteral("DETAILS_BOTTOM"), s.detailsBottom);
    s.card1AutoWidth = ini.ReadBool(kSection, QStringLiteral("CARD1_AUTO_WIDTH"), s.card1AutoWidth);
    s.card2AutoWidth = ini.ReadBool(kSection, QStringLiteral("CARD2_AUTO_WIDTH"), s.card2AutoWidth);
    for (int i = 0; i < 4; ++i)
        s.gridLines[i] = ini.ReadBool(kSection, QStringLiteral("DETAIL%1_SHOW_GRID_LINES").arg(i + 1), s.gridLines[i]);
    for (int i = 0; i < 2; ++i)
        s.indicator[i] = ini.ReadBool(kSection, QStringLiteral("DETAIL%1_SHOW_INDICATOR").arg(i + 1), s.indicator[i]);
    // A missing key takes the default, but a key that is present and empty gives an empty list, so
    // a sort list the user emptied doesn't come back as NAME.
    const auto readList = [&](const QString &key, const QStringList &fallback) {
        if (!ini.ValueExists(kSection, key))
            return fallback;
        return CommaTextToList(ini.ReadString(kSection, key, QString()));
    };
    s.sortFields = readList(QStringLiteral("MAIN_DATASET_SORT_FIELDS"), s.sortFields);
    s.sortAscFields = readList(QStringLiteral("MAIN_DATASET_SORT_ASC_FIELDS"), s.sortAscFields);
    s.sortDescFields = readList(QStringLiteral("MAIN_DATASET_SORT_DESC_FIELDS"), s.sortDescFields);
    s.view = readCode(ini, QStringLiteral("VIEW"), s.view, 3);
    // The keys count from 1 like the views, the array from 0: PICTURE1_SIZE belongs to view 1 and
    // fills pictureSize[0].
    for (int i = 0; i < 3; ++i)
        s.pictureSize[i] = readCode(ini, QStringLiteral("PICTURE%1_SIZE").arg(i + 1), s.pictureSize[i], 2);
    s.quantitiesHideEmptyRecords = ini.ReadBool(kSection, QStringLiteral("QUANTITIES_HIDE_EMPTY_RECORDS"), false);
    s.quantitiesChangeStatuses = ini.ReadBool(kSection, QStringLiteral("QUANTITIES_CHANGE_STATUSES"), false);
    // Negative sizes become 0, which stands for the designed size.
    s.detailsWidth = qMax(0, ini.ReadInteger(kSection, QStringLiteral("DETAILS_WIDTH"), 0));
    s.detailsBottomHeight = qMax(0, ini.ReadInteger(kSection, QStringLiteral("DETAILS_BOTTOM_HEIGHT"), 0));
    return s;
}

void SaveCollectionSettings(IniFile &ini, const CollectionSettings &s)
{
    ini.WriteBool(kSection, QStringLiteral("DETAILS"), s.details);
    ini.WriteBool(kSection, QStringLiteral("DETAILS_BOTTOM"), s.detailsBottom);
    ini.WriteBool(kSection, QStringLiteral("CARD1_AUTO_WIDTH"), s.card1AutoWidth);
    ini.WriteBool(kSection, QStringLiteral("CARD2_AUTO_WIDTH"), s.card2AutoWidth);
    for (int i = 0; i < 4; ++i)
        ini.WriteBool(kSection, QStringLiteral("DETAIL%1_SHOW_GRID_LINES").arg(i + 1), s.gridLines[i]);
    for (int i = 0; i < 2; ++i)
        ini.WriteBool(kSection, QStringLiteral("DETAIL%1_SHOW_INDICATOR").arg(i + 1), s.indicator[i]);
    ini.WriteString(kSection, QStringLiteral("MAIN_DATASET_SORT_FIELDS"), ListToCommaText(s.sortFields));
    ini.WriteString(kSection, QStringLiteral("MAIN_DATASET_SORT_ASC_FIELDS"), ListToCommaText(s.sortAscFields));
    ini.WriteString(kSection, QStringLiteral("MAIN_DATASET_SORT_DESC_FIELDS"), ListToCommaText(s.sortDescFields));
    // An invalid view is written as 0, while picture codes go out as they are and are checked by
    // readCode on the next load.
    ini.WriteInteger(kSection, QStringLiteral("VIEW"), s.view >= 0 && s.view <= 3 ? s.view : 0);
    for (int i = 0; i < 3; ++i)
        ini.WriteInteger(kSection, QStringLiteral("PICTURE%1_SIZE").arg(i + 1), s.pictureSize[i]);
    ini.WriteBool(kSection, QStringLiteral("QUANTITIES_HIDE_EMPTY_RECORDS"), s.quantitiesHideEmptyRecords);
    ini.WriteBool(kSection, QStringLiteral("QUANTITIES_CHANGE_STATUSES"), s.quantitiesChangeStatuses);
    // Written once the user has dragged a pane; the designed sizes need no key.
    if (s.detailsWidth > 0)
        ini.WriteInteger(kSection, QStringLiteral("DETAILS_WIDTH"), s.detailsWidth);
    if (s.detailsBottomHeight > 0)
        ini.WriteInteger(kSection, QStringLiteral("DETAILS_BOTTOM_HEIGHT"), s.detailsBottomHeight);
}

QSize PictureGeometry(int view, int code)
{
    static const QSize table[3][3] = {{{80, 100}, {100, 130}, {130, 160}},
                                      {{100, 8}, {150, 10}, {200, 12}},
                                      {{150, 10}, {200, 12}, {300, 15}}};
    // View 0 has no picture geometry; the result is then an invalid QSize.
    if (view < 1 || view > 3)
        return {};
    if (code < 0 || code > 2)
        code = 0;
    // View 2 with code 1 takes row 1, column 1, which is 150 by 10.
    return table[view - 1][code];
}

// Tries the codes 2 and 1 only, as 0 is also the answer for a geometry that matches nothing. One
// dimension decides: a height of 12 is code 2 in view 2 but code 1 in view 3.
int PictureSizeCode(int view, const QSize &geometry)
{
    for (int code = 1; code <= 2; ++code) {
        const QSize designed = PictureGeometry(view, code);
        if (view == 1 ? geometry.width() == designed.width() : geometry.height() == designed.height())
            return code;
    }
    return 0;
}
