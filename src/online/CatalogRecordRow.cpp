/*
 * Splits a bracketed reply of the records request into rows and reads typed values out of their
 * fields by name. ParseCatalogRecordRows cuts the reply into rows and fields, and FromFields keeps
 * the rows that are long enough. The readers then look up a field's position in the table for the
 * row's import type and decode it on demand, so a row stores only undecoded text. The remaining
 * functions build the request: numbers are joined into batches and each batch becomes one address.
 */
#include "online/CatalogRecordRow.h"

#include "framework/FormatSettings.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiQueryBuilders.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"
#include "online/VAPISearchRow.h"

#include <QImage>

#include <array>

namespace {

// ImageAdd must stay the last enumerator, since the size of both tables is counted from it.
constexpr int FieldCount = int(TCatalogField::ImageAdd) + 1;
using TLayout = std::array<int, FieldCount>;

// Positions in TCatalogField order; -1 where the layout lacks the field.
constexpr TLayout StampLayout{0, 1, 2, 3, 4, 5, 6, 26, 27, 28, 29, 7, 8, 9, 10, 11, 12,
                              13, -1, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 30, 31, 32};
// Denomination sits at 28 here, the highest position, which is why 29 fields are the minimum. A
// new field must keep the tables, the enum order and CatalogRecordMinimumFields in step.
constexpr TLayout ProductLayout{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 13, 14, 15,
                                16, 18, -1, -1, -1, -1, -1, 28, 19, 20, 21, 22, 25, 26, 27};

const TLayout &layoutOf(int importType)
{
    return importType == VAPIImportTypeProducts ? ProductLayout : StampLayout;
}

} // namespace

std::optional<CatalogRecordRow> CatalogRecordRow::FromFields(const QStringList &fields, int importType)
{
    if (fields.size() < CatalogRecordMinimumFields(importType))
        return std::nullopt;
    CatalogRecordRow row;
    row.FFields = fields;
    row.FImportType = importType;
    return row;
}

bool CatalogRecordRow::Has(TCatalogField field) const
{
    return layoutOf(FImportType)[size_t(field)] >= 0;
}

QString CatalogRecordRow::Raw(TCatalogField field) const
{
    const int position = layoutOf(FImportType)[size_t(field)];
    // A field the layout lacks reads as empty, so callers need no Has check first.
    return position < 0 ? QString() : FFields.value(position).trimmed();
}

QString CatalogRecordRow::Text(TCatalogField field) const
{
    const QString raw = Raw(field);
    return raw.isEmpty() ? QString() : DecodeJsonText(DecodeBase64Text(raw)).trimmed();
}

QString CatalogRecordRow::Address(TCatalogField field) const
{
    return DecodeBase64Text(Raw(field)).trimmed();
}

bool CatalogRecordRow::Flag(TCatalogField field) const
{
    return Address(field) == QLatin1String("1");
}

QByteArray CatalogRecordRow::Picture(TCatalogField field) const
{
    const QString raw = Raw(field);
    if (raw.isEmpty() || raw == QLatin1String("]"))
        return {};
    const QByteArray bytes = QByteArray::fromBase64(raw.toLatin1());
    try {
        QImage picture;
        LoadPictureFromStream(bytes, picture);
        // The decoded image serves as a test only; the caller gets the bytes as they came, not
        // re-encoded.
        return picture.isNull() ? QByteArray() : bytes;
    } catch (const EError &) {
        return {};
    }
}

QDate CatalogRecordRow::Date(TCatalogField field) const
{
    const QString text = Text(field);
    // The offsets are fixed: "2004-05-17" gives 2004, 05 and 17, while "2004" or "2004-05" ends as
    // an invalid date.
    if (text.size() <= 4)
        return {};
    const QString year = text.mid(0, 4).trimmed();
    const QString month = text.mid(5, 2).trimmed();
    const QString day = text.mid(8, 2).trimmed();
    if (year.isEmpty() || month.isEmpty() || day.isEmpty())
        return {};
    return TFormatSettings{}.StrToDate(year + QLatin1Char('-') + month + QLatin1Char('-') + day);
}

QStringList CatalogRecordRow::KeywordNumbers() const
{
    QStringList numbers;
    for (const QString &part : Text(TCatalogField::Keywords).split(QLatin1Char('|'))) {
        const QString number = part.trimmed();
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers;
}

int CatalogRecordMinimumFields(int importType)
{
    return importType == VAPIImportTypeProducts ? 29 : 33;
}

QString CatalogRecordsPath(int importType)
{
    return importType == VAPIImportTypeProducts ? QStringLiteral("/VAPI/VAPIPhilatelicProductReturnRecords.php")
                                                : QStringLiteral("/VAPI/VAPIStampReturnRecords.php");
}

QStringList CatalogRecordBatches(const QStringList &numbers)
{
    QStringList batches;
    // 23 numbers give batches of 10, 10 and 3; an empty list gives none.
    for (qsizetype start = 0; start < numbers.size(); start += CatalogRecordBatchSize)
        batches << numbers.mid(start, CatalogRecordBatchSize).join(QLatin1Char(','));
    return batches;
}

QString CatalogRecordsUrl(int importType, const QString &batch, bool additionalImages)
{
    return WebServiceUrl(CatalogRecordsPath(importType) + BuildReturnRecordsQuery(batch, additionalImages));
}

QList<CatalogRecordRow> ParseCatalogRecordRows(const QString &reply, int importType)
{
    QStringList rows;
    ParseBracketList(reply.trimmed(), rows);
    QList<CatalogRecordRow> result;
    for (const QString &rowText : rows) {
        QStringList fields;
        SplitToList(rowText, fields, QLatin1Char(','));
        // A row that is too short is dropped without an error, so the result can be shorter than
        // the reply.
        if (auto row = CatalogRecordRow::FromFields(fields, importType))
            result << *row;
    }
    return result;
}
