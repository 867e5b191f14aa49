/*
 * Draws the splash picture once, in the constructor, and afterwards only copies it to the window,
 * so repainting during start-up stays cheap. The title, version and slogan are read at that
 * moment, so the settings and the translation have to be ready before the window is created.
 * ShowAndPaint brings the window up, and Repaint is for calls between the start-up steps.
 */
#include "FormVorelDlgStartApplication.h"

#include "app/ProgramIdentity.h"
#include "framework/TarnSettings.h"
#include "framework/ui/ShowPainted.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// Picture and window both take these sizes, so the pixmap drawn at 0, 0 covers the window exactly.
constexpr int SplashWidth = 586;
constexpr int SplashHeight = 376;

// A stamp with a perforated edge on a blue ground, the program's name and
// version beside it.
QPixmap drawSplash()
{
    QPixmap picture(SplashWidth, SplashHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, SplashHeight);
    ground.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    ground.setColorAt(1, QColor(0x0e, 0x2a, 0x52));
    painter.fillRect(picture.rect(), ground);

    const QRectF stamp(48, 78, 176, 220);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf7, 0xf1, 0xe3));
    painter.drawRect(stamp);
    // The perforation is painted with the ground's own gradient. Its coordinates belong to the
    // whole picture and not to each circle, so the half circles match the blue around the stamp
    // and look cut out.
    painter.setBrush(ground);
    // Steps of 16 from 48 to 224 give 12 circles, with one on each corner.
    for (qreal x = stamp.left(); x <= stamp.right(); x += 16) {
        painter.drawEllipse(QPointF(x, stamp.top()), 5, 5);
        painter.drawEllipse(QPointF(x, stamp.bottom()), 5, 5);
    }
    // The height of 220 isn't a multiple of 16, so this column ends at 286; the bottom corners at
    // 298 come from the row above.
    for (qreal y = stamp.top(); y <= stamp.bottom(); y += 16) {
        painter.drawEllipse(QPointF(stamp.left(), y), 5, 5);
        painter.drawEllipse(QPointF(stamp.right(), y), 5, 5);
    }
    painter.setBrush(QColor(0xc8, 0x3e, 0x3a));
    painter.drawRect(stamp.adjusted(22, 22, -22, -22));
    painter.setPen(QColor(0xf7, 0xf1, 0xe3));
    QFont letter = painter.font();
    letter.setPixelSize(110);
    letter.setBold(true);
    painter.setFont(letter);
    painter.drawText(stamp.adjusted(22, 22, -22, -22), Qt::AlignCenter, QStringLiteral("V"));

    painter.setPen(Qt::white);
    // Starts from the letter's font and so stays bold; the smaller lines below have to turn that
    // off.
    QFont title = painter.font();
    title.setPixelSize(54);
    painter.setFont(title);
    painter.drawText(QRectF(260, 120, 310, 70), Qt::AlignLeft | Qt::AlignVCenter, ApplicationTitle());
    QFont line = painter.font();
    line.setPixelSize(18);
    line.setBold(false);
    painter.setFont(line);
    painter.drawText(QRectF(262, 196, 310, 30), Qt::AlignLeft | Qt::AlignVCenter, Settings.AppVersionShow);
    // Centred where one line was, so a longer translation takes a second line.
    painter.drawText(QRectF(262, 275, 310, 60), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QCoreApplication::translate("TfrmVorelDlgStartApplication", "Stamp collection manager"));
    return picture;
}

}

TfrmVorelDlgStartApplication::TfrmVorelDlgStartApplication(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), FPicture(drawSplash())
{
    setObjectName(QStringLiteral("frmVorelDlgStartApplication"));
    setFixedSize(SplashWidth, SplashHeight);
    // Needs the fixed size set above, since rect() gives the offset to the window's middle. The
    // available geometry leaves out task bars and docks.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmVorelDlgStartApplication::ShowAndPaint()
{
    ShowPainted(this);
}

void TfrmVorelDlgStartApplication::Repaint()
{
    repaint();
    // Between the steps the window system's events are answered too, so no
    // window of the program stays unanswered for the whole start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmVorelDlgStartApplication::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, FPicture);
}
