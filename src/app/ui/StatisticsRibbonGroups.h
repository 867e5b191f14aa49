#pragma once

class QWidget;
class TRibbonTab;

// The groups of the Statistics ribbon tab: "View" (the four diagrams, the
// active one pressed), "Search" ("Clear Filter") and "Export", bound to the
// statistics page's own actions. Added once; a second call for a tab that
// has the groups does nothing.
void AddStatisticsGroups(TRibbonTab *tab, QWidget *statistics);
