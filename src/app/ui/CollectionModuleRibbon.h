#pragma once

class QWidget;
class TfrmVorelMain;
class TRibbonTab;

// The Collections module's ribbon groups, added when its browser is created.
void AddCollectionModuleGroups(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browser);
