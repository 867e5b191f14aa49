#pragma once

#include "cloudsync/SyncImportState.h"
#include "cloudsync/SyncProgress.h"

#include <QString>

#include <functional>

class TMemTable;

// A GET of a whole URL returning the reply text; raises on a failure.
using SyncHttpGet = std::function<QString(const QString &url)>;

// Fetches the catalogue pictures of the queued records of a batch from the
// web API, ten numbers per request, stamps and philatelic products on their
// own pages, and writes them into SyncCollection. A failed or unreadable
// reply only leaves its records without a new picture (their
// COLNECT_IMAGE_EXISTS as it was before the line, so a later line asks
// again). buffer: the picture buffer table (UNIQUE_NUMBER, IMAGE).
void DownloadCatalogImages(SyncImportState &state, TMemTable &buffer, SyncProgress &progress, const SyncHttpGet &get);
