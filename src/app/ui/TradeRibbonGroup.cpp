/*
 * Adds a ribbon group with one button for purchases and one for sales, both bound to actions found
 * by name in the browser. The browser's actions must therefore exist first; if either is absent,
 * nothing is added.
 */
#include "app/ui/TradeRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {


// Keeps the group's caption in the interface language. It is a child of the group it watches, so
// it needs no other owner.
class TradeGroupTexts : public QObject {
public:
    explicit TradeGroupTexts(TRibbonGroup *group) : QObject(group), FGroup(group)
    {
        group->installEventFilter(this);
        retext();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            retext();
        // The event is only observed; false passes it on to the group.
        return false;
    }

private:
    void retext() { FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Purchases and Sales")); }

    TRibbonGroup *FGroup;
};

}

void AddTradeRibbonGroup(TRibbonTab *tab, QWidget *browser)
{
    // The group's object name marks the tab as done, so a repeated call adds no second group.
    if (!tab || !browser || tab->findChild<TRibbonGroup *>(QStringLiteral("tbPurchasesSales")))
        return;
    auto *purchase = browser->findChild<QAction *>(QStringLiteral("acnPurchaseAddMulti"));
    auto *sale = browser->findChild<QAction *>(QStringLiteral("acnSaleAddMulti"));
    if (!purchase || !sale)
        return;
    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbPurchasesSales"), QString());
    group->AddLargeButton(purchase)->setObjectName(QStringLiteral("btnPurchaseAddMulti"));
    group->AddLargeButton(sale)->setObjectName(QStringLiteral("btnSaleAddMulti"));
    new TradeGroupTexts(group);
}
