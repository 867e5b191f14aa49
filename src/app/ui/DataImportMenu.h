#pragma once

class QToolButton;
class QWidget;

// Puts the browser's import actions ("From Text File (CSV)", "From Vorelia
// Database", "Import from Colnect Account") into the Data tab's "Import Data" menu, once.
void AddDataImportActions(QToolButton *importButton, QWidget *browser);
