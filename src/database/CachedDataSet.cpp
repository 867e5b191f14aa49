/*
 * Holds a query's rows in memory and lets them be browsed, filtered, sorted and edited before
 * anything is written back. FRows owns the rows, FView points to the visible ones in display
 * order, and FCurrent is an index into FView. An edit works on FBuffer until Post copies it into
 * the row and records the change; ApplyUpdates sends recorded changes to the database, and
 * CommitUpdates makes them the new baseline. While controls are disabled, signals are held back
 * and end in a single reset. TMemTable uses the same machinery without a change log.
 */
#include "CachedDataSet.h"

#include "FDConnection.h"
#include "framework/TarnTypes.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace {

// Bool counts as a number here, so true equals 1 in sameValue.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const QVariant &v)
{
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Null equals only null. Numbers of different types compare by value, so int 1 equals double 1.0;
// strings compare with case.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (isNumeric(a) && isNumeric(b)) {
        // Whole numbers are not compared as doubles, which cannot tell 9007199254740993 from
        // 9007199254740992.
        if (isIntegral(a) && isIntegral(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a == b;
}

// Returns the name unchanged, without quotes. Table and column names cannot be bound as parameters
// and go straight into the SQL text, so anything but a plain identifier throws.
QString quotedName(const QString &name)
{
    if (!IsPlainIdentifier(name))
        throw EError(QStringLiteral("Invalid name in a dataset: %1").arg(name));
    return name;
}

}

QString RowStateName(TRowState state)
{
    switch (state) {
    case rsInserted:
        return QStringLiteral("rsInserted");
    case rsModified:
        return QStringLiteral("rsModified");
    case rsDeleted:
        return QStringLiteral("rsDeleted");
    case rsUnchanged:
        break;
    }
    return QStringLiteral("rsUnchanged");
}

bool CachedDataSet::ValuesEqual(const QVariant &a, const QVariant &b)
{
    return sameValue(a, b);
}

CachedDataSet::CachedDataSet(const QString &name, QObject *parent)
    : QObject(parent), FName(name), FCollator(QLocale(QLocale::English, QLocale::UnitedStates))
{
    setObjectName(name);
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits sort as characters: "10" comes before "9".
    FCollator.setNumericMode(false);
}

CachedDataSet::~CachedDataSet() = default;

// Names are stored in upper case because loadFieldInfo looks them up by the upper-cased field
// names. A change takes effect at the next fetch.
void CachedDataSet::SetReadOnlyFields(const QStringList &fields)
{
    FReadOnlyFields.clear();
    for (const QString &field : fields)
        FReadOnlyFields << field.toUpper();
}

// Case does not matter, and the first of several like-named columns wins. Returns -1 when there is
// none; fieldOrThrow raises an error instead.
int CachedDataSet::FieldIndex(const QString &name) const
{
    for (int i = 0; i < FFields.size(); ++i)
        if (FFields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList CachedDataSet::FieldNames() const
{
    QStringList names;
    for (const TFieldDef &field : FFields)
        names << field.Name;
    return names;
}

int CachedDataSet::fieldOrThrow(const QString &name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw EError(QStringLiteral("%1: Field '%2' not found").arg(FName, name));
    return index;
}

void CachedDataSet::emitReset()
{
    if (FDisableCount > 0)
        FResetPending = true;
    else
        emit DataReset();
}

// Has a side effect: a false answer also notes that a reset is owed, so ask only when a signal
// would really be sent.
bool CachedDataSet::notifying()
{
    if (FDisableCount == 0)
        return true;
    FResetPending = true;
    return false;
}

// Only the call that brings the count back to 0 signals, and only if something was held back: two
// disables need two enables and give one reset. The current row is announced after the reset
// because a reset makes views lose their position. Surplus calls do nothing.
void CachedDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0 && FResetPending) {
        FResetPending = false;
        emit DataReset();
        emit CurrentChanged(FCurrent);
    }
}

// ---- opening and closing ------------------------------------------------

void CachedDataSet::Open()
{
    // Reopening closes first, which drops changes not yet applied. If fetch throws, the state
    // stays dsInactive, since only finishOpen sets dsBrowse.
    if (Active())
        Close();
    if (!FConnection || !FConnection->Connected())
        throw EError(QStringLiteral("%1: the connection is not open").arg(FName));
    fetch();
    finishOpen();
}

// Opens from rows read elsewhere, with no connection needed. Each row must hold its values in the
// order of Fields; both copies start equal, so nothing counts as changed.
void CachedDataSet::OpenFetched(const TFetchedRows &fetched)
{
    if (Active())
        Close();
    FFields = fetched.Fields;
    ClearRows();
    for (const QVector<QVariant> &values : fetched.Rows) {
        auto row = std::make_unique<TRow>();
        // Ids keep counting up across opens, so a bookmark taken before a reopen matches none of
        // the new rows.
        row->Id = FNextId++;
        row->Current = values;
        row->Original = values;
        FRows.push_back(std::move(row));
    }
    finishOpen();
}

// Copies the visible rows in view order with their posted values; what is still in the edit buffer
// is not included.
TFetchedRows CachedDataSet::FetchedRows() const
{
    TFetchedRows fetched{FFields, {}};
    fetched.Rows.reserve(FView.size());
    for (const TRow *row : FView)
        fetched.Rows << row->Current;
    return fetched;
}

// Shared end of both ways to open. The filter has to be compiled before rebuildView, which asks it
// about each row, and the old index is dropped, so the rows start in the order they were read.
void CachedDataSet::finishOpen()
{
    FState = dsBrowse;
    FFilter.reset();
    if (FFiltered && !FFilterText.trimmed().isEmpty())
        FFilter = std::make_unique<DataSetFilter>(
            FFilterText, [this](const QString &n) { return FieldIndex(n); }, FFilterCaseInsensitive);
    FIndexName.clear();
    FIndexFields.clear();
    FIndexColumns.clear();
    rebuildView();
    // Told not to run AfterScroll, because it runs once below, after AfterOpen.
    setCurrent(FView.isEmpty() ? -1 : 0, false);
    emitReset();
    if (AfterOpen)
        AfterOpen(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void CachedDataSet::fetch()
{
    QSqlQuery query(FConnection->Db());
    // The rows are copied in one pass, so the driver need not keep them for going back.
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, FSQL, FParams))
        throw EError(SqlErrorText(query.lastError()));
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));

    const QSqlRecord record = query.record();
    QVector<QString> tables(record.count());
    FFields.clear();
    FFields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        TFieldDef def;
        def.Name = field.name().toUpper();
        def.Type = QMetaType::Type(field.metaType().id());
        def.Size = field.length();
        def.IsBlob = def.Type == QMetaType::QByteArray;
        FFields.append(def);
        tables[i] = field.tableName().trimmed().toUpper();
    }
    // Must run after FFields is filled and before rows are read: it marks the text blobs decoded
    // below and resets InUpdates, which the next loop narrows further.
    loadFieldInfo();
    for (int i = 0; i < FFields.size(); ++i) {
        // A select column of another table (a join) with a like-named column
        // of the update table is not the update table's column.
        if (!tables.at(i).isEmpty() && tables.at(i) != FUpdateTable)
            FFields[i].InUpdates = false;
    }

    ClearRows();
    const int columns = int(FFields.size());
    QVector<int> textBlobs;
    for (int i = 0; i < columns; ++i)
        if (FFields.at(i).IsTextBlob)
            textBlobs << i;
    while (query.next()) {
        auto row = std::make_unique<TRow>();
        row->Id = FNextId++;
        row->Current.resize(columns);
        for (int i = 0; i < columns; ++i)
            row->Current[i] = query.value(i);
        // The driver delivers text blobs as bytes. They are kept as strings here, and writeValue
        // turns them back into UTF-8.
        for (int i : std::as_const(textBlobs)) {
            const QVariant &raw = row->Current.at(i);
            if (!raw.isNull())
                row->Current[i] = QString::fromUtf8(raw.toByteArray());
        }
        row->Original = row->Current;
        FRows.push_back(std::move(row));
    }
    // next returns false at the end and on an error alike; without this check a broken read would
    // pass for a shorter result.
    if (query.lastError().isValid())
        throw EError(SqlErrorText(query.lastError()));
}

// Fields start as not writable and become writable only when found in the update table, so without
// an update table every field stays out of the statements.
void CachedDataSet::loadFieldInfo()
{
    for (TFieldDef &field : FFields)
        field.InUpdates = false;
    if (FUpdateTable.isEmpty())
        return;
    // The column facts are cached under the connection's open count, database and table, so plain
    // refetches skip the system table query and a reopened connection reads them anew.
    const QString key = QString::number(FConnection->Opens()) + QLatin1Char('|') + FConnection->Database()
                        + QLatin1Char('|') + FUpdateTable;
    if (key != FColumnInfoKey) {
        QSqlQuery query(FConnection->Db());
        query.setForwardOnly(true);
        // A cancelled background read fails here as anywhere: said, not run half-prepared.
        if (!query.prepare(QStringLiteral(
                "SELECT TRIM(RF.RDB$FIELD_NAME), IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1), F.RDB$FIELD_TYPE, "
                "F.RDB$FIELD_SUB_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ?")))
            throw EError(SqlErrorText(query.lastError()));
        query.bindValue(0, FUpdateTable);
        if (!query.exec())
            throw EError(SqlErrorText(query.lastError()));
        QHash<QString, TColumnInfo> columns;
        while (query.next()) {
            TColumnInfo &column = columns[query.value(0).toString().toUpper()];
            column.computed = query.value(1).toInt() == 1;
            // In RDB$FIELD_TYPE 261 marks a blob, and subtype 1 a text blob.
            column.blob = query.value(2).toInt() == 261;
            column.textBlob = column.blob && query.value(3).toInt() == 1;
        }
        FColumnInfo = std::move(columns);
        FColumnInfoKey = key;
    }
    for (auto column = FColumnInfo.constBegin(); column != FColumnInfo.constEnd(); ++column) {
        const int index = FieldIndex(column.key());
        if (index < 0)
            continue;
        TFieldDef &field = FFields[index];
        field.IsTextBlob = column->textBlob;
        if (field.IsTextBlob) {
            field.Type = QMetaType::QString;
            field.IsBlob = true;
        }
        // Computed and read-only columns are still shown, but never appear in an INSERT or UPDATE.
        field.InUpdates = !column->computed && !FReadOnlyFields.contains(field.Name);
    }
}

void CachedDataSet::Close()
{
    if (!Active())
        return;
    // The handler runs while the rows and any edit are still there; afterwards unposted and
    // unapplied changes are gone.
    if (BeforeClose)
        BeforeClose(*this);
    FState = dsInactive;
    FEditRow = nullptr;
    FBuffer.clear();
    ClearRows();
    FView.clear();
    FCurrent = -1;
    FEof = FBof = true;
    FIndexName.clear();
    FIndexFields.clear();
    FIndexColumns.clear();
    emitReset();
}

// Both lists go together because FView points into FRows. FEditRow is not touched, so callers must
// have ended any edit before.
void CachedDataSet::ClearRows()
{
    FRows.clear();
    FView.clear();
}

void CachedDataSet::SetFields(const QVector<TFieldDef> &fields)
{
    FFields = fields;
}

void CachedDataSet::OpenEmpty(bool runAfterOpen)
{
    FState = dsBrowse;
    // From here on posts settle at once, and ApplyUpdates has nothing to do and returns 0.
    FLogChanges = false;
    ClearRows();
    FIndexName.clear();
    FIndexFields.clear();
    FIndexColumns.clear();
    FFilter.reset();
    if (FFiltered && !FFilterText.trimmed().isEmpty())
        FFilter = std::make_unique<DataSetFilter>(
            FFilterText, [this](const QString &n) { return FieldIndex(n); }, FFilterCaseInsensitive);
    setCurrent(-1, false);
    emitReset();
    if (runAfterOpen && AfterOpen)
        AfterOpen(*this);
}

// ---- the visible rows -------------------------------------------------

bool CachedDataSet::rowVisible(const TRow &row) const
{
    if (row.State == rsDeleted)
        return false;
    // A row being edited or not yet posted stays visible even when it fails the filter; the filter
    // decides in placeAfterPost, after the post.
    if (FFilter && row.Posted && &row != FEditRow)
        return FFilter->Matches(row.Current);
    return true;
}

// Returns -1, 0 or 1, with null below everything. If either side is a string, both are compared as
// text: 10 against "9" gives -1, because the collator puts "1" before "9". Values without an order
// count as equal.
int CachedDataSet::CompareValues(const QVariant &a, const QVariant &b) const
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        if (isIntegral(a) && isIntegral(b)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return FCollator.compare(a.toString(), b.toString());
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (a.canConvert<QDateTime>() && b.canConvert<QDateTime>()
        && (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

bool CachedDataSet::lessThan(const TRow *a, const TRow *b) const
{
    for (int k = 0; k < FIndexColumns.size(); ++k) {
        const int column = FIndexColumns.at(k);
        const QVariant &x = a->Current.at(column);
        const QVariant &y = b->Current.at(column);
        int c;
        if (x.isNull() || y.isNull()) {
            if (x.isNull() && y.isNull())
                continue;
            // NULL first whatever the direction, or NULL as the lowest value.
            c = x.isNull() ? -1 : 1;
            // Sorting null, 3 and 5 in descending order gives null, 5, 3 with FIndexNullsFirst and
            // 5, 3, null without.
            if (!FIndexNullsFirst && FIndexDescending.at(k))
                c = -c;
        } else {
            c = CompareValues(x, y);
            if (FIndexDescending.at(k))
                c = -c;
        }
        if (c != 0)
            return c < 0;
    }
    // Rows with equal keys are not less than each other, which the sort requires and which lets
    // them keep their order.
    return false;
}

// Without index columns the view is left as it is, not returned to the order of FRows; that takes
// rebuildView.
void CachedDataSet::sortView()
{
    if (FIndexColumns.isEmpty())
        return;
    std::stable_sort(FView.begin(), FView.end(),
                     [this](const TRow *a, const TRow *b) { return lessThan(a, b); });
}

// FCurrent is not adjusted and may now point at another row or past the end, so callers set the
// position afterwards.
void CachedDataSet::rebuildView()
{
    FView.clear();
    FView.reserve(qsizetype(FRows.size()));
    for (const auto &row : FRows)
        if (rowVisible(*row))
            FView.append(row.get());
    sortView();
}

int CachedDataSet::viewIndexOf(const TRow *row) const
{
    return int(FView.indexOf(const_cast<TRow *>(row)));
}

// Clamps instead of failing: with 5 rows, index 7 becomes 4, and an empty view gives -1. Nothing
// is announced if the index stays the same, so callers whose row changed under the same index
// first set FCurrent to -2. The notify flag governs only AfterScroll; CurrentChanged is sent
// either way.
void CachedDataSet::setCurrent(int index, bool notify)
{
    if (FView.isEmpty())
        index = -1;
    else
        index = std::clamp(index, 0, int(FView.size()) - 1);
    const bool moved = index != FCurrent;
    FCurrent = index;
    if (FView.isEmpty())
        FEof = FBof = true;
    if (moved && notifying())
        emit CurrentChanged(FCurrent);
    if (moved && notify && AfterScroll)
        AfterScroll(*this);
}

// ---- values -------------------------------------------------------------

QVariant CachedDataSet::Value(int field) const
{
    if (field < 0 || field >= FFields.size())
        throw EError(QStringLiteral("%1: no field number %2").arg(FName).arg(field));
    // The row in edit reads from the buffer, so handlers see values before they are posted.
    if (FEditRow && FCurrent >= 0 && FView.at(FCurrent) == FEditRow)
        return FBuffer.at(field);
    if (FCurrent < 0)
        return QVariant();
    return FView.at(FCurrent)->Current.at(field);
}

QVariant CachedDataSet::Value(const QString &field) const
{
    return Value(fieldOrThrow(field));
}

// The value as last fetched or committed, which later posts do not alter; null for a row still
// marked as inserted.
QVariant CachedDataSet::OldValue(const QString &field) const
{
    const int index = fieldOrThrow(field);
    if (FCurrent < 0)
        return QVariant();
    const TRow *row = FView.at(FCurrent);
    return row->State == rsInserted ? QVariant() : row->Original.at(index);
}

void CachedDataSet::SetValue(const QString &field, const QVariant &value)
{
    SetValue(fieldOrThrow(field), value);
}

// Changes only the buffer; the row itself keeps its values until Post, which is why Cancel can
// simply drop the buffer.
void CachedDataSet::SetValue(int field, const QVariant &value)
{
    requireEditing();
    if (field < 0 || field >= FFields.size())
        throw EError(QStringLiteral("%1: no field number %2").arg(FName).arg(field));
    FBuffer[field] = value;
    if (notifying() && FCurrent >= 0)
        emit RowChanged(FCurrent);
}

// Writes both copies, so the value does not count as a change to apply. It sends no signal, leaves
// the edit buffer alone and ignores positions out of range.
void CachedDataSet::SetFetchedValue(int row, int field, const QVariant &value)
{
    if (row < 0 || row >= FView.size() || field < 0 || field >= FFields.size())
        return;
    TRow *r = FView.at(row);
    r->Current[field] = value;
    r->Original[field] = value;
}

QVariant CachedDataSet::ValueAt(int row, int field) const
{
    if (row < 0 || row >= FView.size() || field < 0 || field >= FFields.size())
        return QVariant();
    const TRow *r = FView.at(row);
    if (r == FEditRow)
        return FBuffer.at(field);
    return r->Current.at(field);
}

// Returns 0 for a position out of range; BookmarkValid refuses that number.
TBookmark CachedDataSet::BookmarkAt(int row) const
{
    if (row < 0 || row >= FView.size())
        return 0;
    return FView.at(row)->Id;
}

// ---- navigation ---------------------------------------------------------

void CachedDataSet::requireBrowse(const char *operation) const
{
    // Checks only that the dataset is open. An edit under way passes; CheckBrowseMode is what ends
    // it.
    if (!Active())
        throw EError(QStringLiteral("%1: cannot %2 a closed dataset").arg(FName, QLatin1String(operation)));
}

// Record numbers start at 1, so record 1 is view index 0. Like every move, this posts an open edit
// first.
void CachedDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    FBof = FEof = false;
    setCurrent(recNo - 1);
}

void CachedDataSet::First()
{
    CheckBrowseMode();
    setCurrent(0);
    FBof = true;
    FEof = FView.isEmpty();
}

void CachedDataSet::Last()
{
    CheckBrowseMode();
    setCurrent(int(FView.size()) - 1);
    FEof = true;
    FBof = FView.isEmpty();
}

void CachedDataSet::Next()
{
    CheckBrowseMode();
    // Past the last row the position stays and only FEof is set. Starting on the first of 3 rows,
    // the third call sets it, so a loop until the end visits each row once.
    if (FCurrent + 1 >= FView.size()) {
        FEof = true;
        return;
    }
    FBof = false;
    setCurrent(FCurrent + 1);
    FEof = false;
}

void CachedDataSet::Prior()
{
    CheckBrowseMode();
    // The mirror of Next: on the first row only FBof is set and the position stays.
    if (FCurrent <= 0) {
        FBof = true;
        return;
    }
    FEof = false;
    setCurrent(FCurrent - 1);
    FBof = false;
}

TBookmark CachedDataSet::GetBookmark() const
{
    return FCurrent >= 0 ? FView.at(FCurrent)->Id : 0;
}

// Searches the view, so the bookmark of a deleted or filtered-out row is not valid.
bool CachedDataSet::BookmarkValid(TBookmark bookmark) const
{
    if (bookmark == 0)
        return false;
    return std::any_of(FView.begin(), FView.end(), [&](const TRow *r) { return r->Id == bookmark; });
}

// An open edit is posted even when the bookmark is not found; the position then stays as it was.
bool CachedDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckBrowseMode();
    for (int i = 0; i < FView.size(); ++i) {
        if (FView.at(i)->Id == bookmark) {
            FBof = FEof = false;
            setCurrent(i);
            return true;
        }
    }
    return false;
}

// Searches the visible rows from the first one, not from the current one, and moves only on a
// match. Fields are separated by semicolons, with one value each. partialKey and caseInsensitive
// affect only text comparisons; null matches only null.
bool CachedDataSet::Locate(const QString &fields, const QVariantList &values, bool caseInsensitive,
                           bool partialKey)
{
    CheckBrowseMode();
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EError(QStringLiteral("%1: Locate needs one value per field").arg(FName));
    QVector<int> columns;
    for (const QString &name : names)
        columns << fieldOrThrow(name.trimmed());
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Whole-number keys meet whole-number columns: those are compared without converting each row's value.
    QVector<std::optional<qint64>> wholeNumbers;
    for (const QVariant &wanted : values)
        wholeNumbers << (!wanted.isNull() && isIntegral(wanted) ? std::optional(wanted.toLongLong()) : std::nullopt);
    for (int i = 0; i < FView.size(); ++i) {
        const TRow *row = FView.at(i);
        bool match = true;
        for (int k = 0; k < columns.size() && match; ++k) {
            const QVariant &value = row->Current.at(columns.at(k));
            const QVariant &wanted = values.at(k);
            if (wholeNumbers.at(k) && value.typeId() == QMetaType::Int && !value.isNull())
                match = *static_cast<const int *>(value.constData()) == *wholeNumbers.at(k);
            else if (wholeNumbers.at(k) && value.typeId() == QMetaType::LongLong && !value.isNull())
                match = *static_cast<const qint64 *>(value.constData()) == *wholeNumbers.at(k);
            else if (value.isNull() || wanted.isNull())
                match = value.isNull() && wanted.isNull();
            else if (value.typeId() == QMetaType::QString || wanted.typeId() == QMetaType::QString)
                match = partialKey ? value.toString().startsWith(wanted.toString(), cs)
                                   : value.toString().compare(wanted.toString(), cs) == 0;
            else
                match = sameValue(value, wanted);
        }
        if (match) {
            FBof = FEof = false;
            setCurrent(i);
            return true;
        }
    }
    return false;
}

// ---- editing ------------------------------------------------------------

void CachedDataSet::requireEditing() const
{
    if (FState != dsEdit && FState != dsInsert)
        throw EError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(FName));
}

// Leaves edit mode by posting, not by cancelling. If Post throws, for instance from BeforePost,
// the caller's move or change does not happen.
void CachedDataSet::CheckBrowseMode()
{
    requireBrowse("use");
    if (FState == dsEdit || FState == dsInsert)
        Post();
}

// A second call during an edit keeps the buffer as it is. With no current row, Edit starts a new
// one instead.
void CachedDataSet::Edit()
{
    requireBrowse("edit");
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (FCurrent < 0) {
        Append();
        return;
    }
    FEditRow = FView.at(FCurrent);
    FBuffer = FEditRow->Current;
    FState = dsEdit;
}

void CachedDataSet::Insert()
{
    CheckBrowseMode();
    // The new row goes before the current one, or to position 0 in an empty view.
    startInsert(FCurrent < 0 ? 0 : FCurrent);
}

void CachedDataSet::Append()
{
    CheckBrowseMode();
    startInsert(int(FView.size()));
}

void CachedDataSet::startInsert(int viewPosition)
{
    QVariant key;
    // The key is fetched before anything is changed, so a failing generator leaves the dataset as
    // it was. Without a change log no key is drawn.
    if (FLogChanges && !FGenerator.isEmpty()) {
        if (!FConnection || !FConnection->Connected())
            throw EError(QStringLiteral("%1: the connection is not open").arg(FName));
        key = FConnection->NextGeneratorValue(FGenerator);
    }
    auto row = std::make_unique<TRow>();
    row->Id = FNextId++;
    row->Current.resize(FFields.size());
    row->State = rsInserted;
    // Until it is posted the row is not counted as a change, not applied and not filtered.
    row->Posted = false;
    if (!key.isNull()) {
        const int keyIndex = FieldIndex(FKeyField);
        if (keyIndex >= 0)
            row->Current[keyIndex] = key;
    }
    TRow *raw = row.get();
    FRows.push_back(std::move(row));

    // Views need the first signal before FView grows and the second one after, with the same
    // position.
    if (notifying())
        emit RowAboutToBeInserted(viewPosition);
    FView.insert(viewPosition, raw);
    FEditRow = raw;
    FBuffer = raw->Current;
    FState = dsInsert;
    if (notifying())
        emit RowInserted(viewPosition);
    else
        FResetPending = true;
    FCurrent = -2; // force the move notification
    setCurrent(viewPosition, false);
    FBof = FEof = false;
    // Runs in dsInsert, so the handler can fill in default values with SetValue.
    if (OnNewRecord)
        OnNewRecord(*this);
}

void CachedDataSet::markChanged(TRow &row, TRowState state)
{
    // Without a log the posted values become the baseline at once, and no trace of the change is
    // kept.
    if (!FLogChanges) {
        row.State = rsUnchanged;
        row.Original = row.Current;
        return;
    }
    // A row keeps its first state and place in the order through later edits: posted as new and
    // then edited twice, it stays rsInserted and gives one INSERT with its final values. Deletion
    // overrides both and takes a new, later place.
    if (row.State == rsUnchanged || state == rsDeleted)
        row.ChangeOrder = FNextChangeOrder++;
    if (row.State == rsUnchanged || state == rsDeleted)
        row.State = state;
    row.Applied = false;
}

void CachedDataSet::Post()
{
    requireEditing();
    if (BeforePost)
        BeforePost(*this);
    // BeforePost may itself have cancelled or ended the edit; there would then be no row left to
    // write to.
    requireEditing();
    TRow *row = FEditRow;
    row->Current = FBuffer;
    if (FState == dsInsert) {
        row->Posted = true;
        // An inserted row takes its place in the order when it is posted, not when it was started.
        row->ChangeOrder = FNextChangeOrder++;
        if (!FLogChanges) {
            row->State = rsUnchanged;
            row->Original = row->Current;
        }
    } else {
        markChanged(*row, rsModified);
    }
    FState = dsBrowse;
    // The edit must be over before placeAfterPost, because rowVisible exempts FEditRow from the
    // filter.
    FEditRow = nullptr;
    FBuffer.clear();
    placeAfterPost(row);
    if (AfterPost)
        AfterPost(*this);
}

// After a post the row moves to its place in the index, or leaves the view
// when the filter no longer accepts it. A row still in order where it is stays
// there, also among rows of the same key.
void CachedDataSet::placeAfterPost(TRow *row)
{
    int at = viewIndexOf(row);
    if (at < 0)
        return;
    const bool keep = rowVisible(*row);
    int target = at;
    // The rest of the view is sorted, so comparing with the two neighbours is enough to tell
    // whether the row may stay.
    const bool inOrder = (at == 0 || !lessThan(row, FView.at(at - 1)))
                         && (at == FView.size() - 1 || !lessThan(FView.at(at + 1), row));
    if (keep && !FIndexColumns.isEmpty() && !inOrder) {
        // The binary search needs a sorted range, so it runs on a copy without the row. With keys
        // 1, 3, 5, 7, changing 3 to 6 searches 1, 5, 7 and gives target 2, so the view becomes 1,
        // 5, 6, 7.
        QVector<TRow *> others = FView;
        others.removeAt(at);
        target = int(std::upper_bound(others.begin(), others.end(), row,
                                      [this](const TRow *a, const TRow *b) { return lessThan(a, b); })
                     - others.begin());
    }
    if (keep && target == at) {
        if (notifying())
            emit RowChanged(at);
        return;
    }
    if (notifying())
        emit RowAboutToBeRemoved(at);
    FView.removeAt(at);
    if (notifying())
        emit RowRemoved(at);
    else
        FResetPending = true;
    // When the filter drops the row, the row that moved up becomes current and AfterScroll runs. A
    // row that only changes place stays current, and AfterScroll does not run.
    if (!keep) {
        FCurrent = -2;
        setCurrent(at);
        return;
    }
    if (notifying())
        emit RowAboutToBeInserted(target);
    FView.insert(target, row);
    if (notifying())
        emit RowInserted(target);
    FCurrent = -2;
    setCurrent(target, false);
}

// An edit only loses its buffer, since the row was never altered. An inserted row is taken out of
// FView first and then freed from FRows, so that no view pointer outlives it.
void CachedDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    TRow *row = FEditRow;
    const bool inserting = FState == dsInsert;
    FState = dsBrowse;
    FEditRow = nullptr;
    FBuffer.clear();
    const int at = viewIndexOf(row);
    if (!inserting) {
        if (at >= 0 && notifying())
            emit RowChanged(at);
        return;
    }
    if (at >= 0) {
        if (notifying())
            emit RowAboutToBeRemoved(at);
        FView.removeAt(at);
        if (notifying())
            emit RowRemoved(at);
        else
            FResetPending = true;
    }
    FRows.erase(std::find_if(FRows.begin(), FRows.end(), [&](const auto &r) { return r.get() == row; }));
    FCurrent = -2;
    setCurrent(at);
}

void CachedDataSet::Delete()
{
    requireBrowse("delete from");
    // Deleting a row still being inserted is just a cancel, and BeforeDelete is not run.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FState == dsEdit)
        Cancel();
    if (FCurrent < 0)
        throw EError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(FName));
    if (BeforeDelete)
        BeforeDelete(*this);
    const int at = FCurrent;
    TRow *row = FView.at(at);
    if (notifying())
        emit RowAboutToBeRemoved(at);
    FView.removeAt(at);
    if (notifying())
        emit RowRemoved(at);
    else
        FResetPending = true;
    // A row still marked rsInserted is dropped and leaves nothing to apply. Others stay in FRows,
    // hidden as rsDeleted, until the deletion is applied and committed or CancelUpdates restores
    // them.
    if (row->State == rsInserted || !FLogChanges) {
        FRows.erase(std::find_if(FRows.begin(), FRows.end(), [&](const auto &r) { return r.get() == row; }));
    } else {
        markChanged(*row, rsDeleted);
    }
    FCurrent = -2;
    setCurrent(at);
}

// ---- the cache ----------------------------------------------------------

TRowState CachedDataSet::UpdateStatus() const
{
    if (FCurrent < 0)
        return rsUnchanged;
    return FView.at(FCurrent)->State;
}

// Counts in FRows, not in the view, so deleted and filtered-out rows are included. Applied rows
// count until CommitUpdates settles them.
int CachedDataSet::ChangeCount() const
{
    return int(std::count_if(FRows.begin(), FRows.end(),
                             [](const auto &r) { return r->State != rsUnchanged && r->Posted; }));
}

bool CachedDataSet::UpdatesPending() const
{
    return ChangeCount() > 0;
}

// Reverses the decoding done in fetch: text blobs go back to the database as UTF-8 bytes.
QVariant CachedDataSet::writeValue(int field, const QVariant &value) const
{
    if (FFields.at(field).IsTextBlob && !value.isNull())
        return value.toString().toUtf8();
    return value;
}

// Writes one row; returns the engine's message on failure.
QString CachedDataSet::applyRow(const TRow &row, TStatementCache &statements)
{
    const QString table = quotedName(FUpdateTable);
    const int keyIndex = FieldIndex(FKeyField);
    if (row.State != rsInserted && keyIndex < 0)
        return QStringLiteral("%1: no key field to write the row by").arg(FName);

    QString sql;
    QVariantList values;
    if (row.State == rsInserted) {
        QStringList columns, marks;
        for (int i = 0; i < FFields.size(); ++i) {
            // Null columns are left out of the INSERT, so the database's own defaults can apply to
            // them.
            if (!FFields.at(i).InUpdates || row.Current.at(i).isNull())
                continue;
            columns << quotedName(FFields.at(i).Name);
            marks << QStringLiteral("?");
            values << writeValue(i, row.Current.at(i));
        }
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else if (row.State == rsModified) {
        QStringList sets;
        for (int i = 0; i < FFields.size(); ++i) {
            // Only fields that differ from the baseline are written, so columns not changed here
            // are not overwritten.
            if (!FFields.at(i).InUpdates || sameValue(row.Current.at(i), row.Original.at(i)))
                continue;
            sets << quotedName(FFields.at(i).Name) + QStringLiteral(" = ?");
            values << writeValue(i, row.Current.at(i));
        }
        // Nothing writable has changed: an empty result counts as success, with no statement sent.
        if (sets.isEmpty())
            return {};
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                  .arg(table, sets.join(QStringLiteral(", ")), quotedName(FKeyField));
        // The row is found by its original key, so it is still matched when the key itself was
        // edited.
        values << row.Original.at(keyIndex);
    } else if (row.State == rsDeleted) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, quotedName(FKeyField));
        values << row.Original.at(keyIndex);
    } else {
        return {};
    }

    QVariantList bound;
    // The final text is the cache key, so only rows whose statements come out identical share a
    // prepared query; each row binds its own values.
    const QString text = SqlWithNullsInlined(sql, values, bound);
    auto found = statements.find(text);
    if (found == statements.end()) {
        auto prepared = std::make_unique<QSqlQuery>(FConnection->Db());
        if (!prepared->prepare(text))
            return SqlErrorText(prepared->lastError());
        found = statements.emplace(text, std::move(prepared)).first;
    }
    QSqlQuery &query = *found->second;
    for (int i = 0; i < bound.size(); ++i)
        query.bindValue(i, bound.at(i));
    if (!query.exec())
        return SqlErrorText(query.lastError());
    // An UPDATE or DELETE that hits no row is reported as a failure, so a row that vanished from
    // the database does not pass unnoticed.
    if (row.State != rsInserted && query.numRowsAffected() == 0)
        return QStringLiteral("The row of %1 with %2 = %3 was not found in the database")
            .arg(FUpdateTable, FKeyField, row.Original.at(keyIndex).toString());
    return {};
}

// Writes the changes and returns the number of failures. Rows written are only marked Applied: the
// caller follows with CommitUpdates once the writes stand, or with RevertAppliedMarks if they do
// not.
int CachedDataSet::ApplyUpdates(int maxErrors)
{
    requireBrowse("apply");
    CheckBrowseMode();
    if (!FLogChanges)
        return 0;
    if (FUpdateTable.isEmpty() && UpdatesPending())
        throw EError(QStringLiteral("%1: no update table set").arg(FName));
    if (!FConnection || !FConnection->Connected())
        throw EError(QStringLiteral("%1: the connection is not open").arg(FName));

    QVector<TRow *> pending;
    for (const auto &row : FRows)
        if (row->State != rsUnchanged && row->Posted && !row->Applied)
            pending << row.get();
    // Changes go out in the order they were made, whatever the view's sorting, so a row that
    // others refer to can be written before them.
    std::sort(pending.begin(), pending.end(),
              [](const TRow *a, const TRow *b) { return a->ChangeOrder < b->ChangeOrder; });

    // Rows of one kind share their statement: prepared once per apply.
    TStatementCache statements;
    int failed = 0;
    for (TRow *row : std::as_const(pending)) {
        const QString message = applyRow(*row, statements);
        if (message.isEmpty()) {
            row->Applied = true;
            continue;
        }
        ++failed;
        TReconcileAction action = TReconcileAction::Skip;
        if (OnReconcileError) {
            // The handler sees the failing row as the current one.
            const int at = viewIndexOf(row);
            // A deleted row is no longer in the view, so for it the current row stays where it
            // was.
            if (at >= 0)
                setCurrent(at, false);
            action = OnReconcileError(*this, message, row->State);
        }
        // With maxErrors 0 the first failure stops the run, with 2 the third does, and a negative
        // number never stops it. Rows not reached stay pending.
        if (action == TReconcileAction::Abort || (maxErrors >= 0 && failed > maxErrors))
            break;
    }
    return failed;
}

void CachedDataSet::CommitUpdates()
{
    if (!Active())
        return;
    // The row is remembered by pointer, which stays valid: the rows erased below are deleted ones,
    // and those are not in the view.
    const TRow *current = FCurrent >= 0 ? FView.at(FCurrent) : nullptr;
    for (auto it = FRows.begin(); it != FRows.end();) {
        TRow &row = **it;
        // Rows that failed or were not reached keep their state and are tried again at the next
        // apply.
        if (!row.Applied) {
            ++it;
            continue;
        }
        row.Applied = false;
        if (row.State == rsDeleted) {
            it = FRows.erase(it);
            continue;
        }
        row.State = rsUnchanged;
        // The written values become the baseline against which later changes and OldValue are
        // measured.
        row.Original = row.Current;
        ++it;
    }
    if (current)
        FCurrent = viewIndexOf(current);
}

// For writes that did not last, such as after a rollback: the rows keep their states and order,
// and the next ApplyUpdates sends them again.
void CachedDataSet::RevertAppliedMarks()
{
    for (const auto &row : FRows)
        row->Applied = false;
}

void CachedDataSet::CancelUpdates()
{
    if (!Active())
        return;
    // An open edit has to end first, or FEditRow could point to a row that the loop below erases.
    Cancel();
    const TBookmark bookmark = GetBookmark();
    for (auto it = FRows.begin(); it != FRows.end();) {
        TRow &row = **it;
        if (row.State == rsInserted) {
            // FView still points to the erased row until rebuildView, so it must not be read in
            // this loop.
            it = FRows.erase(it);
            continue;
        }
        row.Current = row.Original;
        row.State = rsUnchanged;
        row.Applied = false;
        ++it;
    }
    rebuildView();
    // The position follows the row by its Id; if that row was an undone insert, the first row
    // becomes current.
    int at = 0;
    for (int i = 0; i < FView.size(); ++i)
        if (FView.at(i)->Id == bookmark)
            at = i;
    FCurrent = -2;
    setCurrent(at, false);
    emitReset();
}

// ---- filter and index ---------------------------------------------------

void CachedDataSet::SetFilter(const QString &filter)
{
    if (filter == FFilterText)
        return;
    // The new filter is compiled before anything changes, so if that throws, the old text and the
    // old filter both stay in force.
    std::unique_ptr<DataSetFilter> compiled;
    if (Active() && FFiltered && !filter.trimmed().isEmpty())
        compiled = std::make_unique<DataSetFilter>(
            filter, [this](const QString &n) { return FieldIndex(n); }, FFilterCaseInsensitive);
    FFilterText = filter;
    // While the dataset is closed or unfiltered only the text is kept; opening or SetFiltered
    // compiles it later.
    if (!Active() || !FFiltered)
        return;
    CheckBrowseMode();
    FFilter = std::move(compiled);
    rebuildView();
    FCurrent = -2;
    // A changed filter moves to the first row rather than keeping the current one, and AfterScroll
    // is not run.
    setCurrent(0, false);
    emitReset();
}

void CachedDataSet::SetFiltered(bool filtered)
{
    if (filtered == FFiltered)
        return;
    // Closed, only the flag is kept; finishOpen acts on it at the next opening.
    if (!Active()) {
        FFiltered = filtered;
        return;
    }
    CheckBrowseMode();
    std::unique_ptr<DataSetFilter> compiled;
    if (filtered && !FFilterText.trimmed().isEmpty())
        compiled = std::make_unique<DataSetFilter>(
            FFilterText, [this](const QString &n) { return FieldIndex(n); }, FFilterCaseInsensitive);
    FFiltered = filtered;
    FFilter = std::move(compiled);
    rebuildView();
    FCurrent = -2;
    setCurrent(0, false);
    emitReset();
}

// There is one index at a time, and a new one replaces the last. With the fields YEAR and NAME and
// only NAME listed as descending, the directions become false, true.
void CachedDataSet::AddIndex(const QString &name, const QStringList &fields, const QStringList &descending,
                             bool nullsFirst)
{
    requireBrowse("index");
    CheckBrowseMode();
    QVector<int> columns;
    QVector<bool> desc;
    for (const QString &field : fields) {
        const QString trimmed = field.trimmed();
        if (trimmed.isEmpty())
            continue;
        columns << fieldOrThrow(trimmed);
        bool isDesc = false;
        for (const QString &d : descending)
            if (d.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0)
                isDesc = true;
        desc << isDesc;
    }
    // Unknown names are refused here, before any member is changed, so a failed call leaves the
    // old index whole.
    for (const QString &d : descending)
        if (!d.trimmed().isEmpty())
            fieldOrThrow(d.trimmed());
    const TBookmark bookmark = GetBookmark();
    FIndexName = name;
    FIndexFields = fields;
    FIndexColumns = columns;
    FIndexDescending = desc;
    FIndexNullsFirst = nullsFirst;
    // The sort is stable and works on the view as it stands, so rows with equal keys keep the
    // order of the previous index.
    sortView();
    int at = 0;
    for (int i = 0; i < FView.size(); ++i)
        if (FView.at(i)->Id == bookmark)
            at = i;
    FCurrent = -2;
    setCurrent(at, false);
    emitReset();
}

void CachedDataSet::DeleteIndex()
{
    if (FIndexName.isEmpty() && FIndexColumns.isEmpty())
        return;
    const TBookmark bookmark = GetBookmark();
    FIndexName.clear();
    FIndexFields.clear();
    FIndexColumns.clear();
    FIndexDescending.clear();
    if (!Active())
        return;
    // The order without an index exists only in FRows, so the view is rebuilt from it rather than
    // sorted again.
    rebuildView();
    int at = 0;
    for (int i = 0; i < FView.size(); ++i)
        if (FView.at(i)->Id == bookmark)
            at = i;
    FCurrent = -2;
    setCurrent(at, false);
    emitReset();
}

// ---- in-memory tables ---------------------------------------------------

TMemTable::TMemTable(const QString &name, QObject *parent) : CachedDataSet(name, parent)
{
    FLogChanges = false;
}

// Takes effect at the next CreateDataSet; a table already open keeps its fields.
void TMemTable::AddFieldDef(const QString &name, QMetaType::Type type, int size)
{
    TFieldDef def;
    def.Name = name;
    def.Type = type;
    def.Size = size;
    def.IsBlob = type == QMetaType::QByteArray;
    def.InUpdates = true;
    FDefs.append(def);
}

void TMemTable::CreateDataSet()
{
    // Closed before the fields change, because the rows and the edit buffer are as wide as the old
    // field list.
    Close();
    SetFields(FDefs);
    OpenEmpty(true);
}

void TMemTable::EmptyDataSet()
{
    if (!Active())
        return;
    // Ends an open edit first, since ClearRows frees the row FEditRow points to. The fields stay,
    // and AfterOpen is not run again.
    Cancel();
    ClearRows();
    OpenEmpty(false);
}
