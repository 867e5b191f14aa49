#include "app/ui/CollectionModuleRibbon.h"

#include "app/ui/CollectionFilterRibbonGroup.h"
#include "app/ui/CollectionPrintingRibbonGroup.h"
#include "app/ui/CollectionViewRibbonGroup.h"
#include "app/ui/OnlineSearchSetup.h"
#include "app/ui/RecordEditRibbonGroup.h"

void AddCollectionModuleGroups(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browser)
{
    AddCollectionViewGroup(tab, browser);
    AddRecordEditGroup(tab, browser);
    AddCollectionPrintingGroup(tab, browser);
    AddCollectionFilterGroup(tab, browser);
    SetUpOnlineSearch(window, tab, browser);
}
