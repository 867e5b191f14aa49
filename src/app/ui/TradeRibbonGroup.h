#pragma once

class QWidget;
class TRibbonTab;

// The Collections tab's ribbon group "Purchases and Sales": the browser's
// "Add Purchase" and "Add Sale" for the selected records.
void AddTradeRibbonGroup(TRibbonTab *tab, QWidget *browser);
