#pragma once

class QWidget;
class TfrmVorelMain;
class TRibbonTab;

// The browser's Colnect actions: "Import from Colnect Account" (download and
// web guards, the main window's modal mark while the wizard is shown, the
// browser reload when records came in or changed) and "Submit to Colnect"
// (the hand-over of counts, filter and selection). Does nothing without the
// program's data modules.
void SetUpColnectExchange(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browser);
