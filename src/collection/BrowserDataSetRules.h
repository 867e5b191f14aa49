#pragma once

#include "database/CachedDataSet.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The rules every row of the browser's datasets receives on its way into the
// database, whoever drives the dataset (grids, record editor, bulk actions,
// imports): identities, the SYNC marker, default values, capitalised names
// and their sort keys, the integer twins of the catalogue numbers,
// bookkeeping dates and the quantities of purchases and sales.

// The first character upper-cased when it is an ASCII letter a to z; any
// other text (accented letter, digit, blank) as it is.
QString UpperFirstAscii(const QString &text);

// The integer sort twin of a catalogue number: NULL for a blank number; the
// first run of digits when it has one to nine digits; otherwise -1 for the
// Michel number (michel) and NULL for the other seven.
QVariant CatalogSortTwin(const QString &number, bool michel);

// The eight catalogue-number columns that have a "_K" twin, Michel first.
const QStringList &CatalogNumberFields();

// "name  (year)" as the record lists show it.
QString NameYearText(const QVariant &name, const QVariant &issuedYear);

// The text of a default value as a value of the column's type; an invalid
// variant when it does not convert.
QVariant FieldValueFromText(const TFieldDef &field, const QString &text);

// A new record of the main query: braced GUID, SYNC 1, RECORD_ADDED today
// (no time), INDEX_AUTO_SHOW of its ID, NEW_SORT 0, then the default values
// of VRL_COLLECTION from `defaults` (rows TABLE_NAME, FIELD_NAME,
// FIELD_VALUE). While multiInsert is set (an import) they apply only when
// the row "USE_IN_AUTOMATIC_IMPORT" holds "-1".
void CollectionAfterInsert(CachedDataSet &record, const CachedDataSet &defaults, bool multiInsert,
                           const QDate &today = QDate::currentDate());

struct CollectionPostFlags {
    bool manageSums = false;      // recomputed sums are being written: no rule runs
    bool statusChange = false;    // re-post to show changed statuses: no SYNC, no sort names
    bool keywordsChange = false;  // the same for keywords
};

// Before a post of the main query: RECORD_LAST_EDIT today in edit state;
// unless a status or keyword re-post, SYNC 1 and, for a changed NAME or
// SERIES, the capitalised text and its sort name. Returns the state the
// dataset had (insert or edit), or dsInactive when the rules were skipped.
TDataSetState CollectionBeforePost(CachedDataSet &record, const CollectionPostFlags &flags,
                                   const QDate &today = QDate::currentDate());

// The parts of an in-place edit before its post: the catalogue-data stamp
// when catalogue fields changed, NAME_YEAR when the name or year changed and
// the sort twins of the catalogue numbers. The dataset is in edit or insert
// state.
void CollectionInlineEditRules(CachedDataSet &record, const QDateTime &now = QDateTime::currentDateTime());

// Whether any field that the online catalogue also holds changed in the row.
bool CatalogueDataChanged(const CachedDataSet &record);

// Child rows: a new GUID (and COL_ID of the record when one is given); SYNC
// on every post.
void ChildAfterInsert(CachedDataSet &child, const QVariant &colId = {});
void ChildBeforePost(CachedDataSet &child);

// Purchases ("PURCHASE") and sales ("SALE"): a new row has quantity 1,
// value 0, sum 0; a row posted with quantity 0 and a value that rounds (halves to
// even) to a non-zero whole number gets quantity 1, and a new row or one whose
// quantity or value differs from the stored one gets the sum TradeSum gives.
void TradeAfterInsert(CachedDataSet &trade, const QString &prefix, const QVariant &colId);
void TradeBeforePost(CachedDataSet &trade, const QString &prefix);
