/*
 * Holds the tables that say which columns of records and holdings can be edited for many rows at
 * once, and the conversions their values need. Each field entry ties a numeric code to a database
 * column, a label and a kind. A code goes through MultiEditFieldName to find its column, and the
 * kind steers how MultiEditValueText writes a value as text. MultiEditParseDate works the other
 * way for typed dates. The lists are built on first use and never change, so references to them
 * stay valid.
 */
#include "editing/MultiEditFields.h"

#include <QDate>
#include <QLocale>

namespace {

using K = MultiEditKind;

}

// Codes are the lookup key and must be unique within this list, as MultiEditFieldName takes the
// first match. QT_TRANSLATE_NOOP only marks the labels for translation; whoever shows one has to
// translate it with the same context, TfrmVorelCollectionMultiEdit, or the English text appears.
const QList<MultiEditField> &MultiEditRecordFields()
{
    static const QList<MultiEditField> fields{
        {1, "NAME", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Name:"), K::Text, 200, 0},
        {2, "COU_ID", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Country:"), K::FixedList, 0, 0},
        {3, "SERIES", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Series:"), K::List, 200, 0},
        {4, "DENOMINATION", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Denomination:"), K::Text, 150, 0},
        {5, "MICHEL_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Michel No.:"), K::Text, 20, 0},
        {6, "STANLEY_GIBBONS_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Stanley G. No.:"), K::Text, 20, 0},
        {7, "SCOTT_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Scott No.:"), K::Text, 20, 0},
        {8, "YVERT_ET_TELLIER_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Yvert et Tellier No.:"), K::Text, 20, 0},
        {9, "AFA_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "AFA No.:"), K::Text, 20, 0},
        {10, "WADP_WNS_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "WADP (WNS) No.:"), K::Text, 20, 0},
        {11, "CATALOG_NUMBER", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Catalog No.:"), K::Text, 20, 0},
        {12, "CATALOG_NUMBER_2", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Catalog 2 No.:"), K::Text, 20, 0},
        {13, "ISSUED_YEAR", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Year of Issue:"), K::Number, 4, 0},
        {14, "ISSUED_DATE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Date of Issue:"), K::Date, 0, 0},
        {15, "ISSUED_BY", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Issued By:"), K::List, 150, 0},
        {16, "PRINTING_BY", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Printed By:"), K::List, 150, 0},
        {17, "EXPIRY_YEAR", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Year of Expiry:"), K::Number, 4, 0},
        {18, "EXPIRY_DATE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Date of Expiry:"), K::Date, 0, 0},
        {19, "PRINT_RUN", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Print Run:"), K::Number, 18, 0},
        {20, "COLOR", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Color:"), K::List, 150, 0},
        {21, "FORMAT", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Format:"), K::List, 150, 0},
        {22, "SUBFORMAT", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Subformat:"), K::List, 150, 0},
        {23, "EMISSION", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Emission:"), K::List, 150, 0},
        {24, "PERFORATION", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Perforation:"), K::List, 150, 0},
        {25, "SIZE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Size:"), K::List, 50, 0},
        {26, "SHAPE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Shape:"), K::List, 50, 0},
        {27, "MATERIAL", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Material:"), K::List, 50, 0},
        {28, "PRINTING_TYPE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Printing Type:"), K::List, 100, 0},
        {29, "WATERMARK_TYPE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Watermark Type:"), K::List, 100, 0},
        {30, "OVERPRINT_TYPE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Overprint Type:"), K::List, 100, 0},
        {31, "INDEX_CUSTOM", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Custom Index:"), K::Text, 30, 0},
        {32, "GROUP_NAME", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Group:"), K::List, 100, 1},
        {33, "CUSTOM1", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Custom 1:"), K::Text, 50, 1},
        {34, "CUSTOM2", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Custom 2:"), K::Text, 50, 1},
        {35, "CUSTOM3", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Custom 3:"), K::List, 100, 1},
        {36, "DESCRIPTION", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Description:"), K::Memo, 4000, 1},
        {37, "NOTE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Note:"), K::Memo, 4000, 1},
        {38, "WEB_LINK1", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Web link 1:"), K::Link, 0, 1},
        {39, "WEB_LINK2", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Web link 2:"), K::Link, 0, 1},
    };
    return fields;
}

// Codes are negative to keep clear of the field codes. Two entries share each column, such as -10
// and -11 for OVERPRINT, so the column name alone does not tell which was chosen; the code must be
// kept.
const QList<MultiEditSpecial> &MultiEditRecordSpecials()
{
    static const QList<MultiEditSpecial> specials{
        {-10, "OVERPRINT", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Overprint"), 0},
        {-11, "OVERPRINT", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Not Overprinted"), 0},
        {-30, "WATERMARKED", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Watermark"), 0},
        {-31, "WATERMARKED", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Not Watermarked"), 0},
        {-21, "IMAGE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Remove Primary Images"), 1},
        {-20, "IMAGE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEdit", "Remove Additional Images"), 1},
    };
    return specials;
}

// Codes are not positions here: they run from 1 to 14, then 16 and 17, and STAMP_TYPE at the end
// has 0. They also overlap with the record codes, so a code means something only together with its
// list: 14 is ISSUED_DATE for records but NOTE for holdings. The labels have their own translation
// context.
const QList<MultiEditField> &MultiEditHoldingFields()
{
    static const QList<MultiEditField> fields{
        {1, "QUANTITY_HAVE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Have:"), K::Number, 9, 0},
        {2, "QUANTITY_WISH", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Wish:"), K::Number, 9, 0},
        {3, "QUANTITY_TRADE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Trade:"), K::Number, 9, 0},
        {4, "QUANTITY_SELL", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Sell:"), K::Number, 9, 0},
        {5, "VALUE_SELL", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Sell Value:"), K::Money, 9, 0},
        {6, "VALUE_CATALOG", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Value:"), K::Money, 9, 0},
        {7, "VALUE_CATALOG_2", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Value 2:"), K::Money, 9, 0},
        {8, "POSTMARK", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Postmark:"), K::List, 150, 0},
        {9, "POSTMARK_CITY", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "City:"), K::List, 150, 0},
        {10, "POSTMARK_DATE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Date:"), K::Date, 0, 0},
        {11, "LOCATION_ALBUM", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Album:"), K::List, 100, 0},
        {12, "LOCATION_ALBUM_PAGE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Page:"), K::Text, 0, 0},
        {13, "LOCATION1", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Location:"), K::List, 100, 0},
        {14, "NOTE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Note:"), K::Memo, 4000, 0},
        {16, "VALUE_PRICE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Price:"), K::Money, 9, 0},
        {17, "VALUE_ESTIMATE_VALUE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Est.Value:"), K::Money, 9, 0},
        {0, "STAMP_TYPE", QT_TRANSLATE_NOOP("TfrmVorelCollectionMultiEditQuantity", "Type:"), K::List, 150, 0},
    };
    return fields;
}

// Returns an empty string for a code in neither list, as for 15 among the holding fields. Fields
// are searched first; with the record lists, 13 gives ISSUED_YEAR and -31 gives WATERMARKED.
QString MultiEditFieldName(const QList<MultiEditField> &fields, const QList<MultiEditSpecial> &specials, int code)
{
    for (const MultiEditField &field : fields)
        if (field.code == code)
            return QLatin1String(field.column);
    if (code < 0)
        for (const MultiEditSpecial &special : specials)
            if (special.code == code)
                return QLatin1String(special.column);
    return {};
}

// The text does not depend on the user's locale: dates come out as 2024-03-05 and decimals with a
// point, whatever the system uses. Null gives empty text, which keeps it apart from a real 0.
QString MultiEditValueText(MultiEditKind kind, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case K::Date:
        return value.toDate().toString(Qt::ISODate);
    case K::Number:
        return QString::number(value.toLongLong());
    // Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 gives 0.3, and
    // 12.50 gives 12.5. From 1e15 upward the text switches to an exponent.
    case K::Money:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// Tries the locale's short date format and three variants of it in turn, then ISO; text that fits
// none gives an invalid QDate, which the caller has to check.
QDate MultiEditParseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // Adds a form with a four-digit year: dd.MM.yy becomes dd.MM.yyyy. The check is needed because
    // a format that already has yyyy contains yy twice and would grow to eight letters.
    QString longYear = shortFormat;
    if (!longYear.contains(QLatin1String("yyyy")))
        longYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // Day and month may be typed with one digit.
    const auto relaxed = [](QString format) {
        return format.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    };
    // With dd.MM.yy as the short format, 05.03.2024 fails the first two formats, whose year takes
    // two digits, and fits the third, dd.MM.yyyy.
    for (const QString &format : {shortFormat, relaxed(shortFormat), longYear, relaxed(longYear)}) {
        // Qt reads a two-digit year as 19yy, which the check below corrects: 24 is read as 1924
        // and becomes 2024, 49 becomes 2049, while 50 stays 1950.
        QDate date = locale.toDate(trimmed, format);
        if (!date.isValid())
            continue;
        // A two-digit year belongs to this century or the last one.
        if (!format.contains(QLatin1String("yyyy")) && date.year() < 1950)
            date = date.addYears(100);
        return date;
    }
    // Reads the form MultiEditValueText writes, such as 2024-03-05, in any locale.
    return QDate::fromString(trimmed, Qt::ISODate);
}
