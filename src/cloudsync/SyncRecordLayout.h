#pragma once

#include <QStringList>

// The record row of a record line: its 63 fields in file order. The export
// selects them under these names; the import reads them by these indexes.
const QStringList &SyncRecordFieldNames();

// Fields an importer needs at least, and the parts of a record line.
inline constexpr int SyncRecordMinimumFields = 53;      // up to IMAGE
inline constexpr int SyncRecordImageField = 52;
enum SyncRecordPart { PartRecord, PartKeywordLinks, PartStatusLinks, PartQuantities, PartPurchases, PartSales, PartImages };
// Minimum fields of a row of each part, by SyncRecordPart.
int SyncPartMinimumFields(int part);
