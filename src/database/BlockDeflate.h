#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Deflates a device's bytes on several threads into one raw deflate stream:
// the input is cut into blocks, each compressed with the 32 KB before it as
// its dictionary and ended on a byte boundary, so that the blocks joined in
// order read back as a single stream. `write` gets each compressed piece in
// order with the count of input bytes done so far; it returns false to stop.
// Returns an empty text on success, else what failed.
QString DeflateInBlocks(QIODevice &source, int level,
                        const std::function<bool(const QByteArray &compressed, qint64 done)> &write);

// The CRC-32 of the device's remaining bytes; `error` gets a read failure.
quint32 DeviceCrc32(QIODevice &source, QString &error);
