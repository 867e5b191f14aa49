#pragma once

class QToolButton;
class QWidget;

// The browser's export actions in the menu of "Export Data".
void AddDataExportActions(QToolButton *exportButton, QWidget *browser);
