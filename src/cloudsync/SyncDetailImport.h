#pragma once

#include "cloudsync/SyncImportState.h"

#include <QStringList>

// The detail rows of a record line, merged by their own UNIQUE_GUID into the
// record datasets; references resolved through the local lookup rows only.
// asNew: the line's record was inserted by this line, so every row is taken;
// otherwise only rows the partner marked (SYNC "1"). True when a row was
// posted.
bool ImportKeywordLinks(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId);
bool ImportStatusLinks(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId);
bool ImportQuantities(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId);
bool ImportPurchases(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId);
bool ImportSales(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId);
bool ImportImages(SyncImportState &state, const QStringList &fields, bool asNew, qint64 recordId);
