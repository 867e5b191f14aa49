/*
 * Writes the files one after another into a new ZIP archive, where the first failure or a stop
 * from the callback ends the loop through one shared flag.
 */
#include "online/ColnectArchive.h"

#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

bool PackFilesToZip(const QString &zipPath, const QStringList &files, const std::function<bool(int percent)> &percent)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool written = true;
    for (qsizetype i = 0; i < files.size() && written; ++i) {
        QFile source(files.at(i));
        if (!source.open(QIODevice::ReadOnly)) {
            written = false;
            break;
        }
        QuaZipFile entry(&zip);
        const QString name = QFileInfo(files.at(i)).fileName();
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name, files.at(i)), nullptr, 0, Z_DEFLATED,
                        Z_DEFAULT_COMPRESSION)) {
            written = false;
            break;
        }
        // Copies in blocks of 64 KB, so a large file is not held in memory whole.
        while (written && !source.atEnd())
            written = entry.write(source.read(1 << 16)) >= 0;
        entry.close();
        written = written && entry.getZipError() == ZIP_OK;
        // Three files report 33, 66 and 100.
        if (written && percent)
            written = percent(int((i + 1) * 100 / files.size()));
    }
    // Closing writes the archive's directory, so its error can only be read afterwards. After a
    // failure or stop the partial file stays on disk.
    zip.close();
    return written && zip.getZipError() == ZIP_OK;
}
