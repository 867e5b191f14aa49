#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class CloudFileService;

// One file found in a database folder of the cloud.
struct CloudFileRow {
    QString DatabaseName;
    QString DatabaseGUID;
    QString FileName;
    QString FilePath; // the database folder, not the file
    int FileVersion = -1;
    QString FileExt;  // with its dot
    QDateTime SynchroDate;   // null for source files and names without a time stamp
    QString SynchroDateTemp; // the 14-digit stamp, empty without one
    qint64 Size = -1;        // bytes, as the listing gave them; -1 without
};

// One database that keeps files in the cloud.
struct CloudDatabaseRow {
    QString DatabaseName;
    QString DatabaseGUID;
    QDateTime SynchroDate; // newest change file; null without one
    QString Source;        // its source file's name without extension
    QString Status;
    int StatusType = 0;
};

struct CloudFileList {
    QList<CloudFileRow> Files;
    QList<CloudDatabaseRow> Databases;
    const CloudDatabaseRow *database(const QString &guid) const;
    bool hasFilesOf(const QString &guid) const;
};

// Reads the cloud tree into the lists (appending). The own database gets
// file rows, and a database row only with includeOwn (the management
// dialog). A missing root is created. Answers the status word of the first
// call that failed ("invalid_access_token": the token was refused; "error":
// the tree could not be read), else "ok".
QString LoadCloudFileList(CloudFileService &service, const QString &ownGuid, bool includeOwn, CloudFileList &list);
