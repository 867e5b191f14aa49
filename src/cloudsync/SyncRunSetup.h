#pragma once

#include "cloudsync/SyncExport.h"

#include <QDateTime>

class TSettings;

// The identity the change files carry, from the settings: application id and
// version, the program's title, the source text and the locale's decimal point.
SyncWriterIdentity SyncWriterIdentityFrom(const TSettings &settings, const QString &applicationTitle);

// The export's moment: the internet time, else the local clock.
QDateTime SyncExportMoment();
