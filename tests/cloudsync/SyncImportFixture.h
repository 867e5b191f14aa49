#pragma once

#include "SyncFixture.h"
#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncImport.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "framework/HttpTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Writes a change file of the given lines after the header, CR LF ended.
inline QString WriteChangeFile(const QString &folder, const QString &name, const QStringList &lines)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("0107020110 ... Vorelia 2023#*#\r\n");
    for (const QString &line : lines)
        file.write(line.toUtf8() + "\r\n");
    return path;
}

// Runs one import of the files (all of one partner unless given) on the
// database through the data modules, and closes the file again.
inline SyncImportCounts ImportInto(const QString &database, const QList<SyncImportFile> &files,
                                   SyncProgress *progress = nullptr)
{
    SyncImportCounts counts;
    TDMVorelon dm;
    TDMVorelTemp temp;
    if (!dm.SetConnection(database))
        return counts;
    SyncProgress silent;
    SyncImporter importer(dm, temp.cdsSynchroDataImage, progress ? *progress : silent,
                          [](const QString &url) { return HttpGetText(url, 5000); });
    try {
        importer.ImportSyncFiles(files, counts);
    } catch (...) {
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        throw;
    }
    dm.FDConnection1.Close();
    dm.FDConnection2.Close();
    return counts;
}

inline QList<SyncImportFile> FromPartner(const QStringList &paths, const QString &partner = QStringLiteral("PARTNER-A"))
{
    QList<SyncImportFile> files;
    for (const QString &path : paths)
        files << SyncImportFile{path, partner};
    return files;
}

// A row of fields with the given values at their indexes, NULL elsewhere.
inline QVariantList Fields(int count, std::initializer_list<std::pair<int, QVariant>> values)
{
    QVariantList row(count);
    for (const auto &[index, value] : values)
        row[index] = value;
    return row;
}

// A record line: the record row, then each part's rows (five parts without
// an image part, six with one).
inline QString RecordLine(const QVariantList &record, const QList<QList<QVariantList>> &parts)
{
    QString line = RecordRowToSyncText(record, QLatin1Char('.')) + SyncFieldSeparator;
    for (const QList<QVariantList> &part : parts) {
        QStringList rows;
        for (const QVariantList &row : part)
            rows << RecordRowToSyncText(row, QLatin1Char('.'));
        line += JoinSyncFields(rows, SyncRowSeparator) + SyncFieldSeparator;
    }
    return line + SyncLineEnd;
}
