#pragma once

#include "exchange/ReportPageStore.h"
#include "exchange/ReportPainter.h"

#include <QWidget>

class QListWidget;
class QScrollArea;
class QLabel;

// Shows prepared pages one at a time: zoom by factor, to the page width or
// the whole page, page moves, and a strip of page thumbnails.
class TReportPreviewWidget : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Factor, PageWidth, WholePage };

    explicit TReportPreviewWidget(QWidget *parent = nullptr);

    // The pages shown (kept by the caller); shows the first.
    void SetPages(const TReportPageStore *pages, TReportPictureSource pictures);
    int PageCount() const;
    int CurrentPage() const { return FPage; }   // from 0
    double Zoom() const;
    ZoomMode Mode() const { return FMode; }
    // Vertical scroll position on the page, in pixels.
    int VerticalPosition() const;

    void SetZoom(double zoom);
    void SetZoomMode(ZoomMode mode);
    // Plus or minus 0.25, at least 0.25: the page stays; the vertical
    // position stays when the new zoom is 0.75 or more, else the page shows
    // from its top.
    void ZoomIn();
    void ZoomOut();
    void GoToPage(int page);
    void FirstPage() { GoToPage(0); }
    void PriorPage() { GoToPage(FPage - 1); }
    void NextPage() { GoToPage(FPage + 1); }
    void LastPage() { GoToPage(PageCount() - 1); }
    void SetThumbnailsVisible(bool visible);
    bool ThumbnailsVisible() const;

signals:
    void PageChanged(int current, int count);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void StepZoom(double step);
    void Render();
    void FillThumbnails();

    const TReportPageStore *FPages = nullptr;
    TReportPictureSource FPictures;
    QScrollArea *FScroll;
    QLabel *FCanvas;
    QListWidget *FThumbnails;
    ZoomMode FMode = ZoomMode::PageWidth;
    double FZoom = 1.0;
    int FPage = 0;
};
