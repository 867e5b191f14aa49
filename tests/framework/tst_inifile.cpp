/*
 * Tests an INI reader and writer through real files: bytes are put on disk, read and changed
 * through IniFile, then compared byte for byte or read back by a second IniFile or by Python.
 * Changes stay in memory until UpdateFile is called or the object is destroyed, which is why many
 * tests keep the IniFile in an inner block and look at the file after it. The tests hold it to two
 * promises: names match in any case, and a save leaves the encoding, the line ends and untouched
 * lines as they were.
 */
#include "framework/IniFile.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails the comparison in the calling
    // test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // The file is closed, and so flushed, on leaving the function, before an IniFile opens it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What Python's configparser (raw, "=" only, names as written) reads from a file.
QJsonObject readWithPython(const QString &path)
{
    // With strict=True, Python rejects a section or key that occurs twice, so the test also
    // notices duplicates. The raw parser leaves %(name)s alone, and json.dumps escapes non-ASCII
    // characters, so the console's encoding does not matter.
    const QString script = QStringLiteral(
        "import configparser, json, sys\n"
        "p = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=(';',), strict=True)\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1], encoding='utf-8-sig')\n"
        "print(json.dumps({s: dict(p.items(s)) for s in p.sections()}))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    // A failed run returns an empty object, so the caller's comparisons fail. The warning fails
    // the test as well, because init() has turned warnings into failures.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The broken bar U+00A6 is one byte in Windows-1252 and two in UTF-8, so a wrong guess of the
// encoding changes the value.
const QString Broken = QString::fromUtf8("a\u00A6b\u00A6c");

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private:
    QString folder;
    QString path(const QString &name) const { return folder + u'/' + name; }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // A new folder for each test, so no file of an earlier test is found.
        folder = TestPaths::freshFolder(QStringLiteral("inifile"));
    }

    void readsAndKeepsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lineEnd");
        // Each line holds something a careless reader might alter: backslashes, blanks around the
        // name and the value, quotes that belong to the value, and non-ASCII text. The literal is
        // broken before the 7 because a digit there would be read as part of the hex escape.
        const QByteArray body = "; written elsewhere\n"
                                "[Main]\n"
                                "OutputFile=C:\\Users\\x\\out.txt\n"
                                "List = a,b, c \n"
                                "Quoted=\"quoted\" and 'single'\n"
                                "QuickStatus=1\xC2\xA6-2\xC2\xA6" "7\n"
                                "MixedCaseKey=M\xC3\xBCnchen \xE2\x82\xAC\n"
                                "\n"
                                "[SearchFilters]\n"
                                "FilterParIssuedYearFrom=1990\n";
        QByteArray crlf = body;
        crlf.replace("\n", "\r\n");
        QTest::newRow("UTF-8, CRLF") << crlf << "\r\n";
        QTest::newRow("UTF-8 with BOM, LF") << QByteArray("\xEF\xBB\xBF") + body << "\n";
        // The final line end is missing, and a save that changes nothing must not add it.
        QTest::newRow("no line end at the end") << body.chopped(1) << "\n";
        QByteArray ansi = crlf;
        // The same text in Windows-1252: each sequence of two or three bytes becomes one byte, and
        // the result is no longer valid UTF-8.
        ansi.replace("\xC2\xA6", "\xA6").replace("\xC3\xBC", "\xFC").replace("\xE2\x82\xAC", "\x80");
        QTest::newRow("Windows-1252, CRLF") << ansi << "\r\n";
    }
    void readsAndKeepsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lineEnd);
        const QString file = path(QStringLiteral("in.ini"));
        writeBytes(file, bytes);
        // Kept outside the block, to be compared with the encoding found after the second save.
        TextEncoding encoding;
        {
            IniFile ini(file);
            encoding = ini.Encoding();
            QCOMPARE(ini.ReadString("Main", "OutputFile", ""), QStringLiteral("C:\\Users\\x\\out.txt"));
            // The blanks around the equals sign and at the line's end are not part of the value,
            // but the byte comparison below requires that they stay in the file.
            QCOMPARE(ini.ReadString("main", "list", ""), QStringLiteral("a,b, c"));
            QCOMPARE(ini.ReadString("MAIN", "quoted", ""), QStringLiteral("\"quoted\" and 'single'"));
            QCOMPARE(ini.ReadString("Main", "QuickStatus", ""), QString::fromUtf8("1\u00A6-2\u00A67"));
            QCOMPARE(ini.ReadString("Main", "mixedcasekey", ""), QString::fromUtf8("M\u00FCnchen \u20AC"));
            QCOMPARE(ini.ReadInteger("searchfilters", "FILTERPARISSUEDYEARFROM", 0), 1990);
            QCOMPARE(ini.ReadString("Main", "Missing", "dflt"), QStringLiteral("dflt"));
            // Names are listed as the file writes them and in its order, whatever case the caller
            // uses.
            QCOMPARE(ini.ReadSections(), QStringList({"Main", "SearchFilters"}));
            QCOMPARE(ini.ReadSection("main"),
                     QStringList({"OutputFile", "List", "Quoted", "QuickStatus", "MixedCaseKey"}));
            // A change undone still rewrites the file: it must come out as it was.
            QVERIFY(ini.WriteString("Main", "Temporary", "x"));
            // Deleted under other capitals than it was written with, so deleting ignores case too.
            ini.DeleteKey("MAIN", "temporary");
            QVERIFY(ini.UpdateFile());
        }
        // Covers the byte order mark, the blanks in the List line and a missing last line end.
        QCOMPARE(readBytes(file), bytes);

        {
            // There is no UpdateFile here; destroying ini at the end of the block has to save the
            // changes.
            IniFile ini(file);
            QVERIFY(ini.WriteString("main", "list", "d,e"));
            QVERIFY(ini.WriteString("Main", "Added", Broken));
            QVERIFY(ini.WriteInteger("New", "Count", 3));
        }
        const QByteArray after = readBytes(file);
        // Everything in front of the changed line must still be the original bytes.
        QVERIFY(after.startsWith(bytes.left(bytes.indexOf("List"))));
        // A changed line is written anew without blanks around the equals sign. It keeps the name
        // from the file, List, not the caller's "list".
        QVERIFY(after.contains(QString("List=d,e" + lineEnd).toLatin1()));
        QVERIFY(after.contains(QString("[New]" + lineEnd + "Count=3").toLatin1()));
        IniFile again(file);
        QCOMPARE(again.ReadString("Main", "Added", ""), Broken);
        QCOMPARE(again.ReadString("Main", "MixedCaseKey", ""), QString::fromUtf8("M\u00FCnchen \u20AC"));
        // The new key goes to the end of its own section, although another section follows in the
        // file.
        QCOMPARE(again.ReadSection("Main").last(), QStringLiteral("Added"));
        // The broken bar exists in Windows-1252, so even the row in that encoding has no reason to
        // change.
        QCOMPARE(again.Encoding(), encoding);
        if (bytes.startsWith("\xEF\xBB\xBF"))
            QVERIFY(after.startsWith("\xEF\xBB\xBF"));
    }

    void windows1252KeptOrWidened()
    {
        const QString file = path(QStringLiteral("ansi.ini"));
        // The byte FC cannot occur in UTF-8, so the file has to be taken as Windows-1252.
        writeBytes(file, "[Main]\r\nCity=M\xFCnchen\r\n");
        {
            IniFile ini(file);
            QCOMPARE(ini.Encoding(), TextEncoding::Windows1252);
            // Windows-1252 has the euro sign as the single byte 80, so the encoding can stay.
            QVERIFY(ini.WriteString("Main", "Price", QString::fromUtf8("5 \u20AC")));
        }
        QCOMPARE(readBytes(file), QByteArray("[Main]\r\nCity=M\xFCnchen\r\nPrice=5 \x80\r\n"));
        {
            // A character Windows-1252 lacks turns the file into UTF-8 rather than losing it.
            IniFile ini(file);
            QVERIFY(ini.WriteString("Main", "Name", QString::fromUtf8("\u90F5\u7968")));
        }
        IniFile ini(file);
        QCOMPARE(ini.Encoding(), TextEncoding::Utf8);
        // The older values have to be converted along with the new one; a byte FC left in the file
        // would make it invalid as UTF-8.
        QCOMPARE(ini.ReadString("Main", "City", ""), QString::fromUtf8("M\u00FCnchen"));
        QCOMPARE(ini.ReadString("Main", "Price", ""), QString::fromUtf8("5 \u20AC"));
        QCOMPARE(ini.ReadString("Main", "Name", ""), QString::fromUtf8("\u90F5\u7968"));
    }

    void newFileIsUtf8WithLf()
    {
        const QString file = path(QStringLiteral("new.ini"));
        {
            IniFile ini(file);
            QVERIFY(ini.WriteString("Main", "Path", "C:\\Users\\x\\out.txt"));
            QVERIFY(ini.WriteBool("Main", "Flag", true));
            QVERIFY(ini.WriteString("Second", "List", Broken));
        }
        // A new file gets no byte order mark, true is stored as 1, and a blank line parts the two
        // sections. The literal is broken before b and c because both are hex digits and would be
        // drawn into the escape.
        QCOMPARE(readBytes(file), QByteArray("[Main]\nPath=C:\\Users\\x\\out.txt\nFlag=1\n\n[Second]\nList=a\xC2\xA6"
                                             "b\xC2\xA6"
                                             "c\n"));
    }

    void pythonReadsWhatWeWrite()
    {
        const QString file = path(QStringLiteral("python.ini"));
        // The file already has a section, so the new keys have to join it; a second [Main] would
        // make Python refuse the file.
        writeBytes(file, "[Main]\r\nKeep=1\r\n");
        // Values with characters that INI readers often treat specially, such as quotes,
        // semicolons, percent signs and colons. They must be stored plainly, because Python undoes
        // no escaping here.
        const QList<QPair<QString, QString>> values = {
            {"OutputFile", "C:\\Users\\x\\out.txt"},
            {"CommaList", "a,b,,c"},
            {"Quotes", "\"x\" 'y'"},
            {"Percent", "100% %(name)s"},
            {"Semicolon", "the;a;\"an x\""},
            {"Broken", Broken},
            {"Colon", "http://127.0.0.1:8881/"},
            {"Empty", ""},
            {"MixedCase", QString::fromUtf8("Z\u00FCrich \u90F5")},
        };
        {
            IniFile ini(file);
            for (const auto &[key, value] : values)
                QVERIFY(ini.WriteString("Main", key, value));
            QVERIFY(ini.WriteString("Filter One", "QuickViewByItem", "3"));
        }
        const QJsonObject read = readWithPython(file);
        const QJsonObject main = read.value("Main").toObject();
        QCOMPARE(main.value("Keep").toString(), QStringLiteral("1"));
        // The fallback text tells a key that is absent from one with an empty value, which matters
        // for the entry named Empty.
        for (const auto &[key, value] : values)
            QCOMPARE(main.value(key).toString(QStringLiteral("<missing>")), value);
        QCOMPARE(read.value("Filter One").toObject().value("QuickViewByItem").toString(), QStringLiteral("3"));
    }

    void numbersAndBooleans_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        // A boolean is read as a number: zero is false and other numbers, -1 included, are true.
        QTest::newRow("decimal") << "12" << 12 << true;
        QTest::newRow("blanks") << " 7 " << 7 << true;
        QTest::newRow("negative") << "-1" << -1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        // Not a number, so both reads return the default they were given, 42 and true.
        QTest::newRow("word") << "yes" << 42 << true;
        // The whole text has to be a number; the leading 12 is not taken.
        QTest::newRow("digits then text") << "12abc" << 42 << true;
        QTest::newRow("empty") << "" << 42 << true;
        // Above 2147483647, the largest 32-bit int, so the default is returned and not a wrapped
        // number.
        QTest::newRow("too large") << "99999999999" << 42 << true;
    }
    void numbersAndBooleans()
    {
        QFETCH(QString, stored);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        const QString file = path(QStringLiteral("numbers.ini"));
        writeBytes(file, ("[Main]\nValue=" + stored + "\n").toUtf8());
        IniFile ini(file);
        // No row stores 42, so this result can only be the default.
        QCOMPARE(ini.ReadInteger("Main", "Value", 42), integer);
        QCOMPARE(ini.ReadBool("Main", "Value", true), boolean);
        QCOMPARE(ini.ReadBool("Main", "Missing", false), false);
    }

    void damagedFileLosesNothing()
    {
        const QString file = path(QStringLiteral("damaged.ini"));
        // The length is passed because the data contains zero bytes, and a plain C string would
        // end at the first one.
        QByteArray junk("\x00\xFF\xFE\x01\x80\x81garbage\x00\r\n", 17);
        // Main appears in three places, once as [main], between lines that are no valid entries
        // and one line of 100000 bytes. The last line has no line end.
        const QByteArray bytes = junk + "Orphan=1\r\n"
                                        "[Main]\r\n"
                                        "no equals sign here\r\n"
                                        "=nokey\r\n"
                                        "First=1\r\n"
                                        "First=shadowed\r\n"
                                        "[broken header\r\n"
                                        "AfterBroken=2\r\n"
                                        "[Other]\r\n"
                                        "X=1\r\n"
                                        "[main]\r\n"
                                        "Second=2\r\n" +
                                     QByteArray(100000, '\xAB') + "\r\n[Main]\r\nThird=3";
        writeBytes(file, bytes);
        {
            IniFile ini(file);
            // Of two equal keys in a section the first one counts.
            QCOMPARE(ini.ReadString("Main", "First", ""), QStringLiteral("1"));
            // A header without its closing bracket opens no section, so the key behind it still
            // belongs to Main.
            QCOMPARE(ini.ReadString("Main", "AfterBroken", ""), QStringLiteral("2"));
            // A later [main] continues the section, so its keys are found under the same name.
            QCOMPARE(ini.ReadString("Main", "Second", ""), QStringLiteral("2"));
            QCOMPARE(ini.ReadString("Main", "Third", ""), QStringLiteral("3"));
            QCOMPARE(ini.ReadString("Other", "X", ""), QStringLiteral("1"));
            QCOMPARE(ini.ReadSections(), QStringList({"Main", "Other"}));
            // Each name is listed once. Orphan, which stands before the first section, the line
            // without an equals sign and the one without a name are left out.
            QCOMPARE(ini.ReadSection("Main"), QStringList({"First", "AfterBroken", "Second", "Third"}));
            QVERIFY(ini.WriteString("Main", "Second", "changed"));
            QVERIFY(ini.WriteString("Main", "New", "n"));
        }
        const QByteArray after = readBytes(file);
        // Lines that cannot be understood are written back unchanged and in their old place.
        QVERIFY(after.startsWith(junk + "Orphan=1\r\n[Main]\r\nno equals sign here\r\n"));
        QVERIFY(after.contains(QByteArray(100000, '\xAB')));
        IniFile ini(file);
        QCOMPARE(ini.ReadString("Main", "Second", ""), QStringLiteral("changed"));
        QCOMPARE(ini.ReadString("Main", "Third", ""), QStringLiteral("3"));
        QCOMPARE(ini.ReadString("Main", "New", ""), QStringLiteral("n"));
        QCOMPARE(ini.ReadString("Main", "First", ""), QStringLiteral("1"));
    }

    void eraseAndDeleteReachEveryCopy()
    {
        const QString file = path(QStringLiteral("erase.ini"));
        // K stands twice in [A] and once more in [a], which is the same section under another
        // case.
        writeBytes(file, "[A]\nK=1\nK=2\nL=1\n[B]\nK=b\n[a]\nK=3\n");
        {
            IniFile ini(file);
            // One call has to remove all three copies. If only the first went, K=2 would come to
            // light and the key would still exist.
            ini.DeleteKey("a", "k");
            QVERIFY(!ini.ValueExists("A", "K"));
            QVERIFY(ini.ValueExists("A", "L"));
            QCOMPARE(ini.ReadString("B", "K", ""), QStringLiteral("b"));
        }
        // Deleting keys leaves the headers, even that of [a], which is now empty.
        QCOMPARE(readBytes(file), QByteArray("[A]\nL=1\n[B]\nK=b\n[a]\n"));
        {
            IniFile ini(file);
            // Erasing takes the headers too, in both places.
            ini.EraseSection("A");
            QVERIFY(!ini.SectionExists("a"));
            QVERIFY(ini.SectionExists("B"));
        }
        QCOMPARE(readBytes(file), QByteArray("[B]\nK=b\n"));
    }

    void namesThatCannotBeStoredAreRefused()
    {
        const QString file = path(QStringLiteral("names.ini"));
        IniFile ini(file);
        // A name with an equals sign would be read back only up to that sign, and a line break
        // would split the entry.
        QVERIFY(!ini.WriteString("Main", "a=b", "1"));
        QVERIFY(!ini.WriteString("Main", "a\nb", "1"));
        // Written to the file, this name would look like a section header and the next one like a
        // comment. A blank name would be empty after trimming.
        QVERIFY(!ini.WriteString("Main", "[x]", "1"));
        QVERIFY(!ini.WriteString("Main", ";x", "1"));
        QVERIFY(!ini.WriteString("Main", " ", "1"));
        // The line break in this section name would open a second section.
        QVERIFY(!ini.WriteString("A\r\n[B]", "K", "1"));
        QVERIFY(!ini.LastError().isEmpty());
        // A value cannot smuggle in lines of its own.
        QVERIFY(ini.WriteString("Main", "Note", "x\r\n[Evil]\nKey=1"));
        // Brackets inside a section name are allowed, because the header [Filter ]x[] is read up
        // to its last bracket.
        QVERIFY(ini.WriteString("Filter ]x[", "K", "v"));
        // ini still exists when the file is opened again below, so the save has to be asked for.
        QVERIFY(ini.UpdateFile());
        IniFile again(file);
        QCOMPARE(again.ReadSections(), QStringList({"Main", "Filter ]x["}));
        QCOMPARE(again.ReadSection("Main"), QStringList({"Note"}));
        // Each line break, whether CR LF or LF alone, has become one blank.
        QCOMPARE(again.ReadString("Main", "Note", ""), QStringLiteral("x [Evil] Key=1"));
        QCOMPARE(again.ReadString("Filter ]x[", "K", ""), QStringLiteral("v"));
    }

    void failuresAreReportedAndOverwriteNothing()
    {
        const QString missingFolder = path(QStringLiteral("no/such/folder/x.ini"));
        // A file that does not exist can still be written to in memory; the missing folder matters
        // only when saving.
        IniFile ini(missingFolder);
        QVERIFY(ini.WriteString("Main", "K", "v"));
        // The expected warning has to be announced before the call, or the rule set in init()
        // would fail the test.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Cannot save %1: No such file or directory").arg(missingFolder)));
        QVERIFY(!ini.UpdateFile());
        QVERIFY(ini.LastError().contains(missingFolder));

        // A folder under the file's name exists but cannot be read as a file, which stands for any
        // existing file that could not be loaded.
        const QString folderPath = path(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkpath(folderPath + QStringLiteral("/inside")));
        {
            IniFile unreadable(folderPath);
            QVERIFY(!unreadable.LastError().isEmpty());
            // Changes are still taken into memory after a failed load. Only the save is refused,
            // since it would replace content that was never read.
            QVERIFY(unreadable.WriteString("Main", "K", "v"));
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Not saving %1: it exists but could not be read").arg(folderPath)));
            QVERIFY(!unreadable.UpdateFile());
        }
        // The folder and what it holds must have survived the refused save.
        QVERIFY(QFileInfo(folderPath + QStringLiteral("/inside")).isDir());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
