/*
 * Lays out a one-line progress strip with two labels, a progress bar and two buttons, on a
 * background gradient that shows the state. SetLook stores the state and requests a repaint;
 * paintEvent then picks the colours. Double clicks on the panel or its labels all end in the same
 * DoubleClicked signal.
 */
#include "app/ui/DownloadProgressPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {

struct TGradient {
    QColor First;
    QColor Second;
};

// Yellow stands for running, red for interrupted and green for finished. Finished leaves the
// switch and shares the return below it, so a value outside the cases also gives green.
TGradient gradientOf(DownloadProgressPanel::Look look)
{
    switch (look) {
    case DownloadProgressPanel::Look::Running:
        return {QColor(0xFA, 0xDE, 0x70), QColor(0xFF, 0xD8, 0x6C)};
    case DownloadProgressPanel::Look::Interrupted:
        return {QColor(0xFF, 0x77, 0x77), QColor(0xFF, 0x51, 0x51)};
    case DownloadProgressPanel::Look::Finished:
        break;
    }
    return {QColor(0xAA, 0xFF, 0xAA), QColor(0x6C, 0xFF, 0x6C)};
}

}

DownloadProgressPanel::DownloadProgressPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panGizmoVAPIProgress"));
    setFixedHeight(33);
    labDownloading = new QLabel(this);
    labDownloading->setObjectName(QStringLiteral("labDownloading"));
    labRemainingTime = new QLabel(this);
    labRemainingTime->setObjectName(QStringLiteral("labRemainingTime"));
    // Both labels show their text literally, without reading it as markup, and pass their events
    // through this panel's filter, which needs them for double clicks.
    for (QLabel *label : {labDownloading, labRemainingTime}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
    }
    VAPISearchProgressBar = new QProgressBar(this);
    VAPISearchProgressBar->setObjectName(QStringLiteral("VAPISearchProgressBar"));
    VAPISearchProgressBar->setTextVisible(true);
    VAPISearchProgressBar->setMinimumWidth(220);
    btnVAPISearchShow = new QPushButton(this);
    btnVAPISearchShow->setObjectName(QStringLiteral("btnVAPISearchShow"));
    btnResume = new QPushButton(this);
    btnResume->setObjectName(QStringLiteral("btnResume"));
    // Starts hidden, and a hidden widget takes no room in the layout until it is shown.
    btnResume->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(labDownloading);
    // The stretch of 1 gives the bar the spare width, as the other items have 0.
    layout->addWidget(VAPISearchProgressBar, 1);
    layout->addWidget(labRemainingTime);
    layout->addStretch(0);
    layout->addWidget(btnVAPISearchShow);
    layout->addWidget(btnResume);
}

void DownloadProgressPanel::SetLook(Look look)
{
    FLook = look;
    update();
}

void DownloadProgressPanel::paintEvent(QPaintEvent *event)
{
    const TGradient colours = gradientOf(FLook);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, colours.First);
    gradient.setColorAt(1, colours.Second);
    // The temporary painter ends with this statement. It must be gone before QFrame::paintEvent
    // opens its own, because a widget can have only one active painter.
    QPainter(this).fillRect(rect(), gradient);
    QFrame::paintEvent(event);
}

void DownloadProgressPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit DoubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}

bool DownloadProgressPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == labDownloading || watched == labRemainingTime) && event->type() == QEvent::MouseButtonDblClick) {
        emit DoubleClicked();
        // Stops the event here. Otherwise it could travel on from the label to the panel, whose
        // own handler would emit the signal a second time.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
