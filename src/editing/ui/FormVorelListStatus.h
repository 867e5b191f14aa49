#pragma once

#include "editing/StatusListEditor.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Edit Statuses": the groups with their statuses in one grid, the status
// and group dialogs for adding and editing, deletes and moves, all kept in
// the editor until "Save and close". A failed save keeps the dialog open
// with every change.
class TfrmVorelListStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelListStatus(TDMVorelon &vorelon, QWidget *parent = nullptr);

    // Set by the opener while the browser is open: ask after saving whether
    // to show the custom status column.
    void SetCheckCustomStatus(bool check) { FEditor.FbCheckCustomStatus = check; }
    // The user asked for the custom status column.
    bool FbShowStatusCustomFields() const { return FEditor.FbShowStatusCustomFields; }

    QTreeWidget *dbgStatus;
    QAction *acnAddStatus;
    QAction *acnInsertStatus;
    QAction *acnAddGroup;
    QAction *acnEdit;
    QAction *acnDelete;
    QAction *acnMoveFirst;
    QAction *acnMoveUp;
    QAction *acnMoveDown;
    QAction *acnMoveLast;
    QPushButton *btnSave;
    QPushButton *btnCancel;

private:
    bool groupLevel() const;
    void rebuild(bool onStatus);
    void selectCurrent();
    void currentItemChanged(QTreeWidgetItem *item);
    void addGroup();
    void addOrInsertStatus(bool insert);
    void editCurrent();
    void deleteCurrent();
    void move(OrderedList::TMoveMode mode);
    void saveAndClose();

    StatusListEditor FEditor;
    bool FRebuilding = false;
};
