/*
 * Collects named byte blocks and writes them as a ZIP archive into a memory buffer through QuaZip.
 * Add merely queues an entry; Archive does the writing, leaves the queue as it was, and throws on
 * the first failure, so no partial archive is returned.
 */
#include "exchange/ReportZipWriter.h"

#include "framework/TarnTypes.h"

#include <QBuffer>
#include <QDateTime>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

const QString OpenDocumentMimeType = QStringLiteral("mimetype");

}

void TReportZipWriter::Add(const QString &name, const QByteArray &bytes)
{
    FEntries << Entry{name, bytes};
}

QByteArray TReportZipWriter::Archive() const
{
    QByteArray archive;
    QBuffer buffer(&archive);
    QuaZip zip(&buffer);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        throw EError(QStringLiteral("The archive cannot be created."));
    // One fixed time for every entry: the same content gives the same file.
    const QDateTime stamp(QDate(1980, 1, 1), QTime(0, 0));
    for (const Entry &entry : FEntries) {
        QuaZipNewInfo info(entry.Name);
        info.dateTime = stamp;
        // Storing goes by the name alone. The entry's place comes from the order of the Add calls,
        // so the caller has to add it first.
        const bool stored = entry.Name == OpenDocumentMimeType;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION)
            || file.write(entry.Bytes) != entry.Bytes.size()) {
            throw EError(QStringLiteral("The archive entry \"%1\" cannot be written.").arg(entry.Name));
        }
        // Closing finishes the entry, and an error at that point shows up only in the error code
        // read next.
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw EError(QStringLiteral("The archive entry \"%1\" cannot be written.").arg(entry.Name));
    }
    // Closing writes the central directory, without which the bytes are no readable archive, so it
    // must come before the return.
    zip.close();
    if (zip.getZipError() != UNZ_OK)
        throw EError(QStringLiteral("The archive cannot be completed."));
    return archive;
}
