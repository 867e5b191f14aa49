/*
 * Turns a grid of cell texts into the bytes of one file format per export function. Each function
 * builds its whole output in memory and hands it to writeFile, the one place that touches the disk
 * and sets the error message. The formats that need column widths go over the grid twice, first to
 * measure and then to write. No state is kept between calls.
 */
#include "exchange/ReportTableExports.h"

#include "exchange/ReportXlsxWorkbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>
#include <QXmlStreamWriter>


QString ReportFileError(const QString &filePath)
{
    return QStringLiteral("The file \"%1\" cannot be written.").arg(filePath);
}

namespace {

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed export
// leaves an existing file as it was. The tests run in order: a short write returns before commit,
// and the temporary file is dropped.
bool writeFile(const QString &filePath, const QByteArray &bytes, QString &error)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = ReportFileError(filePath);
        return false;
    }
    return true;
}

QString csvCell(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    // Quotes inside the cell are doubled, so a;"b" becomes "a;""b""". The text is copied first
    // because replace works in place.
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}


}

bool ExportReportCsv(const TReportCellGrid &grid, const QString &filePath, QString &error)
{
    QString text;
    for (const QStringList &row : grid.Rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells << csvCell(cell);
        text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return writeFile(filePath, text.toUtf8(), error);
}

bool ExportReportText(const TReportCellGrid &grid, const QString &filePath, QString &error)
{
    const TReportCellGrid compact = grid.WithoutEmptyColumns();
    // Widths count characters, not bytes. The loops index this list by cell position, so no row
    // may be longer than ColumnCount.
    QList<int> widths(compact.ColumnCount(), 0);
    for (const QStringList &row : compact.Rows) {
        for (int i = 0; i < row.size(); ++i)
            widths[i] = qMax(widths.at(i), int(row.at(i).size()));
    }
    QString text;
    for (const QStringList &row : compact.Rows) {
        QString line;
        // The extra blank separates the columns: with widths 3 and 5, the cells "ab" and "x" give
        // "ab  x" once the padding at the end is cut.
        for (int i = 0; i < row.size(); ++i)
            line += row.at(i).leftJustified(widths.at(i) + 1);
        // A row of blanks only becomes empty here and is then left out of the file.
        line = line.trimmed().isEmpty() ? QString() : line.left(line.size() - 1);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (!line.isEmpty())
            text += line + QLatin1Char('\n');
    }
    return writeFile(filePath, text.toUtf8(), error);
}

bool ExportReportHtml(const TReportCellGrid &grid, const QString &filePath, const QString &title, QString &error)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                  "</head>\n<body>\n<table>\n")
                       .arg(title.toHtmlEscaped());
    // Cells are appended rather than filled in with arg, so a "%1" in a cell stays plain text.
    for (const QStringList &row : grid.Rows) {
        html += QStringLiteral("<tr>");
        for (const QString &cell : row)
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return writeFile(filePath, html.toUtf8(), error);
}

bool ExportReportSpreadsheetXml(const TReportCellGrid &grid, const QString &filePath, const QString &creator,
                                QString &error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    // Declarations written before the start element apply to Workbook. The prefix is needed
    // besides the default namespace because a default namespace does not cover attributes such as
    // ss:Name and ss:Type.
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeDefaultNamespace(ss);
    xml.writeStartElement(ss, QStringLiteral("Workbook"));
    xml.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:office:office"), QStringLiteral("o"));
    xml.writeStartElement(QStringLiteral("urn:schemas-microsoft-com:office:office"), QStringLiteral("DocumentProperties"));
    xml.writeTextElement(QStringLiteral("urn:schemas-microsoft-com:office:office"), QStringLiteral("Author"), creator);
    xml.writeEndElement();
    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Report"));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    for (const QStringList &row : grid.Rows) {
        xml.writeStartElement(ss, QStringLiteral("Row"));
        for (const QString &cell : row) {
            xml.writeStartElement(ss, QStringLiteral("Cell"));
            // An empty cell still gets its Cell element, without Data, so that the cells after it
            // stay in their columns.
            if (!cell.isEmpty()) {
                xml.writeStartElement(ss, QStringLiteral("Data"));
                xml.writeAttribute(ss, QStringLiteral("Type"),
                                   IsReportCellNumber(cell) ? QStringLiteral("Number") : QStringLiteral("String"));
                xml.writeCharacters(cell);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Also closes Table, Worksheet and Workbook, which are still open here.
    xml.writeEndDocument();
    return writeFile(filePath, bytes, error);
}

bool ExportReportDbf(const TReportCellGrid &grid, const QString &filePath, QString &error)
{
    QStringEncoder encoder("Windows-1252");
    QList<QList<QByteArray>> rows;
    // Widths start at 1 so that a column of empty cells still has a field length above zero.
    QList<int> widths(grid.ColumnCount(), 1);
    for (const QStringList &row : grid.Rows) {
        QList<QByteArray> cells;
        for (int i = 0; i < row.size(); ++i) {
            // Encoding comes before measuring because field lengths are in bytes. Latin-1 stands
            // in when Qt offers no Windows-1252 codec.
            QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(row.at(i))) : row.at(i).toLatin1();
            // The length of a character field is stored in a single byte, and dBase allows at most
            // 254.
            bytes = bytes.left(254);
            widths[i] = qMax(widths.at(i), int(bytes.size()));
            cells << bytes;
        }
        rows << cells;
    }
    // dBase III allows 128 fields; columns beyond that are not written.
    const int fieldCount = qMin(int(widths.size()), 128);
    // The 1 is the deletion flag in front of each record. Widths 3 and 10 give a record of 14
    // bytes and a header of 32 + 64 + 1 = 97.
    int recordSize = 1;
    for (int i = 0; i < fieldCount; ++i)
        recordSize += widths.at(i);
    const int headerSize = 32 + 32 * fieldCount + 1;
    QByteArray dbf(32, '\0');
    const QDate today = QDate::currentDate();
    dbf[0] = 0x03;
    dbf[1] = char(today.year() - 1900);
    dbf[2] = char(today.month());
    dbf[3] = char(today.day());
    // Stores the low byte first: 300 in two bytes becomes 2C 01. With the limits above, the header
    // size (at most 4129) and the record size (at most 32513) both fit in two bytes.
    auto putLe = [&dbf](int offset, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            dbf[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    putLe(4, quint32(rows.size()), 4);
    putLe(8, quint32(headerSize), 2);
    putLe(10, quint32(recordSize), 2);
    dbf[29] = 0x57; // Windows ANSI
    for (int i = 0; i < fieldCount; ++i) {
        // The zero fill also ends the field name, which has 11 bytes; the longest one, F128, fits.
        QByteArray field(32, '\0');
        const QByteArray name = "F" + QByteArray::number(i + 1);
        field.replace(0, name.size(), name);
        field[11] = 'C';
        field[16] = char(widths.at(i));
        dbf += field;
    }
    dbf += char(0x0D);
    for (const QList<QByteArray> &row : rows) {
        // A blank marks the record as not deleted. Every row must have a cell for each field,
        // since the loop reads them by position.
        dbf += ' ';
        for (int i = 0; i < fieldCount; ++i)
            dbf += row.at(i).leftJustified(widths.at(i), ' ');
    }
    dbf += char(0x1A);
    return writeFile(filePath, dbf, error);
}

bool ExportReportXlsx(const TReportCellGrid &grid, const QString &filePath, QString &error)
{
    return writeFile(filePath, ReportXlsxWorkbook(QStringLiteral("Report"), grid), error);
}
