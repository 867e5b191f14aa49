#pragma once

#include "cloudsync/SyncColumnLimits.h"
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
    // What the columns can hold, checked before every value is written.
    SyncColumnLimits Limits;
    // Each row left out or cut, named for the result page.
    QStringList Notes;

    // The partner whose file is being imported, and its name to show.
    QString CurrentPartner;
    QString CurrentPartnerName;
    // The record whose line is being merged, as the notes name it.
    QString CurrentRecord;
    // "<partner>|<name>" -> UNIQUE_GUID of the keyword that partner's lookup
    // rows of this run named so: a link by name means that keyword first.
    QHash<QString, QString> KeywordNamedByPartner;
    // IDs of keywords the current lookup file renamed.
    QList<qint64> RenamedKeywords;
    // SyncKeywords holds catalogue keywords a record batch made for its
    // links: they are written with the batch.
    bool KeywordsAdded = false;

    QList<CachedDataSet *> LookupsInApplyOrder()
    {
        return {&SyncCountry, &SyncKeywords, &SyncConditions, &SyncGumConditions, &SyncPeople, &SyncStatus};
    }
};
