#include "editing/MultiEditFields.h"

#include <QDate>
#include <QLocale>

namespace {

using K = MultiEditKind;

}

const QList<MultiEditField> &MultiEditRecordFields()
{
    static const QList<MultiEditField> fields{
        {1, "NAME", "Name:", K::Text, 200, 0},
        {2, "COU_ID", "Country:", K::FixedList, 0, 0},
        {3, "SERIES", "Series:", K::List, 200, 0},
        {4, "DENOMINATION", "Denomination:", K::Text, 150, 0},
        {5, "MICHEL_NUMBER", "Michel No.:", K::Text, 20, 0},
        {6, "STANLEY_GIBBONS_NUMBER", "Stanley G. No.:", K::Text, 20, 0},
        {7, "SCOTT_NUMBER", "Scott No.:", K::Text, 20, 0},
        {8, "YVERT_ET_TELLIER_NUMBER", "Yvert et Tellier No.:", K::Text, 20, 0},
        {9, "AFA_NUMBER", "AFA No.:", K::Text, 20, 0},
        {10, "WADP_WNS_NUMBER", "WADP (WNS) No.:", K::Text, 20, 0},
        {11, "CATALOG_NUMBER", "Catalog No.:", K::Text, 20, 0},
        {12, "CATALOG_NUMBER_2", "Catalog 2 No.:", K::Text, 20, 0},
        {13, "ISSUED_YEAR", "Year of Issue:", K::Number, 4, 0},
        {14, "ISSUED_DATE", "Date of Issue:", K::Date, 0, 0},
        {15, "ISSUED_BY", "Issued By:", K::List, 150, 0},
        {16, "PRINTING_BY", "Printed By:", K::List, 150, 0},
        {17, "EXPIRY_YEAR", "Year of Expiry:", K::Number, 4, 0},
        {18, "EXPIRY_DATE", "Date of Expiry:", K::Date, 0, 0},
        {19, "PRINT_RUN", "Print Run:", K::Number, 18, 0},
        {20, "COLOR", "Color:", K::List, 150, 0},
        {21, "FORMAT", "Format:", K::List, 150, 0},
        {22, "SUBFORMAT", "Subformat:", K::List, 150, 0},
        {23, "EMISSION", "Emission:", K::List, 150, 0},
        {24, "PERFORATION", "Perforation:", K::List, 150, 0},
        {25, "SIZE", "Size:", K::List, 50, 0},
        {26, "SHAPE", "Shape:", K::List, 50, 0},
        {27, "MATERIAL", "Material:", K::List, 50, 0},
        {28, "PRINTING_TYPE", "Printing Type:", K::List, 100, 0},
        {29, "WATERMARK_TYPE", "Watermark Type:", K::List, 100, 0},
        {30, "OVERPRINT_TYPE", "Overprint Type:", K::List, 100, 0},
        {31, "INDEX_CUSTOM", "Custom Index:", K::Text, 30, 0},
        {32, "GROUP_NAME", "Group:", K::List, 100, 1},
        {33, "CUSTOM1", "Custom 1:", K::Text, 50, 1},
        {34, "CUSTOM2", "Custom 2:", K::Text, 50, 1},
        {35, "CUSTOM3", "Custom 3:", K::List, 100, 1},
        {36, "DESCRIPTION", "Description:", K::Memo, 4000, 1},
        {37, "NOTE", "Note:", K::Memo, 4000, 1},
        {38, "WEB_LINK1", "Web link 1:", K::Link, 0, 1},
        {39, "WEB_LINK2", "Web link 2:", K::Link, 0, 1},
    };
    return fields;
}

const QList<MultiEditSpecial> &MultiEditRecordSpecials()
{
    static const QList<MultiEditSpecial> specials{
        {-10, "OVERPRINT", "Overprint", 0},
        {-11, "OVERPRINT", "Not Overprinted", 0},
        {-30, "WATERMARKED", "Watermark", 0},
        {-31, "WATERMARKED", "Not Watermarked", 0},
        {-21, "IMAGE", "Remove Primary Images", 1},
        {-20, "IMAGE", "Remove Additional Images", 1},
    };
    return specials;
}

const QList<MultiEditField> &MultiEditHoldingFields()
{
    static const QList<MultiEditField> fields{
        {1, "QUANTITY_HAVE", "Have:", K::Number, 9, 0},
        {2, "QUANTITY_WISH", "Wish:", K::Number, 9, 0},
        {3, "QUANTITY_TRADE", "Trade:", K::Number, 9, 0},
        {4, "QUANTITY_SELL", "Sell:", K::Number, 9, 0},
        {5, "VALUE_SELL", "Sell Value:", K::Money, 9, 0},
        {6, "VALUE_CATALOG", "Value:", K::Money, 9, 0},
        {7, "VALUE_CATALOG_2", "Value 2:", K::Money, 9, 0},
        {8, "POSTMARK", "Postmark:", K::List, 150, 0},
        {9, "POSTMARK_CITY", "City:", K::List, 150, 0},
        {10, "POSTMARK_DATE", "Date:", K::Date, 0, 0},
        {11, "LOCATION_ALBUM", "Album:", K::List, 100, 0},
        {12, "LOCATION_ALBUM_PAGE", "Page:", K::Text, 0, 0},
        {13, "LOCATION1", "Location:", K::List, 100, 0},
        {14, "NOTE", "Note:", K::Memo, 4000, 0},
        {16, "VALUE_PRICE", "Price:", K::Money, 9, 0},
        {17, "VALUE_ESTIMATE_VALUE", "Est.Value:", K::Money, 9, 0},
        {0, "STAMP_TYPE", "Type:", K::List, 150, 0},
    };
    return fields;
}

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

QString MultiEditValueText(MultiEditKind kind, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (kind) {
    case K::Date:
        return value.toDate().toString(Qt::ISODate);
    case K::Number:
        return QString::number(value.toLongLong());
    case K::Money:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QDate MultiEditParseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString longYear = shortFormat;
    if (!longYear.contains(QLatin1String("yyyy")))
        longYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // Day and month may be typed with one digit.
    const auto relaxed = [](QString format) {
        return format.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    };
    for (const QString &format : {shortFormat, relaxed(shortFormat), longYear, relaxed(longYear)}) {
        QDate date = locale.toDate(trimmed, format);
        if (!date.isValid())
            continue;
        // A two-digit year belongs to this century or the last one.
        if (!format.contains(QLatin1String("yyyy")) && date.year() < 1950)
            date = date.addYears(100);
        return date;
    }
    return QDate::fromString(trimmed, Qt::ISODate);
}
