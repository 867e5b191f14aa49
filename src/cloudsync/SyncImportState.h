#pragma once

#include "cloudsync/SyncDataSet.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>

// What the importers of one import run share. The lookup datasets hold
// every row of their tables (rows appended earlier in the run included) and
// live for the run; the record datasets hold one record file's rows.
struct SyncImportState {
    // UNIQUE_GUID -> ID of every local record, grown by the records inserted
    // in the run; never written.
    QHash<QString, qint64> CollectionIndex;
    // GUIDs of the local delete log, any table.
    QSet<QString> DeletedGuids;

    SyncDataSet SyncCountry{QString()};
    SyncDataSet SyncKeywords{QString()};
    SyncDataSet SyncConditions{QString()};
    SyncDataSet SyncGumConditions{QString()};
    SyncDataSet SyncPeople{QString()};
    SyncDataSet SyncStatus{QString()};

    struct RecordDataSets {
        SyncDataSet SyncCollection{QString()};
        SyncDataSet SyncKeyLinks{QString()};
        SyncDataSet SyncStatusLinks{QString()};
        SyncDataSet SyncQuantities{QString()};
        SyncDataSet SyncPurchases{QString()};
        SyncDataSet SyncSales{QString()};
        SyncDataSet SyncImages{QString()};
        QList<CachedDataSet *> InApplyOrder()
        {
            return {&SyncCollection, &SyncKeyLinks, &SyncStatusLinks, &SyncQuantities,
                    &SyncPurchases,  &SyncSales,    &SyncImages};
        }
    };
    std::unique_ptr<RecordDataSets> Records;

    // Catalogue pictures to fetch for the current batch.
    QStringList SyncImageStampNumbers;
    QStringList SyncImageProductNumbers;
    QStringList SyncImageRecordGuids;

    // Records a failed copy dropped, reported with the counts.
    int FailedRecords = 0;

    // The partner whose file is being imported.
    QString CurrentPartner;
    // "<partner>|<name>" -> UNIQUE_GUID of the keyword that partner's lookup
    // rows of this run named so: a link by name means that keyword first.
    QHash<QString, QString> KeywordNamedByPartner;
    // IDs of keywords the current lookup file renamed.
    QList<qint64> RenamedKeywords;

    QList<CachedDataSet *> LookupsInApplyOrder()
    {
        return {&SyncCountry, &SyncKeywords, &SyncConditions, &SyncGumConditions, &SyncPeople, &SyncStatus};
    }
};
