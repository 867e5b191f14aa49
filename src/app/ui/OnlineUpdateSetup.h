#pragma once

class QWidget;
class TfrmVorelMain;
class TRibbonTab;
class TfrmVorelCollection;

// "Update Stamps Automatically" in the browser's ribbon group: the download
// and web guards, the hand-over of the browser's counts, filter and
// selection to the "Update Records" wizard, and the browser reload when it
// changed records. Does nothing without the program's data modules.
void SetUpOnlineUpdate(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browser);

// Refreshes the lists and the records after the web changed some of them.
void ReloadBrowserAfterWebChange(TfrmVorelCollection &browser);
