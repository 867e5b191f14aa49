/*
 * Writes a grid of report cells as an RTF, ODT or ODS file. RTF text and the ODS package are put
 * together by hand, while Qt's document writer makes the ODT, which is then repacked to carry the
 * creator. Each export builds its whole output in memory first and writes it through QSaveFile at
 * the end. On failure it fills the error text and returns false. RTF and ODT drop empty columns;
 * ODS keeps the grid as it is.
 */
#include "exchange/ReportDocumentExports.h"

#include "exchange/ReportTableExports.h"
#include "exchange/ReportZipWriter.h"

#include <QBuffer>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QXmlStreamWriter>


namespace {

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort code = c.unicode();
        // Backslash and braces are RTF's own syntax; unescaped, a cell text could close a group or
        // start a control word.
        if (c == u'\\' || c == u'{' || c == u'}')
            out += '\\' + QByteArray(1, char(code));
        else if (code < 0x80)
            out += char(code);
        else
            out += "\\u" + QByteArray::number(qint16(code)) + '?';
    }
    return out;
}


// Shared by ODT and ODS. The XML writer escapes the creator, so the name may hold characters such
// as & or <.
QByteArray odfMeta(const QString &creator)
{
    QByteArray meta;
    QXmlStreamWriter xml(&meta);
    const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString metaNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
    xml.writeStartDocument();
    // Declared before the first element, so that both prefixes land on the root and serve the
    // elements inside it.
    xml.writeNamespace(office, QStringLiteral("office"));
    xml.writeNamespace(metaNs, QStringLiteral("meta"));
    xml.writeStartElement(office, QStringLiteral("document-meta"));
    xml.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(office, QStringLiteral("meta"));
    xml.writeTextElement(metaNs, QStringLiteral("initial-creator"), creator);
    xml.writeEndDocument();
    return meta;
}

// Qt's document writer names no creator: the package is written again with
// a meta.xml that does, and its manifest lists it. False when the package
// cannot be read back.
bool withOdfCreator(QByteArray &package, const QString &creator)
{
    // The buffer reads straight from the caller's bytes, so package must stay unchanged until the
    // archive is closed.
    QBuffer source(&package);
    QuaZip zip(&source);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    TReportZipWriter rewritten;
    QuaZipFile entry(&zip);
    // Entries are copied in the order they are found, so a leading mimetype entry stays in front.
    // A meta.xml already there is left out, as the new one would otherwise be a second entry of
    // that name.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (name == QLatin1String("meta.xml") || !entry.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = entry.readAll();
        entry.close();
        // Asked after the close, because the checksum of an entry is compared when it is closed.
        if (entry.getZipError() != UNZ_OK)
            return false;
        // The new entry goes in front of the closing tag, which must be spelled exactly like this
        // for the replacement to take place.
        if (name == QLatin1String("META-INF/manifest.xml"))
            bytes.replace("</manifest:manifest>", " <manifest:file-entry manifest:full-path=\"meta.xml\" "
                                                  "manifest:media-type=\"text/xml\"/>\n</manifest:manifest>");
        rewritten.Add(name, bytes);
    }
    zip.close();
    rewritten.Add(QStringLiteral("meta.xml"), odfMeta(creator));
    package = rewritten.Archive();
    return true;
}

}

bool ExportReportRtf(const TReportCellGrid &grid, const QString &filePath, const QString &creator, QString &error)
{
    const TReportCellGrid compact = grid.WithoutEmptyColumns();
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\n{\\info{\\author " + rtfText(creator)
                     + "}}\n\\fs16\n";
    // The columns share 9600 twips evenly, rounded down: 7 columns get 1371 each and the last edge
    // lies at 9597. A grid without columns would divide by zero, hence the other branch.
    const int width = compact.ColumnCount() > 0 ? 9600 / compact.ColumnCount() : 9600;
    for (const QStringList &row : compact.Rows) {
        // RTF has no table around its rows, so the cell edges are given anew for each one. The
        // number of \cellx and \cell marks must agree; both come from the row's size.
        rtf += "\\trowd";
        // \cellx takes the right edge of a cell, not its width, so the count starts at 1: with a
        // width of 3200 the edges are 3200, 6400 and 9600.
        for (int i = 1; i <= row.size(); ++i)
            rtf += "\\cellx" + QByteArray::number(i * width);
        rtf += '\n';
        for (const QString &cell : row)
            rtf += "\\pard\\intbl " + rtfText(cell) + "\\cell\n";
        rtf += "\\row\n";
    }
    rtf += "}\n";
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit()) {
        error = ReportFileError(filePath);
        return false;
    }
    return true;
}

bool ExportReportOdt(const TReportCellGrid &grid, const QString &filePath, const QString &creator, QString &error)
{
    const TReportCellGrid compact = grid.WithoutEmptyColumns();
    QTextDocument document;
    QTextCursor cursor(&document);
    // An empty grid gives a document without a table; the table pointer is used only where there
    // are cells to fill.
    if (!compact.Rows.isEmpty() && compact.ColumnCount() > 0) {
        QTextTable *table = cursor.insertTable(int(compact.Rows.size()), compact.ColumnCount());
        for (int r = 0; r < compact.Rows.size(); ++r) {
            // Rows must be as long as ColumnCount, because at() does not allow an index past the
            // end.
            for (int c = 0; c < compact.ColumnCount(); ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(compact.Rows.at(r).at(c));
        }
    }
    // The writer does not check its own writes: the document goes to memory first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to tell it from.
    QTextDocumentWriter writer(&buffer, "odf");
    bool written = writer.write(&document);
    buffer.close();
    // Runs on finished bytes and replaces them; if the package cannot be read back, the export
    // fails and no file is opened.
    if (written)
        written = withOdfCreator(bytes, creator);
    QSaveFile file(filePath);
    if (!written || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = ReportFileError(filePath);
        return false;
    }
    return true;
}

bool ExportReportOds(const TReportCellGrid &grid, const QString &filePath, const QString &creator, QString &error)
{
    const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    QByteArray content;
    {
        QXmlStreamWriter xml(&content);
        xml.writeStartDocument();
        xml.writeNamespace(office, QStringLiteral("office"));
        xml.writeNamespace(table, QStringLiteral("table"));
        xml.writeNamespace(text, QStringLiteral("text"));
        xml.writeStartElement(office, QStringLiteral("document-content"));
        xml.writeAttribute(office, QStringLiteral("version"), QStringLiteral("1.2"));
        xml.writeStartElement(office, QStringLiteral("body"));
        xml.writeStartElement(office, QStringLiteral("spreadsheet"));
        xml.writeStartElement(table, QStringLiteral("table"));
        xml.writeAttribute(table, QStringLiteral("name"), QStringLiteral("Report"));
        for (const QStringList &row : grid.Rows) {
            xml.writeStartElement(table, QStringLiteral("table-row"));
            for (const QString &cell : row) {
                xml.writeStartElement(table, QStringLiteral("table-cell"));
                // An empty cell is still written as an element, or the cells after it would move
                // left: in a row of "A", "" and "B", B stays in the third column. Filled cells are
                // typed as strings, numbers included.
                if (!cell.isEmpty()) {
                    xml.writeAttribute(office, QStringLiteral("value-type"), QStringLiteral("string"));
                    xml.writeTextElement(text, QStringLiteral("p"), cell);
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        // Also closes the table, spreadsheet, body and root elements that are still open.
        xml.writeEndDocument();
    }
    // The paths must match the names under which the entries are added below, and the media type
    // of "/" must match the mimetype entry.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    // The media type comes first, as readers expect.
    TReportZipWriter zip;
    zip.Add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    zip.Add(QStringLiteral("content.xml"), content);
    zip.Add(QStringLiteral("meta.xml"), odfMeta(creator));
    zip.Add(QStringLiteral("META-INF/manifest.xml"), manifest);
    const QByteArray archive = zip.Archive();
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.commit()) {
        error = ReportFileError(filePath);
        return false;
    }
    return true;
}
