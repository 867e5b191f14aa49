#pragma once

class QWidget;
class TRibbonTab;

class QAction;

// The "Edit" group of the Collections ribbon tab, bound to the browser's own
// actions: "Add Stamp Manually" (with "Clone Existing Stamp" in its
// drop-down), "Edit Stamp" (with the keyword, status and bulk edits) and
// "Delete Stamps". Added once; a second call for a tab that has the group
// does nothing.
void AddRecordEditGroup(TRibbonTab *tab, QWidget *browser);
// A web command of the group: in the drop-down of "Add Stamps
// Automatically" when that button is there, else a button of its own.
void AddToRecordEditGroup(TRibbonTab *tab, QAction *action, const char *buttonName);
