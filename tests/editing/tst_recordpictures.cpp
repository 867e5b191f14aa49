// The record's pictures in the editor on a real database: the primary one in
// the row, the additional ones in POS order, read back with isql-fb.
#include "EditorFixture.h"

#include "database/CachedDataSet.h"
#include "editing/RecordPictures.h"
#include "support/FailOnWarning.h"

#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

using namespace FirebirdTestDb;

namespace {

// Pictures are told apart by their width, which JPEG keeps.
QByteArray picture(int width)
{
    // The height is the same for every picture, so the width alone identifies one.
    QImage image(width, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return RecordPictures::JpegBytes(image);
}

// Null gives 0, which the tables below use for "no picture"; bytes that QImage cannot decode give
// 0 as well, because a null image has no width.
int widthOf(const QVariant &bytes)
{
    return bytes.isNull() ? 0 : QImage::fromData(bytes.toByteArray()).width();
}

// Both widths lie outside the 11, 12, ... of the additional pictures, so a picture that lands in
// the wrong place cannot be mistaken for another.
const int kPrimary = 50;
const int kNew = 99;
// Any non-null text will do: the tests only look at whether the field is null afterwards.
const QString kUrl = QStringLiteral("http://example.invalid/1.jpg");

// Pipes the bytes through ImageMagick's identify, a decoder independent of Qt, and returns the
// format name it prints. With no output the result is empty and the caller's comparison with
// "JPEG" fails.
QString identifiedFormat(const QByteArray &bytes)
{
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m"), QStringLiteral("-")});
    identify.waitForStarted();
    identify.write(bytes);
    // The end of input must be signalled, or identify would go on waiting for more bytes on its
    // standard input.
    identify.closeWriteChannel();
    identify.waitForFinished(20000);
    return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

}

// QtTest wraps init and cleanup around each test function and each data row. The cases share only
// F, and every case opens record 9001 anew before it touches the editor.
class TestRecordPictures : public QObject {
    Q_OBJECT

    EditorFixture F;

    // The three shortcuts dereference what F holds, so they are for use after F.Open.
    RecordEditor &editor() { return *F.Editor; }
    CachedDataSet &record() { return F.Records(); }
    RecordPictures &pictures() { return editor().Pictures; }

    // Record 9001 with or without a primary picture and `additional` more
    // (widths 11, 12, ...), its catalogue picture link set, nothing unsaved.
    void openWithPictures(bool primary, int additional)
    {
        QVERIFY(F.Open(9001));
        // Written straight into the field instead of through SetPrimary, which would move an
        // earlier picture and clear the link that the next line sets up.
        record().SetValue(QStringLiteral("IMAGE"), primary ? QVariant(picture(kPrimary)) : QVariant());
        record().SetValue(QStringLiteral("COLNECT_IMAGE_URL"), kUrl);
        // Three additional pictures, for example, get the widths 11, 12 and 13 at POS 1, 2 and 3.
        for (int i = 1; i <= additional; ++i)
            pictures().AddAdditional(picture(10 + i));
        // Adding pictures marks them as unsaved. Resetting the flag here lets the test see whether
        // the operation itself sets it.
        editor().Unsaved.images = false;
    }

    // The widths in row order; a row whose POS is not its place counts as -1.
    QList<int> additionalWidths()
    {
        // No picture is -1 wide, so a gap or a duplicate in POS fails the comparison: rows with
        // POS 1 and 3 would read as 11, -1.
        CachedDataSet &images = editor().tabImages;
        QList<int> widths;
        for (int row = 0; row < images.RecordCount(); ++row)
            widths << (images.ValueAt(row, images.FieldIndex(QStringLiteral("POS"))).toInt() == row + 1
                           ? widthOf(images.ValueAt(row, images.FieldIndex(QStringLiteral("IMAGE"))))
                           : -1);
        return widths;
    }

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }
    void init() { failOnAnyWarning(); }
    // Runs after a failed check too, so the next case does not start with this one's database
    // still open.
    void cleanup() { F.Close(); }

    void pictureOperations_data()
    {
        // A current of 0 leaves the current row as it is, and a primaryAfter of 0 means no primary
        // picture. The urlCleared column also tells whether PrimaryChanged has to be called, since
        // the link goes exactly when the primary picture changes.
        QTest::addColumn<bool>("primary");
        QTest::addColumn<int>("additional");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("primaryAfter");
        QTest::addColumn<QList<int>>("additionalAfter");
        QTest::addColumn<bool>("urlCleared");

        // With no earlier primary there is nothing to push down, so the additional list stays
        // empty.
        QTest::newRow("first primary adds no row") << false << 0 << 0 << "set" << kNew << QList<int>{} << true;
        // The replaced primary is kept: 50 goes to POS 1, and 11 and 12 move to 2 and 3.
        QTest::newRow("new primary over primary and two")
            << true << 2 << 1 << "set" << kNew << QList<int>{kPrimary, 11, 12} << true;
        QTest::newRow("remove the only picture") << true << 0 << 0 << "remove" << 0 << QList<int>{} << true;
        // 11 leaves the additional rows to become the primary, and 12 and 13 close up to POS 1 and
        // 2.
        QTest::newRow("remove primary, first takes its place")
            << true << 3 << 1 << "remove" << 11 << QList<int>{12, 13} << true;
        QTest::newRow("last down does nothing") << true << 2 << 2 << "down" << kPrimary << QList<int>{11, 12} << false;
        QTest::newRow("last to last does nothing") << true << 2 << 2 << "last" << kPrimary << QList<int>{11, 12} << false;
        // A first row has nowhere to go but the primary place, so 11 and 50 change places while 12
        // keeps POS 2.
        QTest::newRow("first to first swaps with primary")
            << true << 2 << 1 << "first" << 11 << QList<int>{kPrimary, 12} << true;
        QTest::newRow("first up swaps with primary") << true << 2 << 1 << "up" << 11 << QList<int>{kPrimary, 12} << true;
        // Here no primary comes back in exchange, so the list gets one row shorter: 11, 12, 13
        // becomes 12, 13.
        QTest::newRow("first up without primary promotes it")
            << false << 3 << 1 << "up" << 11 << QList<int>{12, 13} << true;
        // A move to an end shifts the rows it passes by one place instead of swapping two of them:
        // 11, 12, 13 becomes 13, 11, 12.
        QTest::newRow("third to first") << true << 3 << 3 << "first" << kPrimary << QList<int>{13, 11, 12} << false;
        QTest::newRow("first to last") << true << 3 << 1 << "last" << kPrimary << QList<int>{12, 13, 11} << false;
        QTest::newRow("second down") << true << 3 << 2 << "down" << kPrimary << QList<int>{11, 13, 12} << false;
        QTest::newRow("add at the end") << true << 1 << 1 << "add" << kPrimary << QList<int>{11, kNew} << false;
        // 13 moves from POS 3 to 2, so removal leaves no gap.
        QTest::newRow("remove the second of three")
            << true << 3 << 2 << "removeCurrent" << kPrimary << QList<int>{11, 13} << false;
    }

    void pictureOperations()
    {
        QFETCH(bool, primary);
        QFETCH(int, additional);
        QFETCH(int, current);
        QFETCH(QString, operation);
        openWithPictures(primary, additional);
        if (current)
            QVERIFY(editor().tabImages.Locate(QStringLiteral("POS"), {current}));
        int primaryShown = 0;
        // Connected only after the pictures are in place, so calls during the set-up are not
        // counted.
        pictures().PrimaryChanged = [&] { ++primaryShown; };

        if (operation == QLatin1String("set"))
            QVERIFY(pictures().SetPrimary(picture(kNew)));
        else if (operation == QLatin1String("remove"))
            pictures().RemovePrimary();
        else if (operation == QLatin1String("removeCurrent"))
            pictures().RemoveCurrent();
        else if (operation == QLatin1String("add"))
            pictures().AddAdditional(picture(kNew));
        else if (operation == QLatin1String("first"))
            pictures().MoveFirst();
        else if (operation == QLatin1String("up"))
            pictures().MoveUp();
        else if (operation == QLatin1String("down"))
            pictures().MoveDown();
        else if (operation == QLatin1String("last"))
            pictures().MoveLast();

        // QTEST compares with the value that the current data row has in the named column.
        QTEST(widthOf(record().Value(QStringLiteral("IMAGE"))), "primaryAfter");
        QTEST(additionalWidths(), "additionalAfter");
        QFETCH(bool, urlCleared);
        QCOMPARE(record().IsNull(QStringLiteral("COLNECT_IMAGE_URL")), urlCleared);
        // One call or several are equally good; what counts is that none comes when the primary
        // picture stays.
        QCOMPARE(primaryShown > 0, urlCleared);
        // Only "down" and "last" on the last row leave the pictures unmarked. "add" also has
        // current equal to additional (1 and 1) but must set the flag, and "down" on row 2 of 3
        // must set it too.
        const bool nothingToDo = operation == QLatin1String("down") || operation == QLatin1String("last");
        QCOMPARE(editor().Unsaved.images, !(nothingToDo && current == additional));
    }

    void savedPicturesAreJpegInOrderWithNewIdentities()
    {
        QVERIFY(F.Open(9001));
        // The additional rows go from 11, 12 to 50, 11, 12 when the second SetPrimary pushes out
        // the first picture. Moving POS 3 to the front then gives 12, 50, 11, with 99 as the
        // primary.
        pictures().AddAdditional(picture(11));
        pictures().AddAdditional(picture(12));
        QVERIFY(pictures().SetPrimary(picture(kPrimary)));
        QVERIFY(pictures().SetPrimary(picture(kNew)));
        QVERIFY(editor().tabImages.Locate(QStringLiteral("POS"), {3}));
        pictures().MoveFirst();
        editor().Save();
        F.Close();

        // The literals ROW and MAIN tag each output line, so the checks can search for whole
        // lines. FFD8FF is how a JPEG stream begins.
        const IsqlResult rows = runIsql(F.FPath, QStringLiteral(
            "SELECT 'ROW', POS, COL_ID, PRIMAR, SYNC, IIF(UNIQUE_GUID STARTING WITH '{', 'BRACED', 'BARE'), "
            "IIF(SUBSTRING(IMAGE FROM 1 FOR 3) = x'FFD8FF', 'JPEG', 'OTHER') FROM VRL_IMAGE ORDER BY POS;"
            "SELECT 'MAIN', IIF(SUBSTRING(IMAGE FROM 1 FOR 3) = x'FFD8FF', 'JPEG', 'OTHER') FROM VRL_COLLECTION "
            "WHERE ID = 9001;"));
        QVERIFY2(rows.ok(), qPrintable(rows.Errors));
        // isql pads its columns; with the white space collapsed, a row reads like "ROW 2 9001 0 1
        // BRACED JPEG".
        const QString output = rows.Output.simplified();
        for (int pos = 1; pos <= 3; ++pos)
            QVERIFY2(output.contains(QStringLiteral("ROW %1 9001 0 1 BRACED JPEG").arg(pos)), qPrintable(output));
        // The loop proves that rows 1 to 3 exist, and this check that no fourth one was written.
        QVERIFY2(!output.contains(QStringLiteral("ROW 4")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("MAIN JPEG")), qPrintable(output));

        // The stored bytes, in POS order, as ImageMagick reads them.
        TDMVorelon reading;
        // A connection of its own, so the bytes come from the database and not from the editor's
        // data sets.
        QVERIFY(reading.SetConnection(F.FPath));
        QSqlQuery stored(reading.FDConnection1.Db());
        QVERIFY(stored.exec(QStringLiteral("SELECT IMAGE FROM VRL_IMAGE WHERE COL_ID = 9001 ORDER BY POS")));
        QList<int> widths;
        while (stored.next()) {
            QCOMPARE(identifiedFormat(stored.value(0).toByteArray()), QStringLiteral("JPEG"));
            widths << widthOf(stored.value(0));
        }
        QCOMPARE(widths, (QList<int>{12, kPrimary, 11}));
        QVERIFY(stored.exec(QStringLiteral("SELECT IMAGE FROM VRL_COLLECTION WHERE ID = 9001")) && stored.next());
        QCOMPARE(widthOf(stored.value(0)), kNew);
    }

    void pictureAddedToCataloguePictureRecordKeepsCatalogueEditDate()
    {
        // Gives the record a catalogue picture and a known edit date before the picture is
        // changed.
        const auto catalogued = [](TFDConnection &db) {
            db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET COLNECT_IMAGE_EXISTS = 1, "
                                      "RECORD_LAST_COLNECT_DATA_EDIT = '2019-05-06' WHERE ID = 9001"));
        };
        QVERIFY(F.Open(9001, catalogued));
        QVERIFY(pictures().SetPrimary(picture(kNew)));
        editor().Save();
        F.Close();
        const IsqlResult rows = runIsql(
            F.FPath, QStringLiteral("SELECT 'EDIT', RECORD_LAST_COLNECT_DATA_EDIT FROM VRL_COLLECTION WHERE ID = 9001;"));
        QVERIFY2(rows.ok(), qPrintable(rows.Errors));
        // The date must survive a save that stores a new primary picture.
        QVERIFY2(rows.Output.simplified().contains(QStringLiteral("EDIT 2019-05-06")), qPrintable(rows.Output));
    }

    void unreadableFileShowsTheMessageAndKeepsEarlierPictures()
    {
        QVERIFY(F.Open(9001));
        // These two rows are there to show that the failed additions leave earlier unsaved work
        // alone.
        pictures().AddAdditional(picture(11));
        pictures().AddAdditional(picture(12));
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("garbage"))).filePath(QStringLiteral("noise.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The pattern is fixed, so every run writes the same bytes, with values from 0 to 250.
        // Only the file name claims to be a picture.
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        file.write(noise);
        file.close();

        RecordingPrompt prompt;
        QVERIFY(!pictures().AddPrimaryFromFile(path));
        QVERIFY(!pictures().AddAdditionalFromFile(path));
        // Each failed call reports once, the primary as well as the additional one.
        QCOMPARE(prompt.shown.size(), 2);
        // Only the fixed start is compared, because the rest is the text of the underlying error.
        QVERIFY2(prompt.shown.first().startsWith(QStringLiteral(
                     "error: Error at Posting Data.\nForm: frmVorelCollectionAddSingle, DataSet: tabImages\nError Message: ")),
                 qPrintable(prompt.shown.first()));
        QCOMPARE(additionalWidths(), (QList<int>{11, 12}));
        QVERIFY(record().IsNull(QStringLiteral("IMAGE")));
        // Just the two earlier inserts are pending, so a refused file leaves no half-made row
        // behind.
        QCOMPARE(editor().tabImages.ChangeCount(), 2);
    }
};

QTEST_MAIN(TestRecordPictures)
#include "tst_recordpictures.moc"
