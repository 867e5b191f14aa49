/*
 * Lays out the paging edits, their two buttons and the filter and count labels, and converts
 * between the edits' text and a PagingWindow. The bar does no paging itself: it passes the clicks
 * on as signals, and the owner reads the window, works out the next one and shows it here.
 * Captions are likewise handed in from outside.
 */
#include "collection/ui/CollectionPagingBar.h"

#include "framework/PlainHint.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CollectionPagingBar::CollectionPagingBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panPaging"));
    setFixedHeight(38);
    auto *filterLayout = new QHBoxLayout(this);
    filterLayout->setContentsMargins(6, 4, 6, 4);
    btnItemsPrior = new QPushButton(QStringLiteral("<"), this);
    btnItemsPrior->setObjectName(QStringLiteral("btnItemsPrior"));
    dbeParItemsFrom = new QLineEdit(this);
    dbeParItemsFrom->setObjectName(QStringLiteral("dbeParItemsFrom"));
    dbeParItemsTo = new QLineEdit(this);
    dbeParItemsTo->setObjectName(QStringLiteral("dbeParItemsTo"));
    btnItemsNext = new QPushButton(QStringLiteral(">"), this);
    btnItemsNext->setObjectName(QStringLiteral("btnItemsNext"));
    for (QLineEdit *edit : {dbeParItemsFrom, dbeParItemsTo})
        edit->setMaximumWidth(80);
    for (QPushButton *button : {btnItemsPrior, btnItemsNext})
        button->setMaximumWidth(32);
    labItemsCount = new QLabel(this);
    labItemsCount->setObjectName(QStringLiteral("labItemsCount"));
    labItemsCount->setVisible(false);
    labFilterCaption = new QLabel(this);
    // Keeps a caption containing "<" or "&" from being taken for rich text.
    labFilterCaption->setTextFormat(Qt::PlainText);
    labFilterCaption->setObjectName(QStringLiteral("labFilterCaption"));
    labFilterCaption->setVisible(false);
    labFilterActive = new QLabel(this);
    labFilterActive->setObjectName(QStringLiteral("labFilterActive"));
    labFilterActive->setStyleSheet(QStringLiteral("color: red;"));
    labFilterActive->setVisible(false);
    filterLayout->addWidget(labFilterCaption);
    filterLayout->addWidget(labFilterActive);
    filterLayout->addStretch();
    filterLayout->addWidget(btnItemsPrior);
    filterLayout->addWidget(dbeParItemsFrom);
    filterLayout->addWidget(dbeParItemsTo);
    filterLayout->addWidget(btnItemsNext);
    filterLayout->addWidget(labItemsCount);
    // The signals carry no window; a receiver gets the typed one from Window().
    connect(btnItemsNext, &QPushButton::clicked, this, &CollectionPagingBar::NextClicked);
    connect(btnItemsPrior, &QPushButton::clicked, this, &CollectionPagingBar::PriorClicked);
}

PagingWindow CollectionPagingBar::Window() const
{
    // Nothing is checked here: " 20 " gives 20, "abc" or an empty edit gives 0, and a from above
    // to is returned as it is, so callers must put the range right.
    return PagingWindow{dbeParItemsFrom->text().trimmed().toLongLong(), dbeParItemsTo->text().trimmed().toLongLong()};
}

void CollectionPagingBar::ShowWindow(const PagingWindow &window)
{
    dbeParItemsFrom->setText(QString::number(window.from));
    dbeParItemsTo->setText(QString::number(window.to));
}

void CollectionPagingBar::ShowCountCaption(const QString &text, bool visible)
{
    labItemsCount->setText(text);
    labItemsCount->setVisible(visible);
}

void CollectionPagingBar::ShowFilterCaption(const QString &text, const QString &hint)
{
    labFilterCaption->setText(text);
    labFilterCaption->setToolTip(PlainHint(hint));
    // Visibility follows the text, so an empty text is the way to hide the caption.
    labFilterCaption->setVisible(!text.isEmpty());
}

void CollectionPagingBar::SetFilterCaptionRed(bool red)
{
    labFilterCaption->setStyleSheet(red ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
}

bool CollectionPagingBar::FilterCaptionShown() const
{
    // Asks for the text rather than isVisible(), which would be false whenever the bar or its
    // window is hidden.
    return !labFilterCaption->text().isEmpty();
}

void CollectionPagingBar::ShowFilterActive(bool active)
{
    labFilterActive->setVisible(active);
}

// The owner has to call this once after construction and again on a language change: the
// constructor leaves the label without text, and the bar does not watch for the change.
void CollectionPagingBar::Retranslate()
{
    labFilterActive->setText(QCoreApplication::translate("TfrmVorelCollection", "(Filter Active)"));
}
