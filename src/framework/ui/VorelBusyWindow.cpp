/*
 * Builds, places and paints the small window that shows a status line during long work. A subclass
 * supplies the first text through DefaultStatus and calls InitStatus once it is constructed;
 * ShowBusy then centres the window and waits for it to be painted. FDefaultStatus keeps the text
 * set by default, which is how a language switch tells it from one the caller has set.
 */
#include "VorelBusyWindow.h"

#include "ShowPainted.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>

namespace {

QWidget *mainWindow()
{
    // Before a main window is visible this finds none, and the busy window then has no parent.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

// The background picture: a blue gradient with a perforated frame, the edge
// of a stamp.
const QPixmap &backgroundPicture()
{
    // Drawn at the first paint and kept for all busy windows. A pixmap needs the application
    // object, so it cannot be built during static initialisation.
    static const QPixmap picture = [] {
        QPixmap image(390, 149);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 390, 149);
        gradient.setColorAt(0, QColor(16, 83, 123));
        gradient.setColorAt(1, QColor(46, 134, 186));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QPen(QColor(255, 255, 255, 90), 1.5, Qt::DotLine, Qt::RoundCap));
        painter.drawRect(QRectF(8.5, 8.5, 373, 132));
        return image;
    }();
    return picture;
}

}

TVorelBusyWindow::TVorelBusyWindow(QWidget *owner, const QString &labelName)
    : QWidget(owner ? owner->window() : mainWindow(),
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      FStatusLabel(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(390, 149);
    setCursor(Qt::WaitCursor);

    FStatusLabel->setObjectName(labelName);
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(16);
    font.setItalic(true);
    FStatusLabel->setFont(font);
    QPalette palette = FStatusLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    FStatusLabel->setPalette(palette);
    FStatusLabel->setGeometry(31, 33, 340, 24);
}

void TVorelBusyWindow::InitStatus()
{
    // DefaultStatus() is pure virtual here, so this class's constructor cannot call it.
    FDefaultStatus = DefaultStatus();
    FStatusLabel->setText(FDefaultStatus);
}

void TVorelBusyWindow::ShowBusy()
{
    const QWidget *centre = parentWidget();
    const QRect area = centre ? centre->frameGeometry()
                              : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    // For an owner at (100, 100) of 800 x 600 the centres are (499, 399) and (194, 74), so the
    // window moves to (305, 325).
    move(area.center() - rect().center());
    ShowPainted(this);
}

void TVorelBusyWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), FPanelColor);
    painter.drawPixmap(rect(), backgroundPicture());
}

void TVorelBusyWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A text that differs from the remembered default belongs to the caller and is left as it is.
    if (event->type() == QEvent::LanguageChange && FStatusLabel->text() == FDefaultStatus)
        InitStatus();
}
