/*
 * Fills the dialog callbacks of the bulk actions. A call builds its dialog on the stack and runs
 * it modally. The two editors hand their values to the `apply` function they receive and go on
 * until it succeeds or the user cancels. The status dialog saves nothing here and only returns a
 * copied choice.
 */
#include "editing/ui/BrowserBulkEditDialogs.h"

#include "collection/ui/CollectionBulkEditActions.h"
#include "editing/ui/FormVorelCollectionMultiEdit.h"
#include "editing/ui/FormVorelCollectionMultiEditQuantity.h"
#include "editing/ui/FormVorelMultiSelectStatus.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Copies the rows into plain values, so the result stays usable after the dialog and its dataset
// are gone.
StatusDialogChoice statusChoice(const TfrmVorelMultiSelectStatus &dialog)
{
    const CachedDataSet &list = dialog.tabStatusList;
    const auto column = [&list](const char *name) { return list.FieldIndex(QLatin1String(name)); };
    StatusDialogChoice choice;
    // Counts only in list type 1, which ExecStatusDialog sets for an empty record ID; otherwise it
    // is false whatever the box holds.
    choice.removeExisting = dialog.FListType == 1 && dialog.chkRemoveStatus->isChecked();
    for (int row = 0; row < list.RecordCount(); ++row) {
        // NULL becomes -1, which keeps it apart from a stored 0: NULL, 0 and 1 give -1, 0 and 1.
        // COLOR_INDEX is treated the same way.
        const QVariant checked = list.ValueAt(row, column("CHECKED"));
        const QVariant color = list.ValueAt(row, column("COLOR_INDEX"));
        choice.statuses << StatusDecision{list.ValueAt(row, column("ID")).toLongLong(),
                                          checked.isNull() ? -1 : checked.toInt(),
                                          list.ValueAt(row, column("SYS")).toInt() == 1,
                                          list.ValueAt(row, column("SYS_INDEX")).toString(),
                                          color.isNull() ? -1 : color.toInt(),
                                          list.ValueAt(row, column("NAME")).toString()};
    }
    return choice;
}

}

// The callbacks hold lists and connection by reference and parent as a plain pointer, so these
// must outlive the last call made through actions.
void ConnectBrowserBulkEditDialogs(CollectionBulkEditActions &actions, TDMVorelList &lists, TFDConnection &connection,
                                   QWidget *parent)
{
    actions.ExecMultiEdit = [&lists, parent](const std::function<bool(const BulkEditFields &)> &apply) {
        TfrmVorelCollectionMultiEdit dialog(lists, parent);
        // The same dialog object is run again when apply returns false, which is what keeps the
        // user's input.
        while (dialog.exec() == QDialog::Accepted)
            if (apply(dialog.TickedFields()))
                return;
    };
    actions.ExecMultiEditQuantity = [&lists, parent](const QString &multiText, bool &changeStatuses,
                                                     const std::function<bool(const BulkHoldingsChoice &)> &apply) {
        TfrmVorelCollectionMultiEditQuantity dialog(lists, parent);
        dialog.labMultiAdd->setText(multiText);
        dialog.chkChangeStatuses->setChecked(changeStatuses);
        while (dialog.exec() == QDialog::Accepted) {
            // Handed back before apply runs, so the caller has the tick even when the save fails
            // and the user then cancels.
            changeStatuses = dialog.chkChangeStatuses->isChecked();
            if (apply(dialog.Choice()))
                return;
        }
    };
    actions.ExecStatusDialog = [&connection, parent](const QString &recordId) -> std::optional<StatusDialogChoice> {
        TfrmVorelMultiSelectStatus dialog(connection, parent);
        dialog.FID = recordId;
        dialog.FListType = recordId.isEmpty() ? 1 : 0;
        dialog.SetNullShownUndetermined(recordId.isEmpty());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return statusChoice(dialog);
    };
}
