#include "cloudsync/SyncFieldRules.h"

#include "cloudsync/SyncFileCodec.h"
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
    if (!ok)
        throw ESyncReadError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

double DecimalOf(const QString &text)
{
    QString point = text;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = point.toDouble(&ok);
    if (!ok)
        throw ESyncReadError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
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
