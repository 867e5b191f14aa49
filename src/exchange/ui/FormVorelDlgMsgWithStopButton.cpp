#include "exchange/ui/FormVorelDlgMsgWithStopButton.h"

#include <QLabel>
#include <QPushButton>

TfrmVorelDlgMsgWithStopButton::TfrmVorelDlgMsgWithStopButton(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint), btnStop(new QPushButton(tr("Stop"), this)),
      lblMessage(new QLabel(tr("Loading report .... "), this))
{
    setObjectName(QStringLiteral("frmVorelDlgMsgWithStopButton"));
    setFixedSize(390, 149);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0x2b, 0x57, 0x9a));
    setPalette(look);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont font = lblMessage->font();
    font.setItalic(true);
    font.setPixelSize(16);
    lblMessage->setFont(font);
    lblMessage->setStyleSheet(QStringLiteral("color: white"));
    lblMessage->move(16, 16);
    lblMessage->adjustSize();
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setFixedSize(75, 25);
    btnStop->setFocusPolicy(Qt::NoFocus);
    btnStop->setCursor(Qt::ArrowCursor);
    btnStop->move(16, height() - 25 - 12);
}

void TfrmVorelDlgMsgWithStopButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *owner = parentWidget())
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
}
