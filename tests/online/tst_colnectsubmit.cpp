// A submission for Colnect: the files and the archive read back with
// Python's zipfile and csv, the upload to a local FTP server, and the marks
// read with isql-fb.
#include "FakeFtpServer.h"
#include "ImportFixture.h"
#include "UpdateFixture.h"
#include "framework/TarnResourceString.h"
#include "online/ColnectFtpUpload.h"
#include "online/ColnectItemsFile.h"
#include "online/ColnectSubmission.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds one INSERT from SQL text that is pasted in as it stands. The country argument is the pair
// "id, 'name'" already quoted, and an empty one writes NULL for both columns. The lists in more
// and moreValues must match in length and order. The id also feeds the texts, so 123 gives 'Stamp
// 123' and the Michel number '123a'.
QString collectionRow(int id, const QString &country, const QString &denomination, const QString &more = {},
                      const QString &moreValues = {})
{
    const QString number = QString::number(id);
    // Rows start with an edit time, which makes them candidates for submission. The double quotes
    // in the series are there to test the escaping in the CSV files.
    return "INSERT INTO VRL_COLLECTION (ID, COU_ID, COU_NAME, NAME, SERIES, MICHEL_NUMBER, DENOMINATION, "
           "STAMP_IMPORT_TYPE, SYNC, COLNECT_IMAGE_EXISTS, RECORD_LAST_COLNECT_DATA_EDIT"
           + (more.isEmpty() ? QString() : ", " + more) + ") VALUES (" + number + ", "
           + (country.isEmpty() ? QStringLiteral("NULL, NULL") : country) + ", 'Stamp " + number
           + "', 'Birds \"rare\"', '" + number + "a', '" + denomination + "', 0, 0, 0, '2024-01-01 10:00:00'"
           + (moreValues.isEmpty() ? QString() : ", " + moreValues) + ");";
}

// Countries Atlantis (8001) and "../x" (8003); records 123-126 go out, 127
// lacks a country name and 128 was never edited.
const QString Records =
    UpdateFixture::lookupRows()
    + QStringLiteral("INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9103, '../x', 8003, 1, 0);")
    + collectionRow(123, "9101, 'Atlantis'", "1.50 - EUR", "\"SIZE\", IMAGE, ISSUED_DATE", "'24 X 30', x'FFD8FFE0', '2019-05-17'")
    + collectionRow(124, "9101, 'Atlantis'", "2 - USD", "\"SIZE\", ISSUED_YEAR", "'24x30', 1999")
    + collectionRow(125, "9101, 'Atlantis'", "3 - EUR", "IMAGE, UNIQUE_NUMBER", "x'FFD8FFE1', 5000")
    + QStringLiteral("UPDATE VRL_COLLECTION SET COLNECT_IMAGE_EXISTS = 1 WHERE ID = 125;")
    + collectionRow(126, "9103, '../x'", "5 EUR")
    + collectionRow(127, "", "1 - EUR")
    + collectionRow(128, "9101, 'Atlantis'", "1 - EUR")
    + QStringLiteral("UPDATE VRL_COLLECTION SET RECORD_LAST_COLNECT_DATA_EDIT = NULL WHERE ID = 128;");

// The archive's entries and, per text file, its lines before the items and its item rows.
const char *ReadArchive = R"(
import csv, io, json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
out = {"names": sorted(z.namelist()), "deflated": all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist())}
for name in z.namelist():
    if name.endswith(".csv"):
        text = z.read(name).decode("utf-8")
        lines = text.split("\r\n")
        out[name] = {"header": lines[:24], "rows": list(csv.reader(io.StringIO("\r\n".join(lines[24:])), delimiter=";"))}
print(json.dumps(out))
)";

// Runs the script above with the archive path as its argument and parses the JSON it prints. If
// the script prints nothing, the result is an empty object, so the caller's comparisons fail
// instead of crashing.
QJsonObject readArchive(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(ReadArchive), path});
    python.waitForFinished(30000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Turns a JSON array into strings that QCOMPARE can show in full. A value that isn't a string
// becomes an empty one, which does no harm here because the script emits text in these arrays.
QStringList fields(const QJsonArray &row)
{
    QStringList values;
    for (const QJsonValue &value : row)
        values << value.toString();
    return values;
}

}

// The FTP server lives for the whole run and keeps what it received, while the database is opened
// afresh by the tests that need it. Qt Test runs the slots in the order of declaration, and the
// successful upload expects exactly one file on the server, so a test that uploads must not be
// placed before it.
class TestColnectSubmit : public QObject {
    Q_OBJECT

    ImportFixture F;
    FakeFtpServer Ftp;

    // Needs an open fixture, because it dereferences F.Vorelon. The connection check is replaced
    // so that the result doesn't depend on the machine's network, and of the progress callbacks
    // just the cancel poll is supplied.
    std::unique_ptr<ColnectSubmission> makeSubmission(std::function<bool()> cancel = {})
    {
        auto submission = std::make_unique<ColnectSubmission>(*F.Vorelon, TSubmitProgress{{}, {}, {}, {}, cancel});
        submission->InternetConnected = [] { return true; };
        return submission;
    }

    // Builds a request for all records; by default those already sent are left out. The spaces
    // around the name are deliberate, since the submission is expected to trim them.
    ColnectSubmission::TRequest request(TColnectSubmitChoices::Submitted submitted = TColnectSubmitChoices::Submitted::DontInclude)
    {
        ColnectSubmission::TRequest r;
        r.Choices.RecordScope = TColnectSubmitChoices::Scope::AllRecords;
        r.Choices.AlreadySubmitted = submitted;
        // The count uses the filter built from the choices, so both choices have to be set before
        // this line.
        r.RecordCount = CountRecordsToSubmit(F.Vorelon->FDConnection1, BuildSubmitFilter(r.Choices));
        r.SubmitterName = QStringLiteral(" Jane ");
        r.SubmitterEMail = QStringLiteral("jane@example.org");
        return r;
    }

    // Closes the fixture before isql reads the database file, so what it returns is what was
    // really stored. Tests call it last, as they can't use the connection afterwards.
    QStringList marked()
    {
        F.Close();
        return FirebirdTestDb::isqlRows(F.FPath, "SELECT ID FROM VRL_COLLECTION WHERE RECORD_LAST_COLNECT_SEND IS NOT NULL ORDER BY ID");
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(F.CreateTemplate());
        QVERIFY(Ftp.start(QStringLiteral("tester"), QStringLiteral("s3cret")));
        // A loopback host is exempt from TLS, as tlsRule checks, which lets the plain fake server
        // take the uploads.
        Settings.SubmitFtpHost = QStringLiteral("127.0.0.1");
        // The server must have been started by now for its port to be known.
        Settings.SubmitFtpPort = Ftp.Port;
        Settings.SubmitFtpUser = QStringLiteral("tester");
        Settings.SubmitGuidelinesAddress = QStringLiteral("https://guide.example/");
        Settings.SubmitEMailAddress = QStringLiteral("items@example.org");
        Settings.SubmitFormAddress = QStringLiteral("https://form.example/nif");
        Settings.AppVersionShow = QStringLiteral("1.2");
    }
    void init()
    {
        // Qt Test drops this setting after each test function, so it is set again here rather than
        // once in initTestCase.
        QTest::failOnWarning(QRegularExpression(".*"));
        // Settings is shared by the tests, and the wrong password row overwrites this value.
        Settings.SubmitFtpPassword = QStringLiteral("s3cret");
    }
    void cleanup() { F.Close(); }

    void submissionUploadsTheFilesAndMarksTheRecords()
    {
        QVERIFY(F.Open(Records));
        // The prompt isn't passed to anything, yet it collects the messages shown, so it has to
        // exist before Submit runs.
        RecordingPrompt prompt;
        const ColnectSubmission::TRequest r = request();
        // Six records are inserted, but 127 has no country and 128 no edit time, which leaves 123
        // to 126.
        QCOMPARE(r.RecordCount, 4);
        auto submission = makeSubmission();
        QCOMPARE(submission->Submit(r), ColnectSubmission::TResult::Completed);
        QCOMPARE(prompt.shown, QStringList{"information: " + ResString(rsSubmittingSuccessfullyCompleted)});
        QVERIFY(!QDir(submission->TempFolder()).exists());
        QCOMPARE(Settings.SubmitName, QStringLiteral("Jane"));

        const QStringList uploaded = Ftp.files();
        QCOMPARE(uploaded.size(), 1);
        // The 36 characters are a GUID without braces, in upper case.
        QVERIFY(QRegularExpression("^Stamp_[0-9A-F-]{36}\\.zip$").match(uploaded.first()).hasMatch());
        const QJsonObject archive = readArchive(QDir(Ftp.Folder).filePath(uploaded.first()));
        const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QString atlantis = date + "-ST-Atlantis.csv";
        // Atlantis has records in EUR and USD, and each currency gets its own file, the second
        // with the suffix _2. The country "../x" becomes "_x", so its name can't lead out of the
        // folder. The script sorts the names, hence the picture first and "_x" last.
        QCOMPARE(fields(archive["names"].toArray()),
                 (QStringList{"000123.jpg", atlantis, date + "-ST-Atlantis_2.csv", date + "-ST-_x.csv"}));
        QVERIFY(archive["deflated"].toBool());

        const QStringList header = fields(archive[atlantis].toObject()["header"].toArray());
        QCOMPARE(header.size(), 24);
        QCOMPARE(header.at(0), QStringLiteral("Colnect New Items Form (NIF) : Stamps;"));
        QCOMPARE(header.at(4), QStringLiteral("Please follow the guidelines:;;;https://guide.example/;"));
        QCOMPARE(header.at(7), QStringLiteral("This is version; Vorelia 1.2"));
        QCOMPARE(header.at(10), QStringLiteral("Submitted By;;Jane;jane@example.org;"));
        QCOMPARE(header.at(11), QStringLiteral("Country Name;;Atlantis [8001];"));
        QCOMPARE(header.at(13), QStringLiteral("Currency;;EUR;"));
        QCOMPARE(header.at(23).count(';'), 19);
        const QJsonArray rows = archive[atlantis].toObject()["rows"].toArray();
        // Records 123 and 125 share country and currency, so they share a file.
        QCOMPARE(rows.size(), 2);
        const QStringList own = fields(rows.at(0).toArray());
        QCOMPARE(own.size(), 20); // 19 fields, each ended by ";"
        // The csv reader undoes the quoting, so the series must come back with its quotes intact.
        // The face value is the part of "1.50 - EUR" before the hyphen.
        QCOMPARE(own.mid(0, 5), (QStringList{"Birds \"rare\"", "123a", "Stamp 123", "2019-05-17", "1.50"}));
        QCOMPARE(own.mid(10, 4), (QStringList{"24", "30", "000123.jpg", ""}));
        // The catalogue's own picture stays home.
        QCOMPARE(fields(rows.at(1).toArray()).at(12), QString());
        // Index 18 is the last of the 19 fields and carries the UNIQUE_NUMBER given to record 125.
        QCOMPARE(fields(rows.at(1).toArray()).at(18), QStringLiteral("5000"));
        const QJsonArray usd = archive[date + "-ST-Atlantis_2.csv"].toObject()["rows"].toArray();
        // Record 124 has a year but no full date, so the date field falls back to 1999.
        QCOMPARE(fields(usd.at(0).toArray()).mid(3, 2), (QStringList{"1999", "2"}));
        const QStringList other = fields(archive[date + "-ST-_x.csv"].toObject()["header"].toArray());
        // The header keeps the country name as stored; the cleaning applies to the file name.
        QCOMPARE(other.at(11), QStringLiteral("Country Name;;../x [8003];"));
        // Without a hyphen the whole denomination counts as the currency.
        QCOMPARE(other.at(13), QStringLiteral("Currency;;5 EUR;"));

        // Reopening makes the count read the stored marks. The four records now have a send time,
        // and the default choice leaves them out, so nothing remains to submit.
        F.Vorelon->FDConnection1.Close();
        F.Vorelon->FDConnection1.Open();
        QCOMPARE(request().RecordCount, 0);
        QCOMPARE(marked(), (QStringList{"123", "124", "125", "126"}));
    }

    void failuresAndCancelLeaveNoFolderAndNoMarks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancelDuringExport");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("asked");
        // A failed login first asks whether to retry, then reports the failure; a cancel by the
        // user goes straight to its closing message.
        QTest::newRow("wrong password") << "wrong" << false << ResString(rsSubmittingFailed)
                                        << QStringList{"cancelretry: " + ResString(rsServerUnavailableCheckInternet)};
        QTest::newRow("cancel") << "s3cret" << true << ResString(rsSubmittingCancelled) << QStringList{};
    }
    void failuresAndCancelLeaveNoFolderAndNoMarks()
    {
        QFETCH(QString, password);
        QFETCH(bool, cancelDuringExport);
        QFETCH(QString, result);
        QFETCH(QStringList, asked);
        QVERIFY(F.Open(Records));
        Settings.SubmitFtpPassword = password;
        // The server still holds files from earlier tests, so the check compares counts instead of
        // expecting none.
        const int before = int(Ftp.files().size());
        RecordingPrompt prompt;
        int polls = 0;
        // The first two polls answer false and the third true, so the cancel arrives once work has
        // begun. In the password row the left side is false and polls stays 0.
        auto submission = makeSubmission([&] { return cancelDuringExport && ++polls > 2; });
        submission->Submit(request());
        QCOMPARE(prompt.shown, asked + QStringList{"information: " + result});
        // QDir takes an empty path as the current directory, so the removal check below means
        // something only if a folder was named.
        QVERIFY(!submission->TempFolder().isEmpty());
        QVERIFY(!QDir(submission->TempFolder()).exists());
        QCOMPARE(int(Ftp.files().size()), before);
        QCOMPARE(marked(), QStringList());
    }

    void tlsRule_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("allowPlain");
        QTest::addColumn<bool>("tls");
        QTest::newRow("remote") << "ftp.example.org" << false << true;
        QTest::newRow("remote, plain allowed") << "ftp.example.org" << true << false;
        QTest::newRow("loopback address") << "127.0.0.1" << false << false;
        QTest::newRow("localhost") << "LocalHost" << false << false;
        QTest::newRow("loopback v6") << "::1" << false << false;
        // The name begins like the loopback address but belongs to a remote host, so the rule must
        // compare the whole host and not a prefix.
        QTest::newRow("lookalike") << "127.0.0.1.example.org" << false << true;
    }
    void tlsRule()
    {
        QFETCH(QString, host);
        QFETCH(bool, allowPlain);
        QFETCH(bool, tls);
        QCOMPARE(FtpRequiresTls(host, allowPlain), tls);
    }

    void requiredTlsFailsOnThePlainServer()
    {
        const QString file = FirebirdTestDb::writeTempFile(QStringLiteral("tls"), QStringLiteral("a.zip"), "zip");
        QString error;
        // The last member of the braces demands TLS, which the fake server can't offer. The upload
        // must stop with its own outcome instead of going on unencrypted.
        const TFtpOutcome outcome = UploadFileByFtp(
            file, {QStringLiteral("127.0.0.1"), Ftp.Port, QStringLiteral("tester"), QStringLiteral("s3cret"), true},
            {}, &error);
        QCOMPARE(outcome, TFtpOutcome::TlsRefused);
        // The error text may reach the user, so it must not carry the password.
        QVERIFY(!error.contains(QStringLiteral("s3cret")));
        QVERIFY(FtpTlsRefusedMessage().contains(QStringLiteral("SubmitFtpAllowPlain")));
    }

    void itemFieldRules_data()
    {
        QTest::addColumn<QString>("denomination");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QStringList>("expected"); // face value, currency, width, height
        QTest::newRow("hyphen") << "1.50 - EUR" << "24x30" << QStringList{"1.50", "EUR", "24", "30"};
        // The face value loses its spaces, while the currency keeps the text unchanged. The unit
        // after the height is dropped.
        QTest::newRow("no hyphen") << "1 000 Lire" << "24 X 30 mm" << QStringList{"1000Lire", "1 000 Lire", "24", "30"};
        // A hyphen with nothing after it gives an empty currency, and a size without an x goes
        // into the width whole.
        QTest::newRow("no x") << "5-" << "24,5" << QStringList{"5", "", "24,5", ""};
    }
    void itemFieldRules()
    {
        QFETCH(QString, denomination);
        QFETCH(QString, size);
        QFETCH(QStringList, expected);
        // The size always adds two entries in these rows, the second empty if there is no height,
        // so the lists line up with the expected four.
        QCOMPARE((QStringList{ColnectFaceValue(denomination), ColnectCurrency(denomination)} + ColnectSizeParts(size)),
                 expected);
        // The control character, the slash and the backslash each become an underscore. The dots
        // stay here because they no longer lead the name, unlike those of "../x" above.
        QCOMPARE(ColnectFileName(QDate(2024, 3, 9), QStringLiteral("\x01../a\\b"), 2), QStringLiteral("20240309-ST-_.._a_b_2.csv"));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestColnectSubmit)
#include "tst_colnectsubmit.moc"
