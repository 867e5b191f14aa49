#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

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

// The record and country counts the statistics row keeps.
struct THomeStatistics {
    qint64 Records = 0;
    qint64 Countries = 0;
};

// Empty without the statistics row.
std::optional<THomeStatistics> LoadStatistics(TFDConnection &connection);

// "1250 Records from 37 Countries" in the active language.
QString StatisticsSummary(const THomeStatistics &statistics);

// The last backup's day in the short date format, or "Never".
QString LastBackupText(const QVariant &lastBackup);
