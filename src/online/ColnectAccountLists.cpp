/*
 * Decodes and reads the replies of the Colnect web API and builds the names and captions of the
 * four lists. A raw reply goes through DecodeColnectReply first; its text then goes to
 * ReadColnectCountryReply for the kind and total of a list, or to ColnectItemRows for the single
 * rows. The functions keep no state, and those taking a list index expect 0 to 3 without checking
 * it.
 */
#include "online/ColnectAccountLists.h"

#include "framework/TarnResourceString.h"
#include "framework/TextFunctions.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiReplyParsers.h"

QString ColnectListName(int listIndex)
{
    static const char *const names[ColnectListCount] = {"collection", "wish_list", "swap_list", "sell_list"};
    return QLatin1String(names[listIndex]);
}

QString ColnectListCaption(int listIndex)
{
    static const int captions[ColnectListCount] = {rsCollection, rsWish, rsSwap, rsSell};
    return ResString(captions[listIndex]);
}

std::optional<QString> DecodeColnectReply(const QString &reply)
{
    const QByteArray text = reply.trimmed().toLatin1();
    // The length test catches what strict decoding might let through: "Error" has five characters
    // and is refused. A plain word of four letters would still pass as Base64, so callers also
    // check the decoded text.
    if (text.isEmpty() || text.size() % 4 != 0
        || !QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors))
        return std::nullopt;
    return DecodeBase64Text(QString::fromLatin1(text)).trimmed();
}

bool IsColnectArray(const QString &decoded)
{
    return decoded.startsWith(QLatin1Char('[')) && decoded.endsWith(QLatin1Char(']'));
}

TColnectCountryReply ReadColnectCountryReply(const QString &decoded)
{
    TColnectCountryReply reply;
    const QString text = decoded.trimmed();
    // The order decides: "Error" anywhere in the text wins over "Private Page", and both win over
    // the array test.
    if (text.contains(QLatin1String("Error"))) {
        reply.ReplyKind = TColnectCountryReply::Kind::Error;
        return reply;
    }
    if (text.contains(QLatin1String("Private Page"))) {
        reply.ReplyKind = TColnectCountryReply::Kind::Private;
        return reply;
    }
    // Must come before the row parsing, as "[]" is also a bracketed array; the reply keeps its
    // default kind, Empty.
    if (text == QLatin1String("[]"))
        return reply;
    // An error page read as rows would give an empty list.
    if (!IsColnectArray(text)) {
        reply.ReplyKind = TColnectCountryReply::Kind::Error;
        return reply;
    }
    reply.ReplyKind = TColnectCountryReply::Kind::Rows;
    ParsePipeList(text, reply.CountryRows);
    QStringList fields;
    for (const QString &row : std::as_const(reply.CountryRows)) {
        ParseCsvRow(row, fields);
        // A row too short to hold a count adds nothing.
        if (fields.size() < 3)
            continue;
        const QString count = fields.at(2).trimmed();
        // A row with the fields 12, France and 250 adds 250; a count that is no whole number adds
        // nothing, but its row stays in CountryRows.
        if (IsIntegerText(count))
            reply.Total += count.toInt();
    }
    return reply;
}

QString ColnectCountryNumber(const QString &countryRow)
{
    QStringList fields;
    ParseCsvRow(countryRow, fields);
    return fields.isEmpty() ? QString() : fields.first().trimmed();
}

QStringList ColnectItemRows(const QString &decoded)
{
    QStringList rows;
    const QString text = decoded.trimmed();
    if (!text.isEmpty() && text != QLatin1String("[]"))
        ParsePipeList(text, rows);
    return rows;
}

QString ColnectListBoxCaption(int listIndex, int total, bool isPrivate)
{
    QString caption = ColnectListCaption(listIndex) + QStringLiteral(" - ") + QString::number(total)
                      + QLatin1Char(' ') + ResString(rsRecordsFound);
    if (isPrivate)
        caption += QStringLiteral(" (") + ResString(rsMarkedAsPrivate) + QLatin1Char(')');
    return caption;
}

QString ColnectAccountName(const QString &typed)
{
    QString name = typed.trimmed();
    // Trimming comes first so that outer blanks do not turn into hyphens: " my stamps " becomes
    // "my-stamps".
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return name;
}
