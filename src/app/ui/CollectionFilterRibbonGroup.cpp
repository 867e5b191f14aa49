/*
 * Builds the filter group of a ribbon tab from actions looked up by object name in the browser.
 * The advanced search and filter builder actions are required, while clearing the search and the
 * advanced sort are added only if the browser has them. A small helper object owned by the group
 * keeps its caption in the interface language.
 */
#include "app/ui/CollectionFilterRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {


// The group is both parent and watched object, so the helper dies with it and FGroup stays valid.
class FilterGroupTexts : public QObject {
public:
    explicit FilterGroupTexts(TRibbonGroup *group) : QObject(group), FGroup(group)
    {
        group->installEventFilter(this);
        Retext();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            Retext();
        // The event is only observed; returning false lets the group handle it too.
        return false;
    }

private:
    void Retext() { FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Filter and Sort")); }

    TRibbonGroup *FGroup;
};

}

void AddCollectionFilterGroup(TRibbonTab *tab, QWidget *browser)
{
    if (!tab || !browser || tab->findChild<TRibbonGroup *>(QStringLiteral("tbCollFilter")))
        return;
    auto *advancedSearch = browser->findChild<QAction *>(QStringLiteral("acnAdvancedSearch"));
    auto *filterBuilder = browser->findChild<QAction *>(QStringLiteral("acnFilterBuilder"));
    // Tested before AddGroup, so a missing required action leaves no empty group behind.
    if (!advancedSearch || !filterBuilder)
        return;
    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbCollFilter"), QString());
    group->AddLargeButton(advancedSearch)->setObjectName(QStringLiteral("btnCollectionAdvancedSearch"));
    if (auto *clearSearch = browser->findChild<QAction *>(QStringLiteral("acnClearSearch")))
        group->AddLargeButton(clearSearch)->setObjectName(QStringLiteral("btnCollectionClearSearch"));
    group->AddLargeButton(filterBuilder)->setObjectName(QStringLiteral("btnFilterBuilder"));
    if (auto *advancedSort = browser->findChild<QAction *>(QStringLiteral("acnAdvancedSort")))
        group->AddLargeButton(advancedSort)->setObjectName(QStringLiteral("btnAdvancedSort"));
    new FilterGroupTexts(group);
}
