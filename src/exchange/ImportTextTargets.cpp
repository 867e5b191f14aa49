/*
 * Holds the fixed list of fields a text import can fill and works out which file column goes to
 * which field. BuildTargetFieldList turns the constant table into targets without a column,
 * BuildSourceFieldList turns the caption line into the columns on offer, and
 * MapColumnsAutomatically then joins the two by writing into the targets. The functions share no
 * changing state, so the caller keeps both lists and passes them on. The order of the table
 * decides which field wins when several captions fit a column.
 */
#include "exchange/ImportTextTargets.h"

#include <QCoreApplication>

namespace {

// The caption stays an untranslated literal because the table is built at compile time, before a
// language is known. BuildTargetFieldList translates it when it copies the row.
struct TargetRow {
    const char *caption;
    const char *field;
    TImportTable table;
    TImportValueType type;
};

using T = TImportValueType;
// Short names for the table column only, so that each row below fits on one line.
constexpr TImportTable R = TImportTable::Record;
constexpr TImportTable H = TImportTable::Holding;
constexpr TImportTable P = TImportTable::Purchase;

// The order of the rows is part of the automatic mapping, which takes the first free caption
// containing the column's name. With English captions a column "Condition" reaches "Condition"
// because that row stands before "Gum Condition"; swapped, it would land on the gum field.
// "Postmark" and "Album" depend on their places in the same way. QT_TRANSLATE_NOOP only marks a
// caption for the translation tools and leaves the text as it is.
constexpr TargetRow targetRows[] = {
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Image"), "IMAGE", R, T::PictureFile},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Name"), "NAME", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Country"), "COU_ID", R, T::Lookup},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Series"), "SERIES", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Year of Issue"), "ISSUED_YEAR", R, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Denomination"), "DENOMINATION", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Print Run"), "PRINT_RUN", R, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Color"), "COLOR", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Emission"), "EMISSION", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Format"), "FORMAT", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Subformat"), "SUBFORMAT", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Michel No."), "MICHEL_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Stanley G. No."), "STANLEY_GIBBONS_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Scott No."), "SCOTT_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Yvert et Tellier No."), "YVERT_ET_TELLIER_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "AFA No."), "AFA_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "WADP No."), "WADP_WNS_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Catalog No."), "CATALOG_NUMBER", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Catalog 2 No."), "CATALOG_NUMBER_2", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Date of Issue"), "ISSUED_DATE", R, T::Date},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Issued By"), "ISSUED_BY", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Printed By"), "PRINTING_BY", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Year of Expiry"), "EXPIRY_YEAR", R, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Date of Expiry"), "EXPIRY_DATE", R, T::Date},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Perforation"), "PERFORATION", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Size"), "SIZE", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Shape"), "SHAPE", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Material"), "MATERIAL", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Printing Type"), "PRINTING_TYPE", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Watermark Type"), "WATERMARK_TYPE", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Overprint Type"), "OVERPRINT_TYPE", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Group"), "GROUP_NAME", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Custom Index"), "INDEX_CUSTOM", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Custom 1"), "CUSTOM1", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Custom 2"), "CUSTOM2", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Custom 3"), "CUSTOM3", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Description"), "DESCRIPTION", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Note"), "NOTE", R, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Condition"), "CONDITION", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Gum Condition"), "GUM_CONDITION", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Type"), "STAMP_TYPE", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Have - Quantity"), "QUANTITY_HAVE", H, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Wish - Quantity"), "QUANTITY_WISH", H, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Trade - Quantity"), "QUANTITY_TRADE", H, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Sell - Quantity"), "QUANTITY_SELL", H, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Sell Value"), "VALUE_SELL", H, T::Decimal},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Price"), "VALUE_PRICE", H, T::Decimal},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Est.Value"), "VALUE_ESTIMATE_VALUE", H, T::Decimal},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Catalog Value"), "VALUE_CATALOG", H, T::Decimal},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Catalog Value 2"), "VALUE_CATALOG_2", H, T::Decimal},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Postmark"), "POSTMARK", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Postmark City"), "POSTMARK_CITY", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Postmark Date"), "POSTMARK_DATE", H, T::Date},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Album"), "LOCATION_ALBUM", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Album Page"), "LOCATION_ALBUM_PAGE", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Location"), "LOCATION1", H, T::Text},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Purchase Date"), "PURCHASE_DATE", P, T::Date},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Purchase Quantity"), "PURCHASE_QUANTITY", P, T::Integer},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Purchase Value"), "PURCHASE_VALUE", P, T::Decimal},
    {QT_TRANSLATE_NOOP("TfrmVorelImportDataFromTXT", "Purchased From"), "PEO_ID", P, T::Lookup},
};

// Lends tr() to the free functions here. Its context must be spelled exactly as in the
// QT_TRANSLATE_NOOP rows, or the lookup finds no translation and the captions stay English.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelImportDataFromTXT)
};

// Raises only a to z and leaves every other character alone, so "länder" becomes "LäNDER" and an
// accented letter matches only in the same case. The length never changes, unlike with full
// Unicode upper-casing, where "ß" turns into "SS".
QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

} // namespace

// Captions are translated on each call, so a list built before a change of language keeps the old
// captions and has to be built again. SourceColumn is left at its default of -1, which the mapping
// reads as free.
QVector<TImportTarget> BuildTargetFieldList()
{
    QVector<TImportTarget> targets;
    for (const TargetRow &row : targetRows) {
        TImportTarget target;
        target.FieldName = QLatin1String(row.field);
        target.Caption = Text::tr(row.caption);
        target.Table = row.table;
        target.Type = row.type;
        targets << target;
    }
    return targets;
}

QVector<TImportSourceColumn> BuildSourceFieldList(const TImportTextLine &captionLine, bool firstRowHasNames,
                                                  QChar qualifier)
{
    QVector<TImportSourceColumn> columns;
    // Starting from true makes a line without items count as blank too. One item with visible text
    // is enough to keep all columns, the empty ones included, so that column numbers still agree
    // with positions in the data lines.
    bool blank = true;
    for (const TImportTextItem &item : captionLine.Items)
        blank = blank && item.Text.trimmed().isEmpty();
    if (blank)
        return columns;
    const QString column = Text::tr("Column");
    for (int i = 0; i < captionLine.Items.size(); ++i) {
        const TImportTextItem &item = captionLine.Items.at(i);
        TImportSourceColumn source;
        // The name keeps the item as it was split, while only the caption gets the unquoted text.
        // Automatic mapping compares this name, not the caption shown to the user.
        source.FieldName = item.Text;
        // Counted from 0 for reading the data lines, while the caption counts from 1: the third
        // item has FieldNumber 2 and is shown as "Column 3".
        source.FieldNumber = i;
        const QString value = UnquoteImportItem(item, qualifier);
        // Joined, not formatted: a heading may hold "%1" itself.
        const QString number = QString::number(i + 1);
        source.FieldCaption = firstRowHasNames
                                  ? value + QStringLiteral(" (") + column + QLatin1Char(' ') + number + QLatin1Char(')')
                                  : column + QLatin1Char(' ') + number + QStringLiteral(" - ") + value;
        columns << source;
    }
    return columns;
}

// Targets that already have a column keep it, so a second call only fills gaps. The caption must
// contain the column's name and not the other way round: "Denom" finds "Denomination", but
// "Denomination text" finds nothing.
void MapColumnsAutomatically(QVector<TImportTarget> &targets, const QVector<TImportSourceColumn> &columns)
{
    for (const TImportSourceColumn &column : columns) {
        // Every string contains the empty one, so a column without a name would otherwise take the
        // first free target.
        if (column.FieldName.isEmpty())
            continue;
        const QString name = asciiUpper(column.FieldName);
        for (TImportTarget &target : targets) {
            // A taken target is passed over, which lets columns of the same name spread out. With
            // English captions three columns called "Catalog" go to "Catalog No.", "Catalog 2 No."
            // and "Catalog Value" in turn. The test is for below 0 because 0 is the first column
            // of the file.
            if (target.SourceColumn < 0 && asciiUpper(target.Caption).contains(name)) {
                target.SourceColumn = column.FieldNumber;
                target.SourceCaption = column.FieldCaption;
                // Without leaving the loop here, one column would fill every free target whose
                // caption contains its name.
                break;
            }
        }
    }
}
