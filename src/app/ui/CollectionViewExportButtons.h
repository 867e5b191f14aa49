#pragma once

class TRibbonTab;
class QWidget;

// The browser's printouts of its views and its "Export View" menu in the
// ribbon's "View" group (added once, when the group and the actions exist).
void AddCollectionViewExportButtons(TRibbonTab *tab, QWidget *browser);
