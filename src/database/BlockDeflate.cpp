/*
 * Compresses a device in parallel and writes the pieces in order. The reading loop starts one
 * asynchronous task per block and keeps the futures in a queue; only the oldest is ever waited
 * for, which preserves the order whatever task finishes first. After an error nothing more is
 * written, but the queue is still drained. DeviceCrc32 reads a device in the same block size, on
 * the calling thread.
 */
#include "BlockDeflate.h"

#include <QIODevice>
#include <QThread>

#include <zlib.h>

#include <deque>
#include <future>

namespace {

constexpr qint64 BlockSize = 1 << 20;
constexpr qsizetype DictionarySize = 32 * 1024;

struct Compressed {
    QByteArray bytes;
    qint64 inputSize = 0;
    bool ok = false;
};

// Negative window bits give raw deflate without header or checksum, so pieces can be joined. Only
// the last piece is finished; the others end in a sync flush, which closes on a byte boundary
// without marking the stream's end.
Compressed deflateBlock(const QByteArray &input, const QByteArray &dictionary, int level, bool last)
{
    Compressed result;
    result.inputSize = input.size();
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return result;
    if (!dictionary.isEmpty()
        && deflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.constData()),
                                uInt(dictionary.size()))
               != Z_OK) {
        deflateEnd(&stream);
        return result;
    }
    result.bytes.resize(qsizetype(deflateBound(&stream, uLong(input.size()))) + 64);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    qsizetype written = 0;
    int status = Z_OK;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(result.bytes.data() + written);
        stream.avail_out = uInt(result.bytes.size() - written);
        status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        written = result.bytes.size() - stream.avail_out;
        // More output is waiting if finishing has not reached Z_STREAM_END, or if a flush filled
        // the buffer completely; the buffer is then doubled and deflate called again.
        const bool more = last ? status == Z_OK : (status == Z_OK || status == Z_BUF_ERROR) && stream.avail_out == 0;
        if (!more)
            break;
        result.bytes.resize(result.bytes.size() * 2);
    }
    deflateEnd(&stream);
    result.bytes.resize(written);
    result.ok = last ? status == Z_STREAM_END : status == Z_OK && stream.avail_in == 0;
    return result;
}

}

QString DeflateInBlocks(QIODevice &source, int level,
                        const std::function<bool(const QByteArray &compressed, qint64 done)> &write)
{
    // Twice the thread count, held between 2 and 8: 4 threads allow 8 pending blocks, and there
    // are never more than 16, which bounds the memory used.
    const int inFlight = 2 * qBound(2, QThread::idealThreadCount(), 8);
    std::deque<std::future<Compressed>> pending;
    QString error;
    qint64 done = 0;
    // get waits for the block even after an error, but then its bytes are dropped. For 2.5 MiB of
    // input, done reaches 1048576, 2097152 and 2621440.
    const auto writeOldest = [&] {
        const Compressed block = pending.front().get();
        pending.pop_front();
        if (!error.isEmpty())
            return;
        done += block.inputSize;
        if (!block.ok)
            error = QStringLiteral("The data cannot be compressed.");
        else if (!write(block.bytes, done))
            error = QStringLiteral("The compressed data cannot be written.");
    };
    QByteArray dictionary;
    bool last = false;
    while (!last && error.isEmpty()) {
        const QByteArray block = source.read(BlockSize);
        // An empty read at the end is valid: an empty source still yields one finished, empty
        // piece. Before the end it means a read failure.
        if (block.isEmpty() && !source.atEnd()) {
            error = source.errorString();
            break;
        }
        last = source.atEnd();
        pending.push_back(std::async(std::launch::async, deflateBlock, block, dictionary, level, last));
        // The next block's dictionary comes from the uncompressed input, so no task has to wait
        // for the one before it.
        dictionary = block.right(DictionarySize);
        if (qsizetype(pending.size()) >= inFlight)
            writeOldest();
    }
    while (!pending.empty())
        writeOldest();
    return error;
}

// On a read failure the sum covers only the bytes read so far, so check error before using it;
// error is left untouched on success.
quint32 DeviceCrc32(QIODevice &source, QString &error)
{
    uLong crc = crc32(0, nullptr, 0);
    while (!source.atEnd()) {
        const QByteArray block = source.read(BlockSize);
        if (block.isEmpty()) {
            error = source.errorString();
            break;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.constData()), uInt(block.size()));
    }
    return quint32(crc);
}
