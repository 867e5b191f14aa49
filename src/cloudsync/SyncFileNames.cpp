/*
 * Builds the names of change files and reads them back. Lookup, record and deletion names begin
 * with the same stamp and database name and differ in what follows, so the extension tells the
 * kind and the leading stamp tells the export. The functions share no state and touch no file.
 */
#include "cloudsync/SyncFileNames.h"

#include "framework/DateFunctions.h"
#include "framework/TarnResourceString.h"

#include <QFileInfo>

SyncFileKind SyncFileKindOf(const QString &fileName)
{
    if (fileName.endsWith(SyncSourceExtension))
        return SyncFileKind::Source;
    if (fileName.endsWith(SyncLookupExtension))
        return SyncFileKind::Lookup;
    if (fileName.endsWith(SyncRecordExtension))
        return SyncFileKind::Record;
    if (fileName.endsWith(SyncDeletionExtension))
        return SyncFileKind::Deletion;
    return SyncFileKind::Other;
}

QString GetSyncSourceText(const TSettings &settings)
{
    const QString computer = settings.ComputerName.trimmed().isEmpty() ? ResString(rsUnknown) : settings.ComputerName;
    const QString os = settings.OSName.trimmed().isEmpty() ? ResString(rsUnknown) + QStringLiteral(" OS") : settings.OSName;
    return computer + QStringLiteral(" - ") + os;
}

QString SyncSourceFileName(const QString &sourceText)
{
    static const QString unfit = QStringLiteral("/\\:*?\"<>|");
    QString name = sourceText;
    for (QChar &c : name) {
        // Each unfit or control character is replaced one for one: "PC:1 - Linux" becomes "PC-1 -
        // Linux" before the extension is added.
        if (c.unicode() < 0x20 || unfit.contains(c))
            c = QLatin1Char('-');
    }
    return name + SyncSourceExtension;
}

QString SyncDatabaseName(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    QString name = info.fileName();
    const QString suffix = info.suffix();
    // With an empty suffix the text to remove would be a lone dot, and "Coll." would lose its dot.
    if (!suffix.isEmpty())
        name.remove(QLatin1Char('.') + suffix);
    return name;
}

QString SyncTimeStamp(const QDateTime &moment)
{
    return DateTimeToCompactText(moment);
}

QString SyncLookupFileName(const QString &stamp, const QString &database)
{
    return stamp + QLatin1Char(' ') + database + SyncLookupExtension;
}

QString SyncRecordFileName(const QString &stamp, const QString &database, int number)
{
    const QString numbered = number > 1 ? QStringLiteral("_") + QString::number(number) : QString();
    return stamp + QLatin1Char(' ') + database + numbered + SyncRecordExtension;
}

QString SyncDeletionFileName(const QString &stamp, const QString &database)
{
    return stamp + QLatin1Char(' ') + database + SyncDeletionExtension;
}

QString SyncWorkFolder(const QString &synchroTempFolder, const QString &databaseFolder)
{
    // A setting of blanks only counts as empty.
    QString folder = synchroTempFolder.trimmed().isEmpty() ? databaseFolder : synchroTempFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("SynchoTemp/");
}

QString SyncExportOf(const QString &partnerGuid, const QString &fileName)
{
    // The stamp is 14 characters long, so the cut drops the database name, file number and
    // extension. The lookup file and every numbered record file of one export thus give the same
    // key.
    return partnerGuid + QLatin1Char('|') + fileName.left(14);
}
