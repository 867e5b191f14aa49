#pragma once

class QWidget;
class TfrmVorelMain;
class TRibbonTab;

// Brings the online catalogue search to the main window once its browser
// exists: the download run on the progress strip, the results form, and
// "Add Stamps Automatically" in the browser's ribbon group. Does nothing
// without the program's data modules.
void SetUpOnlineSearch(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browser);
