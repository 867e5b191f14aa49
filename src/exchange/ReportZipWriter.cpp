#include "exchange/ReportZipWriter.h"

#include <array>

namespace {

quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint32 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}

void TReportZipWriter::Add(const QString &name, const QByteArray &bytes)
{
    FEntries << Entry{name.toUtf8(), bytes, crc32(bytes)};
}

QByteArray TReportZipWriter::Archive() const
{
    QByteArray out, directory;
    for (const Entry &entry : FEntries) {
        const quint32 offset = quint32(out.size());
        auto header = [&entry](QByteArray &target, bool central, quint32 localOffset) {
            put32(target, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(target, 20);           // made by
            put16(target, 20);               // needed to extract
            put16(target, 0x0800);           // UTF-8 names
            put16(target, 0);                // stored
            put16(target, 0);                // time
            put16(target, 0x21);             // date: 1980-01-01
            put32(target, entry.Crc);
            put32(target, quint32(entry.Bytes.size()));
            put32(target, quint32(entry.Bytes.size()));
            put16(target, quint32(entry.Name.size()));
            put16(target, 0);                // extra
            if (central) {
                put16(target, 0);            // comment
                put16(target, 0);            // disk
                put16(target, 0);            // internal attributes
                put32(target, 0);            // external attributes
                put32(target, localOffset);
            }
            target += entry.Name;
        };
        header(out, false, 0);
        out += entry.Bytes;
        header(directory, true, offset);
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(FEntries.size()));
    put16(out, quint32(FEntries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}
