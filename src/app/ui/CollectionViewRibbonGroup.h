#pragma once

class QWidget;
class TRibbonTab;

// The "View" group of the Collections ribbon tab: the "Table View" menu of
// the four record views and the three picture-size buttons, bound to the
// browser's own actions, so the pressed entries follow the browser's state.
// Beside it the "Customization" group with the "Customize Table" menu.
// Added once; a second call for a tab that has the group does nothing.
void AddCollectionViewGroup(TRibbonTab *tab, QWidget *browser);
