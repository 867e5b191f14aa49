#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class TFDConnection;

// What the Home page reads of the open database.

struct THomeLatestRecord {
    qint64 Id = 0;
    QByteArray Image;
    QString UniqueNumber;
    int ImportType = 0;
    QString NameYear;
};

// The 25 newest records that have a picture, newest first; a record
// without a name or a year still gets its caption.
QList<THomeLatestRecord> LoadLatestAdded(TFDConnection &connection);

// The newest record's ID (0 without records); a change means records were
// added since.
qint64 NewestRecordId(TFDConnection &connection);

// "1250 Records from 37 Countries" from the statistics row; empty without it.
QString LoadStatisticsSummary(TFDConnection &connection);

// The last backup's day in the short date format, or "Never".
QString LastBackupText(const QVariant &lastBackup);
