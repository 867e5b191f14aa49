#pragma once

#include "database/CachedDataSet.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFDConnection;

// "Statuses": the status groups and their statuses with a tick each, for
// one record (ticked = linked) or several (ticked, unticked, or NULL =
// leave as it is). It writes nothing: the caller reads CHECKED of
// tabStatusList after "Save and close" and writes the links itself.
class TfrmVorelMultiSelectStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelMultiSelectStatus(TFDConnection &connection, QWidget *parent = nullptr);

    // The one record's ID; empty for several records.
    QString FID;
    // 0 one record, 1 several records.
    int FListType = 0;
    // How a NULL tick shows: unticked (one record) or partly ticked.
    void SetNullShownUndetermined(bool undetermined) { FNullUndetermined = undetermined; }

    CachedDataSet tabStatusGroup{QStringLiteral("tabStatusGroup")};
    CachedDataSet tabStatusList{QStringLiteral("tabStatusList")};

    QTreeWidget *dbgStatus;
    QWidget *panRemove;
    QCheckBox *chkRemoveStatus;
    QPushButton *btnSaveExit;
    QPushButton *btnCancel;

    // The grid's columns, found by field.
    enum Column { CheckedColumn, NameColumn, ColorColumn };

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShowTimer();
    void loadLists();
    void TickLinkedStatuses();
    void fillGrid();
    QTreeWidgetItem *itemOfRow(int row) const;
    int rowOfItem(const QTreeWidgetItem *item) const;
    QVariant checkedAt(int row) const;
    void setChecked(int row, const QVariant &value);
    void showTick(QTreeWidgetItem *item, const QVariant &value);
    void tickChanged(QTreeWidgetItem *item, int column);
    void statusListCheckTimer();
    void nameDoubleClicked(QTreeWidgetItem *item, int column);

    TFDConnection &FConnection;
    bool FNullUndetermined = false;
    int FOldStatus = -1;
    int FChangedRow = -1;
    bool FFilling = false;
    QTimer tmrFormShow;
    QTimer tmrStatusListCheck;
};
