#pragma once

class QWidget;
class TRibbonTab;

// The Collections ribbon's filter group: the quick filter's panel, pressed
// while it is expanded, "Clear Filter", the filter builder and the advanced
// sort; the buttons show the browser's actions.
void AddCollectionFilterGroup(TRibbonTab *tab, QWidget *browser);
