#pragma once

#include "framework/TarnTypes.h"

#include <QString>
#include <QVariant>

class CachedDataSet;

// How the importers compare and convert the decoded fields of a change file.

// A field that cannot be read (a broken escape, a number that does not
// convert): the file is unreadable and the import ends naming it.
class ESyncReadError : public EError {
public:
    using EError::EError;
};

// DecodeSyncField, with a broken escape raised as ESyncReadError.
QString DecodeField(const QString &field);

// The decoded field at index, empty past the end.
QString FieldAt(const QStringList &fields, int index);

// A column's current value as text; empty for NULL.
QString LocalText(const CachedDataSet &dataSet, const QString &field);

// The number of a text that passed IsIntegerText; ESyncReadError when it does
// not convert (a lone "-", a number beyond 64 bits).
qint64 IntegerOf(const QString &text);

// A decimal text with either separator as a number; ESyncReadError when it
// does not convert.
double DecimalOf(const QString &text);

// A compact date-time text as the DATE it names.
QDate CompactDate(const QString &text);

// A text for a text column: NULL for an empty text.
QVariant TextValue(const QString &text);
