/*
 * Translates between typed values and the marked text lines of a change file. For writing, values
 * are encoded, joined into rows and passed to SyncFileWriter; for reading, bytes are cut into
 * lines, lines into fields, and each field is decoded. Splitting has to come before decoding,
 * because a resolved escape could otherwise be taken for a marker.
 */
#include "cloudsync/SyncFileCodec.h"

#include "framework/DateFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UnicodeEscapes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
// Stands for a whole separator while splitting, so a field that holds this character unescaped is
// split there too.
const QChar fieldCut(0x2588);

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}
}

QString SyncTrim(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text[start]))
        ++start;
    while (end > start && isTrimmed(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString SyncFloatText(double value, QChar decimalSeparator)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    // Leaves 15 significant digits: 1234.5 has magnitude 3 and gets 11 decimals, 0.05 has
    // magnitude -2 and gets 16. From magnitude 14 up there are none.
    const int decimals = std::clamp(14 - magnitude, 0, 330);
    QString text = QString::number(value, 'f', decimals);
    // Zeros go only after a point; without this test 1e15 would shrink to "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // Comes last, since the trimming above looks for a point.
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QStringList SplitSyncText(const QString &text, const QString &separator)
{
    QString cut = text;
    cut.replace(separator, QString(fieldCut));
    cut.remove(SyncLineEnd);
    // The cut character lies above U+0020, so trimming spares it and empty fields at the ends
    // survive: "a#$##$##*#" gives "a" and two empty fields.
    cut = SyncTrim(cut);
    if (cut.isEmpty())
        return {};
    return cut.split(fieldCut, Qt::KeepEmptyParts);
}

QString DecodeSyncField(const QString &field)
{
    return SyncTrim(ResolveUnicodeEscapes(field));
}

QString EncodeSyncValue(const QVariant &value, QChar decimalSeparator)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return SyncTrim(QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QDate:
        // Midnight is added so that a date takes the same form as a date-time.
        return EncodeUnicodeEscapes(DateTimeToCompactText(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
        return EncodeUnicodeEscapes(DateTimeToCompactText(value.toDateTime()));
    case QMetaType::Double:
    case QMetaType::Float:
        return EncodeUnicodeEscapes(SyncFloatText(value.toDouble(), decimalSeparator));
    default:
        return EncodeUnicodeEscapes(value.toString());
    }
}

QString JoinSyncFields(const QStringList &fields, const QString &separator)
{
    // A separator follows only text that is more than blanks so far.
    QString text;
    // Leading blank fields get no separator: "", "a", "", "b" joined with "#/#" gives "a#/##/#b",
    // which splits into three fields, not four. Positions hold only when the first field is not
    // blank.
    bool blank = true;
    for (const QString &field : fields) {
        if (!blank)
            text += separator;
        text += field;
        blank = blank && std::all_of(field.cbegin(), field.cend(), isTrimmed);
    }
    return text;
}

namespace {
QString rowText(const QVariantList &values, QChar decimalSeparator, const QString &separator)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QVariant &value : values)
        fields << EncodeSyncValue(value, decimalSeparator);
    return JoinSyncFields(fields, separator);
}
}

QString LookupRowToSyncText(const QVariantList &values, QChar decimalSeparator)
{
    return rowText(values, decimalSeparator, SyncFieldSeparator);
}

QString RecordRowToSyncText(const QVariantList &values, QChar decimalSeparator)
{
    return rowText(values, decimalSeparator, SyncValueSeparator);
}

QString SyncHeaderLine(int applicationId, int appVersion, int databaseVersion, const QString &title)
{
    return PadNumber(applicationId, 2) + PadNumber(appVersion, 5) + PadNumber(databaseVersion, 3)
           + QStringLiteral(" ... ") + title + SyncLineEnd;
}

QStringList ReadSyncFileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return SyncFileLines(file.readAll());
}

QStringList SyncFileLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The pair stands first, so CR LF counts as one break and adds no empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = QString::fromUtf8(bytes).split(lineBreak);
    // The break that ends the last line leaves one empty piece. Empty input also gives a single
    // empty piece, so it ends as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

SyncFileWriter::SyncFileWriter(const QString &path) : FPath(path), FFile(path) {}

// Reports no failure; call Close first to learn whether the last bytes were written.
SyncFileWriter::~SyncFileWriter()
{
    FFile.close();
}

void SyncFileWriter::fail()
{
    // Taken before closing, which clears the error text.
    const QString reason = FFile.errorString();
    FFile.close();
    throw EError(QStringLiteral("Cannot write %1: %2").arg(FPath, reason));
}

void SyncFileWriter::Open()
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail();
}

void SyncFileWriter::WriteLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // Compared in bytes, as the UTF-8 form can be longer than the line.
    if (FFile.write(bytes) != bytes.size())
        fail();
}

void SyncFileWriter::Close()
{
    // Makes a second Close, or one after a failure, do nothing.
    if (!FFile.isOpen())
        return;
    // Writes are buffered, so a full disk may show only here.
    if (!FFile.flush())
        fail();
    FFile.close();
}
