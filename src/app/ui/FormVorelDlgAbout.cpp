/*
 * Builds a dialog of fixed size from plain labels in one column, with a Close button at the bottom
 * right. All texts are composed once in the constructor, so the title and version are those in
 * force when the dialog is created.
 */
#include "FormVorelDlgAbout.h"

#include "app/ProgramIdentity.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/ui/ControlPasses.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text format keeps Qt from reading a title or version with angle brackets as markup; the
// object name lets the label be found by name.
QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setTextFormat(Qt::PlainText);
    return result;
}

}

TfrmVorelDlgAbout::TfrmVorelDlgAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelDlgAbout"));
    setWindowTitle(tr("About"));
    setFixedSize(391, 378);
    auto *layout = new QVBoxLayout(this);
    labAboutApp = label("labAboutApp", ApplicationTitle(), this);
    QFont big = labAboutApp->font();
    big.setPixelSize(25);
    labAboutApp->setFont(big);
    labVersion1 = label("labVersion1", Settings.AppVersionShow, this);
    auto *heading = label("labAboutHeading", tr("About Vorelia"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    labVersion2 = label("labVersion2", ResString(rsProductName) + QLatin1Char(' ') + Settings.AppVersionShow, this);
    auto *engine = label("labEngine", tr("Database powered by Firebird Database Engine v3.0 Embedded."), this);
    auto *catalogue = label("labColnect", tr("Automatic import powered by Colnect - free online database."), this);
    // Shares the heading's bold font, so this line has to come after that font is made.
    catalogue->setFont(bold);
    // The dialog can't widen beyond 391 pixels, so a long sentence or translation has to wrap.
    for (QLabel *text : {engine, catalogue})
        text->setWordWrap(true);
    for (QWidget *widget : std::initializer_list<QWidget *>{labAboutApp, labVersion1, heading, labVersion2, engine,
                                                            catalogue})
        layout->addWidget(widget);
    // Takes the spare height, which keeps the labels together at the top and the button at the
    // bottom.
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    auto *btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
}

void TfrmVorelDlgAbout::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}
