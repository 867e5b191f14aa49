#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A ZIP archive of stored (uncompressed) entries, for the OpenDocument
// files. Kept apart from the ZIP libraries: two of them in one program
// clash over the same symbols.
class TReportZipWriter {
public:
    void Add(const QString &name, const QByteArray &bytes);
    // The archive, entries in the order added.
    QByteArray Archive() const;

private:
    struct Entry {
        QByteArray Name;
        QByteArray Bytes;
        quint32 Crc = 0;
    };
    QList<Entry> FEntries;
};
