/*
 * Draws one report page at a time into a label inside a scroll area, with an optional strip of
 * thumbnails beside it. Page, zoom and size changes all end in Render, which asks Zoom for the
 * effective factor and paints the current page anew. FPage is the shared state: GoToPage sets it
 * before it touches the strip, so that the strip's own signal finds nothing left to do. The page
 * store is only pointed to and must outlive its use here.
 */
#include "exchange/ui/ReportPreviewWidget.h"

#include "exchange/ReportImageExport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// These limits hold for a factor set by the user; the two fitting modes may go below, down to
// 0.05.
constexpr double MinimumZoom = 0.25;
constexpr double MaximumZoom = 5.0;

}

TReportPreviewWidget::TReportPreviewWidget(QWidget *parent)
    : QWidget(parent), FScroll(new QScrollArea(this)), FCanvas(new QLabel), FThumbnails(new QListWidget(this))
{
    setObjectName(QStringLiteral("frxPreview"));
    FScroll->setObjectName(QStringLiteral("previewScroll"));
    FCanvas->setObjectName(QStringLiteral("previewPage"));
    FCanvas->setAlignment(Qt::AlignCenter);
    FScroll->setWidget(FCanvas);
    // The label grows with the viewport, which centres a small page, while the minimum size set in
    // Render makes a larger page scroll.
    FScroll->setWidgetResizable(true);
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setBackgroundRole(QPalette::Dark);
    FThumbnails->setObjectName(QStringLiteral("previewThumbnails"));
    FThumbnails->setViewMode(QListView::IconMode);
    FThumbnails->setFlow(QListView::TopToBottom);
    FThumbnails->setIconSize(QSize(90, 127));
    FThumbnails->setFixedWidth(120);
    FThumbnails->setMovement(QListView::Static);
    FThumbnails->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FThumbnails);
    layout->addWidget(FScroll, 1);
    connect(FThumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when the strip is cleared, and a row equal to FPage comes from GoToPage
        // itself; neither is a page chosen by the user.
        if (row >= 0 && row != FPage)
            GoToPage(row);
    });
}

// A null store counts as no pages and blanks the view. A hidden strip is only emptied, so that
// SetThumbnailsVisible finds the count differing and fills it when it is needed.
void TReportPreviewWidget::SetPages(const TReportPageStore *pages, TReportPictureSource pictures)
{
    FPages = pages;
    FPictures = std::move(pictures);
    FPage = 0;
    if (ThumbnailsVisible())
        FillThumbnails();
    else
        FThumbnails->clear();
    Render();
    emit PageChanged(FPage, PageCount());
}

int TReportPreviewWidget::PageCount() const
{
    return FPages ? FPages->Count() : 0;
}

// In the fitting modes the factor is worked out from the viewport on every call, less a margin of
// 24 pixels. At 96 dpi a page 210 mm wide takes about 794 pixels, so a viewport 820 wide leaves
// 796 and gives a zoom of about 1.003. Without pages the stored factor is returned.
double TReportPreviewWidget::Zoom() const
{
    if (FMode == ZoomMode::Factor || !FPages || FPages->Count() == 0)
        return FZoom;
    const TReportPage page = FPages->Page(FPage);
    const double screenDotsPerMm = logicalDpiX() / 25.4;
    const QSize room = FScroll->viewport()->size() - QSize(24, 24);
    const double widthZoom = room.width() / (page.PaperSize.width() * screenDotsPerMm);
    if (FMode == ZoomMode::PageWidth)
        return qMax(0.05, widthZoom);
    return qMax(0.05, qMin(widthZoom, room.height() / (page.PaperSize.height() * screenDotsPerMm)));
}

int TReportPreviewWidget::VerticalPosition() const
{
    return FScroll->verticalScrollBar()->value();
}

void TReportPreviewWidget::SetZoom(double zoom)
{
    FMode = ZoomMode::Factor;
    FZoom = qBound(MinimumZoom, zoom, MaximumZoom);
    Render();
}

void TReportPreviewWidget::SetZoomMode(ZoomMode mode)
{
    FMode = mode;
    Render();
}

void TReportPreviewWidget::ZoomIn()
{
    StepZoom(0.25);
}

void TReportPreviewWidget::ZoomOut()
{
    StepZoom(-0.25);
}

// Starts from the effective zoom, so a page fitted at 0.6 steps to 0.85 and the mode becomes
// Factor. The scroll position is kept in pixels and is not scaled with the page.
void TReportPreviewWidget::StepZoom(double step)
{
    const int page = FPage;
    const int position = VerticalPosition();
    const double zoom = qBound(MinimumZoom, Zoom() + step, MaximumZoom);
    FMode = ZoomMode::Factor;
    FZoom = zoom;
    FPage = page;
    Render();
    FScroll->verticalScrollBar()->setValue(zoom >= 0.75 ? position : 0);
}

void TReportPreviewWidget::GoToPage(int page)
{
    if (PageCount() == 0)
        return;
    // Clamping lets PriorPage and NextPage run past the ends: on the first page, -1 becomes 0,
    // which is the current page, and nothing is drawn or emitted.
    page = qBound(0, page, PageCount() - 1);
    if (page == FPage && !FCanvas->pixmap().isNull())
        return;
    FPage = page;
    Render();
    FScroll->verticalScrollBar()->setValue(0);
    // This comes back through currentRowChanged, where the row already equals FPage and the round
    // ends.
    if (FThumbnails->currentRow() != page)
        FThumbnails->setCurrentRow(page);
    emit PageChanged(FPage, PageCount());
}

void TReportPreviewWidget::SetThumbnailsVisible(bool visible)
{
    FThumbnails->setVisible(visible);
    if (visible && FThumbnails->count() != qMin(PageCount(), 2000))
        FillThumbnails();
    Render();
}

bool TReportPreviewWidget::ThumbnailsVisible() const
{
    // isHidden tells the strip's own setting, even while the preview's window is not yet on
    // screen.
    return !FThumbnails->isHidden();
}

void TReportPreviewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FMode != ZoomMode::Factor)
        Render();
}

void TReportPreviewWidget::Render()
{
    if (PageCount() == 0) {
        FCanvas->setPixmap(QPixmap());
        return;
    }
    const double zoom = Zoom();
    // At least 8 dpi are drawn: a zoom of 0.05 on a 96 dpi screen would give only 5.
    const int dpi = qMax(8, qRound(logicalDpiX() * zoom));
    QImage image = RenderReportPage(FPages->Page(FPage), dpi, FPictures);
    // The picture is drawn at zoom times the screen's resolution; shown at
    // one screen pixel per image pixel.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    FCanvas->setPixmap(QPixmap::fromImage(image));
    FCanvas->setMinimumSize(image.size());
}

void TReportPreviewWidget::FillThumbnails()
{
    // Clearing and refilling must not pass for the user choosing a page.
    const QSignalBlocker blocker(FThumbnails);
    FThumbnails->clear();
    for (int i = 0; i < PageCount() && i < 2000; ++i) {
        auto *item = new QListWidgetItem(QString::number(i + 1), FThumbnails);
        // Icons for the first pages only: a long report would keep the
        // preview waiting.
        if (i < 50)
            item->setIcon(QIcon(QPixmap::fromImage(RenderReportPage(FPages->Page(i), 12, FPictures))));
    }
    // The strip ends after 2000 items; for a page beyond that no row is selected.
    if (PageCount() > 0)
        FThumbnails->setCurrentRow(FPage);
}
