/*
 * Stages two-installation synchronisation inside one test process, both sides talking to one fake
 * cloud. A SyncSide owns a database file and a signed-in cloud service; its runs and partner
 * changes go through withDatabase(), which opens the file, takes a new cloud listing, does the
 * work and closes the file, so plain isql calls can follow between runs. SyncPair joins two sides
 * in the order the partner choice needs: both run first, then each adds the other. The sides share
 * only the fake cloud and the test clock, whose stamps rise from export to export whichever side
 * runs.
 */
#pragma once

#include "SyncFixture.h"
#include "cloudsync/CloudFileList.h"
#include "cloudsync/CloudFiles.h"
#include "cloudsync/CloudTokens.h"
#include "cloudsync/SyncFileNames.h"
#include "cloudsync/SyncRun.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"
#include "support/FakeCloudApi.h"
#include "support/FirebirdTestDb.h"

#include <QJsonObject>

// The clock of every export of a test process, a minute on per export.
inline QDateTime &SyncTestMoment()
{
    // One object for the whole process, returned by reference so that run() can move it on. The
    // clock adds the minute before it answers, so the first stamp handed out is 2024-01-01
    // 00:01:00, not midnight.
    static QDateTime moment(QDate(2024, 1, 1), QTime(0, 0));
    return moment;
}

// One installation of a synchronisation test: its own database file,
// settings, secrets and work folder, signed in to the fake cloud.
struct SyncSide {
    QString Path;
    QString Guid;
    QString WorkFolder;
    TSettings Settings;
    MemorySecretStore Secrets;
    // Declared after Settings and Secrets and before Cloud: members are destroyed in reverse, so
    // the service goes first, then the tokens it was built on, then their stores.
    std::unique_ptr<SettingsCloudTokens> Tokens;
    std::unique_ptr<CloudFileService> Cloud;

    SyncSide(const QString &name, const QString &guid, FakeCloudApi &fake)
        : Guid(guid)
    {
        Path = CreateSyncFixture(name);
        // CreateSyncFixture() writes the same DATABASE_GUID into each file. Without this update
        // both sides would be one database to the cloud.
        FirebirdTestDb::runIsql(Path, QStringLiteral("UPDATE COM_DATABASE SET DATABASE_GUID = '%1';").arg(guid));
        signIn(SyncWorkFolder(TestPaths::freshFolder(name + QStringLiteral("-temp")), {}), fake);
    }

    // A side over a file that exists already (another process's).
    SyncSide(const QString &path, const QString &guid, const QString &workFolder, FakeCloudApi &fake)
        : Path(path), Guid(guid)
    {
        // Nothing is created or changed in the file here, so guid has to be the one the file
        // already holds, and workFolder is used as given.
        signIn(workFolder, fake);
    }

    // Takes the tokens straight from the fake's "grant" operation, without a browser. Tokens must
    // be filled before Cloud is built on it. The RPC address serves for the token calls too.
    void signIn(const QString &workFolder, FakeCloudApi &fake)
    {
        WorkFolder = workFolder;
        Tokens = std::make_unique<SettingsCloudTokens>(Settings, Secrets, [] {});
        const QJsonObject grant = fake.control({{"op", "grant"}});
        Tokens->StoreTokens(grant.value("access_token").toString(), grant.value("refresh_token").toString());
        CloudEndpoints endpoints;
        endpoints.RpcUrl = endpoints.TokenUrl = fake.rpcUrl();
        endpoints.ContentUrl = fake.contentUrl();
        endpoints.AuthorizeUrl = fake.authUrl();
        endpoints.AppKey = QStringLiteral("vorelia0test0id");
        Cloud = std::make_unique<CloudFileService>(endpoints, *Tokens);
    }

    // Opens the file, lists the cloud and lets work use the connection and
    // the listing; closes the file again.
    void withDatabase(const std::function<void(TDMVorelon &, const CloudFileList &)> &work)
    {
        // The connection lives only for this call. A file that can't be opened ends the process,
        // while a failed listing only warns and skips work, so a caller must be ready for work not
        // having run.
        TDMVorelon dm;
        if (!dm.SetConnection(Path))
            qFatal("cannot open %s", qUtf8Printable(Path));
        CloudFileList list;
        const QString word = LoadCloudFileList(*Cloud, dm.FDatabaseID, false, list);
        if (word == CloudOk)
            work(dm, list);
        else
            qWarning("listing: %s", qUtf8Printable(word));
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    SyncRunResult run(SyncProgress *progress = nullptr, const SyncRunOptions &options = {},
                      const std::function<void()> &beforeRun = {},
                      const std::function<void(SyncRunPage)> &showPage = [](SyncRunPage) {})
    {
        // Stays at its default values when the listing fails, because the lambda that fills it is
        // then not called.
        SyncRunResult result;
        withDatabase([&](TDMVorelon &dm, const CloudFileList &list) {
            TDMVorelTemp temp;
            SyncProgress silent;
            const QList<SyncPartner> partners = LoadSyncDatabaseConfig(dm.FDConnection1, list);
            // The identity, clock and silent callbacks stand in for the application. Each reading
            // of the clock is 60 seconds after the last, so two exports can't get the same time
            // stamp.
            SyncRunContext context{dm, temp.cdsSynchroDataImage, *Cloud, progress ? *progress : silent, WorkFolder,
                                   SyncWriterIdentity{1, 110, QStringLiteral("Vorelia"), QStringLiteral("Desk - Test"),
                                                      QLatin1Char('.')},
                                   [] { return SyncTestMoment() = SyncTestMoment().addSecs(60); }, [](const QString &) { return QString(); },
                                   showPage};
            // Called after the cloud was listed and the partners were loaded. What it changes in
            // the cloud is therefore not in the list the run works from, which lets a test stage a
            // change between listing and run.
            if (beforeRun)
                beforeRun();
            result = RunSynchronization(context, list, partners, options);
        });
        return result;
    }

    // Adds the other side as partner, as "Select Database" offers it.
    void addPartner(const QString &guid)
    {
        withDatabase([&](TDMVorelon &dm, const CloudFileList &list) {
            // A GUID that is not among the selectable databases adds nothing and gives no message,
            // so the other side has to be in the cloud listing by then.
            const QList<SyncPartner> partners = LoadSyncDatabaseConfig(dm.FDConnection1, list);
            for (const CloudDatabaseRow &row : SelectableSyncDatabases(list, partners))
                if (row.DatabaseGUID == guid)
                    AddSyncPartner(dm.FDConnection1, row);
        });
    }

    QStringList rows(const QString &select) const { return FirebirdTestDb::isqlRows(Path, select); }
    void sql(const QString &statements) const
    {
        const FirebirdTestDb::IsqlResult result = FirebirdTestDb::runIsql(Path, statements);
        if (!result.ok())
            qWarning("isql: %s", qUtf8Printable(result.Errors));
    }
};

// Two installations that have each run once and configured the other as partner.
struct SyncPair {
    SyncSide A;
    SyncSide B;

    explicit SyncPair(FakeCloudApi &fake, const QString &rows = {})
        : A(QStringLiteral("A"), QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001"), fake)
        , B(QStringLiteral("B"), QStringLiteral("BBBBBBBB-0000-0000-0000-000000000002"), fake)
    {
        // The extra rows go into A alone and before its first run, so B can get them only through
        // synchronisation.
        if (!rows.isEmpty())
            A.sql(rows);
        // Both runs come before either addPartner(), since partners are picked from the cloud
        // listing and a side that has not run has put nothing there to be found.
        A.run();
        B.run();
        A.addPartner(B.Guid);
        B.addPartner(A.Guid);
    }
};
