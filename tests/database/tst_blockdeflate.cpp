/*
 * Checks that data compressed block by block forms one raw deflate stream which zlib inflates back
 * to the source bytes, and that DeviceCrc32 agrees with zlib's crc32. DeflateInBlocks reads a
 * device and hands each compressed piece, with the progress so far, to a callback; the test joins
 * the pieces and passes them to inflateRaw. An empty string from DeflateInBlocks means success,
 * and a callback that returns false makes it return an error text.
 */
#include "database/BlockDeflate.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

namespace {

// Sets complete only when the stream reached its end mark and no input was left over, so a cut
// stream and trailing bytes both show.
QByteArray inflateRaw(const QByteArray &compressed, bool *complete)
{
    z_stream stream{};
    // Negative window bits make zlib expect raw deflate data, without the zlib header and
    // checksum.
    inflateInit2(&stream, -MAX_WBITS);
    QByteArray out;
    char buffer[1 << 16];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    // Leaves on the end of the stream or on any error; input that stops too early ends in
    // Z_BUF_ERROR once no progress is possible.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    *complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return out;
}

// Pages of a database file: runs of zeros, repeated rows and noise.
QByteArray pagesOf(qsizetype size)
{
    QByteArray data;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    while (data.size() < size) {
        switch (random.bounded(3)) {
        case 0:
            data.append(QByteArray(4096, '\0'));
            break;
        case 1:
            data.append(QByteArray("row of a stamp, Michel 123a, Colour blue;").repeated(100));
            break;
        default:
            for (int i = 0; i < 1024; ++i)
                data.append(char(random.bounded(256)));
        }
    }
    // The last piece may run past the requested size.
    data.truncate(size);
    return data;
}

}

class TestBlockDeflate : public QObject {
    Q_OBJECT

private slots:
    void blocksReadBackAsOneStreamWithProgress_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("exactly two blocks") << qsizetype(2 << 20);
        QTest::newRow("many blocks and a part") << qsizetype((23 << 20) + 12345);
    }
    void blocksReadBackAsOneStreamWithProgress()
    {
        QFETCH(qsizetype, size);
        QByteArray input = pagesOf(size);
        QBuffer source(&input);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray compressed;
        QList<qint64> progress;
        QCOMPARE(DeflateInBlocks(source, 6,
                                 [&](const QByteArray &piece, qint64 done) {
                                     compressed += piece;
                                     progress << done;
                                     return true;
                                 }),
                 QString());
        bool complete = false;
        QCOMPARE(inflateRaw(compressed, &complete), input);
        QVERIFY(complete);
        QCOMPARE(progress.last(), qint64(size));
        // Equal neighbours pass too, so progress may stand still but not go back.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));

        QBuffer again(&input);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QString error;
        QCOMPARE(DeviceCrc32(again, error),
                 quint32(crc32(0, reinterpret_cast<const Bytef *>(input.constData()), uInt(input.size()))));
        QVERIFY(error.isEmpty());
    }

    void aRefusedWriteStopsWithAnError()
    {
        QByteArray input = pagesOf(9 << 20);
        QBuffer source(&input);
        QVERIFY(source.open(QIODevice::ReadOnly));
        int calls = 0;
        // The callback accepts the first piece (1 < 2) and refuses the second (2 < 2 is false); a
        // count of 2 afterwards shows that no piece follows a refusal.
        QVERIFY(!DeflateInBlocks(source, 6, [&](const QByteArray &, qint64) { return ++calls < 2; }).isEmpty());
        QCOMPARE(calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestBlockDeflate)
#include "tst_blockdeflate.moc"
