/*
 * Builds the XML parts of a one-sheet workbook and packs them into a ZIP archive.
 * ReportXlsxWorkbook first gathers the distinct number formats; styles then declares them and
 * worksheet refers to them by their place in that same list. The parts also find one another by
 * fixed names and relationship ids, so the paths in contentTypes, the relationship targets and the
 * archive entries have to change together.
 */
#include "exchange/ReportXlsxWorkbook.h"

#include "exchange/ReportCellGrid.h"
#include "exchange/ReportZipWriter.h"

#include <QDateTime>
#include <QLocale>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>
#include <optional>

namespace {

const QString SheetNamespace = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Serves both as the namespace of the id attribute in the workbook part and as the beginning of
// the relationship types put together in ReportXlsxWorkbook.
const QString RelationNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelations = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// Number format ids below this one are the spreadsheet's own.
constexpr int FirstCustomFormat = 164;

// Column letters from a zero-based index. The letters have no zero digit, hence the n - 1 in each
// step: 0 gives A and 25 gives Z, while 26 starts with n = 27, yields A, goes on with n = 1 and
// yields A again, so AA.
QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// Characters XML 1.0 cannot carry are left out.
QString xmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        // Tab, line feed and carriage return are the control characters below 0x20 that XML
        // allows. Surrogate halves lie above that range, so characters stored as a pair pass
        // whole.
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            clean += ch;
    }
    return clean;
}

// Runs body between the start and end of a standalone XML document. Body writes the root element
// and its contents; the bytes are complete once writeEndDocument has run.
template <typename Body>
QByteArray xmlDocument(Body body)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    return bytes;
}

// Tells the reader the type of each part. The two Default entries go by file extension, and the
// Override entries replace the general XML type for a single part. Part names begin with a slash
// here, although the archive entries are added without one.
QByteArray contentTypes()
{
    return xmlDocument([](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Types"));
        xml.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        xml.writeEmptyElement(QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        xml.writeEmptyElement(QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        xml.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        xml.writeEmptyElement(QStringLiteral("Override"));
        xml.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/xl/workbook.xml"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"));
        xml.writeEmptyElement(QStringLiteral("Override"));
        xml.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/xl/styles.xml"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"));
        xml.writeEmptyElement(QStringLiteral("Override"));
        xml.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/xl/worksheets/sheet1.xml"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));
        xml.writeEndElement();
    });
}

// Relationships of a part as type and target, numbered from rId1.
QByteArray relationships(const QList<std::pair<QString, QString>> &targets)
{
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(PackageRelations);
        for (int i = 0; i < targets.size(); ++i) {
            xml.writeEmptyElement(QStringLiteral("Relationship"));
            // The id follows from the place in the list, so reordering the targets changes what an
            // rId elsewhere points to.
            xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
            xml.writeAttribute(QStringLiteral("Type"), targets.at(i).first);
            xml.writeAttribute(QStringLiteral("Target"), targets.at(i).second);
        }
        xml.writeEndElement();
    });
}

// The number formats of the sheet: style 0 is the default, style n + 1 the
// n-th format code.
QByteArray styles(const QStringList &formats)
{
    // The file format fixes the order of the lists in a style sheet: number formats, fonts, fills,
    // borders, cell style formats, cell formats, cell styles. Moving a block can make a
    // spreadsheet program reject the file.
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("styleSheet"));
        xml.writeDefaultNamespace(SheetNamespace);
        xml.writeStartElement(QStringLiteral("numFmts"));
        xml.writeAttribute(QStringLiteral("count"), QString::number(formats.size()));
        for (int i = 0; i < formats.size(); ++i) {
            xml.writeEmptyElement(QStringLiteral("numFmt"));
            // The format at place i gets id 164 + i, and the cell format list further down uses
            // the same sum. The second format (i = 1) thus has id 165 and is reached through style
            // 2.
            xml.writeAttribute(QStringLiteral("numFmtId"), QString::number(FirstCustomFormat + i));
            xml.writeAttribute(QStringLiteral("formatCode"), xmlText(formats.at(i)));
        }
        xml.writeEndElement();
        // Writes a list that holds a single item. Attributes written by body land on the item, as
        // its start tag is still open, so body has to write them before any child element.
        const auto one = [&xml](const QString &list, const QString &item, const std::function<void()> &body) {
            xml.writeStartElement(list);
            xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
            xml.writeStartElement(item);
            body();
            xml.writeEndElement();
            xml.writeEndElement();
        };
        one(QStringLiteral("fonts"), QStringLiteral("font"), [&xml] {
            xml.writeEmptyElement(QStringLiteral("sz"));
            xml.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
            xml.writeEmptyElement(QStringLiteral("name"));
            xml.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        });
        one(QStringLiteral("fills"), QStringLiteral("fill"), [&xml] {
            xml.writeEmptyElement(QStringLiteral("patternFill"));
            xml.writeAttribute(QStringLiteral("patternType"), QStringLiteral("none"));
        });
        // The border has no sides, but the list still needs its one entry.
        one(QStringLiteral("borders"), QStringLiteral("border"), [] {});
        one(QStringLiteral("cellStyleXfs"), QStringLiteral("xf"), [&xml] {
            xml.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
        });
        xml.writeStartElement(QStringLiteral("cellXfs"));
        xml.writeAttribute(QStringLiteral("count"), QString::number(formats.size() + 1));
        // Starting at -1 writes the default entry first, with format id 0, which is why style
        // numbers run one ahead of the places in formats.
        for (int i = -1; i < formats.size(); ++i) {
            xml.writeEmptyElement(QStringLiteral("xf"));
            xml.writeAttribute(QStringLiteral("numFmtId"), QString::number(i < 0 ? 0 : FirstCustomFormat + i));
            xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            if (i >= 0)
                xml.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        }
        xml.writeEndElement();
        one(QStringLiteral("cellStyles"), QStringLiteral("cellStyle"), [&xml] {
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
            xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        });
        xml.writeEndElement();
    });
}

// A spreadsheet's serial number of a date or time: days since 30 December
// 1899. Days before March 1900 have no serial that every program reads alike.
std::optional<double> serialOf(const QVariant &value)
{
    // Spreadsheets count a 29 February 1900 that did not exist. Starting from 30 December 1899
    // makes up for it from March on: 1 March 1900 is day 61 here, as it is there.
    static const QDate epoch(1899, 12, 30);
    static const QDate firstSafe(1900, 3, 1);
    if (value.typeId() == QMetaType::QDate) {
        const QDate date = value.toDate();
        return date.isValid() && date >= firstSafe ? std::optional<double>(epoch.daysTo(date)) : std::nullopt;
    }
    const QDateTime moment = value.toDateTime();
    // An empty result lets the caller write the cell's text in place of a number.
    if (!moment.isValid() || moment.date() < firstSafe)
        return std::nullopt;
    // The time is the fraction of the day, so noon on 1 March 1900 is 61.5. Date and time are
    // taken as the value holds them, without a change of time zone.
    return epoch.daysTo(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

// The number a typed cell stores, as text; nothing when it is not a number or date.
std::optional<QString> numberOf(const QVariant &value)
{
    // The stored type decides, not the content: a string such as "12" gets no number here and is
    // written as text in a typed grid.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // A cell cannot store infinity or NaN as a number, so such a value falls back to its text.
        if (!std::isfinite(number))
            return std::nullopt;
        // Fifteen digits, as a spreadsheet keeps them: a sum of typed values
        // is 37.02, not the binary noise 37.019999999999996.
        return QString::number(number, 'g', 15);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // The shortest text that reads back as the same double keeps the time of day from being
        // rounded.
        if (const std::optional<double> serial = serialOf(value))
            return QString::number(*serial, 'g', QLocale::FloatingPointShortest);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QByteArray workbook(const QString &sheetName)
{
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("workbook"));
        xml.writeDefaultNamespace(SheetNamespace);
        // The id attribute of the sheet needs this namespace declared, with the prefix r, on the
        // root element.
        xml.writeNamespace(RelationNamespace, QStringLiteral("r"));
        xml.writeStartElement(QStringLiteral("sheets"));
        xml.writeEmptyElement(QStringLiteral("sheet"));
        // Excel accepts at most 31 characters in a sheet name. The cut comes after the cleaning,
        // so dropped characters do not use up room.
        xml.writeAttribute(QStringLiteral("name"), xmlText(sheetName).left(31));
        xml.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        // Points to the first relationship of the workbook part, so the worksheet has to stay
        // first in the list ReportXlsxWorkbook passes for it.
        xml.writeAttribute(RelationNamespace, QStringLiteral("id"), QStringLiteral("rId1"));
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

// Writes the cells, choosing number or text for each. Formats must be the list given to styles, as
// a cell stores the style's number and not its format code.
QByteArray worksheet(const TReportCellGrid &grid, const QStringList &formats)
{
    // Typed grids take numbers from Values and formats by column. With NumbersFromTexts set, a
    // valid value is used with a format of its own cell, and a cell without one is judged by its
    // text, as in a grid with no values.
    const bool typed = !grid.Values.isEmpty() && !grid.NumbersFromTexts;
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("worksheet"));
        xml.writeDefaultNamespace(SheetNamespace);
        xml.writeStartElement(QStringLiteral("sheetData"));
        for (int r = 0; r < grid.Rows.size(); ++r) {
            const QStringList &row = grid.Rows.at(r);
            // Values may have fewer rows than Rows, or shorter ones; the cells beyond them have no
            // value.
            const QVariantList values = r < grid.Values.size() ? grid.Values.at(r) : QVariantList();
            xml.writeStartElement(QStringLiteral("row"));
            xml.writeAttribute(QStringLiteral("r"), QString::number(r + 1));
            for (int c = 0; c < row.size(); ++c) {
                const QString &text = row.at(c);
                const QVariant value = c < values.size() ? values.at(c) : QVariant();
                std::optional<QString> number;
                QString format;
                if (typed && c < values.size()) {
                    number = numberOf(value);
                    format = c < grid.NumberFormats.size() ? grid.NumberFormats.at(c) : QString();
                } else if (grid.NumbersFromTexts && value.isValid()) {
                    number = numberOf(value);
                    // A column past the end of the row's formats gives an empty format, and so the
                    // default style.
                    format = r < grid.CellFormats.size() ? grid.CellFormats.at(r).value(c) : QString();
                } else if (!typed && IsReportCellNumber(text)) {
                    number = text;
                }
                // An empty cell can be left out because the others carry their own reference, such
                // as C5. A cell with a number is written even when its text is empty.
                if (text.isEmpty() && !number)
                    continue;
                xml.writeStartElement(QStringLiteral("c"));
                xml.writeAttribute(QStringLiteral("r"), columnName(c) + QString::number(r + 1));
                if (number) {
                    // Style 0 is the default, so places are shifted by one: with formats "0.00"
                    // and "0", a cell in "0" gets style 2. Without a format the attribute is left
                    // out and style 0 applies.
                    if (const qsizetype style = formats.indexOf(format); !format.isEmpty() && style >= 0)
                        xml.writeAttribute(QStringLiteral("s"), QString::number(style + 1));
                    xml.writeTextElement(QStringLiteral("v"), *number);
                } else {
                    // The text is kept in the cell itself, so the workbook needs no shared strings
                    // part.
                    xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                    xml.writeStartElement(QStringLiteral("is"));
                    xml.writeStartElement(QStringLiteral("t"));
                    // Without this mark a reader may drop blanks at the ends of the text.
                    if (text.trimmed() != text)
                        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    xml.writeCharacters(xmlText(text));
                    xml.writeEndElement();
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

}

QByteArray ReportXlsxWorkbook(const QString &sheetName, const TReportCellGrid &grid)
{
    // Distinct formats in order of first use, those of the columns before those of single cells.
    // The list must be complete before styles and worksheet run and stay unchanged between them,
    // since both count on the same places.
    QStringList formats;
    for (const QString &format : grid.NumberFormats)
        if (!format.isEmpty() && !formats.contains(format))
            formats << format;
    for (const QStringList &row : grid.CellFormats)
        for (const QString &format : row)
            if (!format.isEmpty() && !formats.contains(format))
                formats << format;
    TReportZipWriter zip;
    zip.Add(QStringLiteral("[Content_Types].xml"), contentTypes());
    zip.Add(QStringLiteral("_rels/.rels"),
            relationships({{RelationNamespace + QStringLiteral("/officeDocument"), QStringLiteral("xl/workbook.xml")}}));
    zip.Add(QStringLiteral("xl/workbook.xml"), workbook(sheetName));
    // These targets are relative to the xl folder, where the workbook lies, while the one in the
    // package relationships starts from the root of the archive.
    zip.Add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            relationships({{RelationNamespace + QStringLiteral("/worksheet"), QStringLiteral("worksheets/sheet1.xml")},
                           {RelationNamespace + QStringLiteral("/styles"), QStringLiteral("styles.xml")}}));
    zip.Add(QStringLiteral("xl/styles.xml"), styles(formats));
    zip.Add(QStringLiteral("xl/worksheets/sheet1.xml"), worksheet(grid, formats));
    return zip.Archive();
}
