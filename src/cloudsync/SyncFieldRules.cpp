/*
 * Converts the text fields of a change file into typed values and puts them on a dataset's edit
 * buffer. A field is decoded first, then converted, then stored through SetChecked. Two exception
 * types part an unreadable file from a single refused value, while cuts and refusals collect in
 * the import state's Notes.
 */
#include "cloudsync/SyncFieldRules.h"

#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncImportState.h"
#include "database/CachedDataSet.h"
#include "framework/DateFunctions.h"

QString DecodeField(const QString &field)
{
    try {
        return DecodeSyncField(field);
    } catch (const EError &e) {
        throw ESyncReadError(e.message());
    }
}

QString FieldAt(const QStringList &fields, int index)
{
    // The index must not be negative; only the upper end is checked.
    return index < fields.size() ? DecodeField(fields.at(index)) : QString();
}

QString LocalText(const CachedDataSet &dataSet, const QString &field)
{
    const QVariant value = dataSet.Value(field);
    return value.isNull() ? QString() : value.toString();
}

qint64 IntegerOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A failed conversion returns 0, so only ok tells a bad text from a real 0.
    if (!ok)
        throw ESyncValueRefused(QStringLiteral("\"%1\" is not a whole number that can be stored").arg(text));
    return value;
}

double DecimalOf(const QString &text)
{
    QString point = text;
    // "1,5" becomes "1.5" and converts, while "1.234,5" becomes "1.234.5" and is refused.
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = point.toDouble(&ok);
    if (!ok)
        throw ESyncValueRefused(QStringLiteral("\"%1\" is not a number that can be stored").arg(text));
    return value;
}

QDate CompactDate(const QString &text)
{
    return CompactTextToDateTime(text).date();
}

QVariant TextValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void SetChecked(SyncImportState &state, CachedDataSet &dataSet, const QString &column, const QVariant &value,
                const QString &what)
{
    int cutTo = 0;
    // Fitted runs before SetValue, so when it raises, the column keeps its earlier value.
    dataSet.SetValue(column, state.Limits.Fitted(dataSet.UpdateTable(), column, value, cutTo));
    if (cutTo > 0)
        state.Notes << QStringLiteral("%1: %2 was longer than %3 characters and was cut.").arg(what, column).arg(cutTo);
}

void NoteLeftOut(SyncImportState &state, const QString &what, const ESyncValueRefused &reason)
{
    state.Notes << QStringLiteral("%1 was not taken: %2.").arg(what, reason.message());
}
