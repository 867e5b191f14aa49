#pragma once

#include "cloudsync/SyncFileNames.h"

#include <QByteArray>
#include <QString>

// Why a downloaded change file cannot be imported as a whole; empty when it
// can. A lookup, record or deletion file is whole when it has the size the folder listing gave
// (expectedSize, -1 when the listing gave none), is UTF-8 text with a
// header, every line ends with "#*#", every record line has all its parts
// and every escape is readable. A file that fails is applied in no part.
QString SyncFileDamage(const QByteArray &bytes, qint64 expectedSize, SyncFileKind kind);
