/*
 * Builds a strip with a close button, a tick box, the text of a filter and a customize button, and
 * forwards the user's actions to CloseClicked, EnabledChanged and CustomizeClicked. It applies no
 * filter itself. It starts hidden, ShowCriterion brings it up and Clear hides it again. Changes to
 * the tick made through its methods are silent, so EnabledChanged follows the user's own clicks.
 */
#include "collection/ui/FilterBuilderStrip.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

FilterBuilderStrip::FilterBuilderStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panFilterBuilder"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    imgbtnFilterBuilderClose = new QToolButton(this);
    imgbtnFilterBuilderClose->setObjectName(QStringLiteral("imgbtnFilterBuilderClose"));
    imgbtnFilterBuilderClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    imgbtnFilterBuilderClose->setAutoRaise(true);
    chkFilterBuilderEnabled = new QCheckBox(this);
    chkFilterBuilderEnabled->setObjectName(QStringLiteral("chkFilterBuilderEnabled"));
    labFilterBuilderText = new QLabel(this);
    // Filter text can contain characters such as < and &, which automatic detection might take for
    // rich text; plain text shows them as they are.
    labFilterBuilderText->setTextFormat(Qt::PlainText);
    labFilterBuilderText->setObjectName(QStringLiteral("labFilterBuilderText"));
    labFilterBuilderText->setWordWrap(true);
    btnFilterBuilderCustomize = new QPushButton(this);
    btnFilterBuilderCustomize->setObjectName(QStringLiteral("btnFilterBuilderCustomize"));
    layout->addWidget(imgbtnFilterBuilderClose);
    layout->addWidget(chkFilterBuilderEnabled);
    layout->addWidget(labFilterBuilderText, 1);
    layout->addWidget(btnFilterBuilderCustomize);
    // Reacts as soon as the button goes down, while the customize button waits for the full click.
    connect(imgbtnFilterBuilderClose, &QToolButton::pressed, this, &FilterBuilderStrip::CloseClicked);
    connect(chkFilterBuilderEnabled, &QCheckBox::toggled, this, &FilterBuilderStrip::EnabledChanged);
    connect(btnFilterBuilderCustomize, &QPushButton::clicked, this, &FilterBuilderStrip::CustomizeClicked);
    Retranslate();
    hide();
}

// A criterion comes up ticked, even if the previous one had been switched off.
void FilterBuilderStrip::ShowCriterion(const QString &caption)
{
    // toggled also fires when code changes the tick, so without the blocker this call would look
    // like the user enabling the filter.
    const QSignalBlocker quiet(chkFilterBuilderEnabled);
    chkFilterBuilderEnabled->setChecked(true);
    labFilterBuilderText->setText(caption);
    labFilterBuilderText->show();
    show();
}

void FilterBuilderStrip::Clear()
{
    const QSignalBlocker quiet(chkFilterBuilderEnabled);
    chkFilterBuilderEnabled->setChecked(false);
    labFilterBuilderText->clear();
    hide();
}

bool FilterBuilderStrip::Enabled() const
{
    return chkFilterBuilderEnabled->isChecked();
}

// Changes the tick alone. Text and visibility stay, so a criterion can remain on display while it
// is switched off.
void FilterBuilderStrip::SetTicked(bool ticked)
{
    const QSignalBlocker quiet(chkFilterBuilderEnabled);
    chkFilterBuilderEnabled->setChecked(ticked);
}

// The criterion text comes from the caller and is not translated here; after a language switch it
// keeps its old wording until ShowCriterion is called again.
void FilterBuilderStrip::Retranslate()
{
    btnFilterBuilderCustomize->setText(tr("Customize..."));
}

void FilterBuilderStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}
