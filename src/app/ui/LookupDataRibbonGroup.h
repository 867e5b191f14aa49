#pragma once

class TRibbonGroup;
class TfrmVorelMain;

// The list editors of the "Lookup Data" group of the Data tab: countries,
// keywords, statuses, people, conditions, gum conditions, quantity kinds,
// default values and the drop-down values, each shown modally over the main
// window with the window's follow-ups (refresh of the active tab, lookup lists
// re-read, the pending-synchronisation indicator).
void AddLookupDataEditors(TRibbonGroup *group, TfrmVorelMain &window);
