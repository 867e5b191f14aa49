// The HTML and picture exports on a real collection file, read back with
// Python's html.parser and hashlib.
#include "ExportFixture.h"

#include "database/FDConnection.h"
#include "exchange/ExportHtmlRun.h"
#include "exchange/ExportImagesRun.h"
#include "framework/TarnTypes.h"
#include "support/TestPaths.h"

#include <QtTest>

#include <memory>

// Drives both exports against one collection that initTestCase opens and the tests share through
// FConnection. The HTML cases go through runHtml, the picture cases call TExportImagesRun
// directly, and the tests that write files each ask for a folder of their own, so none relies on
// what another left behind.
class TestExportHtml : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test drops the warning filter at the end of each test function, so it is set again here,
    // ahead of each one. The pattern matches whatever text a warning has.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void rowsCellsAndEscaping();
    void skipKeepsPicture();
    void indexFileName_data();
    void indexFileName();
    void picturesNamedAndAsked();
    void fullDiskEndsThePictureWrites_data();
    void fullDiskEndsThePictureWrites();

private:
    // Gives the path of the written index page, or an empty string when that file could not be
    // opened.
    QString runHtml(const TExportFormState &state, const TExportHtmlOptions &options, const QString &folder);
    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;
    TExportCatalogues FCatalogues = ExportTestCatalogues();
};

namespace {

// Prints one digest per path and an empty line for an empty argument, so the output lines stay in
// step with the arguments.
const char PictureMd5[] = "import hashlib,sys\n"
                          "for p in sys.argv[1:]:\n"
                          "    print(hashlib.md5(open(p,'rb').read()).hexdigest() if p else '')\n";

// Takes the expected bytes as hex digits and gives their digest in lower case, as Python's
// hexdigest prints it. Callers add the line break between digests themselves.
QString Md5Of(const QByteArray &hex)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromHex(hex), QCryptographicHash::Md5).toHex());
}

TExportFormState AllRecords(int count, const QStringList &fields)
{
    TExportFormState state(ExportTestCatalogues(), HtmlExportCustomFieldsDefault());
    state.FiAllItems = count;
    state.Records = TExportRecordChoice::All;
    state.FstExportFieldsMainForm.Main = fields;
    return state;
}

}

void TestExportHtml::initTestCase()
{
    // Record 44 is the escaping case: SQL reads the doubled apostrophe as one, so the stored name
    // holds a tag, an ampersand, a double quote and one apostrophe. The other three records bring
    // the collection to seven, which leaves the last row of a three-column table short.
    FPath = CreateCollectionFixture(
        QStringLiteral("export_html"),
        ExportFixtureRows()
            + QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (44, '<b>&\"''');\n"
                             "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (45, 'Five');\n"
                             "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (46, 'Six');\n"
                             "INSERT INTO VRL_COLLECTION (ID, NAME) VALUES (47, 'Seven');\n"));
    // A failed check here keeps Qt Test from running the test functions, which would have no
    // collection to read.
    QVERIFY(!FPath.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(FPath);
    FConnection->Open();
}

QString TestExportHtml::runHtml(const TExportFormState &state, const TExportHtmlOptions &options, const QString &folder)
{
    // mkpath also succeeds when the folder is already there, as it is in skipKeepsPicture.
    QDir().mkpath(folder + QStringLiteral("Images"));
    QFile index(folder + options.IndexFileName);
    if (!index.open(QIODevice::WriteOnly))
        return QString();
    TExportRecordSource source(*FConnection);
    // Chunks arrive without a line end, so the CRLF is added here. rowsCellsAndEscaping relies on
    // it when it splits the page at CRLF to get the first line.
    TExportHtmlRun(source, FCatalogues).Run(state, options, folder, [&index](const QString &chunk) {
        index.write((chunk + QStringLiteral("\r\n")).toUtf8());
    });
    // The QFile is flushed and closed as it goes out of scope, so the caller finds the complete
    // page at the returned path.
    return index.fileName();
}

void TestExportHtml::rowsCellsAndEscaping()
{
    // The slash is needed because file names are appended to the folder by plain concatenation.
    const QString folder = TestPaths::freshFolder(QStringLiteral("html")) + QLatin1Char('/');
    TExportHtmlOptions options;
    options.ColumnCount = 3;
    options.Qualifier = 3;
    const QString index = runHtml(AllRecords(7, {"NAME", "IMAGE", "KEYWORDS", "COU_ID"}), options, folder);
    QVERIFY(!index.isEmpty());

    // Cells per table row, the texts shown and the pictures referenced.
    const QString read = PythonOutput(QStringLiteral(
        "import html.parser,sys,json\n"
        "class P(html.parser.HTMLParser):\n"
        "    def __init__(s):\n"
        "        super().__init__(); s.rows=[]; s.text=[]; s.imgs=[]; s.meta=None\n"
        "    def handle_starttag(s,t,a):\n"
        "        if t=='meta' and s.meta is None: s.meta=dict(a).get('charset')\n"
        "        if t=='tr': s.rows.append(0)\n"
        "        if t=='img': s.rows[-1]+=1; s.imgs.append(dict(a)['src'])\n"
        "    def handle_data(s,d):\n"
        "        if d.strip(): s.text.append(d.strip())\n"
        "p=P(); raw=open(sys.argv[1],encoding='utf-8',newline='').read(); p.feed(raw)\n"
        "print(json.dumps({'meta':p.meta,'rows':[r for r in p.rows if r],'text':p.text,'imgs':p.imgs,"
        "'first':raw.split('\\r\\n')[0]},ensure_ascii=False))"), {index});
    const QJsonObject page = QJsonDocument::fromJson(read.toUtf8()).object();
    QVERIFY2(!page.isEmpty(), qPrintable(read));
    QCOMPARE(page.value("first").toString(), QStringLiteral("<meta charset=\"utf-8\">"));
    // Seven records in three columns: two full rows, then one cell.
    QCOMPARE(page.value("rows").toVariant().toList(), (QVariantList{3, 3, 1}));
    const QStringList texts = page.value("text").toVariant().toStringList();
    // A tag left unescaped would be parsed as a start tag and cut this text in two, so finding it
    // whole proves the escaping.
    QVERIFY2(texts.contains(QStringLiteral("Name: <b>&\"'")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Keywords: Birds|Ships")));
    QVERIFY(texts.contains(QString::fromUtf8("Country: Österreich")));
    // The file name is the record ID padded to seven digits, 42 becoming 0000042, and the
    // reference carries the full folder path.
    QCOMPARE(page.value("imgs").toArray().first().toString(), folder + QStringLiteral("Images/0000042.jpg"));

    const QString sums = PythonOutput(QString::fromLatin1(PictureMd5),
                                      {folder + QStringLiteral("Images/0000042.jpg"), folder + QStringLiteral("Images/0000043.jpg")});
    // The script has to open both files, so record 43 gets a file here too, although the picture
    // export writes none for it.
    QCOMPARE(sums, Md5Of("FFD8FF00112233") + QStringLiteral("\nd41d8cd98f00b204e9800998ecf8427e\n"));
}

void TestExportHtml::skipKeepsPicture()
{
    const QString folder = TestPaths::freshFolder(QStringLiteral("skip")) + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("Images"));
    QFile kept(folder + QStringLiteral("Images/0000042.jpg"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("old");
    // Closed before the export runs, so that the old content is on disk and not still in the
    // buffer.
    kept.close();
    TExportHtmlOptions options;
    // With 2 the existing file keeps its three bytes; with 1, further down, the same export
    // replaces them with the stored picture.
    options.ExistingPictures = 2;
    runHtml(AllRecords(7, {"NAME"}), options, folder);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    // An open QFile refuses a second open(), so it is closed before it is reused after the next
    // run.
    kept.close();
    options.ExistingPictures = 1;
    runHtml(AllRecords(7, {"NAME"}), options, folder);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray::fromHex("FFD8FF00112233"));
}

void TestExportHtml::indexFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("default") << "index.html" << true;
    QTest::newRow("folder part") << "../index.html" << false;
    QTest::newRow("absolute") << "/etc/x.html" << false;
    QTest::newRow("backslash") << "a\\b.html" << false;
    QTest::newRow("dots") << ".." << false;
    // The name is one space, so a blank name has to be refused like an empty one.
    QTest::newRow("empty") << " " << false;
}

void TestExportHtml::indexFileName()
{
    QFETCH(QString, name);
    // QTEST compares the result with the "plain" column of the current row.
    QTEST(IsPlainExportFileName(name), "plain");
}

void TestExportHtml::picturesNamedAndAsked()
{
    const QString folder = TestPaths::freshFolder(QStringLiteral("pictures")) + QLatin1Char('/');
    TExportImagesRun run(*FConnection);
    int asked = 0;
    // Builds a callback that gives one fixed answer and counts how often it is asked. The counter
    // is captured by reference, so it can be set back to 0 between runs.
    auto answer = [&asked](TOverwriteAnswer given) {
        return [&asked, given](const QString &) {
            ++asked;
            return given;
        };
    };
    TExistingFileChoice existing = TExistingFileChoice::Overwrite;
    // The result is 7, the number of records handed in, while only two files appear: it does not
    // count written pictures.
    QCOMPARE(run.Run(QString(), 7, folder, existing, answer(TOverwriteAnswer::No)), 7);
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"0000042.jpg", "1234567.jpg"}));
    QCOMPARE(PythonOutput(QString::fromLatin1(PictureMd5), {folder + "0000042.jpg", folder + "1234567.jpg"}),
             Md5Of("FFD8FF00112233") + '\n' + Md5Of("FFD8FF00445566") + '\n');

    // Ask: three existing files, of which two have a picture to write.
    QFile::remove(folder + "0000042.jpg");
    // Three bytes of old content against seven in a stored picture, so the file size alone tells
    // below whether a file was replaced.
    for (const char *name : {"0000042.jpg", "1234567.jpg", "0000043.jpg"}) {
        QFile file(folder + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    existing = TExistingFileChoice::Ask;
    // The first question is answered for the rest of the run: asked stays at 1 and Run changes the
    // caller's variable from Ask to Skip.
    run.Run(QString(), 7, folder, existing, answer(TOverwriteAnswer::NoToAll));
    QCOMPARE(asked, 1);
    QCOMPARE(existing, TExistingFileChoice::Skip);
    QCOMPARE(QFileInfo(folder + "1234567.jpg").size(), 3);

    asked = 0;
    existing = TExistingFileChoice::Ask;
    run.Run(QStringLiteral(" WHERE (COL.ID IN (42, 43, 1234567))"), 3, folder, existing, answer(TOverwriteAnswer::YesToAll));
    QCOMPARE(asked, 1);
    QCOMPARE(existing, TExistingFileChoice::Overwrite);
    QCOMPARE(QFileInfo(folder + "0000042.jpg").size(), 7);
    QCOMPARE(QFileInfo(folder + "1234567.jpg").size(), 7);
    // The record without a picture leaves its file alone.
    QCOMPARE(QFileInfo(folder + "0000043.jpg").size(), 3);
    // The path is put in single quotes, with an apostrophe inside it doubled.
    QCOMPARE(ExportOverwriteQuestion("/a/it's.jpg"), QStringLiteral("File \"'/a/it''s.jpg'\" already exists, do you want to overwrite it?"));
}

QTEST_GUILESS_MAIN(TestExportHtml)
#include "tst_exporthtml.moc"

void TestExportHtml::fullDiskEndsThePictureWrites_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("picture");
    QTest::newRow("picture export") << false << QStringLiteral("1234567.jpg");
    QTest::newRow("html pictures") << true << QStringLiteral("Images/0000042.jpg");
}

void TestExportHtml::fullDiskEndsThePictureWrites()
{
    QFETCH(bool, html);
    QFETCH(QString, picture);
    const QString folder = TestPaths::freshFolder(QStringLiteral("full")) + QLatin1Char('/');
    QDir().mkpath(folder + QStringLiteral("Images"));
    // A full disk takes the file and fails only when it is flushed.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), folder + picture));
    // Stays empty when nothing is thrown, which then fails the comparison at the end.
    QString message;
    try {
        if (html) {
            TExportHtmlOptions options;
            // The link counts as an existing picture, so the run has to be told to overwrite or it
            // would not write to it.
            options.ExistingPictures = 1;
            runHtml(AllRecords(7, {"NAME"}), options, folder);
        } else {
            TExistingFileChoice existing = TExistingFileChoice::Overwrite;
            // Overwriting puts no question, so the callback can be left empty.
            TExportImagesRun(*FConnection).Run(QString(), 7, folder, existing, {});
        }
    } catch (const EError &error) {
        message = error.message();
    }
    // The message has to name the path inside the export folder, not the device the link leads to.
    QCOMPARE(message, QStringLiteral("Could not create file: '%1'").arg(folder + picture));
}
