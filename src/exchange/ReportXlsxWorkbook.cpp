#include "exchange/ReportXlsxWorkbook.h"

#include "exchange/ReportCellGrid.h"
#include "exchange/ReportZipWriter.h"

#include <QXmlStreamWriter>

namespace {

const QString SheetNamespace = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString RelationNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelations = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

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
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            clean += ch;
    }
    return clean;
}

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
        xml.writeAttribute(QStringLiteral("PartName"), QStringLiteral("/xl/worksheets/sheet1.xml"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));
        xml.writeEndElement();
    });
}

QByteArray relationships(const QString &type, const QString &target)
{
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(PackageRelations);
        xml.writeEmptyElement(QStringLiteral("Relationship"));
        xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
        xml.writeAttribute(QStringLiteral("Type"), type);
        xml.writeAttribute(QStringLiteral("Target"), target);
        xml.writeEndElement();
    });
}

QByteArray workbook(const QString &sheetName)
{
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("workbook"));
        xml.writeDefaultNamespace(SheetNamespace);
        xml.writeNamespace(RelationNamespace, QStringLiteral("r"));
        xml.writeStartElement(QStringLiteral("sheets"));
        xml.writeEmptyElement(QStringLiteral("sheet"));
        xml.writeAttribute(QStringLiteral("name"), xmlText(sheetName).left(31));
        xml.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
        xml.writeAttribute(RelationNamespace, QStringLiteral("id"), QStringLiteral("rId1"));
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray worksheet(const QList<QStringList> &rows, TXlsxCells cells)
{
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("worksheet"));
        xml.writeDefaultNamespace(SheetNamespace);
        xml.writeStartElement(QStringLiteral("sheetData"));
        for (int r = 0; r < rows.size(); ++r) {
            xml.writeStartElement(QStringLiteral("row"));
            xml.writeAttribute(QStringLiteral("r"), QString::number(r + 1));
            for (int c = 0; c < rows.at(r).size(); ++c) {
                const QString &text = rows.at(r).at(c);
                if (text.isEmpty())
                    continue;
                xml.writeStartElement(QStringLiteral("c"));
                xml.writeAttribute(QStringLiteral("r"), columnName(c) + QString::number(r + 1));
                if (cells == TXlsxCells::NumbersAsNumbers && IsReportCellNumber(text)) {
                    xml.writeTextElement(QStringLiteral("v"), text);
                } else {
                    xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                    xml.writeStartElement(QStringLiteral("is"));
                    xml.writeStartElement(QStringLiteral("t"));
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

QByteArray ReportXlsxWorkbook(const QString &sheetName, const QList<QStringList> &rows, TXlsxCells cells)
{
    TReportZipWriter zip;
    zip.Add(QStringLiteral("[Content_Types].xml"), contentTypes());
    zip.Add(QStringLiteral("_rels/.rels"),
            relationships(RelationNamespace + QStringLiteral("/officeDocument"), QStringLiteral("xl/workbook.xml")));
    zip.Add(QStringLiteral("xl/workbook.xml"), workbook(sheetName));
    zip.Add(QStringLiteral("xl/_rels/workbook.xml.rels"),
            relationships(RelationNamespace + QStringLiteral("/worksheet"), QStringLiteral("worksheets/sheet1.xml")));
    zip.Add(QStringLiteral("xl/worksheets/sheet1.xml"), worksheet(rows, cells));
    return zip.Archive();
}
