#pragma once

class QWidget;
class TRibbonTab;

// The "Printing" group of the Collections ribbon tab: "Print Preview" bound
// to the browser's own action. Added once; a second call for a tab that has
// the group does nothing.
void AddCollectionPrintingGroup(TRibbonTab *tab, QWidget *browser);
