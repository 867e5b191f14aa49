/*
 * Turns a filter into the text keys of one INI section and back. Saving erases the section,
 * gathers the keys in a list, writes them in that order and calls UpdateFile last. Loading reads
 * the same keys with a fallback for each, so only a missing section yields no filter. The helpers
 * that write a value have counterparts that read it, and both sides must agree on separator and
 * format. Names are trimmed in saving, loading and deleting alike, so that all three meet the same
 * section.
 */
#include "collection/SavedFilters.h"

#include "collection/CollectionWhere.h"
#include "framework/IniFile.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Joined and Split must use the same character; changing it would make lists in existing files
// read as one single item.
const QChar Separator(0x00A6);   // "¦"

QString Joined(const QStringList &values)
{
    return values.join(Separator);
}

QStringList Split(const QString &text)
{
    // Splitting an empty text would give a list of one empty string, while the callers need an
    // empty list, which stands for nothing but "all" ticked.
    if (text.isEmpty())
        return {};
    return text.split(Separator);
}

QString IdsText(const QList<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return Joined(texts);
}

// Parts that are not numbers are dropped without a message: "4¦x¦7" gives 4 and 7.
QList<qint64> Ids(const QString &text)
{
    QList<qint64> ids;
    for (const QString &part : Split(text)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// An unset date becomes an empty text, which ReadDate turns back into no date.
QString DateText(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

std::optional<QDate> ReadDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    // ISO is tried first because DateText writes it; the locale only decides about texts that are
    // not ISO dates.
    if (!date.isValid())
        date = QLocale().toDate(text.trimmed(), QLocale::ShortFormat);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// An unset value becomes an empty text, which ReadDouble and ReadInteger reject and so return as
// unset.
template <typename T>
QString NumberText(const std::optional<T> &value)
{
    return value ? QString::number(*value) : QString();
}

std::optional<double> ReadDouble(const QString &text)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    // The point form is tried first, then the user's locale: with a decimal comma "12,5" fails the
    // first attempt and gives 12.5 in the second.
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint64> ReadInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An index key; missing or not a number gives the first item.
int ReadIndex(const IniFile &ini, const QString &section, const char *key)
{
    // A negative number becomes 0 as well. There is no upper limit here, so a caller that needs
    // one sets it itself, as the compare types do.
    return qMax(0, ini.ReadInteger(section, QLatin1String(key), 0));
}

QString Key(const char *stem, int number)
{
    return QString::fromLatin1(stem).arg(number);
}

}

QStringList SavedFilterNames(const QString &fileName)
{
    return IniFile(fileName).ReadSections();
}

bool SaveFilter(const QString &fileName, const QString &name, const SavedFilter &filter, QString *error)
{
    const QString section = name.trimmed();
    const CollectionFilterPanel &panel = filter.panel;
    IniFile ini(fileName);
    ini.EraseSection(section);
    // The list fixes both the order of the keys in the section and their names, which
    // LoadSavedFilter repeats literally; a key renamed here must be renamed there too.
    QList<std::pair<QString, QString>> keys{
        {QStringLiteral("QuickStatus"), IdsText(filter.quickStatus)},
        {QStringLiteral("QuickViewByItem"), QString::number(filter.viewByItem)},
        {QStringLiteral("QuickViewByItemList"), Joined(filter.viewByItems)},
        {QStringLiteral("ParFilterYear"), QString::number(panel.year.field)},
        {QStringLiteral("FilterParIssuedYearFrom"), NumberText(panel.year.from)},
        {QStringLiteral("FilterParIssuedYearTo"), NumberText(panel.year.to)},
        {QStringLiteral("ParFilterDate1"), QString::number(panel.date1.field)},
        {QStringLiteral("FilterParDate1"), DateText(panel.date1.date)},
        {QStringLiteral("ParFilterDate2"), QString::number(panel.date2.field)},
        {QStringLiteral("FilterParDate2"), DateText(panel.date2.date)},
        {QStringLiteral("FilterParStatus"), IdsText(panel.statusList)},
    };
    for (int i = 0; i < 3; ++i) {
        const ParameterFilter &parameter = panel.parameters[i];
        keys.append({Key("ParFilter%1", i + 1), filter.parameterCaptions[i]});
        // A check list with Red and Blue ticked is saved as "Red¦Blue", a text field as its
        // trimmed text. Both go under the same key.
        keys.append({Key("ParFilter%1Value", i + 1),
                     filter.parameterIsList[i] ? Joined(parameter.ticked) : parameter.text.trimmed()});
    }
    for (int i = 0; i < 2; ++i) {
        const ValueFilter &value = i == 0 ? panel.value1 : panel.value2;
        keys.append({Key("FilterPar%1", i + 1), QString::number(value.field)});
        // The compare type is stored as the enumerator's number, so renumbering FilterCompare
        // would change the meaning of filters already saved.
        keys.append({Key("FilterParType%1", i + 1), QString::number(int(value.compare))});
        keys.append({Key("FilterParValue%1", i + 1), NumberText(value.value)});
    }
    keys.append({QStringLiteral("FilterParQuantity1"), QString::number(panel.quantity.field)});
    keys.append({QStringLiteral("FilterParQuantityType1"), QString::number(int(panel.quantity.compare))});
    keys.append({QStringLiteral("FilterParQuantityValue1"), NumberText(panel.quantity.value)});
    // Stored one above the enumerator's number. The loader compares with "1" and "2" as text and
    // takes anything else, a missing key included, as Pattern.
    keys.append({QStringLiteral("SearchLike"), QString::number(int(panel.search.mode) + 1)});
    keys.append({QStringLiteral("FilterFields"), QString::number(panel.search.field)});
    const QString search = panel.search.text.trimmed();
    // The placeholder is stored as an empty text and put back on loading, so its wording does not
    // get into the file as a search text.
    keys.append({QStringLiteral("FilterString"), search == SearchPlaceholder() ? QString() : search});
    for (const auto &[key, value] : keys) {
        // The first key that is refused ends the save before UpdateFile is called. The message
        // blames the name, as the section is the only part the user chose.
        if (!ini.WriteString(section, key, value)) {
            if (error)
                *error = QCoreApplication::translate("SavedFilters", "The filter name \"%1\" cannot be stored.").arg(section);
            return false;
        }
    }
    if (!ini.UpdateFile()) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    return true;
}

std::optional<SavedFilter> LoadSavedFilter(const QString &fileName, const QString &name)
{
    const QString section = name.trimmed();
    const IniFile ini(fileName);
    // This is what tells a missing filter from one whose keys are all empty; the reads below would
    // give defaults for both.
    if (!ini.SectionExists(section))
        return std::nullopt;
    // Gives an empty text for a missing key, which the readers below turn into an unset value or
    // an empty list.
    const auto text = [&](const QString &key) { return ini.ReadString(section, key, QString()).trimmed(); };
    SavedFilter filter;
    CollectionFilterPanel &panel = filter.panel;
    filter.quickStatus = Ids(text(QStringLiteral("QuickStatus")));
    filter.viewByItem = ReadIndex(ini, section, "QuickViewByItem");
    filter.viewByItems = Split(text(QStringLiteral("QuickViewByItemList")));
    panel.year.field = ReadIndex(ini, section, "ParFilterYear");
    panel.year.from = ReadInteger(text(QStringLiteral("FilterParIssuedYearFrom")));
    panel.year.to = ReadInteger(text(QStringLiteral("FilterParIssuedYearTo")));
    panel.date1 = {ReadIndex(ini, section, "ParFilterDate1"), ReadDate(text(QStringLiteral("FilterParDate1")))};
    panel.date2 = {ReadIndex(ini, section, "ParFilterDate2"), ReadDate(text(QStringLiteral("FilterParDate2")))};
    panel.statusList = Ids(text(QStringLiteral("FilterParStatus")));
    for (int i = 0; i < 3; ++i) {
        filter.parameterCaptions[i] = text(Key("ParFilter%1", i + 1));
        const QString value = text(Key("ParFilter%1Value", i + 1));
        // Whether the field is a list is the panel's to tell; both forms are kept.
        panel.parameters[i].text = value;
        // "Red¦Blue" gives that text and the two ticks Red and Blue; a text without the separator
        // gives one tick, an empty one none.
        panel.parameters[i].ticked = Split(value);
    }
    for (int i = 0; i < 2; ++i) {
        ValueFilter &value = i == 0 ? panel.value1 : panel.value2;
        // The temporary byte array lives until the end of the whole expression, so the pointer is
        // valid during the call; it must not be stored in a variable first.
        value.field = ReadIndex(ini, section, Key("FilterPar%1", i + 1).toLatin1().constData());
        // Together with ReadIndex this keeps the number within 0 to 3 before the cast: a 9 in the
        // file becomes 3.
        value.compare = FilterCompare(qMin(3, ReadIndex(ini, section, Key("FilterParType%1", i + 1).toLatin1().constData())));
        value.value = ReadDouble(text(Key("FilterParValue%1", i + 1)));
    }
    panel.quantity.field = ReadIndex(ini, section, "FilterParQuantity1");
    panel.quantity.compare = FilterCompare(qMin(3, ReadIndex(ini, section, "FilterParQuantityType1")));
    panel.quantity.value = ReadInteger(text(QStringLiteral("FilterParQuantityValue1")));
    const QString like = text(QStringLiteral("SearchLike"));
    panel.search.mode = like == QLatin1String("1")   ? SearchMode::BeginsWith
                        : like == QLatin1String("2") ? SearchMode::Contains
                                                     : SearchMode::Pattern;
    panel.search.field = ReadIndex(ini, section, "FilterFields");
    const QString search = text(QStringLiteral("FilterString"));
    panel.search.text = search.isEmpty() ? SearchPlaceholder() : search;
    return filter;
}

// False means that the file could not be updated; whether the section existed is not checked.
bool DeleteSavedFilter(const QString &fileName, const QString &name, QString *error)
{
    IniFile ini(fileName);
    ini.EraseSection(name.trimmed());
    if (!ini.UpdateFile()) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    return true;
}

QStringList SavedViewByItems(const ViewByTicks &ticks, const QString &undefinedId)
{
    // The empty list stands for "all", so values ticked beside it are not kept.
    if (ticks.all)
        return {};
    QStringList items = ticks.values;
    if (ticks.undefined)
        items.prepend(undefinedId);
    return items;
}

// Items equal to undefinedId set the "undefined" tick, the others become values. The caller must
// pass the same ID as on saving, otherwise that row comes back as an ordinary value.
ViewByTicks SavedViewByTicks(const QStringList &items, int dimension, const QString &undefinedId)
{
    ViewByTicks ticks;
    ticks.dimension = dimension;
    for (const QString &item : items) {
        if (item == undefinedId)
            ticks.undefined = true;
        else
            ticks.values << item;
    }
    // Counterpart of the empty list from SavedViewByItems. With the items "12" and undefinedId,
    // values holds "12", undefined is true and all stays false.
    ticks.all = !ticks.undefined && ticks.values.isEmpty();
    return ticks;
}
