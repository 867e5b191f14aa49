/*
 * Shows databases as multi-line cards in a list and colours them by flag and selection. Adding a
 * card or moving the selection recolours the whole list through UpdateColours(). Code that removes
 * a card has to call that method itself.
 */
#include "cloudsync/ui/SyncCards.h"

#include "framework/DataModuleTarnel.h"

namespace {

// The member pointer lets one helper read whichever style is asked for. The fallback covers both a
// missing data module and a style without a valid colour.
QColor styleColour(TCellStyle TDMTarnel::*style, const QColor &fallback)
{
    return DMTarnel && (DMTarnel->*style).Color.isValid() ? (DMTarnel->*style).Color : fallback;
}

// The flag is stored in the item itself, so it stays with its card when rows shift.
constexpr int FlaggedRole = Qt::UserRole + 1;

}

SyncCards::SyncCards(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(4);
    connect(this, &QListWidget::currentRowChanged, this, [this] { UpdateColours(); });
}

void SyncCards::AddCard(const QStringList &lines, bool flagged)
{
    // Passing the list as parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(lines.join(QLatin1Char('\n')), this);
    item->setData(FlaggedRole, flagged);
    UpdateColours();
}

void SyncCards::UpdateColours()
{
    const QColor white = styleColour(&TDMTarnel::scWhite, QColor(Qt::white));
    const QColor blue = styleColour(&TDMTarnel::scBlueLight, QColor(0xd6, 0xe8, 0xfa));
    const QColor red = styleColour(&TDMTarnel::scRedLight, QColor(0xff, 0xd0, 0xd0));
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *card = item(row);
        card->setBackground(card->data(FlaggedRole).toBool() ? red : row == currentRow() ? blue : white);
    }
    // The selected card is painted in the selection colours: its own.
    QPalette colours = palette();
    const QListWidgetItem *selected = currentItem();
    colours.setColor(QPalette::Highlight, selected ? selected->background().color() : blue);
    colours.setColor(QPalette::HighlightedText, QColor(Qt::black));
    setPalette(colours);
}

QString CardMomentText(const QDateTime &moment)
{
    return moment.isValid() ? QLocale().toString(moment, QLocale::ShortFormat) : QString();
}
