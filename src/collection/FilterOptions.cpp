/*
 * Works out which fields the three parameter combos offer and which one each has chosen.
 * FilterParameterOptions translates the rows' captions back to English to recognise filter fields,
 * and puts renamed fields under their user names. ChooseFilterOptions then shares the resulting
 * options among the three combos, and the two find functions lead from a stored field or a shown
 * text back to an option.
 */
#include "collection/FilterOptions.h"

#include "framework/TarnResourceString.h"

#include <QHash>

namespace {

// Translated caption -> English caption of the filter fields.
QHash<QString, QString> EnglishCaptions()
{
    // Built anew on each call from the current resource strings, so the keys are in the same
    // language as captions taken from ResString at that moment.
    QHash<QString, QString> english;
    for (const ResourceStringEntry &entry : AllResourceStrings()) {
        const QString caption = QString::fromLatin1(entry.english);
        if (FindFilterField(caption))
            english.insert(ResString(entry.number), caption);
    }
    return english;
}

// Gives the user's name plus the suffix that CanonicalFilterCaption maps back, so "Mine" for
// Custom 1 becomes "Mine - C1". The result is empty when the field is not renamable or its user
// name is blank, which tells the caller to keep the built-in caption.
QString UserCaption(const QString &english, const RenamedFieldCaptions &renames)
{
    const QList<std::tuple<const char *, QString, const char *>> renamable{
        {"Catalog No.", renames.catalog, " - CAT"}, {"Catalog 2 No.", renames.catalog2, " - CAT2"},
        {"Custom 1", renames.custom1, " - C1"},     {"Custom 2", renames.custom2, " - C2"},
        {"Custom 3", renames.custom3, " - C3"}};
    for (const auto &[builtIn, user, suffix] : renamable) {
        if (english == QLatin1String(builtIn) && !user.trimmed().isEmpty())
            return user.trimmed() + QLatin1String(suffix);
    }
    return {};
}

}

QList<FilterOption> FilterParameterOptions(const QList<FilterParameterRow> &rows, const RenamedFieldCaptions &renames)
{
    const QHash<QString, QString> english = EnglishCaptions();
    QList<FilterOption> options;
    for (const FilterParameterRow &row : rows) {
        // A row name that is not a translated filter caption gives an empty text here, and the row
        // is skipped below.
        const QString field = english.value(row.name);
        if (row.type == FilterFieldType::Date || field.isEmpty())
            continue;
        const QString user = UserCaption(field, renames);
        // An unrenamed field is stored under its English caption and so survives a language
        // switch. A renamed one is stored under its user caption, which is the same in every
        // language.
        if (user.isEmpty())
            options.append({row.name, field, row.type});
        else
            options.append({user, user, row.type});
    }
    return options;
}

std::array<FilterComboChoice, 3> ChooseFilterOptions(const QList<FilterOption> &options,
                                                     const std::array<QString, 3> &arguments,
                                                     const std::array<QString, 3> &current)
{
    const std::array<QString, 3> defaults{ResString(rsCountry), ResString(rsLocation), ResString(rsAlbum)};
    // All three captions must be settled before any list is built, since each list depends on the
    // other two. Arguments "Series", "", "" with current texts "Color", "Size", "" give "Series",
    // "Size" and the default for Album.
    std::array<QString, 3> wanted;
    for (int i = 0; i < 3; ++i) {
        if (!arguments[i].trimmed().isEmpty())
            wanted[i] = arguments[i];
        else if (!current[i].trimmed().isEmpty())
            wanted[i] = current[i];
        else
            wanted[i] = defaults[i];
    }
    std::array<FilterComboChoice, 3> choices;
    for (int i = 0; i < 3; ++i) {
        for (const FilterOption &option : options) {
            // A combo's own caption stays in its list; only those of the other two are removed.
            // With Country, Location and Album wanted, the first combo lists Country but neither
            // Location nor Album.
            const bool takenElsewhere = (i != 0 && option.shown == wanted[0]) || (i != 1 && option.shown == wanted[1])
                                        || (i != 2 && option.shown == wanted[2]);
            if (!takenElsewhere)
                choices[i].items.append(option);
        }
        // The text is set even when no option bears that caption, so a caller cannot take it for a
        // listed item.
        choices[i].text = wanted[i];
    }
    return choices;
}

std::optional<FilterOption> FindFilterOption(const QList<FilterOption> &options, const QString &text)
{
    for (const FilterOption &option : options) {
        if (option.shown.trimmed() == text.trimmed())
            return option;
    }
    return std::nullopt;
}

std::optional<FilterOption> FindChosenFilterOption(const QList<FilterOption> &options, const QString &field,
                                                   const QString &shown)
{
    for (const FilterOption &option : options) {
        // An empty field is not compared, so the search falls through to the shown text.
        if (!field.isEmpty() && option.field == field)
            return option;
    }
    return FindFilterOption(options, shown);
}
