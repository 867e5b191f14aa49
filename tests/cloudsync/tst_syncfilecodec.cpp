// The change-file text: the golden files of the four kinds read into their
// fields and written again byte for byte, and the value round trips.
#include "cloudsync/SyncFileCodec.h"
#include "cloudsync/SyncFileNames.h"
#include "framework/TarnTypes.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// The digits are the three numbers given to SyncHeaderLine in headerAndNames, padded and joined: 1
// as 01, 7020 as 07020 and 110 as 110 make 0107020110.
const QString header = QStringLiteral("0107020110 ... Vorelia 2023#*#");

QString golden(const QString &name)
{
    return TestPaths::sourceDir() + QStringLiteral("/tests/cloudsync/golden/") + name;
}

// A file that can't be opened gives empty bytes, so a missing golden file shows up as a failed
// compare with the written text.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through the real writer and reads the raw bytes back, so whatever the writer adds around
// the lines, such as line ends, is compared with the golden file as well.
QByteArray written(const QStringList &lines)
{
    const QString path = QDir(TestPaths::freshFolder(QStringLiteral("written"))).filePath(QStringLiteral("f"));
    SyncFileWriter writer(path);
    writer.Open();
    for (const QString &line : lines)
        writer.WriteLine(line);
    writer.Close();
    return bytesOf(path);
}

QStringList decoded(const QStringList &fields)
{
    QStringList values;
    for (const QString &field : fields)
        values << DecodeSyncField(field);
    return values;
}

// Holds each byte value three times, 768 bytes in all. That divides by 3, so the Base64 text is
// 1024 characters long without padding.
const QByteArray picture = [] {
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
    return bytes;
}();

// Positions left unset are null and come out as empty fields, which keeps the count at 63. The
// values cover the special cases: a no-break space at the end, a date, a field of blanks only and
// a picture.
QVariantList recordRow()
{
    QVariantList row(63);
    row[0] = "{A0000001-0000-0000-0000-000000000001}";
    row[1] = 1;
    row[2] = 4711;
    row[3] = 5;
    row[4] = QStringLiteral("Owl \u00a0");
    row[9] = "Slovenija";
    row[12] = 1999;
    row[30] = QDate(2020, 5, 17);
    row[48] = "   ";
    row[52] = picture;
    return row;
}

QVariantList quantityRow()
{
    QVariantList row(27);
    row[0] = "{D0000001-0000-0000-0000-000000000001}";
    row[1] = 0;
    row[2] = 9;
    row[3] = 5;
    row[4] = 0;
    // Has to run before field 14 gets its 12.5, which it would otherwise reset to 0.
    for (int i = 10; i < 20; ++i)
        row[i] = 0;
    row[14] = 12.5;
    row[22] = QDate(2021, 1, 1);
    row[26] = "Album 2";
    return row;
}
}

class TestSyncFileCodec : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void headerAndNames()
    {
        QCOMPARE(SyncHeaderLine(1, 7020, 110, "Vorelia 2023"), header);
        QCOMPARE(SyncSourceFileName("Desk - Debian GNU/Linux 12"), QString("Desk - Debian GNU-Linux 12.vr_sync_A"));
        QCOMPARE(SyncDatabaseName("/home/u/Coll.fdb"), QString("Coll"));
        // Each .fdb at the end is removed, not just the last one.
        QCOMPARE(SyncDatabaseName("/home/u/My.fdb.fdb"), QString("My"));
        QCOMPARE(SyncRecordFileName("20240102030405", "Coll", 1), QString("20240102030405 Coll.vr_sync_1"));
        QCOMPARE(SyncRecordFileName("20240102030405", "Coll", 2), QString("20240102030405 Coll_2.vr_sync_1"));
        TSettings settings;
        // A name made of blanks counts as missing, just like the empty system name further down,
        // and each has its own replacement text.
        settings.ComputerName = " ";
        settings.OSName = "Debian";
        QCOMPARE(GetSyncSourceText(settings), QString("Unknown - Debian"));
        settings.ComputerName = "Desk";
        settings.OSName.clear();
        QCOMPARE(GetSyncSourceText(settings), QString("Desk - Unknown OS"));
    }

    void sourceFileGolden()
    {
        const QString name = QStringLiteral("Desk - Debian GNU-Linux 12.vr_sync_A");
        QCOMPARE(written({header, "Source:Desk - Debian GNU/Linux 12"}), bytesOf(golden(name)));
        QCOMPARE(ReadSyncFileLines(golden(name)).value(1), QString("Source:Desk - Debian GNU/Linux 12"));
    }

    void lookupFileGolden()
    {
        const QVariantList country{"{C0000001-0000-0000-0000-000000000001}", "Slovenija", 12};
        // The two null fields must stay as empty fields, otherwise the values after them would
        // move to other positions.
        const QVariantList group{"{50000001-0000-0000-0000-000000000001}", "Trading", 20, QVariant(), QVariant(), 1, 1, -1};
        // The name mixes a Latin letter with an accent, a symbol and a character outside the
        // 16-bit range, which takes two escapes.
        const QVariantList status{"{50000002-0000-0000-0000-000000000002}", QStringLiteral("Švica ☃ 𝄞"), 21,
                                  "{50000001-0000-0000-0000-000000000001}", 20, 0, 2, 3};
        const QChar point('.');
        const QStringList lines{header,
                                "#**#VRL_COUNTRY#*#",
                                LookupRowToSyncText(country, point) + "#*#",
                                "#**#VRL_STATUS#*#",
                                LookupRowToSyncText(group, point) + "#*#",
                                LookupRowToSyncText(status, point) + "#*#"};
        const QString path = golden("20240102030405 Coll.vr_sync_0");
        QCOMPARE(written(lines), bytesOf(path));

        const QStringList read = ReadSyncFileLines(path);
        // One header, two section lines and three rows.
        QCOMPARE(read.size(), 6);
        QCOMPARE(decoded(SplitSyncText(read.at(2), SyncFieldSeparator)),
                 (QStringList{"{C0000001-0000-0000-0000-000000000001}", "Slovenija", "12"}));
        QCOMPARE(decoded(SplitSyncText(read.at(4), SyncFieldSeparator)),
                 (QStringList{"{50000001-0000-0000-0000-000000000001}", "Trading", "20", "", "", "1", "1", "-1"}));
        QCOMPARE(decoded(SplitSyncText(read.at(5), SyncFieldSeparator)).at(1), QStringLiteral("Švica ☃ 𝄞"));
    }

    void recordFileGolden()
    {
        const QChar point('.');
        const QVariantList keywordLink{"{B0000001-0000-0000-0000-000000000001}", 1, 7, 2100100001, "Birds"};
        // The separators with nothing between them are the empty statuses, purchases and sales.
        // They have to be written because a part is known only by its position.
        const QString line = RecordRowToSyncText(recordRow(), point) + "#$#" + RecordRowToSyncText(keywordLink, point)
                             + "#$#" + "#$#" + RecordRowToSyncText(quantityRow(), point) + "#$#" + "#$#" + "#$#" + "#*#";
        const QString path = golden("20240102030405 Coll_2.vr_sync_1");
        QCOMPARE(written({header, line}), bytesOf(path));

        const QStringList read = ReadSyncFileLines(path);
        QCOMPARE(read.size(), 2);
        const QStringList parts = SplitSyncText(read.at(1), SyncFieldSeparator);
        QCOMPARE(parts.size(), 7); // record, keywords, statuses, holdings, purchases, sales, the end
        const QStringList record = SplitSyncText(parts.at(0), SyncValueSeparator);
        QCOMPARE(record.size(), 63);
        QCOMPARE(DecodeSyncField(record.at(4)), QStringLiteral("Owl \u00a0"));
        // A date without a time is written with the time as zeros.
        QCOMPARE(DecodeSyncField(record.at(30)), QString("20200517000000"));
        QCOMPARE(DecodeSyncField(record.at(48)), QString());
        QCOMPARE(QByteArray::fromBase64(record.at(52).toLatin1()), picture);
        QVERIFY(parts.at(2).isEmpty());
        const QStringList holding = SplitSyncText(parts.at(3), SyncValueSeparator);
        QCOMPARE(holding.size(), 27);
        QCOMPARE(DecodeSyncField(holding.at(14)), QString("12.5"));
        QCOMPARE(DecodeSyncField(holding.at(26)), QString("Album 2"));
    }

    void deletionFileGolden()
    {
        const QChar point('.');
        // Deletion lines join table name and GUID with the value separator, unlike lookup rows,
        // which use the field separator.
        const QStringList lines{
            header,
            RecordRowToSyncText({"VRL_COLLECTION", "{A0000009-0000-0000-0000-000000000009}"}, point) + "#*#",
            RecordRowToSyncText({"VRL_COL_KEY_LINK", "{B0000009-0000-0000-0000-000000000009}"}, point) + "#*#"};
        const QString path = golden("20240102030405 Coll.vr_sync_2");
        QCOMPARE(written(lines), bytesOf(path));
        QCOMPARE(decoded(SplitSyncText(ReadSyncFileLines(path).at(2), SyncValueSeparator)),
                 (QStringList{"VRL_COL_KEY_LINK", "{B0000009-0000-0000-0000-000000000009}"}));
    }

    // The separator matters for writing only. DecodeSyncField isn't told which one was used, so
    // 12.5 written with a comma is read back as the text 12,5.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("read");
        QTest::newRow("surrogate pair") << QVariant(QStringLiteral("𝄞 clef")) << QChar('.') << QStringLiteral("𝄞 clef");
        QTest::newRow("blanks trimmed") << QVariant("  inner  blank  ") << QChar('.') << QString("inner  blank");
        QTest::newRow("only blanks") << QVariant("   ") << QChar('.') << QString();
        QTest::newRow("no-break space kept") << QVariant(QStringLiteral("\u00a0x\u00a0")) << QChar('.')
                                             << QStringLiteral("\u00a0x\u00a0");
        QTest::newRow("comma decimal") << QVariant(12.5) << QChar(',') << QString("12,5");
        QTest::newRow("point decimal") << QVariant(12.5) << QChar('.') << QString("12.5");
        // Very large and very small numbers must be written out in full, without an exponent.
        QTest::newRow("large float") << QVariant(1e20) << QChar('.') << QString("100000000000000000000");
        QTest::newRow("small float") << QVariant(0.0000001) << QChar('.') << QString("0.0000001");
        QTest::newRow("big integer") << QVariant(qint64(9000000000LL)) << QChar('.') << QString("9000000000");
        QTest::newRow("null") << QVariant() << QChar('.') << QString();
        QTest::newRow("date") << QVariant(QDate(1999, 12, 31)) << QChar('.') << QString("19991231000000");
    }

    void valuesRoundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QChar, separator);
        QFETCH(QString, read);
        const QString field = EncodeSyncValue(value, separator);
        // The encoded field must be plain ASCII whatever the value holds, so the encoding of the
        // file can't damage it.
        for (QChar c : field)
            QVERIFY(c.unicode() < 128);
        QCOMPARE(DecodeSyncField(field), read);
    }

    void lowerCaseNoBreakSpaceIsDeleted()
    {
        QCOMPARE(DecodeSyncField("\\u00a0\\u0078\\u00A0"), QStringLiteral("x\u00a0"));
        QVERIFY_THROWS_EXCEPTION(EError, DecodeSyncField("\\u00G1"));
    }

    void largePictureIsOneField()
    {
        QByteArray bytes(3 * 1024 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator generator(7);
        for (char &b : bytes)
            b = char(generator.bounded(256));
        const QString field = EncodeSyncValue(bytes, '.');
        // A line break in the Base64 text would split the record over two lines, and a # could be
        // read as the start of a separator. The 3 MiB picture becomes 4,194,304 characters in a
        // single line.
        QVERIFY(!field.contains('\n') && !field.contains('\r') && !field.contains('#'));
        const QString line = RecordRowToSyncText({"g", field.isEmpty() ? QVariant() : QVariant(bytes)}, '.');
        const QStringList fields = SplitSyncText(line + "#*#", SyncValueSeparator);
        // The line end #*# is taken off by the split and doesn't add a third field.
        QCOMPARE(fields.size(), 2);
        QCOMPARE(QByteArray::fromBase64(fields.at(1).toLatin1()), bytes);
    }

    void readerSkipsBomAndBlankLines()
    {
        const QString path = QDir(TestPaths::freshFolder("bom")).filePath("x.vr_sync_2");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The literal is split after the byte order mark because the 0 that follows would
        // otherwise be read as part of the last hex escape.
        file.write("\xEF\xBB\xBF" "0107020110 ... T#*#\r\n\r\n  \\u0041#/#\\u0042#*#  \n");
        file.close();
        const QStringList lines = ReadSyncFileLines(path);
        QCOMPARE(lines.at(0), QString("0107020110 ... T#*#"));
        // The blank line keeps its place in the list and just splits into no fields, which is why
        // the data line is at index 2.
        QCOMPARE(SplitSyncText(lines.at(1), SyncValueSeparator), QStringList());
        QCOMPARE(decoded(SplitSyncText(lines.at(2), SyncValueSeparator)), (QStringList{"A", "B"}));
        // Separators at the start and end give empty outer fields, so empty first and last values
        // are not lost.
        QCOMPARE(SplitSyncText("#/#x#/#", SyncValueSeparator), (QStringList{"", "x", ""}));
    }
};

QTEST_GUILESS_MAIN(TestSyncFileCodec)
#include "tst_syncfilecodec.moc"
