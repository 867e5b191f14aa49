/*
 * Fills in and adjusts field values of collection, child and trade rows around insert and post.
 * The AfterInsert functions set starting values on a new row, and the BeforePost functions
 * complete it just before it is written. Changes are found by comparing current with old values,
 * so the edit rules must run while the dataset still holds both. Columns that a query may lack go
 * through setIfPresent, while the others are written directly.
 */
#include "collection/BrowserDataSetRules.h"

#include "collection/TradeSums.h"
#include "framework/GuidFunctions.h"
#include "framework/TextFunctions.h"

#include <QDateTime>

#include <cmath>

namespace {

const QString kUseInImport = QStringLiteral("USE_IN_AUTOMATIC_IMPORT");

// A column the dataset lacks counts as unchanged, so callers can ask about fields that some
// queries leave out.
bool changed(const CachedDataSet &record, const QString &field)
{
    return record.HasField(field) && !CachedDataSet::ValuesEqual(record.Value(field), record.OldValue(field));
}

void setIfPresent(CachedDataSet &record, const QString &field, const QVariant &value)
{
    if (record.HasField(field))
        record.SetValue(field, value);
}

}

QString UpperFirstAscii(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.at(0);
    if (first < QLatin1Char('a') || first > QLatin1Char('z'))
        return text;
    return first.toUpper() + text.mid(1);
}

QVariant CatalogSortTwin(const QString &number, bool michel)
{
    if (number.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    const QString digits = ExtractDigits(number, true);
    // Nine digits at most keep the number within a 32-bit integer. For example "123a" gives 123,
    // while a run of ten digits is handled like a number without digits.
    if (!digits.isEmpty() && digits.size() <= 9)
        return digits.toLongLong();
    return michel ? QVariant(qint64(-1)) : QVariant(QMetaType(QMetaType::LongLong));
}

const QStringList &CatalogNumberFields()
{
    // CollectionInlineEditRules relies on Michel being first.
    static const QStringList fields{
        QStringLiteral("MICHEL_NUMBER"),     QStringLiteral("STANLEY_GIBBONS_NUMBER"),
        QStringLiteral("SCOTT_NUMBER"),      QStringLiteral("YVERT_ET_TELLIER_NUMBER"),
        QStringLiteral("AFA_NUMBER"),        QStringLiteral("WADP_WNS_NUMBER"),
        QStringLiteral("CATALOG_NUMBER"),    QStringLiteral("CATALOG_NUMBER_2")};
    return fields;
}

QString NameYearText(const QVariant &name, const QVariant &issuedYear)
{
    // A missing year leaves the brackets empty, as in "Name  ()".
    return name.toString() + QStringLiteral("  (") + (issuedYear.isNull() ? QString() : issuedYear.toString())
           + QLatin1Char(')');
}

// Numbers are read with a decimal point whatever the locale, so "12.5" converts and "12,5" does
// not. Dates must be in ISO form such as 2001-05-31. Blank text fails for numbers and dates, but
// is a valid value for the types handled as text.
QVariant FieldValueFromText(const TFieldDef &field, const QString &text)
{
    bool ok = true;
    QVariant value;
    switch (field.Type) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        value = text.trimmed().toLongLong(&ok);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        value = text.trimmed().toDouble(&ok);
        break;
    case QMetaType::QDate: {
        const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
        ok = date.isValid();
        value = date;
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime stamp = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        ok = stamp.isValid();
        value = stamp;
        break;
    }
    default:
        value = text;
    }
    return ok ? value : QVariant();
}

// The fixed values are set first and the defaults after them, so a default for the same column
// wins. ID is the exception and is never taken from the defaults.
void CollectionAfterInsert(CachedDataSet &record, const CachedDataSet &defaults, bool multiInsert,
                           const QDate &today)
{
    record.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    record.SetValue(QStringLiteral("SYNC"), 1);
    record.SetValue(QStringLiteral("RECORD_ADDED"), today);
    const QVariant id = record.Value(QStringLiteral("ID"));
    setIfPresent(record, QStringLiteral("INDEX_AUTO_SHOW"), id.isNull() ? QString() : PadNumber(id.toLongLong(), 7));
    setIfPresent(record, QStringLiteral("NEW_SORT"), 0);

    if (!defaults.Active())
        return;
    // Collected before being applied, because the row that permits defaults during an import may
    // come after the others.
    QList<QPair<QString, QString>> values;
    bool useInImport = false;
    for (int row = 0; row < defaults.RecordCount(); ++row) {
        const auto at = [&](const char *name) {
            return defaults.ValueAt(row, defaults.FieldIndex(QLatin1String(name))).toString();
        };
        if (at("TABLE_NAME").compare(QLatin1String("VRL_COLLECTION"), Qt::CaseInsensitive) != 0)
            continue;
        const QString field = at("FIELD_NAME").trimmed().toUpper();
        if (field == kUseInImport)
            useInImport = at("FIELD_VALUE").trimmed() == QLatin1String("-1");
        else
            values << qMakePair(field, at("FIELD_VALUE"));
    }
    if (multiInsert && !useInImport)
        return;
    for (const auto &[field, text] : values) {
        const int index = record.FieldIndex(field);
        // A default for a column this query does not have is skipped.
        if (index < 0 || field == QLatin1String("ID"))
            continue;
        const QVariant value = FieldValueFromText(record.FieldDef(index), text);
        // Text that does not fit the column's type leaves the field as it was.
        if (value.isValid())
            record.SetValue(index, value);
    }
}

TDataSetState CollectionBeforePost(CachedDataSet &record, const CollectionPostFlags &flags, const QDate &today)
{
    if (flags.manageSums)
        return dsInactive;
    // Read once at the start, since the caller gets back the state that held before the post.
    const TDataSetState state = record.State();
    if (state == dsEdit)
        record.SetValue(QStringLiteral("RECORD_LAST_EDIT"), today);
    // Comes after the date, so a status or keyword re-post in edit state still updates
    // RECORD_LAST_EDIT but does not mark the row for synchronization.
    if (flags.statusChange || flags.keywordsChange)
        return state;
    record.SetValue(QStringLiteral("SYNC"), 1);
    const QList<QPair<QString, QString>> names{{QStringLiteral("NAME"), QStringLiteral("NAME_SORT")},
                                               {QStringLiteral("SERIES"), QStringLiteral("SERIES_SORT")}};
    for (const auto &[field, sortField] : names) {
        if (!changed(record, field))
            continue;
        // A name cleared to NULL is skipped, which leaves its sort column untouched.
        const QVariant value = record.Value(field);
        if (value.isNull())
            continue;
        const QString text = value.toString();
        if (!text.trimmed().isEmpty())
            record.SetValue(field, UpperFirstAscii(text));
        // Built from the text as typed and capitalised separately, because the sort name may begin
        // with a different letter than the name.
        const QString sortName = GetSortName(text);
        setIfPresent(record, sortField, sortName.trimmed().isEmpty() ? sortName : UpperFirstAscii(sortName));
    }
    return state;
}

bool CatalogueDataChanged(const CachedDataSet &record)
{
    static const QStringList fields{
        QStringLiteral("COU_ID"),        QStringLiteral("SERIES"),         QStringLiteral("ISSUED_YEAR"),
        QStringLiteral("EMISSION"),      QStringLiteral("FORMAT"),         QStringLiteral("SUBFORMAT"),
        QStringLiteral("PERFORATION"),   QStringLiteral("PRINTING_TYPE"),  QStringLiteral("NAME"),
        QStringLiteral("MICHEL_NUMBER"), QStringLiteral("STANLEY_GIBBONS_NUMBER"),
        QStringLiteral("YVERT_ET_TELLIER_NUMBER"), QStringLiteral("AFA_NUMBER"),
        QStringLiteral("WADP_WNS_NUMBER"), QStringLiteral("ISSUED_DATE"), QStringLiteral("EXPIRY_DATE"),
        QStringLiteral("EXPIRY_YEAR"),   QStringLiteral("PRINT_RUN"),      QStringLiteral("DENOMINATION")};
    // One changed field is enough, so the search stops at the first.
    for (const QString &field : fields)
        if (changed(record, field))
            return true;
    return false;
}

void CollectionInlineEditRules(CachedDataSet &record, const QDateTime &now)
{
    // Must run before the post, while old values can still be compared.
    if (CatalogueDataChanged(record))
        record.SetValue(QStringLiteral("RECORD_LAST_COLNECT_DATA_EDIT"), now);
    if (changed(record, QStringLiteral("NAME")) || changed(record, QStringLiteral("ISSUED_YEAR")))
        setIfPresent(record, QStringLiteral("NAME_YEAR"),
                     NameYearText(record.Value(QStringLiteral("NAME")), record.Value(QStringLiteral("ISSUED_YEAR"))));
    bool michel = true;
    // All eight twins are recomputed on each call, whether or not their number changed, so they
    // cannot drift from the texts. Only the first pass has michel set, which gives -1 for a Michel
    // number without usable digits.
    for (const QString &field : CatalogNumberFields()) {
        setIfPresent(record, field + QStringLiteral("_K"),
                     CatalogSortTwin(record.Value(field).toString(), michel));
        michel = false;
    }
}

void ChildAfterInsert(CachedDataSet &child, const QVariant &colId)
{
    child.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
    // Only a variant without a type means "no record given"; a typed NULL would still be written.
    if (colId.isValid())
        child.SetValue(QStringLiteral("COL_ID"), colId);
}

void ChildBeforePost(CachedDataSet &child)
{
    child.SetValue(QStringLiteral("SYNC"), 1);
}

void TradeAfterInsert(CachedDataSet &trade, const QString &prefix, const QVariant &colId)
{
    // Sets the GUID and COL_ID shared by all child rows; the prefix then selects the columns, such
    // as PURCHASE_QUANTITY or SALE_QUANTITY.
    ChildAfterInsert(trade, colId);
    trade.SetValue(prefix + QStringLiteral("_QUANTITY"), 1);
    trade.SetValue(prefix + QStringLiteral("_VALUE"), 0.0);
    trade.SetValue(prefix + QStringLiteral("_SUM"), 0.0);
}

void TradeBeforePost(CachedDataSet &trade, const QString &prefix)
{
    const QString quantity = prefix + QStringLiteral("_QUANTITY");
    const QVariant value = trade.Value(prefix + QStringLiteral("_VALUE"));
    // With halves rounded to even, a value of 0.5 rounds to 0 and leaves the quantity at 0, while
    // 0.6 or 1.5 sets it to 1.
    if (trade.Value(quantity).toLongLong() == 0 && std::nearbyint(value.toDouble()) != 0.0)
        trade.SetValue(quantity, 1);
    // A stored sum that nobody's edit touched stays as it was read.
    const QString valueField = prefix + QStringLiteral("_VALUE");
    // Checked after the quantity has been corrected, so that correction counts as an edit: a
    // stored row with quantity 0 and value 5 becomes quantity 1 and gets a new sum even if nobody
    // changed it.
    const bool amountsEdited = trade.State() == dsInsert
                               || !CachedDataSet::ValuesEqual(trade.Value(quantity), trade.OldValue(quantity))
                               || !CachedDataSet::ValuesEqual(value, trade.OldValue(valueField));
    if (amountsEdited)
        trade.SetValue(prefix + QStringLiteral("_SUM"), TradeSum(trade.Value(quantity), value));
    // The row is marked for synchronization even when its sum was kept.
    ChildBeforePost(trade);
}
