/*
 * Joins a database copy with a fake web server so that a test can run the whole record update
 * without the real service. Start() is called once per program; each test then writes a catalogue
 * with SetCatalog(), opens a database with its own records, calls Update() and closes the database
 * before reading the file. Run outlives Close() and collects counts and stop flags across both
 * phases, so a test that needs fresh ones must reset it.
 */
#pragma once

#include "ImportFixture.h"
#include "framework/ServerRetry.h"
#include "online/CatalogRecordRow.h"
#include "online/CatalogRecordUpdate.h"
#include "online/UpdateRequests.h"
#include "online/VAPISearchRow.h"
#include "support/FakeWebApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A database copy with known lookup rows, and the fake web API answering
// the update's endpoints of both kinds from a catalogue written per test.
class UpdateFixture {
public:
    // Built-in keywords 7001-7003 and countries 8001-8002 besides the seed's.
    static QString lookupRows()
    {
        return QStringLiteral(
            "INSERT INTO VRL_KEYWORDS (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9201, 'Zeppelins', 7001, 1, 0);"
            "INSERT INTO VRL_KEYWORDS (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9202, 'Alps', 7002, 1, 0);"
            "INSERT INTO VRL_KEYWORDS (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9203, 'Dropped', 7003, 1, 0);"
            "INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9101, 'Atlantis', 8001, 1, 0);"
            "INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER, SYS, SYNC) VALUES (9102, 'Lemuria', 8002, 1, 0);");
    }

    // A local record: its ID, catalogue number, kind and further columns.
    static QString record(int id, const QString &number, int kind, const QString &columns = {},
                          const QString &values = {})
    {
        // Columns and values are SQL text put in as given, so strings need their own quotes:
        // record(1, "800001", 0, "NAME", "'Old'") ends in VALUES (1, 800001, 0, 0, 0, 'Old'). The
        // values go in last, so a percent sign in them is not taken for a placeholder.
        return QStringLiteral("INSERT INTO VRL_COLLECTION (ID, UNIQUE_NUMBER, STAMP_IMPORT_TYPE, SYNC, COLNECT_IMAGE_EXISTS%1) "
                              "VALUES (%2, %3, %4, 0, 0%5);")
            .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns)
            .arg(id)
            .arg(number)
            .arg(kind)
            .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values);
    }

    bool Start()
    {
        if (!FDatabase.CreateTemplate())
            return false;
        FWeb = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("web")));
        if (!FWeb->start())
            return false;
        Settings.WebServiceBaseUrl = FWeb->baseUrl();
        return true;
    }

    // Writes the catalogue ({"stamps": [...], "products": [...]}) and routes
    // every endpoint of the update to it.
    void SetCatalog(const QJsonObject &catalog, const QJsonArray &changed = {})
    {
        // A new folder name for every catalogue keeps a later one from replacing the file of an
        // earlier one.
        const QString file = FirebirdTestDb::writeTempFile(QStringLiteral("catalog%1").arg(++FCatalogs),
                                                           QStringLiteral("catalog.json"),
                                                           QJsonDocument(catalog).toJson());
        for (int kind : {VAPIImportTypeStamps, VAPIImportTypeProducts}) {
            QJsonObject source{{"fixture", file}, {"kind", kind == VAPIImportTypeStamps ? "stamps" : "products"}};
            // This reply is set before "changed" is added, so the list of changed numbers reaches
            // only the records_for_update reply below.
            FWeb->setReply(CatalogRecordsPath(kind), {{"catalog_records", source}});
            if (!changed.isEmpty())
                source.insert("changed", changed);
            FWeb->setReply(RecordsForUpdatePath(kind), {{"records_for_update", source}});
            FWeb->setReply(UpdateLogPath(kind), {{"update_log", true}});
        }
        // The server lives through all tests; clearing here lets a test count only its own
        // requests.
        FWeb->clearLog();
    }

    // The lookup rows come first, because a test's own SQL may refer to their IDs, such as keyword
    // 9201.
    bool Open(const QString &sql) { return FDatabase.Open(lookupRows() + sql); }
    void Close() { FDatabase.Close(); }
    const QString &Path() const { return FDatabase.FPath; }

    // Both phases as the wizard runs them; the log texts of the phases joined.
    QString Update(TUpdateOptions options, const QStringList &stamps, const QStringList &products = {})
    {
        // Borrows the open modules, so Open() must have succeeded. Run is shared by both phases,
        // which makes its count a running total.
        CatalogRecordUpdate update(*FDatabase.Vorelon, *FDatabase.Lists, Run, std::move(options),
                                   HttpGetTextWithRetry);
        update.UpdateStampRecords(stamps);
        QString log = update.LogText();
        // A stop in the stamp phase, such as a cancelled connection error, leaves out the product
        // phase altogether.
        if (!Run.FForcedStop) {
            update.UpdateProductRecords(products);
            // The second phase has a text of its own, starting with the header again, and is
            // appended only if products were asked for.
            if (!products.isEmpty())
                log += update.LogText();
        }
        return log;
    }

    ImportFixture FDatabase;
    std::unique_ptr<FakeWebApi> FWeb;
    TUpdateRun Run;

private:
    int FCatalogs = 0;
};
