#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A ZIP archive built in memory for the OpenDocument and XLSX files. An entry
// named "mimetype" is stored uncompressed, as OpenDocument readers expect of
// their first entry; every other entry is deflated.
class TReportZipWriter {
public:
    void Add(const QString &name, const QByteArray &bytes);
    // The archive, entries in the order added. Raises EError when it cannot be made.
    QByteArray Archive() const;

private:
    struct Entry {
        QString Name;
        QByteArray Bytes;
    };
    QList<Entry> FEntries;
};
