/*
 * Turns the folder tree of the cloud service into two flat lists, one of files and one of
 * databases. LoadCloudFileList lists the root folder, then each folder in it, and hands every
 * named file to addFile, which reads the database from the folder's name and the time from the
 * file's name. The database rows are built up from the files, so an empty folder yields none. Rows
 * are appended to the caller's list, which is not cleared first.
 */
#include "cloudsync/CloudFileList.h"

#include "cloudsync/CloudFiles.h"
#include "cloudsync/SyncFileNames.h"
#include "framework/DateFunctions.h"
#include "framework/TextFunctions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

// The pointer leads into Databases and holds only until that list is changed; null means the GUID
// is not listed.
const CloudDatabaseRow *CloudFileList::database(const QString &guid) const
{
    for (const CloudDatabaseRow &row : Databases)
        if (row.DatabaseGUID == guid)
            return &row;
    return nullptr;
}

bool CloudFileList::hasFilesOf(const QString &guid) const
{
    for (const CloudFileRow &row : Files)
        if (row.DatabaseGUID == guid)
            return true;
    return false;
}

namespace {

CloudDatabaseRow *findDatabase(CloudFileList &list, const QString &guid)
{
    for (CloudDatabaseRow &row : list.Databases)
        if (row.DatabaseGUID == guid)
            return &row;
    return nullptr;
}

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is part of the result: "a.b.zip" gives ".zip", and a name without a dot gives an
    // empty string.
    return dot < 0 ? QString() : name.mid(dot);
}

void addFile(CloudFileList &list, const QString &folder, const QJsonObject &entry, const QString &ownGuid,
             bool includeOwn)
{
    CloudFileRow row;
    const QString name = entry.value(QStringLiteral("name")).toString();
    // A size that is absent or not a number is kept as -1, which tells it apart from an empty
    // file.
    row.Size = entry.value(QStringLiteral("size")).toInteger(-1);
    // Skips the root and the slash after it. In the rest, positions 0 to 35 are the GUID, position
    // 36 is a separator that is dropped, and the database name starts at 37.
    const QString rest = folder.mid(CloudSyncRoot.size() + 1);
    row.DatabaseGUID = rest.left(36).trimmed();
    row.DatabaseName = rest.mid(37).trimmed();
    row.FileName = name.trimmed();
    row.FileExt = extensionOf(row.FileName);
    row.FilePath = folder;
    if (row.FileExt != SyncSourceExtension) {
        // Files other than the source marker begin with a 14-digit time, as in
        // "20240131123000.zip". A shorter or non-numeric start, or one that converts to the zero
        // date, leaves both date fields unset, but the file is still listed.
        const QString stamp = row.FileName.left(14).trimmed();
        if (stamp.size() == 14 && IsIntegerText(stamp)) {
            const QDateTime moment = CompactTextToDateTime(stamp);
            if (moment != ZeroDateTime()) {
                row.SynchroDateTemp = stamp;
                row.SynchroDate = moment;
            }
        }
    }
    list.Files.append(row);

    // The file row is added even for the own database; without includeOwn just its database row is
    // held back. Folders sharing a GUID share one row, which keeps the name from the first.
    if (!findDatabase(list, row.DatabaseGUID) && (includeOwn || row.DatabaseGUID != ownGuid))
        list.Databases.append({row.DatabaseName, row.DatabaseGUID, {}, {}, {}, 0});
    // Looked up again after the append, which may have moved the rows in memory.
    CloudDatabaseRow *database = findDatabase(list, row.DatabaseGUID);
    if (!database)
        return;
    if (row.FileExt == SyncSourceExtension)
        database->Source = QString(row.FileName).remove(row.FileExt);
    else if (row.SynchroDate.isValid() && (!database->SynchroDate.isValid() || database->SynchroDate < row.SynchroDate))
        database->SynchroDate = row.SynchroDate;
}

}

QString LoadCloudFileList(CloudFileService &service, const QString &ownGuid, bool includeOwn, CloudFileList &list)
{
    QJsonArray rootEntries;
    bool notFound = false;
    const QString word = service.ListCloudFolder(CloudSyncRoot, rootEntries, notFound);
    if (notFound) {
        // A missing root means nothing has been stored yet: the folder is created for later use
        // and the load succeeds with no rows added.
        service.CloudCreateFolder(CloudSyncRoot);
        return CloudOk;
    }
    if (word != CloudOk)
        return word;
    QStringList folders;
    for (const QJsonValue &value : rootEntries) {
        const QJsonObject entry = value.toObject();
        const QString path = entry.value(QStringLiteral("path_display")).toString().trimmed();
        if (entry.value(QStringLiteral(".tag")).toString() == QLatin1String("folder") && !path.isEmpty())
            folders << path;
    }
    for (const QString &folder : folders) {
        QJsonArray entries;
        const QString folderWord = service.ListCloudFolder(folder, entries, notFound);
        // A folder that has gone since the root was listed is passed over and does not fail the
        // load.
        if (notFound)
            continue;
        // Any other failure ends the load with the service's word; rows from the folders before it
        // remain in the list.
        if (folderWord != CloudOk)
            return folderWord;
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QStringLiteral(".tag")).toString() == QLatin1String("file")
                && !entry.value(QStringLiteral("path_display")).toString().trimmed().isEmpty()
                && entry.contains(QStringLiteral("name")))
                addFile(list, folder, entry, ownGuid, includeOwn);
        }
    }
    return CloudOk;
}
