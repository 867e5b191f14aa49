#pragma once

class CollectionBulkEditActions;
class QWidget;
class TDMVorelList;
class TFDConnection;

// Gives the browser's bulk actions their dialogs, modal over `parent`: the
// form-style and quantity bulk editors, shown again with their values after
// a failed save, and the status tick dialog.
void ConnectBrowserBulkEditDialogs(CollectionBulkEditActions &actions, TDMVorelList &lists, TFDConnection &connection,
                                   QWidget *parent);
