// The cloud file calls, their status words and the listing, against the fake
// cloud service.
#include "cloudsync/CloudFileList.h"
#include "cloudsync/CloudFiles.h"
#include "cloudsync/CloudTokens.h"
#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FakeCloudApi.h"
#include "support/TestPaths.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// Cloud folders are named by GUID, a space and the database name. Passing ownGuid to the listing
// is what makes one folder the own one and the other a partner's.
const QString ownGuid = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString partnerGuid = QStringLiteral("99999999-8888-7777-6666-555555555555");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}

// One fake cloud, token store and service serve all the tests. init() gives each test, and each
// data row, an empty log, a removed /Orvanta tree and new tokens, so tests may break tokens or
// leave files behind.
class TestCloudFiles : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;
    // Holds the access token as SynchroDropBoxToken, which statusWords() clears directly to get a
    // call with an empty token.
    TSettings FSettings;
    MemorySecretStore FSecrets;
    std::unique_ptr<SettingsCloudTokens> FTokens;
    std::unique_ptr<CloudFileService> FService;
    QString FFolder;

    // Opening for writing truncates, so a name can be used again and holds just the new bytes. The
    // file is closed by the time the caller gets the path.
    QString localFile(const QString &name, const QByteArray &bytes = {})
    {
        const QString path = QDir(FFolder).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // A new grant each time, because tests revoke, expire or clear the tokens they were given.
    void signIn()
    {
        const QJsonObject grant = FCloud.control({{"op", "grant"}});
        FTokens->StoreTokens(grant.value("access_token").toString(), grant.value("refresh_token").toString());
    }

private slots:
    void initTestCase()
    {
        // Has to come first: the endpoint addresses below are read from the running fake. A
        // failure here stops the whole test program's functions from running.
        QVERIFY(FCloud.start());
        FFolder = TestPaths::freshFolder(QStringLiteral("cloudfiles"));
        FTokens = std::make_unique<SettingsCloudTokens>(FSettings, FSecrets, [] {});
        CloudEndpoints endpoints;
        endpoints.RpcUrl = FCloud.rpcUrl();
        // The fake answers /oauth2/token on its RPC host, so token renewals go to the same address
        // as the file calls.
        endpoints.TokenUrl = FCloud.rpcUrl();
        endpoints.ContentUrl = FCloud.contentUrl();
        endpoints.AuthorizeUrl = FCloud.authUrl();
        endpoints.AppKey = QStringLiteral("vorelia0test0id");
        FService = std::make_unique<CloudFileService>(endpoints, *FTokens);
    }

    void init()
    {
        failOnAnyWarning();
        // Clears what the previous test logged, as several tests count calls from zero. The
        // sign-in follows at the end so that each test starts with tokens that work.
        FCloud.control({{"op", "clear_log"}});
        FCloud.control({{"op", "remove"}, {"path", "/Orvanta"}});
        signIn();
    }

    void cleanup()
    {
        // Also runs after each data row. A test whose own checks pass still fails here if the
        // client sent a request the fake refused as malformed; a test that provokes a refusal must
        // clear the log itself.
        QCOMPARE(FCloud.refusedCalls(), QStringList());
    }

    // What the service refuses, the fake refuses too, and says so in its log.
    void fakeRefusesWhatTheServiceRefuses_data()
    {
        // The host is "rpc" or "content"; any other word means the authorize host. An empty arg or
        // contentType means that the header is left out, not sent empty.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("arg");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray json = "application/json";
        // The "ü" stands in the header as its raw UTF-8 bytes c3 bc. Header JSON has to be ASCII
        // with such characters escaped, so the fake answers 400.
        QTest::newRow("non-ASCII header") << "content" << QByteArray("GET") << "/2/files/download"
                                          << QByteArray("{\"path\":\"/a\xc3\xbc\"}") << QByteArray() << QByteArray() << 400;
        QTest::newRow("upload by GET") << "content" << QByteArray("GET") << "/2/files/upload"
                                       << QByteArray("{\"path\":\"/a\",\"mode\":\"overwrite\"}")
                                       << QByteArray("application/octet-stream") << QByteArray() << 400;
        QTest::newRow("upload as JSON") << "content" << QByteArray("POST") << "/2/files/upload"
                                        << QByteArray("{\"path\":\"/a\",\"mode\":\"overwrite\"}") << json
                                        << QByteArray("x") << 400;
        // The only row with 404: the call is well formed, but the download path exists on the
        // content host alone.
        QTest::newRow("download on the RPC host") << "rpc" << QByteArray("GET") << "/2/files/download"
                                                  << QByteArray("{\"path\":\"/a\"}") << QByteArray() << QByteArray() << 404;
        QTest::newRow("unknown member") << "rpc" << QByteArray("POST") << "/2/files/list_folder" << QByteArray()
                                        << json << QByteArray("{\"path\":\"\",\"deep\":true}") << 400;
        QTest::newRow("not JSON") << "rpc" << QByteArray("POST") << "/2/files/delete_v2" << QByteArray() << json
                                  << QByteArray("{ \"path\": /a}") << 400;
        QTest::newRow("form as text") << "rpc" << QByteArray("POST") << "/2/files/create_folder_v2" << QByteArray()
                                      << QByteArray("text/plain") << QByteArray("{\"path\":\"/a\"}") << 400;
        // The member is known, but its value is the string "false" instead of the JSON boolean.
        QTest::newRow("autorename as text") << "rpc" << QByteArray("POST") << "/2/files/create_folder_v2"
                                            << QByteArray() << json
                                            << QByteArray("{\"path\":\"/a\",\"autorename\":\"false\"}") << 400;
        // A client that signs in with PKCE has no secret to send, so client_secret in the form is
        // refused.
        QTest::newRow("token with a secret") << "rpc" << QByteArray("POST") << "/oauth2/token" << QByteArray()
                                             << QByteArray("application/x-www-form-urlencoded")
                                             << QByteArray("grant_type=refresh_token&client_id=vorelia0test0id&client_secret=x")
                                             << 400;
        // The query has client, redirect and state but no code_challenge.
        QTest::newRow("authorize without PKCE") << "auth" << QByteArray("GET")
                                                << "/oauth2/authorize?response_type=code&client_id=vorelia0test0id"
                                                   "&redirect_uri=http://127.0.0.1:8881/&state=x"
                                                << QByteArray() << QByteArray() << QByteArray() << 400;
    }

    void fakeRefusesWhatTheServiceRefuses()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, arg);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The request is put together by hand and sent with SendCloudRequest(), because
        // CloudFileService offers no way to send such wrong calls.
        const QString base = host == "rpc" ? FCloud.rpcUrl() : host == "content" ? FCloud.contentUrl() : FCloud.authUrl();
        CloudHeaders headers{{"Authorization", "Bearer " + FTokens->AccessToken().toLatin1()}};
        if (!arg.isEmpty())
            headers.append({"Dropbox-API-Arg", arg});
        if (!contentType.isEmpty())
            headers.append({"Content-Type", contentType});
        const CloudReply reply = SendCloudRequest(method, QUrl(base + path), headers, body);
        QCOMPARE(reply.Status, status);
        // Exactly one entry proves that the refusal was logged, which is what the check in
        // cleanup() rests on for the other tests.
        QCOMPARE(FCloud.refusedCalls().size(), 1);
        // Takes the intended refusal out of the log; otherwise cleanup() would fail each of these
        // rows.
        FCloud.control({{"op", "clear_log"}});
    }

    void statusWords_data()
    {
        // The setup is a named state of the token, "drop" for a cut connection, or an HTTP status
        // in digits that the fake is told to answer with.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("cloudPath");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("200") << "" << "/Orvanta/f.txt" << "ok" << true;
        QTest::newRow("409 not_found") << "" << "/Orvanta/missing.txt" << "error" << true;
        QTest::newRow("409 malformed_path") << "" << "Orvanta/f.txt" << "error" << true;
        // The token is not kept because the row clears it itself, after the test has noted the old
        // value.
        QTest::newRow("400 malformed token") << "empty token" << "/Orvanta/f.txt" << "invalid_access_token" << false;
        QTest::newRow("401 invalid") << "revoke" << "/Orvanta/f.txt" << "invalid_access_token" << true;
        // The word is "ok" because the client gets a new access token with the refresh token and
        // repeats the call. The comparison at the end of the test treats this row apart, as its
        // token must differ from the old one.
        QTest::newRow("401 expired, refreshed") << "expire" << "/Orvanta/f.txt" << "ok" << true;
        QTest::newRow("429") << "429" << "/Orvanta/f.txt" << "error" << true;
        QTest::newRow("500") << "500" << "/Orvanta/f.txt" << "error" << true;
        QTest::newRow("dropped connection") << "drop" << "/Orvanta/f.txt" << "error" << true;
    }

    // The word of each outcome, for a download (which writes only a whole
    // 200 body) and an upload of the same cloud path.
    void statusWords()
    {
        QFETCH(QString, setup);
        QFETCH(QString, cloudPath);
        QFETCH(QString, word);
        QFETCH(bool, tokenKept);
        // Written through the control channel, so the file is there whatever the row then does to
        // the tokens, and the service has made no call yet.
        FCloud.control({{"op", "put"}, {"path", "/Orvanta/f.txt"}, {"text", "content"}});
        // Read before the setup, so that a cleared or renewed token shows as a difference at the
        // end.
        const QString before = FTokens->AccessToken();
        if (setup == "empty token")
            FSettings.SynchroDropBoxToken.clear();
        else if (setup == "revoke")
            FCloud.control({{"op", "revoke_tokens"}});
        else if (setup == "expire")
            FCloud.control({{"op", "expire_tokens"}});
        else if (!setup.isEmpty())
            FCloud.fault("/2/files/download", setup == "drop" ? 0 : setup.toInt());
        // The old text makes the failure case visible: a failed download must leave the file
        // empty, neither with "old" nor with part of an error body.
        const QString local = localFile("download.txt", "old");
        QCOMPARE(FService->CloudDownloadFile(cloudPath, local), word);
        QCOMPARE(readFile(local), word == "ok" ? QByteArray("content") : QByteArray());
        // Faults are set per call path, so the upload needs its own. A setup such as "429" starts
        // with a digit and becomes the status 429; "drop" becomes 0. Revoked tokens need no second
        // step, and an expired one was renewed by the download.
        if (!setup.isEmpty() && setup.at(0).isDigit())
            FCloud.fault("/2/files/upload", setup.toInt());
        else if (setup == "drop")
            FCloud.fault("/2/files/upload", 0);
        // Uploading to the missing path creates the file, so that row expects "ok" here though its
        // download gave "error". The malformed path fails both ways.
        QCOMPARE(FService->CloudUploadFile(localFile("up.txt", "x"), cloudPath),
                 cloudPath.startsWith("/Orvanta/missing") ? QString("ok") : word);
        // True is expected only for rows that keep the token. For "expire" the first part turns
        // the expectation to false, although its tokenKept is true.
        QCOMPARE(FTokens->AccessToken() == before, setup != "expire" && tokenKept);
    }

    void missingLocalFilesRaiseBeforeAnyCall()
    {
        // The first path names a file that does not exist, the second a folder that does not
        // exist. Both are local faults, raised as EError and not returned as a status word.
        QVERIFY_THROWS_EXCEPTION(EError, FService->CloudUploadFile(FFolder + "/none.txt", "/Orvanta/x"));
        QVERIFY_THROWS_EXCEPTION(EError, FService->CloudDownloadFile("/Orvanta/x", FFolder + "/no/such/x"));
        // The empty log shows that the local file is opened before anything is sent.
        QCOMPARE(FCloud.log().size(), 0);
    }

    void foldersAreCreatedOnceAndDeletedWithTheirFiles()
    {
        QCOMPARE(FService->CloudCreateFolder("/Orvanta/D"), CloudOk);
        // Cloud paths ignore case, so this is the folder just created and the second creation is
        // an error.
        QCOMPARE(FService->CloudCreateFolder("/orvanta/d"), CloudError);
        QCOMPARE(FService->CloudUploadFile(localFile("a.txt", "a"), "/Orvanta/D/a.txt"), CloudOk);
        QCOMPARE(FService->CloudDeleteFile("/Orvanta/D"), CloudOk);
        // The file went with its folder. /Orvanta remains, having been created along with D; the
        // closing slash marks a folder in the tree.
        QCOMPARE(FCloud.tree(), QStringList{"/Orvanta/"});
        QCOMPARE(FService->CloudDeleteFile("/Orvanta/D"), CloudError);
    }

    void extractCloudFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "/a/b/c.vr_sync_1" << "c.vr_sync_1";
        // What counts is the text after the last slash: nothing for a path that ends in one, the
        // whole text where there is none.
        QTest::newRow("folder") << "/a/b/" << "";
        QTest::newRow("no slash") << "plain" << "plain";
    }

    void extractCloudFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ExtractCloudFileName(path), name);
    }

    void missingRootIsCreated()
    {
        // An absent root is no error to the caller: the word is "ok", the list is empty and the
        // folder exists afterwards.
        CloudFileList list;
        QCOMPARE(LoadCloudFileList(*FService, ownGuid, false, list), CloudOk);
        QVERIFY(list.Files.isEmpty());
        QVERIFY(FCloud.tree().contains(CloudSyncRoot + "/"));
    }

    // Every page arrives; the own folder gives file rows only; sub-folders
    // and files in the root are skipped; a name with "ü" and a quote
    // round-trips.
    void listingReadsTheTree()
    {
        // Two entries a page are fewer than the partner folder holds, so the listing has to go on
        // with list_folder/continue to see them all.
        FCloud.control({{"op", "page_size"}, {"value", 2}});
        const QString own = CloudSyncRoot + "/" + ownGuid + " Own";
        const QString partner = CloudSyncRoot + "/" + partnerGuid + " Zürich \"B\"";
        const QString source = "Desk - Debian GNU-Linux 12.vr_sync_A";
        // Each file has its own name as content, so the download at the end can tell whether the
        // right file came back.
        for (const QString &name : {QString("20240102030405 Own.vr_sync_1"), source})
            QCOMPARE(FService->CloudUploadFile(localFile("f", name.toUtf8()), own + "/" + name), CloudOk);
        for (const QString &name : {QString("20240101000000 Zürich \"B\".vr_sync_0"),
                                    QString("20240105000000 Zürich \"B\".vr_sync_2"), QString("notes.txt"),
                                    QString("Laptop - Debian.vr_sync_A")})
            QCOMPARE(FService->CloudUploadFile(localFile("f", name.toUtf8()), partner + "/" + name), CloudOk);
        // The sub-folder and the stray file are made through the control channel; neither may
        // appear among the rows.
        FCloud.control({{"op", "mkdir"}, {"path", partner + "/sub"}});
        FCloud.control({{"op", "put"}, {"path", CloudSyncRoot + "/stray.txt"}, {"text", "x"}});

        CloudFileList list;
        QCOMPARE(LoadCloudFileList(*FService, ownGuid, false, list), CloudOk);
        QStringList names;
        // SynchroDateTemp is the stamp at the start of the file name: "20240102030405
        // Own.vr_sync_1" gives 20240102030405, while "notes.txt" gives an empty text. DatabaseName
        // comes from the folder name without its GUID.
        for (const CloudFileRow &row : list.Files)
            names << row.DatabaseName + "|" + row.FileName + "|" + row.SynchroDateTemp;
        // Both lists are sorted, so the order in which the pages bring the files does not matter.
        names.sort();
        QStringList expected{"Own|" + source + "|", "Own|20240102030405 Own.vr_sync_1|20240102030405",
                                     "Zürich \"B\"|20240101000000 Zürich \"B\".vr_sync_0|20240101000000",
                                     "Zürich \"B\"|20240105000000 Zürich \"B\".vr_sync_2|20240105000000",
                                     "Zürich \"B\"|Laptop - Debian.vr_sync_A|", "Zürich \"B\"|notes.txt|"};
        expected.sort();
        QCOMPARE(names, expected);
        // Without the own database only the partner is listed, although the own folder's files are
        // among the rows above. The same listing with true gives two.
        QCOMPARE(list.Databases.size(), 1);
        QCOMPARE(list.Databases.at(0).DatabaseGUID, partnerGuid);
        // The name of the .vr_sync_A file without its ending: "Laptop - Debian.vr_sync_A" becomes
        // "Laptop - Debian".
        QCOMPARE(list.Databases.at(0).Source, QString("Laptop - Debian"));
        // The latest stamp among the partner's files counts: of 1 and 5 January 2024 it is the
        // 5th.
        QCOMPARE(list.Databases.at(0).SynchroDate, QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
        QVERIFY(FCloud.callsTo("/2/files/list_folder/continue").size() >= 2);

        CloudFileList withOwn;
        QCOMPARE(LoadCloudFileList(*FService, ownGuid, true, withOwn), CloudOk);
        QCOMPARE(withOwn.Databases.size(), 2);

        const QString local = QDir(FFolder).filePath("back");
        // The path travels in a header as JSON, so the "ü" and the quotes must be escaped on the
        // way out; raw bytes would be refused with 400.
        QCOMPARE(FService->CloudDownloadFile(partner + "/20240101000000 Zürich \"B\".vr_sync_0", local), CloudOk);
        QCOMPARE(readFile(local), QString("20240101000000 Zürich \"B\".vr_sync_0").toUtf8());
    }

    void refusedTokenEndsTheListing()
    {
        FCloud.control({{"op", "revoke_tokens"}});
        CloudFileList list;
        // The word of the refused call reaches the caller unchanged, so a lost sign-in is not
        // taken for an empty cloud.
        QCOMPARE(LoadCloudFileList(*FService, ownGuid, false, list), CloudInvalidToken);
    }
};

// Gives the tests an event loop for the network calls without a GUI. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCloudFiles)
#include "tst_cloudfiles.moc"
