/*
 * Shows a caption over a fixed note, with a second, initially hidden panel repeating the caption,
 * and refills the three labels on every language change.
 */
#include "FormModulePlaceholder.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmModulePlaceholder::TfrmModulePlaceholder(const QString &caption, QWidget *parent)
    : QWidget(parent), FCaption(caption)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    FTitle = new QLabel(this);
    QFont big = FTitle->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    FTitle->setFont(big);
    FTitle->setAlignment(Qt::AlignCenter);
    FNote = new QLabel(this);
    FNote->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(FTitle);
    layout->addWidget(FNote);
    layout->addStretch(2);

    FNavBarControl = new QWidget(this);
    // A dynamic property, readable by name through QObject without this class's declaration.
    FNavBarControl->setProperty("Tag", 1);
    auto *panelLayout = new QVBoxLayout(FNavBarControl);
    FPanelNote = new QLabel(FNavBarControl);
    FPanelNote->setWordWrap(true);
    panelLayout->addWidget(FPanelNote);
    panelLayout->addStretch(1);
    FNavBarControl->hide();
    // Runs last because it writes to all three labels.
    Retranslate();
}

void TfrmModulePlaceholder::FormActivate(bool)
{
    ++FActivations;
}

void TfrmModulePlaceholder::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void TfrmModulePlaceholder::Retranslate()
{
    // The stored caption is itself the translation key, so it has to stay untranslated; a caption
    // with no translation shows as it is.
    FTitle->setText(tr(FCaption.toUtf8().constData()));
    FNote->setText(tr("This module is not available yet."));
    FPanelNote->setText(tr(FCaption.toUtf8().constData()));
}
