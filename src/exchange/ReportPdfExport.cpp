/*
 * Turns a page range given as text into page numbers, and writes chosen pages to a PDF file. The
 * export has two stages in a fixed order: a QPdfWriter draws the pages, then the finished file is
 * opened again and an update naming the author is appended. The second stage finds its way from
 * the trailer at the end of the file, so it relies on the layout Qt writes; when it cannot find
 * the entries it needs, the whole export reports failure.
 */
#include "exchange/ReportPdfExport.h"

#include "framework/FileFunctions.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

// Keeps the order of the text and takes each page once: with 6 pages, "5, 2-3, 3, 8" gives 5, 2,
// 3. A part that is neither a number nor a range is skipped, and a blank range means all pages.
QList<int> ReportPageNumbers(const QString &range, int pageCount)
{
    QList<int> numbers;
    if (range.trimmed().isEmpty()) {
        for (int n = 1; n <= pageCount; ++n)
            numbers << n;
        return numbers;
    }
    for (const QString &part : range.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool firstOk = false, lastOk = false;
        const int first = ends.value(0).trimmed().toInt(&firstOk);
        const int last = ends.size() == 2 ? ends.value(1).trimmed().toInt(&lastOk) : first;
        if (!firstOk || (ends.size() == 2 && !lastOk) || ends.size() > 2)
            continue;
        // The limits cut a range to the existing pages, and a descending one such as "4-2" adds
        // nothing.
        for (int n = qMax(1, first); n <= qMin(last, pageCount); ++n) {
            if (!numbers.contains(n))
                numbers << n;
        }
    }
    return numbers;
}

namespace {

// FEFF is the byte order mark that tells a PDF reader the string is UTF-16. Each code unit follows
// as four hex digits, so "Aé" becomes <FEFF004100E9>, and no character needs escaping.
QByteArray pdfTextString(const QString &text)
{
    QByteArray hex("<FEFF");
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// The PDF writer has no author entry: an incremental update replaces the
// document information with one that also names the author.
bool addAuthor(const QString &filePath, const QString &author)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray pdf = file.readAll();
    // The match has to reach the end of the file. Group 1 is the trailer dictionary, group 2 the
    // offset of the current cross-reference table, needed below for /Prev.
    static const QRegularExpression trailer(
        QStringLiteral(R"(trailer\s*<<(.*?)>>\s*startxref\s*(\d+)\s*%%EOF\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(pdf.right(2000));
    const QRegularExpressionMatch match = trailer.match(text);
    if (!match.hasMatch())
        return false;
    const QString dictionary = match.captured(1);
    static const QRegularExpression size(QStringLiteral(R"(/Size\s+(\d+))"));
    static const QRegularExpression info(QStringLiteral(R"(/Info\s+(\d+)\s+0\s+R)"));
    static const QRegularExpression root(QStringLiteral(R"(/Root\s+(\d+)\s+0\s+R)"));
    const QString sizeValue = size.match(dictionary).captured(1);
    const QString infoObject = info.match(dictionary).captured(1);
    const QString rootObject = root.match(dictionary).captured(1);
    if (sizeValue.isEmpty() || infoObject.isEmpty() || rootObject.isEmpty())
        return false;
    // The leading newline keeps object 2 from being found inside "12 0 obj".
    const QByteArray objectHead = '\n' + infoObject.toLatin1() + " 0 obj";
    const qsizetype oldStart = pdf.lastIndexOf(objectHead);
    const qsizetype oldEnd = oldStart < 0 ? -1 : pdf.indexOf("endobj", oldStart);
    if (oldEnd < 0)
        return false;
    QByteArray body = pdf.mid(oldStart + objectHead.size(), oldEnd - oldStart - objectHead.size()).trimmed();
    const qsizetype open = body.indexOf("<<");
    if (open < 0)
        return false;
    // The new entry goes right after the opening of the dictionary, so the existing entries are
    // carried over.
    body.insert(open + 2, "\n/Author " + pdfTextString(author));

    QByteArray update;
    // The update begins with a newline, so the object starts one byte later: at 5001 when the file
    // has 5000 bytes.
    const qint64 objectOffset = pdf.size() + 1;
    update += '\n' + infoObject.toLatin1() + " 0 obj\n" + body + "\nendobj\n";
    const qint64 xrefOffset = pdf.size() + update.size();
    // A cross-reference entry must be exactly 20 bytes long, hence the zero-padded offset and the
    // blank before each newline.
    update += "xref\n0 1\n0000000000 65535 f \n" + infoObject.toLatin1() + " 1\n"
              + QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    // The object number is reused, so /Size stays as it was. /Prev leads readers to the earlier
    // table for all other objects.
    update += "trailer\n<<\n/Size " + sizeValue.toLatin1() + "\n/Info " + infoObject.toLatin1() + " 0 R\n/Root "
              + rootObject.toLatin1() + " 0 R\n/Prev " + match.captured(2).toLatin1() + "\n>>\nstartxref\n"
              + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    // Writing starts at the old end, so the offsets in the earlier table remain valid.
    return file.seek(pdf.size()) && file.write(update) == update.size() && CloseWrittenFile(file);
}

}

bool ExportReportPdf(const TReportPageStore &pages, const QList<int> &pageNumbers, const QString &filePath,
                     const QString &author, const TReportPictureSource &pictures, QString &error)
{
    {
        // The writer lives only in this block, so it has let go of the file before addAuthor opens
        // it.
        QPdfWriter writer(filePath);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setResolution(300);
        writer.setTitle(QString());
        writer.setCreator(author);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The size must be set before painting begins, because that starts the first PDF page.
        // With no page numbers, page 1 supplies the size and nothing is drawn.
        const TReportPage first = pages.Page(pageNumbers.value(0, 1) - 1);
        writer.setPageSize(QPageSize(first.PaperSize, QPageSize::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("The file \"%1\" cannot be written.").arg(filePath);
            return false;
        }
        const double dotsPerMm = writer.resolution() / 25.4;
        for (int i = 0; i < pageNumbers.size(); ++i) {
            const TReportPage page = i == 0 ? first : pages.Page(pageNumbers.at(i) - 1);
            if (i > 0) {
                // A new size counts from the next page on, so it is set before newPage.
                writer.setPageSize(QPageSize(page.PaperSize, QPageSize::Millimeter));
                writer.newPage();
            }
            DrawReportPage(painter, page, dotsPerMm, pictures);
        }
        painter.end();
    }
    if (!addAuthor(filePath, author)) {
        error = QStringLiteral("The file \"%1\" cannot be written.").arg(filePath);
        return false;
    }
    return true;
}
