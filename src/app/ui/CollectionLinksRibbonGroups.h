#pragma once

class QWidget;
class TRibbonTab;

// The Collections tab's "Colnect" and "Online Search" groups, bound to the
// browser's link actions by name.
void AddCollectionLinksGroups(TRibbonTab *tab, QWidget *browser);
