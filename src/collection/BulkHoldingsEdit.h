#pragma once

#include "collection/BulkEditField.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class BusyIndicator;
class TFDConnection;

// What the quantity bulk editor hands the browser after OK.
struct BulkHoldingsChoice {
    BulkEditFields fields;          // the ticked codes other than -1 with their columns
    std::optional<bool> letter;     // "Letter": nullopt while undetermined
    std::optional<bool> fdc;        // "First Day Cover (FDC)" likewise
    QVariant conditionId;           // null when none chosen
    QString conditionText;
    QVariant gumConditionId;
    QString gumConditionText;
    bool editExisting = true;       // "Edit existing quantities", else add new holdings
    bool changeStatuses = false;    // statuses follow the quantities afterwards
};

// The bulk holdings edit: per record, the holding of the chosen condition
// and gum condition is edited (or a new one added), the ticked fields set,
// and a holding left empty deleted, all in one transaction. An edited
// holding keeps its Letter and FDC unless their box was set; a new one gets
// 0 for a box not ticked. Values are converted to the column's type first
// (one that does not convert is named and nothing is written). With
// changeStatuses, Have/Wish/Trade/Sell follow each record's holdings.
class BulkHoldingsEdit {
public:
    explicit BulkHoldingsEdit(TFDConnection &connection);

    struct Outcome {
        bool saved = false;
        bool written = false;   // false when only Letter or FDC was ticked
        QString error;
    };

    Outcome Apply(const QList<qint64> &ids, const BulkHoldingsChoice &choice, BusyIndicator &busy,
                  const QString &formName);

private:
    TFDConnection &FConnection;
};
