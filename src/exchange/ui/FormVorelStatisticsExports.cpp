/*
 * Exports the statistics view to a file and prints it through a preview. The table texts are built
 * from FData, the current view-by caption and the display settings at the moment of the call, so
 * the output follows the data rather than what is scrolled into sight. A failed write leaves as an
 * EError after the screen is restored. Printing splits by tab: the details table becomes finished
 * pages, any other tab a picture of the chart.
 */
#include "exchange/ui/FormVorelStatistics.h"

#include "exchange/ReportPainter.h"
#include "exchange/StatisticsPrintPages.h"
#include "exchange/StatisticsTable.h"
#include "exchange/ui/StatisticsChart.h"
#include "exchange/ui/StatisticsTableView.h"
#include "framework/FileFunctions.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"
#include "framework/ui/TarnMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>

void TfrmVorelStatistics::ExportView(TViewExportFormat format)
{
    const TViewExportKind kind = ViewExportKind(format);
    // The dialog keeps the name chosen last; the first starts in the user's exports folder.
    const QString preset = !kind.FileName.isEmpty() || FLastExportName.isEmpty()
                               ? FSettings.UserExportsPath + kind.FileName
                               : FLastExportName;
    const QString filter = tr(kind.Filter.toLatin1().constData());
    const QString chosen = AskSaveFileName ? AskSaveFileName(filter, preset)
                                           : QFileDialog::getSaveFileName(this, QString(), preset, filter);
    if (chosen.isEmpty())
        return;
    const QString path = WithFileExtension(chosen, kind.Extension);
    // Only a kind without a fixed file name is remembered, and this happens before the write, so a
    // failed export still offers the same name next time.
    if (kind.FileName.isEmpty())
        FLastExportName = path;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmVorelDlgLoadingMsgOnly busy(this);
    busy.StatusLabel()->setText(tr("Exporting Records..."));
    busy.ShowBusy();
    // The band row is left out of the file and comes back whatever happens.
    struct Bands {
        TStatisticsTableView *View;
        ~Bands() { View->SetBandsVisible(true); }
    } bands{dbgStatisticsDetailsTable};
    dbgStatisticsDetailsTable->SetBandsVisible(false);
    QApplication::processEvents();
    const TStatisticsTableTexts texts =
        StatisticsTableTexts(FData, cbViewBy->currentText(), FSettings.DisplayFormatShow, QLocale());
    QString error;
    // The leading :: reaches the free function; without it the name would resolve to this method.
    const bool written = ::ExportView(StatisticsViewGrid(texts), format, path, error);
    // Busy window and wait cursor go before the outcome is looked at, so neither stays up behind
    // the error or the success message.
    busy.hide();
    QApplication::restoreOverrideCursor();
    if (!written)
        throw EError(error);
    MessageDlg(tr("Export successfully completed."), TMsgDlgType::mtInformation, {mbOK}, this);
}

void TfrmVorelStatistics::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    if (PC1->currentWidget() == dbgStatisticsDetailsTable) {
        // The table prints from its rows, not from the screen: every row and
        // column, the pages carrying their own margins.
        printer.setFullPage(true);
        const QList<TReportPage> pages = StatisticsPrintPages(
            StatisticsTableTexts(FData, cbViewBy->currentText(), FSettings.DisplayFormatShow, QLocale()),
            tr("Statistics") + QStringLiteral(" - ") + cbViewBy->currentText(), tr("Page %1 of %2"));
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [pages](QPrinter *target) {
            QPainter painter(target);
            // An inch has 25.4 mm, so at 600 dpi one millimetre is about 23.6 dots.
            const double dotsPerMm = target->resolution() / 25.4;
            for (qsizetype index = 0; index < pages.size(); ++index) {
                // The printer already starts on a first page: three pages need two breaks.
                if (index > 0)
                    target->newPage();
                DrawReportPage(painter, pages.at(index), dotsPerMm, {});
            }
        });
        preview.exec();
        return;
    }
    printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    QWidget *chart = tvStatisticsChart;
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [chart](QPrinter *target) {
        QPainter painter(target);
        const QRect page = painter.viewport();
        const QPixmap picture = chart->grab();
        // Fits the picture into the printable area without distortion: 800x400 on a page of
        // 1000x700 becomes 1000x500, placed at the top left.
        const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(page.topLeft(), size), picture);
    });
    preview.exec();
}
