/*
 * Attaches an event filter to a window that recomputes its size limit at each layout request.
 */
#include "LeastWindowSize.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

class LeastSizeKeeper : public QObject {
public:
    LeastSizeKeeper(QWidget *window, QSize least, TLeastSizeKind kind)
        : QObject(window), FWindow(window), FLeast(least), FKind(kind)
    {
        window->installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow && event->type() == QEvent::LayoutRequest)
            Apply();
        // The event is only observed, so the window still handles it.
        return false;
    }

private:
    void Apply()
    {
        // Each dimension takes the larger value: least 300x200 with a layout minimum of 340x180
        // gives 340x200.
        const QSize size = FWindow->layout() ? FLeast.expandedTo(FWindow->layout()->minimumSize()) : FLeast;
        if (FKind == TLeastSizeKind::Fixed)
            FWindow->setFixedSize(size);
        else
            FWindow->setMinimumSize(size);
    }

    QWidget *FWindow;
    QSize FLeast;
    TLeastSizeKind FKind;
};

}

void KeepLeastWindowSize(QWidget *window, QSize least, TLeastSizeKind kind)
{
    // The window is the keeper's parent and deletes it.
    new LeastSizeKeeper(window, least, kind);
}
