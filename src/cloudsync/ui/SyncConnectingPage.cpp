/*
 * Shows how a sign-in is going, with a heading, a status line and a button to connect. The page
 * does no connecting itself: the owning dialog sets the text, decides when the button is visible
 * and reacts to ConnectRequested.
 */
#include "cloudsync/ui/SyncConnectingPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *SyncPageHeading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    // Scales whatever size the label starts with, so a 10 point font becomes 13 points.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

SyncConnectingPage::SyncConnectingPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tsConnecting"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SyncPageHeading(this, tr("Connecting to DropBox")));
    labPage11 = new QLabel(tr("Connecting to DropBox. Please wait . . ."), this);
    labPage11->setObjectName(QStringLiteral("labPage11"));
    // Status texts can be error messages, and plain text keeps any angle brackets in them from
    // being read as markup.
    labPage11->setTextFormat(Qt::PlainText);
    labPage11->setWordWrap(true);
    layout->addWidget(labPage11);
    btnConnectToDropBox = new QPushButton(tr("Connect to DropBox"), this);
    btnConnectToDropBox->setObjectName(QStringLiteral("btnConnectToDropBox"));
    // Stays hidden until the owner calls ShowConnectButton(true), so it is not offered during the
    // first attempt.
    btnConnectToDropBox->hide();
    connect(btnConnectToDropBox, &QPushButton::clicked, this, &SyncConnectingPage::ConnectRequested);
    layout->addWidget(btnConnectToDropBox, 0, Qt::AlignLeft);
    layout->addStretch();
}

void SyncConnectingPage::SetStatus(const QString &text)
{
    labPage11->setText(text);
}

void SyncConnectingPage::ShowConnectButton(bool on)
{
    btnConnectToDropBox->setVisible(on);
}
