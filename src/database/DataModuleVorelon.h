#pragma once

#include "database/CachedDataSet.h"
#include "database/FDCommand.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// How SetConnection ended, so that the start-up can tell a database that is
// not there (first-run dialog) from one that failed to open.
enum class TConnectOutcome {
    Connected,        // the file is open with its connect sequence run
    NoDatabaseNamed,  // no path given and Database.ini names none
    FileMissing,      // no file at the path; nothing changed, an open database stays
    OpenFailed,       // the file exists but could not be opened (shown to the user); an open database stays
};

// The database data module: the two connections to the open database file,
// the one-row datasets that describe it, the script runner lent to the rest
// of the database layer, and the reconcile errors
// of cached-update applies. One instance, DMVorelon, for the whole run.
class TDMVorelon : public QObject {
    Q_OBJECT
public:
    explicit TDMVorelon(QObject *parent = nullptr);
    ~TDMVorelon() override;

    // Opens the database file ADatabase, or with an empty argument the file
    // Database.ini names as the main database. The new file is tried before
    // the open one is closed: when it cannot be opened the previous database
    // stays open and named. Returns whether FDConnection1 is connected
    // afterwards; LastConnectOutcome() says how it ended.
    bool SetConnection(const QString &ADatabase = {});
    TConnectOutcome LastConnectOutcome() const { return FLastConnectOutcome; }

    // The connect sequence; runs after every successful open of FDConnection1.
    void FDConnection1AfterConnect();

    void SetDataSetDatabaseInfo();
    void SetDataSetStatistics();
    void SetDataSetDefaultValues();
    // Loads the FSynchro fields, creating the row when missing and removing
    // extra rows (the lowest ID stays).
    void SetSynchroParameters();
    // Writes the FSynchro fields back when one differs from the row.
    void SaveSynchroParameters();
    // Delete logging of the synchronised tables on or off; raises EError
    // when the change cannot be stored.
    void MngDatabaseDeleteTriggers(bool on);

    // Stores the date of a backup / of a lookup refresh in the database info
    // row. A failed write is dropped from the cache; the result says whether
    // it was stored.
    bool InsertDatabaseInfoBackup(const QDateTime &ADate);
    bool InsertLookupLastUpdate();

    // The reconcile handler of every cached-updates dataset: adds one entry
    // to FReconcileErrors and skips the row.
    TReconcileAction ReconcileErrorHandler(CachedDataSet &dataSet, const QString &message, TRowState kind);

    // The dataset preparation every SetDataSet method follows: closes the
    // dataset, sets update table, key ID, generator (may be empty), the
    // reconcile handler, connection and SQL, and opens it when asked.
    void PrepareDataSet(CachedDataSet &dataSet, const QString &updateTable, const QString &generator,
                        const QString &sql, TFDConnection *connection = nullptr, bool open = true);

    // The apply convention: clears FReconcileErrors, starts a transaction on
    // the connection (FDConnection1 by default), applies each dataset with no
    // failing row tolerated, commits. On failure rolls back, shows the error
    // (the exception's text, or "Error at Applying Data.", the form and the
    // collected entries), cancels the pending edits and cached updates of
    // every dataset. A transaction the caller already runs on the connection
    // is used instead, and its commit or rollback left to the caller.
    // Returns whether everything was saved.
    bool ApplyUpdates(const QString &formName, const QList<CachedDataSet *> &dataSets,
                      TFDConnection *connection = nullptr);
    // Applies one dataset inside the caller's transaction; raises EError with
    // the apply-failure text naming the form (or context) and the dataset.
    static void ApplyOrRaise(CachedDataSet &dataSet, const QString &formName);
    // "Error at Applying Data." / "Form: <form>, DataSet: <dataset>"
    static QString ApplyErrorText(const QString &formName, const QString &dataSetName);
    // "Error at Posting Data." / "Form: <form>, DataSet: <dataset>" / "Error Message: <message>"
    static QString PostErrorText(const QString &formName, const QString &dataSetName, const QString &message);

    // Calls into the schema upgrade (brings the open file to the current
    // version; may close and reopen the connections, which runs the connect
    // sequence again inside it) and its last-run stamp. Unset, they do
    // nothing. Set once at start by the upgrade code.
    std::function<void()> UpgradeDatabase;
    std::function<void()> StampDatabaseLastRun;
    // Both of them, unless the connect sequence of the main connection that
    // is open now has already run them to the end.
    void UpgradeAndStampUnlessDone();

    // Components.
    TFDConnection FDConnection1{QStringLiteral("FDConnection1")};
    TFDConnection FDConnection2{QStringLiteral("FDConnection2")};
    TFDCommand FDCommand1{&FDConnection1};
    TFDCommand FDCommand2{&FDConnection2};
    TFDScript FDScript1;
    CachedDataSet tabDatabaseInfo{QStringLiteral("tabDatabaseInfo")};
    CachedDataSet tabStatistics{QStringLiteral("tabStatistics")};
    CachedDataSet tabDefaultValues{QStringLiteral("tabDefaultValues")};
    CachedDataSet tabSynchroParameters{QStringLiteral("tabSynchroParameters")};
    // The list source of the first-run dialog's hidden catalogue-language box.
    TMemTable cdsLanguages{QStringLiteral("cdsLanguages")};

    // Public fields.
    QStringList FReconcileErrors;
    QString FDatabaseName; // file name with extension of the open database
    QString FDatabasePath; // its folder, ending in "/"
    QString FDatabaseID;   // DATABASE_GUID, 36 characters without braces
    int FSynchroType = 0;
    bool FSynchroActive = false;
    bool FSynchroParDontExport = false;
    bool FSynchroParExportMainImages = false;
    bool FSynchroParExportAddImages = false;
    bool FSynchroParDontImport = false;
    bool FSynchroParDontShowSettings = false;
    QObject *frmVorelMain = nullptr;
    // JPEG bytes of the picture last acquired in the device-picture dialog.
    QByteArray msPicFromDevice;

private:
    void SetValuesDefault();
    QString mainDatabaseFromIni();
    bool openFile(const QString &path, QString &error);
    void closeConnections();
    void openSynchroParameters();
    void appendDefaultSynchroRow();
    TConnectOutcome FLastConnectOutcome = TConnectOutcome::NoDatabaseNamed;
    bool FUpgradedOnConnect = false;
};

// The one data module of the run; set while it exists.
extern TDMVorelon *DMVorelon;
