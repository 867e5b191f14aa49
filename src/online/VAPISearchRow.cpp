/*
 * Turns the text fields of one reply row into named column values and picture bytes. The import
 * type picks a table of field positions, and small rule functions then read each field by its
 * position: text is Base64 around JSON-escaped text, a flag is Base64 around "1", and a picture is
 * plain Base64. Optional texts that come out empty are not stored, so asking the row for them
 * gives an invalid QVariant. Countries, keywords and collection numbers come in as a parameter, so
 * the worker thread decodes without the database.
 */
#include "online/VAPISearchRow.h"

#include "collection/BrowserDataSetRules.h"
#include "framework/GuidFunctions.h"
#include "framework/PictureFunctions.h"
#include "framework/TextFunctions.h"
#include "framework/VapiFieldDecoding.h"

#include <QImage>

namespace {

// Field positions of one row layout; -1 where the layout has no such field.
struct TRowLayout {
    // Both tables below are filled by position, so a member added or moved here must be added or
    // moved at the same place in both of them.
    int UniqueNumber, Name, Country, Series, CatalogCodes;
    int Michel, Stanley, Wadp, Yvert, Scott, Afa;
    int IssuedYear, IssuedDate, IssuedBy, ExpiryYear, ExpiryDate, PrintRun, Format;
    int Emission, Perforation, PrintingType, Size, Color, Subformat, FaceValue, Keywords;
    int ImageFlag, ImageUrl, Image, ImageAddFlag, ImageAddUrl, ImageAdd;
};

// The highest position is 32, the second picture, which is why a stamp row needs at least 33
// fields.
const TRowLayout StampLayout{0, 1, 2, 3, 4, 5, 6, 26, 27, 28, 29, 7, 8, 9, 10, 11, 12, 13,
                             14, 15, 16, 17, 18, -1, 19, 20, 21, 22, 23, 30, 31, 32};
// The five -1 entries in a row are emission, perforation, printing type, size and color, so
// products leave those columns unset. The highest position is 28, the face value, hence the
// minimum of 29 fields.
const TRowLayout ProductLayout{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 13, 14, 15, 16,
                               -1, -1, -1, -1, -1, 18, 28, 19, 20, 21, 22, 25, 26, 27};

QString field(const QStringList &fields, int index)
{
    // An absent field reads as empty text, which the setters below treat as "leave the column
    // unset".
    return index < 0 ? QString() : fields.value(index);
}

QString textRule(const QStringList &fields, int index)
{
    const QString raw = field(fields, index).trimmed();
    if (raw.isEmpty())
        return {};
    // Base64 has to come off first because the JSON escapes are inside the encoded text. The
    // second trim makes a value that decodes to blanks count as empty.
    return DecodeJsonText(DecodeBase64Text(raw)).trimmed();
}

bool flagRule(const QStringList &fields, int index)
{
    return DecodeBase64Text(field(fields, index).trimmed()).trimmed() == QLatin1String("1");
}

// Bytes that load as a picture, else none.
QByteArray pictureRule(const QStringList &fields, int index)
{
    const QByteArray bytes = QByteArray::fromBase64(field(fields, index).trimmed().toLatin1());
    try {
        QImage picture;
        LoadPictureFromStream(bytes, picture);
        // The QImage only tests the bytes; the row keeps them exactly as received, without
        // encoding them again.
        return picture.isNull() ? QByteArray() : bytes;
    } catch (const EError &) {
        return {};
    }
}

void setText(TVAPISearchRow &row, const QString &column, const QString &text)
{
    if (!text.isEmpty())
        row.Set(column, text);
}

void setName(TVAPISearchRow &row, const QString &column, const QString &name, const QStringList &omitWords)
{
    if (name.isEmpty())
        return;
    row.Set(column, UpperFirstAscii(name).trimmed());
    // The sort column is built from the name without the omit words, so it has to be written
    // together with the shown name.
    row.Set(column + QStringLiteral("_SORT"), UpperFirstAscii(GetSortName(name, omitWords)).trimmed());
}

void setCatalogNumber(TVAPISearchRow &row, const QString &column, const QString &number)
{
    if (number.isEmpty())
        return;
    row.Set(column, number);
    row.Set(column + QStringLiteral("_K"), CatalogNumberSortKey(number));
}

// The year shown until a date replaces it, and the date when it is complete.
void setYearAndDate(TVAPISearchRow &row, const QString &prefix, const QString &year, const QString &date)
{
    const QString show = prefix + QStringLiteral("_DATE_SHOW");
    if (!year.isEmpty()) {
        row.Set(prefix + QStringLiteral("_YEAR"), year);
        // Set replaces an existing value, so a date further down overwrites this one in the same
        // column.
        row.Set(show, year);
    }
    if (date.isEmpty())
        return;
    row.Set(show, date);
    if (date.size() <= 4)
        return;
    // The parts are cut at fixed places and the separators are not looked at: "1995-04-12" gives
    // 1995, 04 and 12. "1995-04" has no day, so it is shown but sets no _DATE value.
    const QString y = date.mid(0, 4).trimmed();
    const QString m = date.mid(5, 2).trimmed();
    const QString d = date.mid(8, 2).trimmed();
    if (!y.isEmpty() && !m.isEmpty() && !d.isEmpty())
        row.Set(prefix + QStringLiteral("_DATE"), y + QLatin1Char('-') + m + QLatin1Char('-') + d);
}

} // namespace

QVariant TVAPISearchRow::Value(const QString &column) const
{
    for (const auto &pair : Values)
        if (pair.first == column)
            return pair.second;
    return {};
}

void TVAPISearchRow::Set(const QString &column, const QVariant &value)
{
    // Replacing in place keeps one entry per column, which Value relies on because it returns the
    // first match.
    for (auto &pair : Values)
        if (pair.first == column) {
            pair.second = value;
            return;
        }
    Values.append({column, value});
}

int VAPIMinimumFieldCount(int importType)
{
    return importType == VAPIImportTypeProducts ? 29 : 33;
}

qint64 CatalogNumberSortKey(const QString &number)
{
    const QString digits = ExtractDigits(number, true);
    // Nine digits allow keys up to 999999999. A number such as "12a" sorts as 12, while one
    // without digits or with a run of ten gets -1.
    return !digits.isEmpty() && digits.size() <= 9 ? digits.toLongLong() : -1;
}

TVAPISearchRow DecodeVAPISearchRow(const QStringList &fields, int importType, const TVAPISearchLookups &lookups)
{
    const TRowLayout &at = importType == VAPIImportTypeProducts ? ProductLayout : StampLayout;
    TVAPISearchRow row;
    // The ID is new at each decoding, so a record fetched twice can only be recognised by its
    // UNIQUE_NUMBER.
    row.Set(QStringLiteral("ID"), NewGuidText());
    row.Set(QStringLiteral("IMPORT_TYPE"), importType);

    const QString uniqueNumber = textRule(fields, at.UniqueNumber);
    setText(row, QStringLiteral("UNIQUE_NUMBER"), uniqueNumber);
    const QString name = textRule(fields, at.Name);
    setName(row, QStringLiteral("NAME"), name, lookups.OmitWords);
    setName(row, QStringLiteral("SERIES"), textRule(fields, at.Series), lookups.OmitWords);

    const QString country = textRule(fields, at.Country);
    if (!country.isEmpty()) {
        row.Set(QStringLiteral("COU_UNIQUE_NUMBER"), country);
        const auto found = lookups.Countries.constFind(country);
        if (found == lookups.Countries.constEnd()) {
            // An unknown country keeps its catalogue number and gets -1 as ID, with no COU_NAME.
            row.Set(QStringLiteral("COU_ID"), -1);
        } else {
            row.Set(QStringLiteral("COU_ID"), found->first);
            row.Set(QStringLiteral("COU_NAME"), found->second);
        }
    }

    setText(row, QStringLiteral("CATALOG_CODES"), textRule(fields, at.CatalogCodes));
    setCatalogNumber(row, QStringLiteral("MICHEL_NUMBER"), textRule(fields, at.Michel));
    setCatalogNumber(row, QStringLiteral("STANLEY_GIBBONS_NUMBER"), textRule(fields, at.Stanley));
    setCatalogNumber(row, QStringLiteral("WADP_WNS_NUMBER"), textRule(fields, at.Wadp));
    setCatalogNumber(row, QStringLiteral("YVERT_ET_TELLIER_NUMBER"), textRule(fields, at.Yvert));
    setCatalogNumber(row, QStringLiteral("STAMP_NUMBER"), textRule(fields, at.Scott));
    setCatalogNumber(row, QStringLiteral("AFA_NUMBER"), textRule(fields, at.Afa));

    const QString year = textRule(fields, at.IssuedYear);
    setYearAndDate(row, QStringLiteral("ISSUED"), year, textRule(fields, at.IssuedDate));
    setYearAndDate(row, QStringLiteral("EXPIRY"), textRule(fields, at.ExpiryYear), textRule(fields, at.ExpiryDate));
    setText(row, QStringLiteral("ISSUED_BY"), textRule(fields, at.IssuedBy));

    const QString printRun = textRule(fields, at.PrintRun);
    // An empty text also fails the conversion, so a missing print run stays unset and is not
    // stored as 0.
    bool wholeNumber = false;
    const qint64 printRunValue = printRun.toLongLong(&wholeNumber);
    if (wholeNumber)
        row.Set(QStringLiteral("PRINT_RUN"), printRunValue);

    const QList<QPair<QString, int>> texts{
        {QStringLiteral("FORMAT"), at.Format},         {QStringLiteral("SUBFORMAT"), at.Subformat},
        {QStringLiteral("EMISSION"), at.Emission},     {QStringLiteral("PERFORATION"), at.Perforation},
        {QStringLiteral("PRINTING_TYPE"), at.PrintingType}, {QStringLiteral("SIZE"), at.Size},
        {QStringLiteral("COLOR"), at.Color},           {QStringLiteral("FACE_VALUE"), at.FaceValue},
    };
    for (const auto &[column, index] : texts)
        setText(row, column, textRule(fields, index));

    const QString keywordIds = textRule(fields, at.Keywords);
    if (!keywordIds.isEmpty()) {
        row.Set(QStringLiteral("KEYWORDS_ID"), keywordIds);
        QStringList names;
        // Unknown ids are dropped from the names only: for "3|8|12" with 8 not in the lookup,
        // KEYWORDS lists two names while KEYWORDS_ID keeps all three ids.
        for (const QString &piece : keywordIds.split(QLatin1Char('|'))) {
            const auto found = lookups.Keywords.constFind(piece);
            if (found != lookups.Keywords.constEnd())
                names << *found;
        }
        if (!names.isEmpty())
            row.Set(QStringLiteral("KEYWORDS"), names.join(QStringLiteral(", ")));
    }

    // Both the flag and some picture data are needed before the costlier picture test runs.
    const bool image = flagRule(fields, at.ImageFlag) && !field(fields, at.Image).trimmed().isEmpty();
    if (image)
        row.Image = pictureRule(fields, at.Image);
    // Written for each row, also as false, so the results table always has an answer. Data that is
    // no picture gives false here, yet its URL is still stored below.
    row.Set(QStringLiteral("IMAGE_EXISTS"), image && !row.Image.isEmpty());
    if (image)
        setText(row, QStringLiteral("IMAGE_URL"), textRule(fields, at.ImageUrl));

    const QString addField = field(fields, at.ImageAdd).trimmed();
    // A lone "]" counts as no data. In the stamp layout this field sits at position 32, the last
    // one read.
    const bool imageAdd = flagRule(fields, at.ImageAddFlag) && !addField.isEmpty() && addField != QLatin1String("]");
    if (imageAdd)
        row.ImageAdd = pictureRule(fields, at.ImageAdd);
    row.Set(QStringLiteral("IMAGE_ADD_EXISTS"), imageAdd && !row.ImageAdd.isEmpty());
    if (imageAdd)
        setText(row, QStringLiteral("IMAGE_ADD_URL"), textRule(fields, at.ImageAddUrl));

    // Uses the stored NAME, so the capitalised form is shown: a name with the year 1995 becomes
    // "Name (1995)", and without a year just "Name".
    const QString shownName = row.Value(QStringLiteral("NAME")).toString();
    if (!shownName.isEmpty() || !year.isEmpty())
        row.Set(QStringLiteral("NAME_YEAR"),
                year.isEmpty() ? shownName : shownName + QStringLiteral(" (") + year + QLatin1Char(')'));
    row.Set(QStringLiteral("IN_COLLECTION"), lookups.LocalNumbers.contains(uniqueNumber) ? 1 : -1);
    return row;
}
