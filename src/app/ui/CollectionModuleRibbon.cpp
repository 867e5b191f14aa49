/*
 * Fills the Collections ribbon tab by calling the separate group builders in a fixed order, then
 * extends the import and export menus. The builders find each other's results by object name, so
 * an action or group must exist before the step that looks it up.
 */
#include "app/ui/CollectionModuleRibbon.h"

#include "app/ui/CollectionFilterRibbonGroup.h"
#include "app/ui/CollectionLinksRibbonGroups.h"
#include "app/ui/ColnectExchangeSetup.h"
#include "app/ui/CollectionPrintingRibbonGroup.h"
#include "app/ui/CollectionViewRibbonGroup.h"
#include "app/ui/CollectionViewExportButtons.h"
#include "app/ui/DataExportMenu.h"
#include "app/ui/DataImportMenu.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/OnlineSearchSetup.h"
#include "app/ui/OnlineUpdateSetup.h"
#include "app/ui/RecordEditRibbonGroup.h"
#include "app/ui/TradeRibbonGroup.h"

#include <QToolButton>

void AddCollectionModuleGroups(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browser)
{
    AddCollectionViewGroup(tab, browser);
    // Needs the "tbView" group made by the line above and does nothing without it.
    AddCollectionViewExportButtons(tab, browser);
    AddRecordEditGroup(tab, browser);
    AddTradeRibbonGroup(tab, browser);
    AddCollectionPrintingGroup(tab, browser);
    AddCollectionFilterGroup(tab, browser);
    AddCollectionLinksGroups(tab, browser);
    SetUpOnlineSearch(window, tab, browser);
    SetUpOnlineUpdate(window, tab, browser);
    SetUpColnectExchange(window, tab, browser);
    // Runs after SetUpColnectExchange, which creates the acnImportFromColnectAccount action that
    // this menu picks up by name.
    AddDataImportActions(window.findChild<QToolButton *>(QStringLiteral("btnSubImportData")), browser);
    AddDataExportActions(window.findChild<QToolButton *>(QStringLiteral("btnSubExportData")), browser);
}
