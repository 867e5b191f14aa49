#include "exchange/ui/FormVorelStatistics.h"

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
    const bool written = ::ExportView(StatisticsViewGrid(texts), format, path, error);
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
    printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    QPrintPreviewDialog preview(&printer, this);
    // The active tab prints: the chart, or the table as it shows.
    QWidget *shown = PC1->currentWidget();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [shown](QPrinter *target) {
        QPainter painter(target);
        const QRect page = painter.viewport();
        const QPixmap picture = shown->grab();
        const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(page.topLeft(), size), picture);
    });
    preview.exec();
}
