#pragma once

#include "online/UpdateRequests.h"
#include "online/UpdateRun.h"

#include <QString>
#include <QStringList>

class TFDConnection;

// Asks the web API which of the local catalogue numbers of one kind changed
// within the period: the numbers go out in batches of 1000, the reply is
// Base64 of the changed numbers joined by ";". The period "All records"
// (-1 days) takes every number without a call.
class RecordsForUpdateSearch {
public:
    RecordsForUpdateSearch(TFDConnection &connection, TUpdateRun &run, TUpdateHttpGet get);

    // Fills found with the numbers to update; stops early when the user
    // confirms a stop or cancels a failed call (FForcedStop stays set).
    // onCount receives the number of local records before the loop.
    void Search(int importType, const QString &condition, int days, QStringList &found,
                const TUpdateProgress &progress, const std::function<void(int)> &onCount = {});

    // The search of stamps, then of products unless the stamps' search was
    // stopped. The scope's records of each kind are searched.
    void SearchStampsAndProducts(TUpdateScope scope, const QString &mainFormFilter, const QStringList &selectedIds,
                                 int days, QStringList &stamps, QStringList &products, const TUpdateProgress &progress,
                                 const std::function<void(int)> &onCount = {});

    static constexpr int BatchSize = 1000;

private:
    bool send(int importType, const QString &batch, int days, QStringList &found);

    TFDConnection &FConnection;
    TUpdateRun &FRun;
    TUpdateHttpGet FGet;
};
