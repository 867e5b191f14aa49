/*
 * Gathers the templates of two folders into one list sorted by name, and tells whether a file lies
 * in the system folder. The system folder is read first and the sort is stable, so of two entries
 * with the same name the system one stays in front.
 */
#include "exchange/ReportList.h"

#include "framework/ResourceFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

void appendFolder(const QString &folder, QList<TReportListEntry> &entries)
{
    // QDir takes an empty path as the current directory, whose files must not get into the list.
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QString extension = QString::fromLatin1(ReportTemplateExtension);
    const QFileInfoList files =
        dir.entryInfoList({QLatin1Char('*') + extension}, QDir::Files | QDir::Hidden | QDir::System,
                          QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(extension, Qt::CaseInsensitive))
            continue;
        QString name = file.fileName();
        name.remove(extension);
        entries << TReportListEntry{name, dir.filePath(file.fileName())};
    }
}

// The canonical path is empty when nothing exists at the path; the absolute path, tidied as text,
// then takes its place.
QString cleanFolder(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}

QList<TReportListEntry> LoadReportList(const QString &systemFolder, const QString &userFolder)
{
    QList<TReportListEntry> entries;
    appendFolder(systemFolder, entries);
    appendFolder(userFolder, entries);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TReportListEntry &a, const TReportListEntry &b) { return a.Name < b.Name; });
    return entries;
}

QString SystemReportsFolder()
{
    return ResourceFolder() + QStringLiteral("Reports/");
}

bool IsSystemReport(const QString &filePath)
{
    return cleanFolder(QFileInfo(filePath).absolutePath()) == cleanFolder(SystemReportsFolder());
}
