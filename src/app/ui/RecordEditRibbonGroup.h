#pragma once

class QWidget;
class TRibbonTab;

// The "Edit" group of the Collections ribbon tab: "Add Stamp Manually",
// "Edit Stamp", "Clone Existing Stamp", "Delete Stamps" and the bulk edits
// (form- and table-style) bound to the browser's own actions. Added once; a
// second call for a tab that has the group does nothing.
void AddRecordEditGroup(TRibbonTab *tab, QWidget *browser);
