// Printing and the exports of the report form.
#include "exchange/ui/FormVorelMainReport.h"

#include "exchange/ReportPdfExport.h"
#include "exchange/ui/FormVorelMainReportExports.h"
#include "exchange/ui/ReportExportDialog.h"
#include "exchange/ui/ReportPreviewWidget.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

// Prints FPages, after a dialog if asked. Without a printer it returns early; otherwise it ends by
// preparing the report again, even if the user cancelled.
void TfrmVorelMainReport::Print(bool withDialog)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ShowMessage(tr("There is no printer to print on."));
        return;
    }
    // The list is known not to be empty here, so first() is valid when no default printer is set.
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter());
    printer.setFullPage(true);
    printer.setDocName(QFileInfo(FReportFile).completeBaseName());
    printer.setFromTo(1, FPages.Count());
    bool print = FPages.Count() > 0;
    if (print && withDialog) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, FPages.Count());
        print = dialog.exec() == QDialog::Accepted;
    }
    if (print) {
        // A page number of 0 means that no range was set, so the whole report is printed. Pages
        // count from 1 here and from 0 in FPages: a range of 2 to 4 draws Page(1) to Page(3).
        const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
        const int last = printer.toPage() > 0 ? printer.toPage() : FPages.Count();
        const TReportPage firstPage = FPages.Page(first - 1);
        // Set after the dialog, so the first printed page decides the paper size for the whole
        // job, whatever the user picked there.
        printer.setPageSize(QPageSize(firstPage.PaperSize, QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (painter.begin(&printer)) {
            // Resolution is in dots per inch and an inch is 25.4 mm, so 300 dpi gives about 11.81
            // dots per mm.
            const double dotsPerMm = printer.resolution() / 25.4;
            for (int number = first; number <= last; ++number) {
                // A page break goes between pages, not before the first, which would leave a blank
                // sheet.
                if (number > first)
                    printer.newPage();
                DrawReportPage(painter, FPages.Page(number - 1), dotsPerMm, Pictures());
            }
            painter.end();
        } else {
            ShowMessage(tr("The report cannot be printed."));
        }
    }
    // Printed or not, the report is prepared again.
    PrepareAndShow();
}

void TfrmVorelMainReport::Export(int index)
{
    // The same index picks the format here and the action whose caption titles the dialog below.
    const TReportExportKind &kind = ReportExportKinds().at(index);
    const QString name = QFileInfo(FReportFile).completeBaseName();
    // Without an exports folder the home folder is suggested, and without a loaded template the
    // name "Report", as in Report.pdf.
    const QString suggested = QDir(FSettings.UserExportsPath.isEmpty() ? QDir::homePath() : FSettings.UserExportsPath)
                                  .filePath((name.isEmpty() ? QStringLiteral("Report") : name) + kind.Suffix);
    TReportExportDialog dialog(ExportActions.at(index)->text(), kind.FileFilter, suggested, kind.OpenAfterExport, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString creator = ResString(rsProductName) + QLatin1Char(' ') + ResString(rsProductYear);
    QString error;
    if (!RunReportExport(kind, FPages, ReportPageNumbers(dialog.PageRange(), FPages.Count()), dialog.FilePath(), creator,
                         Pictures(), error)) {
        ShowMessage(error);
        // A failed export leaves the current preview as it was.
        return;
    }
    if (dialog.OpenAfterExport())
        QDesktopServices::openUrl(QUrl::fromLocalFile(dialog.FilePath()));
    PrepareAndShow();
    frxPreview->SetZoomMode(TReportPreviewWidget::ZoomMode::PageWidth);
}
