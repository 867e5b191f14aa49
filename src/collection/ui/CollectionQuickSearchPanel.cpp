/*
 * Lays out a foldable heading above a grid of search buttons and passes menu choices on to the
 * link actions. The marketplace buttons share one menu, so an event filter notes in FMenuSite
 * which button was used last, and the menu actions read it when they are triggered. Width decides
 * the number of columns and, with the fold state, the fixed height: arrangeButtons works out the
 * columns and then calls SetTag, which sets the height from them.
 */
#include "collection/ui/CollectionQuickSearchPanel.h"

#include "collection/ui/CollectionLinkActions.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CollectionQuickSearchPanel::CollectionQuickSearchPanel(CollectionLinkActions &links, QWidget *parent)
    : QWidget(parent), FLinks(links)
{
    setObjectName(QStringLiteral("panQuickOnlineSearch"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    auto *header = new QHBoxLayout;
    FCaption = new QLabel(this);
    FCaption->setWordWrap(true);
    imgbtnQuickOnlineSearch = new QToolButton(this);
    imgbtnQuickOnlineSearch->setObjectName(QStringLiteral("imgbtnQuickOnlineSearch"));
    imgbtnQuickOnlineSearch->setAutoRaise(true);
    imgbtnQuickOnlineSearch->setFixedSize(18, 18);
    header->addWidget(FCaption, 1);
    header->addWidget(imgbtnQuickOnlineSearch);
    layout->addLayout(header);

    bpmQuickOnlineSearch = new QMenu(this);
    bpmQuickOnlineSearch->setObjectName(QStringLiteral("bpmQuickOnlineSearch"));
    // Kinds count from 1 to 4 and the array from 0, so kind 3 sits at index 2. The texts are left
    // empty here and filled in by Retranslate.
    for (int kind = 1; kind <= 4; ++kind) {
        QAction *search = bpmQuickOnlineSearch->addAction(QString());
        search->setObjectName(QStringLiteral("acnQuickOnlineSearchPar%1").arg(kind));
        // FMenuSite is read at the click, not captured now, because one action serves several
        // sites.
        connect(search, &QAction::triggered, this, [this, kind] { FLinks.QuickOnlineSearch(FMenuSite, kind); });
        acnQuickOnlineSearchPar[kind - 1] = search;
    }

    FButtons = new QWidget(this);
    FGrid = new QGridLayout(FButtons);
    FGrid->setContentsMargins(0, 0, 0, 0);
    FGrid->setSpacing(2);
    // This button has no menu and no event filter, so pressing it leaves FMenuSite as it was.
    btnQuickOnlineSearchColnect = new QToolButton(FButtons);
    btnQuickOnlineSearchColnect->setObjectName(QStringLiteral("btnQuickOnlineSearchColnect"));
    btnQuickOnlineSearchColnect->setDefaultAction(links.acnGoToColnect);
    btnQuickOnlineSearchbidStart =
        siteButton("btnQuickOnlineSearchbidStart", links.acnQuickOnlineSearchHipStamp, TMarketplace::HipStamp);
    btnQuickOnlineSearchDelcampe =
        siteButton("btnQuickOnlineSearchDelcampe", links.acnQuickOnlineSearchDelcampe, TMarketplace::Delcampe);
    btnQuickOnlineSearcheBay = siteButton("btnQuickOnlineSearcheBay", links.acnQuickOnlineSearchEBay, TMarketplace::EBay);
    for (QToolButton *button : buttons())
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // FColumns starts at 0, so this first call places the buttons whatever the width is. It needs
    // the panel's layout, the grid and the four buttons to exist.
    arrangeButtons();
    layout->addWidget(FButtons);
    connect(imgbtnQuickOnlineSearch, &QToolButton::pressed, this, [this] { SetTag(FTag == 0 ? 1 : 0); });
    SetTag(0);
    Retranslate();
}

// A marketplace button: a click searches country and year, its menu the
// other combinations on the same site.
QToolButton *CollectionQuickSearchPanel::siteButton(const char *name, QAction *search, TMarketplace site)
{
    auto *button = new QToolButton(FButtons);
    button->setObjectName(QLatin1String(name));
    button->setDefaultAction(search);
    button->setMenu(bpmQuickOnlineSearch);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setFocusPolicy(Qt::StrongFocus);
    // The site travels with the button as a number, from which eventFilter reads it back.
    button->setProperty("site", int(site));
    button->installEventFilter(this);
    return button;
}

// The menu searches on the site of the button last pressed or focused.
bool CollectionQuickSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the button handles the press, so the site is already right when that
    // same press opens the menu.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        FMenuSite = TMarketplace(watched->property("site").toInt());
    return QWidget::eventFilter(watched, event);
}

QList<QToolButton *> CollectionQuickSearchPanel::buttons() const
{
    return {btnQuickOnlineSearchColnect, btnQuickOnlineSearchbidStart, btnQuickOnlineSearchDelcampe,
            btnQuickOnlineSearcheBay};
}

// Two side by side where both names fit, else one under the other, so no
// name is cut in a narrow pane or a language with longer names.
void CollectionQuickSearchPanel::arrangeButtons()
{
    int widest = 0;
    for (const QToolButton *button : buttons())
        widest = std::max(widest, button->sizeHint().width());
    const QMargins margins = layout()->contentsMargins();
    // With a widest button of 100, side margins of 2 and a spacing of 2, two columns need 202
    // inside the margins, so a panel 206 wide gets two and one 205 wide gets one.
    const int columns = width() - margins.left() - margins.right() >= 2 * widest + FGrid->spacing() ? 2 : 1;
    if (columns != FColumns) {
        FColumns = columns;
        const QList<QToolButton *> all = buttons();
        for (QToolButton *button : all)
            FGrid->removeWidget(button);
        // Row and column follow from the index: in two columns button 3 goes to row 1, column 1;
        // in one column it goes to row 3, column 0.
        for (int i = 0; i < all.size(); ++i)
            FGrid->addWidget(all.at(i), i / columns, i % columns);
    }
    // The height depends on the columns, so it is set again with the fold state unchanged. The
    // resize this may cause comes back here with the same width and finds the same columns, so it
    // settles.
    SetTag(FTag);
}

void CollectionQuickSearchPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeButtons();
}

void CollectionQuickSearchPanel::SetTag(int tag)
{
    FTag = tag;
    FButtons->setVisible(tag == 0);
    // Open, the panel is 89 high with two columns and 89 + 56 = 145 with one; closed it is 20 in
    // either case.
    setFixedHeight(tag != 0 ? ClosedHeight : FColumns == 2 ? OpenHeight : OpenHeight + OneColumnExtraHeight);
    imgbtnQuickOnlineSearch->setIcon(style()->standardIcon(tag == 0 ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
}

void CollectionQuickSearchPanel::Retranslate()
{
    FCaption->setText(tr("Quick online search"));
    // The order must match the kinds set up in the constructor: text i belongs to kind i + 1.
    // QT_TR_NOOP only marks the texts for extraction; tr looks them up in the loop.
    const char *const kinds[] = {QT_TR_NOOP("Country + Series + Year of Issue"), QT_TR_NOOP("Country + Year of Issue"),
                                 QT_TR_NOOP("Country + Michel No."), QT_TR_NOOP("Series + Year of Issue")};
    for (int i = 0; i < 4; ++i)
        acnQuickOnlineSearchPar[i]->setText(tr(kinds[i]));
}

void CollectionQuickSearchPanel::changeEvent(QEvent *event)
{
    // Qt sends this when a translator is installed or removed; texts already set do not change by
    // themselves.
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
        arrangeButtons();
    }
    QWidget::changeEvent(event);
}
