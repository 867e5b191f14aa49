#pragma once

class QWidget;
class TfrmVorelCollection;

// Gives the browser's status-pane popups their dialogs: "Add Status" with
// the status dialog on the pane's group list, "Add Group" with the group
// dialog, both modal over `parent`.
void ConnectBrowserStatusDialogs(TfrmVorelCollection &collection, QWidget *parent);
