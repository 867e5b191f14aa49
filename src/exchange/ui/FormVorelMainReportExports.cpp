/*
 * Describes the export formats of the report form and sends an export to the writer for its
 * format. The form picks a row of the table by menu index, takes the suffix, file filter and
 * open-afterwards setting from it, and passes the row back to have the file written. PDF and the
 * images are written straight from the pages, while the other formats share one cell grid built
 * from the same pages. Writers report through a bool and an error text.
 */
#include "exchange/ui/FormVorelMainReportExports.h"

#include "exchange/ReportCellGrid.h"
#include "exchange/ReportDocumentExports.h"
#include "exchange/ReportImageExport.h"
#include "exchange/ReportPdfExport.h"
#include "exchange/ReportTableExports.h"

const QList<TReportExportKind> &ReportExportKinds()
{
    using F = TReportExportFormat;
    // Built on the first call and kept until the program ends, so callers may hold a reference to
    // a row. The row order is part of the contract with the form's export actions: moving a row
    // means moving its action too. The last value of a row is the setting handed to the export
    // dialog.
    static const QList<TReportExportKind> kinds = {
        {F::Pdf, QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"), true},
        {F::Xlsx, QStringLiteral(".xlsx"), QStringLiteral("Excel (*.xlsx)"), true},
        {F::Rtf, QStringLiteral(".rtf"), QStringLiteral("RTF (*.rtf)"), true},
        {F::Xml, QStringLiteral(".xml"), QStringLiteral("XML (*.xml)"), true},
        {F::Html, QStringLiteral(".html"), QStringLiteral("HTML (*.html *.htm)"), true},
        {F::Text, QStringLiteral(".txt"), QStringLiteral("Text (*.txt)"), true},
        {F::Csv, QStringLiteral(".csv"), QStringLiteral("CSV (*.csv)"), false},
        {F::Dbf, QStringLiteral(".dbf"), QStringLiteral("dBase (*.dbf)"), false},
        {F::Odt, QStringLiteral(".odt"), QStringLiteral("ODT (*.odt)"), true},
        {F::Ods, QStringLiteral(".ods"), QStringLiteral("ODS (*.ods)"), true},
        {F::Jpeg, QStringLiteral(".jpg"), QStringLiteral("JPEG (*.jpg)"), false},
        {F::Bmp, QStringLiteral(".bmp"), QStringLiteral("BMP (*.bmp)"), false},
        {F::Gif, QStringLiteral(".gif"), QStringLiteral("GIF (*.gif)"), false}};
    return kinds;
}

bool RunReportExport(const TReportExportKind &kind, const TReportPageStore &pages, const QList<int> &pageNumbers,
                     const QString &filePath, const QString &creator, const TReportPictureSource &pictures, QString &error)
{
    // These formats need the pages themselves, so they return before the grid is built.
    switch (kind.Format) {
    case TReportExportFormat::Pdf:
        return ExportReportPdf(pages, pageNumbers, filePath, creator, pictures, error);
    case TReportExportFormat::Jpeg:
    case TReportExportFormat::Bmp:
    case TReportExportFormat::Gif: {
        const QByteArray format = kind.Format == TReportExportFormat::Jpeg ? "JPEG"
                                  : kind.Format == TReportExportFormat::Bmp ? "BMP"
                                                                            : "GIF";
        // An empty result counts as a failure only if pages were asked for. Three page numbers and
        // no result give false; no page numbers give true, as there was nothing to write.
        return !ExportReportImages(pages, pageNumbers, filePath, format, 150, pictures, error).isEmpty()
               || pageNumbers.isEmpty();
    }
    default:
        break;
    }
    // Built once here for the nine remaining formats, which differ only in the writer called.
    const TReportCellGrid grid = ReportPagesToGrid(pages, pageNumbers);
    switch (kind.Format) {
    case TReportExportFormat::Xlsx:
        return ExportReportXlsx(grid, filePath, error);
    case TReportExportFormat::Rtf:
        return ExportReportRtf(grid, filePath, creator, error);
    case TReportExportFormat::Xml:
        return ExportReportSpreadsheetXml(grid, filePath, creator, error);
    case TReportExportFormat::Html:
        return ExportReportHtml(grid, filePath, QString(), error);
    case TReportExportFormat::Text:
        return ExportReportText(grid, filePath, error);
    case TReportExportFormat::Csv:
        return ExportReportCsv(grid, filePath, error);
    case TReportExportFormat::Dbf:
        return ExportReportDbf(grid, filePath, error);
    case TReportExportFormat::Odt:
        return ExportReportOdt(grid, filePath, creator, error);
    case TReportExportFormat::Ods:
        return ExportReportOds(grid, filePath, creator, error);
    default:
        // Reached only by a format that neither switch handles, and the error text is left
        // untouched. A new enum value needs a case above.
        return false;
    }
}
