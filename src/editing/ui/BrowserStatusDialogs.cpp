/*
 * Supplies the two add dialogs of the status pane as callbacks that return true only when the user
 * accepted. The window title and one label are set here before the dialog is shown, and the input
 * travels back through the reference parameters.
 */
#include "editing/ui/BrowserStatusDialogs.h"

#include "collection/ui/FormVorelCollection.h"
#include "editing/ui/FormVorelListStatusAddGroup.h"
#include "editing/ui/FormVorelListStatusAddStatus.h"
#include "framework/TarnResourceString.h"

#include <QLabel>

void ConnectBrowserStatusDialogs(TfrmVorelCollection &collection, QWidget *parent)
{
    collection.ShowAddStatusDialog = [parent](CachedDataSet &groups, QString &name, int &colorIndex) {
        TfrmVorelListStatusAddStatus dialog(parent);
        dialog.setWindowTitle(ResString(rsAddStatus));
        dialog.labGroup->setText(ResString(rsAddToGroup));
        dialog.SetGroupList(&groups);
        // On cancel the function leaves before name and colorIndex are assigned, so the caller's
        // values stay as they were.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.Name();
        colorIndex = dialog.ColorIndex();
        return true;
    };
    collection.ShowAddGroupDialog = [parent](QString &name) {
        TfrmVorelListStatusAddGroup dialog(parent);
        dialog.setWindowTitle(ResString(rsAddGroup));
        dialog.labName->setText(ResString(rsGroupName));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.Name();
        return true;
    };
}
