/*
 * Tests how pictures are recognised and loaded: FindGraphicClass by leading bytes,
 * LoadPictureFromBlob and LoadPictureFromStream from memory, and LoadPictureFile by file name.
 * Samples are either real files made by ImageMagick's convert or short byte strings filled up by
 * padded. The files go to the shared folder, which initTestCase sets before the data functions
 * call makePicture. Loading errors are expected as exceptions, and a picture that could not be
 * loaded from a stream must keep its old content.
 */
#include "framework/PictureFunctions.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
// Empty until initTestCase has run; makePicture must not be called before that.
QString folder;

// Makes a picture with ImageMagick; arguments go before the output name.
QString makePicture(const QString &name, const QStringList &arguments)
{
    const QString path = QDir(folder).filePath(name);
    QProcess convert;
    // No shell is involved, so arguments such as "xc:rgba(255,0,0,0.5)" need no quoting. The
    // extension in the path decides the output format.
    convert.start(QStringLiteral("convert"), arguments + QStringList{path});
    // waitForFinished also returns false if convert could not be started. qFatal ends the whole
    // run, since the data functions have no picture to offer without it.
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0)
        qFatal("convert failed for %s: %s", qPrintable(name), convert.readAllStandardError().constData());
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The size counts the whole result, not the filler, and must not be below the length of start:
// padded("\xff\xd8", 60) adds 58 bytes.
QByteArray padded(const QByteArray &start, int size)
{
    return start + QByteArray(size - start.size(), '\x11');
}

const QStringList redPicture{QStringLiteral("-size"), QStringLiteral("20x10"), QStringLiteral("xc:red")};
}

Q_DECLARE_METATYPE(TGraphicKind)

class TestPictureFunctions : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void initTestCase()
    {
        folder = TestPaths::freshFolder(QStringLiteral("pictures"));
    }

    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<TGraphicKind>("kind");
        QTest::newRow("JPEG") << makePicture("a.jpg", redPicture) << TGraphicKind::Jpeg;
        QTest::newRow("PNG") << makePicture("a.png", redPicture) << TGraphicKind::Png;
        QTest::newRow("GIF") << makePicture("a.gif", redPicture) << TGraphicKind::Gif;
        QTest::newRow("TIFF big-endian")
            << makePicture("msb.tif", redPicture + QStringList{"-define", "tiff:endian=msb"}) << TGraphicKind::Tiff;
        QTest::newRow("TIFF little-endian")
            << makePicture("lsb.tif", redPicture + QStringList{"-define", "tiff:endian=lsb"}) << TGraphicKind::Tiff;
        QTest::newRow("icon") << makePicture("a.ico", {"-size", "16x16", "xc:blue"}) << TGraphicKind::Icon;
    }
    void realFiles()
    {
        QFETCH(QString, file);
        QFETCH(TGraphicKind, kind);
        const QByteArray bytes = readFile(file);
        QCOMPARE(FindGraphicClass(bytes), kind);
        QImage picture;
        LoadPictureFromBlob(QVariant(bytes), picture);
        QVERIFY(!picture.isNull());
        // The icon is made from a 16x16 picture, the others from redPicture, which is 20 wide.
        QCOMPARE(picture.width(), kind == TGraphicKind::Icon ? 16 : 20);
        // The first 43 bytes of any of them are no picture.
        QCOMPARE(FindGraphicClass(bytes.left(43)), TGraphicKind::None);
    }

    void signatures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<TGraphicKind>("kind");
        // This row and the next fix the boundary: the same signature counts for nothing in 43
        // bytes and is recognised in 44.
        QTest::newRow("43 bytes of JPEG") << padded("\xff\xd8\xff", 43) << TGraphicKind::None;
        QTest::newRow("44 bytes of JPEG") << padded("\xff\xd8\xff", 44) << TGraphicKind::Jpeg;
        // The explicit length keeps the zero byte, at which a plain literal would be cut. "*" is
        // 0x2a, the 42 that TIFF stores low byte first after "II" and high byte first after "MM";
        // so the "MM" row below, with 2a 00, is no TIFF.
        QTest::newRow("II*0") << padded(QByteArray("II*\0", 4), 44) << TGraphicKind::Tiff;
        QTest::newRow("II then an icon's value") << padded(QByteArray("II\x01\0", 4), 44) << TGraphicKind::None;
        QTest::newRow("MM without 42") << padded(QByteArray("MM\x2a\0", 4), 44) << TGraphicKind::None;
        QTest::newRow("placeable metafile") << padded("\xd7\xcd\xc6\x9a", 44) << TGraphicKind::Metafile;
        QByteArray emf = padded(QByteArray("\x01\0\0\0", 4), 44);
        // The second mark of an enhanced metafile fills bytes 40 to 43, so it just fits into the
        // 44-byte minimum.
        emf.replace(40, 4, " EMF");
        QTest::newRow("enhanced metafile") << emf << TGraphicKind::Metafile;
        QTest::newRow("icon value") << padded(QByteArray("\0\0\x01\0", 4), 44) << TGraphicKind::Icon;
        QTest::newRow("bitmap") << padded("BM\x10\x20", 44) << TGraphicKind::None;
        QTest::newRow("text") << padded("hello", 100) << TGraphicKind::None;
    }
    void signatures()
    {
        QFETCH(QByteArray, data);
        QFETCH(TGraphicKind, kind);
        QCOMPARE(FindGraphicClass(data), kind);
    }

    void unshowableDataRaises_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("decoderWarnings");
        QTest::newRow("10 bytes") << QByteArray("0123456789") << QStringList();
        // Bitmap data is refused here although LoadPictureFile accepts a .bmp file; the two ways
        // of loading differ in the formats they take.
        QTest::newRow("bitmap file") << readFile(makePicture("a.bmp", redPicture)) << QStringList();
        QTest::newRow("JPEG signature, no picture")
            << padded("\xff\xd8", 60)
            << QStringList{QStringLiteral("Corrupt JPEG data: 58 extraneous bytes before marker 0xd9"),
                           QStringLiteral("JPEG datastream contains no image")};
        QTest::newRow("metafile") << padded("\xd7\xcd\xc6\x9a", 60) << QStringList();
    }
    void unshowableDataRaises()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, decoderWarnings);
        for (const QString &warning : decoderWarnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // The 4x4 size serves as a marker: the width is checked after the exception to show that
        // the picture was left alone.
        QImage picture(4, 4, QImage::Format_RGB32);
        try {
            LoadPictureFromStream(data, picture);
            QFAIL("no error raised");
        } catch (const EInvalidGraphic &error) {
            QCOMPARE(error.message(), QStringLiteral("Invalid image"));
        }
        QCOMPARE(picture.width(), 4);
    }

    void emptyDataClearsThePicture()
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        // Missing data is not an error, unlike the ten bytes above that raise: a null value and an
        // empty array both clear a picture that was there.
        LoadPictureFromBlob(QVariant(), picture);
        QVERIFY(picture.isNull());
        picture = QImage(4, 4, QImage::Format_RGB32);
        LoadPictureFromBlob(QVariant(QByteArray()), picture);
        QVERIFY(picture.isNull());
    }

    void pictureFiles()
    {
        QImage picture;
        LoadPictureFile(makePicture("half.PNG", {"-size", "6x3", "xc:rgba(255,0,0,0.5)"}), picture);
        QCOMPARE(picture.size(), QSize(6, 3));
        QVERIFY(!picture.hasAlphaChannel());
        // Half-transparent red comes out blended with white: red stays 255, green becomes about
        // 255 * 0.5 = 128. The tolerance allows for rounding of the alpha value.
        const QColor blended = picture.pixelColor(0, 0);
        QCOMPARE(blended.red(), 255);
        QVERIFY(qAbs(blended.green() - 128) < 4);

        for (const QString &name : {QStringLiteral("b.bmp"), QStringLiteral("b.gif"), QStringLiteral("b.JPEG")}) {
            QImage loaded;
            LoadPictureFile(makePicture(name, redPicture), loaded);
            QCOMPARE(loaded.size(), QSize(20, 10));
        }

        QImage kept(2, 2, QImage::Format_RGB32);
        // A .tif name is passed over without an exception and the 2x2 picture stays, even though
        // TIFF data loads from a blob.
        LoadPictureFile(makePicture("c.tif", redPicture), kept);
        QCOMPARE(kept.size(), QSize(2, 2));
    }

    void unreadablePictureFileRaises()
    {
        const QString broken = QDir(folder).filePath(QStringLiteral("broken.jpg"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QImage picture;
        QVERIFY_THROWS_EXCEPTION(EError, LoadPictureFile(broken, picture));
        QVERIFY_THROWS_EXCEPTION(EError, LoadPictureFile(QDir(folder).filePath("missing.png"), picture));
        // A PNG under a JPEG name is read as what its name says.
        const QString misnamed = QDir(folder).filePath(QStringLiteral("png.jpg"));
        // QFile::copy does not overwrite, so png.jpg must not exist yet.
        QVERIFY(QFile::copy(makePicture("d.png", redPicture), misnamed));
        QVERIFY_THROWS_EXCEPTION(EError, LoadPictureFile(misnamed, picture));
    }
};

QTEST_MAIN(TestPictureFunctions)
#include "tst_picturefunctions.moc"
