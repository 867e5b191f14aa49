#pragma once

#include "framework/TarnTypes.h"

#include <QString>
#include <QVariant>

class CachedDataSet;
struct SyncImportState;

// How the importers compare and convert the decoded fields of a change file.

// A field that cannot be read (a broken escape): the file is unreadable and
// the import ends naming it.
class ESyncReadError : public EError {
public:
    using EError::EError;
};

// A value that cannot be stored (a number that does not convert or that its
// column cannot hold): the row that carries it is left out and named, and
// the rest of the file is applied.
class ESyncValueRefused : public EError {
public:
    using EError::EError;
};

// DecodeSyncField, with a broken escape raised as ESyncReadError.
QString DecodeField(const QString &field);

// The decoded field at index, empty past the end.
QString FieldAt(const QStringList &fields, int index);

// A column's current value as text; empty for NULL.
QString LocalText(const CachedDataSet &dataSet, const QString &field);

// The number of a text that passed IsIntegerText; ESyncValueRefused when it
// does not convert (a lone "-", a number beyond 64 bits).
qint64 IntegerOf(const QString &text);

// A decimal text with either separator as a number; ESyncValueRefused when it
// does not convert.
double DecimalOf(const QString &text);

// A compact date-time text as the DATE it names.
QDate CompactDate(const QString &text);

// A text for a text column: NULL for an empty text.
QVariant TextValue(const QString &text);

// Sets the value on the dataset's edit buffer as its column can hold it
// (SyncColumnLimits): a text too long is cut and the cut noted for the
// result page under what; a value the column cannot hold raises
// ESyncValueRefused.
void SetChecked(SyncImportState &state, CachedDataSet &dataSet, const QString &column, const QVariant &value,
                const QString &what);

// "<what> was not taken: <reason>.", for the result page.
void NoteLeftOut(SyncImportState &state, const QString &what, const ESyncValueRefused &reason);
