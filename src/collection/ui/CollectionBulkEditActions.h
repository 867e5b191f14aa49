#pragma once

#include "collection/BulkEditField.h"
#include "collection/BulkHoldingsEdit.h"
#include "collection/BulkLinkWrites.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CachedDataSet;
class QAction;
class QWidget;
class TFDConnection;

// The choice of the status dialog after "Save and close".
struct StatusDialogChoice {
    QList<StatusDecision> statuses;
    bool removeExisting = false;
};

// The browser's bulk actions: "Edit Multi Stamps", "Edit Multi Quantities",
// "Edit Keyword" and "Edit Status". They work on the current record when
// fewer than two records are selected, else on the selection; the dialogs
// collect the choice and the writers save it in one transaction. A failed
// save of a bulk editor shows the error and brings the dialog back with
// its values.
class CollectionBulkEditActions : public QObject {
    Q_OBJECT
public:
    CollectionBulkEditActions(TFDConnection &connection, CachedDataSet &records, QWidget *browser);

    QAction *acnEditMulti;
    QAction *acnEditMultiQuantites;
    QAction *acnEditKeywords;
    QAction *acnEditStatus;
    void Retranslate();

    void EditMulti();
    void EditMultiQuantities();
    void EditKeywords();
    void EditStatus();

    // The records an action works on: the selection when it has two or
    // more, else the current record.
    static QList<qint64> TargetIds(const QList<qint64> &selected, qint64 current);

    // The dialogs, set by the main window (the browser cannot reach them).
    // Each shows its dialog until `apply` accepts the choice or the user cancels.
    std::function<void(const std::function<bool(const BulkEditFields &)> &apply)> ExecMultiEdit;
    std::function<void(const QString &multiText, bool &changeStatuses,
                       const std::function<bool(const BulkHoldingsChoice &)> &apply)>
        ExecMultiEditQuantity;
    // recordId: the one record's ID, or empty for a selection.
    std::function<std::optional<StatusDialogChoice>(const QString &recordId)> ExecStatusDialog;

    // What the browser supplies.
    std::function<QList<qint64>()> SelectedIds;
    std::function<void()> HideDownloadDialog;
    std::function<void(bool)> MngGridEvents;
    std::function<int()> ViewByIndex;
    std::function<void()> RefrestDataSetFilteredBy;
    std::function<void()> ManageCumulativeDataSet;
    std::function<void(bool)> SetSynchroButton;
    std::function<bool()> QuantitiesChangeStatuses;
    std::function<void(bool)> SetQuantitiesChangeStatuses;
    // After holdings changed: the current row's sums, the holdings page.
    std::function<void()> CalculateQuantitySums;
    std::function<void()> LoadQuantitiesView;
    std::function<void()> KeywordsChanged;   // the keyword page of the current record
    // After statuses changed: status tree, pane ticks, quick-filter list.
    std::function<void()> StatusesChanged;
    std::function<void()> FocusGrid;
    bool *FbExportRefreshMainDataSet = nullptr;

private:
    bool applyRecords(const QList<qint64> &ids, const BulkEditFields &fields);
    bool applyHoldings(const QList<qint64> &ids, const BulkHoldingsChoice &choice);
    void editKeywordsOfRecord(qint64 id);
    void editKeywordsOfSelection(const QList<qint64> &ids);
    void editStatusOfRecord(qint64 id);
    void editStatusOfSelection(const QList<qint64> &ids);
    void stampKeywordEdit(const QList<qint64> &ids);
    void showStatusLists(qint64 id, const RecordStatusLists &lists);
    RecordStatusLists currentStatusLists() const;
    qint64 currentId() const;
    bool hasRows() const;

    TFDConnection &FConnection;
    CachedDataSet &FRecords;
    QWidget *FBrowser;
};
