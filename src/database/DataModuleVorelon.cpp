/*
 * Opens and swaps the main database file, prepares the small datasets that describe it, and writes
 * cached changes back in one transaction. SetConnection tries the path on a separate connection
 * and passes it to openFile, where opening FDConnection1 triggers FDConnection1AfterConnect: it
 * checks the file, upgrades it, then opens the datasets in an order that later steps depend on. An
 * error raised there travels back to SetConnection, which returns to the previous file. Row
 * failures collect in FReconcileErrors through the handler PrepareDataSet installs, and
 * ApplyUpdates turns them into a message.
 */
#include "DataModuleVorelon.h"

#include "database/AsyncDatabaseTask.h"
#include "database/AwaitDatabaseTask.h"
#include "database/FirebirdApi.h"
#include "database/IndexStatistics.h"

#include "framework/IniFile.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TDMVorelon *DMVorelon = nullptr;

namespace {

const QString lineBreak = QStringLiteral("\n");
const QString moduleName = QStringLiteral("DMVorelon");

// The order must match the flags array in SaveSynchroParameters, which pairs the two by index.
// DELETE_TRIGGERS_ACTIVE is left out because MngDatabaseDeleteTriggers looks after it, so saving
// the options does not switch the delete logging.
const char *const synchroFlagColumns[] = {"ACTIVE", "PAR_DONT_EXPORT", "PAR_EXPORT_MAIN_IMAGES",
                                          "PAR_EXPORT_ADD_IMAGES", "PAR_DONT_IMPORT", "PAR_DONT_SHOW_SETTINGS"};

// A NULL column is neither one nor zero. Loading therefore reads it as off, while
// SaveSynchroParameters sees it as a difference and replaces it with a real 0 or 1.
bool isExactlyOne(const QVariant &value)
{
    return !value.isNull() && CachedDataSet::ValuesEqual(value, 1);
}

bool isExactlyZero(const QVariant &value)
{
    return !value.isNull() && CachedDataSet::ValuesEqual(value, 0);
}

}

TDMVorelon::TDMVorelon(QObject *parent) : QObject(parent)
{
    setObjectName(moduleName);
    SetValuesDefault();
    // Set before the first open, so that no connect of FDConnection1 can miss its sequence.
    FDConnection1.AfterConnect = [this] { FDConnection1AfterConnect(); };
    FDScript1.SetConnection(&FDConnection1);
    DMVorelon = this;
}

TDMVorelon::~TDMVorelon()
{
    // The pointer is cleared only if it still names this object; a module created later keeps its
    // own entry.
    if (DMVorelon == this)
        DMVorelon = nullptr;
    // The callback captures this, and the connection member is destroyed after this body has run,
    // so it must not call back into a half-destroyed module.
    FDConnection1.AfterConnect = nullptr;
}

void TDMVorelon::SetValuesDefault()
{
    cdsLanguages.ClearFieldDefs();
    cdsLanguages.AddFieldDef(QStringLiteral("ID"), QMetaType::QString, 5);
    cdsLanguages.AddFieldDef(QStringLiteral("NAME"), QMetaType::QString, 250);
    cdsLanguages.AddFieldDef(QStringLiteral("NAME_UNICODE"), QMetaType::QString, 250);
    cdsLanguages.AddFieldDef(QStringLiteral("NAME_SHOW"), QMetaType::QString, 500);
    cdsLanguages.CreateDataSet();
    FReconcileErrors.clear();
    FDatabaseName.clear();
    FDatabasePath.clear();
    FDatabaseID.clear();
    msPicFromDevice.clear();
}

// ---- opening a database ---------------------------------------------------

QString TDMVorelon::mainDatabaseFromIni()
{
    // A folder set earlier is kept. Otherwise it becomes Vorelia under the user's documents,
    // created when missing; if that fails the path stays empty and SetConnection ends with
    // NoDatabaseNamed.
    if (Settings.UserStuffPath.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty()) {
            const QString folder = documents + QStringLiteral("/Vorelia/");
            Settings.UserStuffPath = (QDir(folder).exists() || QDir().mkdir(folder)) ? folder : QString();
        }
    }
    if (Settings.UserStuffPath.isEmpty())
        return {};
    // The file name is appended without a separator, so UserStuffPath has to end in a slash, as
    // the one built above does.
    Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
    const IniFile ini(Settings.IniDatabaseUserSettings);
    return ini.ReadString(QStringLiteral("DatabaseMain"), QStringLiteral("DatabaseName"), QString());
}

void TDMVorelon::closeConnections()
{
    // The flag speaks for the connect that ends here; left true, it would let the next file pass
    // as already upgraded.
    FUpgradedOnConnect = false;
    FDConnection1.Close();
    FDConnection2.Close();
}

// Opens both connections on the file and runs the connect sequence and the
// upgrade; false with the error text when any step raised.
bool TDMVorelon::openFile(const QString &path, QString &error)
{
    try {
        closeConnections();
        FDConnection1.SetDatabase(path);
        FDConnection2.SetDatabase(path);
        // The connect sequence with the upgrade runs inside this call, before FDConnection2 is
        // opened, and an error in it lands in the handlers below.
        FDConnection1.Open();
        FDConnection2.Open();
        // Normally returns at once, because the open of FDConnection1 has just run both steps to
        // the end.
        UpgradeAndStampUnlessDone();
        return true;
    } catch (const EError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    return false;
}

// The result and the outcome answer different questions: after a failed switch that went back to
// the old file this returns true, while LastConnectOutcome() stays OpenFailed. Callers that need
// to know whether the requested file is open must look at the outcome.
bool TDMVorelon::SetConnection(const QString &ADatabase)
{
    QString path = ADatabase.trimmed();
    if (path.isEmpty())
        path = mainDatabaseFromIni().trimmed();
    if (path.isEmpty()) {
        FLastConnectOutcome = TConnectOutcome::NoDatabaseNamed;
        return FDConnection1.Connected();
    }
    const QFileInfo file(path);
    // Only a path with nothing at it is missing; anything else there (a
    // device, a folder) goes to the engine, which says why it is no database.
    if (!file.exists()) {
        // No message is shown here, unlike for a failed open; the caller learns of it from the
        // outcome alone.
        FLastConnectOutcome = TConnectOutcome::FileMissing;
        return FDConnection1.Connected();
    }

    const auto reportFailure = [this](const QString &message) {
        FLastConnectOutcome = TConnectOutcome::OpenFailed;
        UserPrompt::current().showError(ResString(rsErrorAtOpeningDatabase) + lineBreak
                                        + ResString(rsErrorMessage) + message);
    };

    // Held until the file is open: the engine then sets up the file's page
    // cache once, not again for each connection that follows the probe.
    const FbCacheAttachment cache(path, DefaultDbCachePages);
    // Try the new file on a connection of its own first, so that a file the
    // engine refuses leaves the open database alone.
    {
        TFDConnection probe(QStringLiteral("FDConnectionProbe"));
        probe.SetDatabase(path);
        try {
            probe.Open();
        } catch (const EError &e) {
            reportFailure(e.message());
            return FDConnection1.Connected();
        }
    }

    // Remembered before openFile closes the connections. An empty path means that nothing was open
    // and there is nothing to go back to.
    const QString previousPath = FDConnection1.Connected() ? FDConnection1.Database() : QString();
    const QString previousName = FDatabaseName;
    const QString previousFolder = FDatabasePath;
    const QString previousID = FDatabaseID;
    // Name and folder already describe the new file while its connect sequence runs; the ID
    // follows at the end of that sequence, read from the file itself.
    FDatabaseName = file.fileName();
    FDatabasePath = QDir::cleanPath(file.absolutePath()) + QLatin1Char('/');

    QString error;
    if (openFile(path, error)) {
        FLastConnectOutcome = TConnectOutcome::Connected;
        return true;
    }
    reportFailure(error);

    // The connect sequence failed on the new file: go back to the previous one.
    closeConnections();
    FDatabaseName.clear();
    FDatabasePath.clear();
    FDatabaseID.clear();
    if (!previousPath.isEmpty()) {
        QString again;
        // This runs the whole connect sequence again on the old file. If that fails too, the
        // second message tells why, and the module is left closed with its name, folder and ID
        // empty.
        if (openFile(previousPath, again)) {
            FDatabaseName = previousName;
            FDatabasePath = previousFolder;
            FDatabaseID = previousID;
        } else {
            closeConnections();
            UserPrompt::current().showError(ResString(rsErrorAtOpeningDatabase) + lineBreak
                                            + ResString(rsErrorMessage) + again);
        }
    }
    return FDConnection1.Connected();
}

void TDMVorelon::FDConnection1AfterConnect()
{
    try {
        // Comes first because it doubles as the test of whether the file is one of ours: a failed
        // read leads to the lookup of the table in the system catalogue below.
        SetDataSetDatabaseInfo();
    } catch (const EError &) {
        // A file without the table is some other program's database.
        if (FDConnection1.ExecSQLScalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'COM_DATABASE'"))
                .isNull())
            throw EError(ResString(rsNotAVoreliaDatabase));
        // The table exists, so the failure has another cause and its own text is passed on.
        throw;
    }
    // The upgrade reconnects, which runs this again inside it: only the
    // outermost run that ends tells that the file is checked.
    FUpgradedOnConnect = false;
    try {
        if (UpgradeDatabase)
            UpgradeDatabase();
        if (StampDatabaseLastRun)
            StampDatabaseLastRun();
    } catch (...) {
        // A nested run inside the upgrade may already have set the flag to true. Without this
        // reset, UpgradeAndStampUnlessDone would skip the steps that have just failed.
        FUpgradedOnConnect = false;
        throw;
    }
    FUpgradedOnConnect = true;
    // Once while the collection has not been measured at about its size: the
    // planner's figures of its indexes decide between milliseconds and seconds.
    // Measuring takes seconds on a large collection, so it runs aside while the
    // window paints; the statements after it plan with the new figures. A quit
    // meanwhile leaves them due for the next open.
    if (IndexStatisticsDue(FDConnection1)) {
        AsyncDatabaseTask measuring;
        AwaitDatabaseTask(measuring, FDConnection1.Database(),
                          [](TFDConnection &connection) { return RefreshIndexStatistics(connection); });
    }
    // These datasets are opened after the upgrade, which may change the tables or close the
    // connections under an open dataset.
    SetDataSetStatistics();
    SetDataSetDefaultValues();
    // Must precede the trigger switch, which does nothing unless tabSynchroParameters is open and
    // holds a row.
    SetSynchroParameters();
    MngDatabaseDeleteTriggers(true);
    FDatabaseID = tabDatabaseInfo.Active() && !tabDatabaseInfo.IsEmpty()
                      ? tabDatabaseInfo.Value(QStringLiteral("DATABASE_GUID")).toString().trimmed()
                      : QString();
}

// Both conditions are needed: the flag alone could outlive a connection that was closed by other
// means than closeConnections.
void TDMVorelon::UpgradeAndStampUnlessDone()
{
    // Every open of the main connection runs both in its connect sequence;
    // running them again on the same connect would only repeat their checks.
    if (FUpgradedOnConnect && FDConnection1.Connected())
        return;
    if (UpgradeDatabase)
        UpgradeDatabase();
    if (StampDatabaseLastRun)
        StampDatabaseLastRun();
}

// ---- datasets ---------------------------------------------------------------

void TDMVorelon::PrepareDataSet(CachedDataSet &dataSet, const QString &updateTable, const QString &generator,
                                const QString &sql, TFDConnection *connection, bool open)
{
    dataSet.Close();
    dataSet.SetUpdateTable(updateTable);
    dataSet.SetKeyField(QStringLiteral("ID"));
    dataSet.SetGenerator(generator);
    dataSet.OnReconcileError = [this](CachedDataSet &set, const QString &message, TRowState kind) {
        return ReconcileErrorHandler(set, message, kind);
    };
    dataSet.SetConnection(connection ? connection : &FDConnection1);
    dataSet.SetSQL(sql);
    if (open)
        dataSet.Open();
}

void TDMVorelon::SetDataSetDatabaseInfo()
{
    PrepareDataSet(tabDatabaseInfo, QStringLiteral("COM_DATABASE"), QString(),
                   QStringLiteral("SELECT * FROM COM_DATABASE"));
}

void TDMVorelon::SetDataSetStatistics()
{
    PrepareDataSet(tabStatistics, QStringLiteral("VRL_STATISTICS"), QString(),
                   QStringLiteral("SELECT * FROM VRL_STATISTICS WHERE ID = 1"));
}

void TDMVorelon::SetDataSetDefaultValues()
{
    PrepareDataSet(tabDefaultValues, QStringLiteral("VRL_DEFAULT_VALUES"), QStringLiteral("VRL_DEFAULT_VALUES_ID_GEN"),
                   QStringLiteral("SELECT * FROM VRL_DEFAULT_VALUES"));
}

// Sorted by ID because SetSynchroParameters deletes from the end and relies on the lowest ID
// coming first.
void TDMVorelon::openSynchroParameters()
{
    PrepareDataSet(tabSynchroParameters, QStringLiteral("VRL_SYNC_PARAM_CONFIG"),
                   QStringLiteral("VRL_SYNC_PARAM_CONFIG_ID_GEN"),
                   QStringLiteral("SELECT * FROM VRL_SYNC_PARAM_CONFIG ORDER BY ID"));
}

// All options start off, while delete logging starts on. The row is written at once, not left in
// the cache; a failure raises before CommitUpdates.
void TDMVorelon::appendDefaultSynchroRow()
{
    tabSynchroParameters.Append();
    for (const char *column : synchroFlagColumns)
        tabSynchroParameters.SetValue(QLatin1String(column), 0);
    tabSynchroParameters.SetValue(QStringLiteral("TYPE"), 0);
    tabSynchroParameters.SetValue(QStringLiteral("DELETE_TRIGGERS_ACTIVE"), 1);
    tabSynchroParameters.Post();
    ApplyOrRaise(tabSynchroParameters, moduleName);
    tabSynchroParameters.CommitUpdates();
}

void TDMVorelon::SetSynchroParameters()
{
    openSynchroParameters();
    if (tabSynchroParameters.IsEmpty()) {
        appendDefaultSynchroRow();
    } else if (tabSynchroParameters.RecordCount() > 1) {
        // One row only: with more, the delete-log triggers fail on every delete.
        tabSynchroParameters.Last();
        // Removes the last row until one remains: with the IDs 2, 5 and 9 it deletes 9, then 5,
        // and keeps 2. The deletions stay in the cache until the single apply below.
        while (tabSynchroParameters.RecordCount() > 1) {
            tabSynchroParameters.Last();
            tabSynchroParameters.Delete();
        }
        ApplyOrRaise(tabSynchroParameters, moduleName);
        tabSynchroParameters.CommitUpdates();
    }
    // By now there is exactly one row, either found, created or left over, so the fields below
    // read from a real record.
    tabSynchroParameters.First();
    FSynchroType = tabSynchroParameters.Value(QStringLiteral("TYPE")).toInt();
    FSynchroActive = isExactlyOne(tabSynchroParameters.Value(QStringLiteral("ACTIVE")));
    FSynchroParDontExport = isExactlyOne(tabSynchroParameters.Value(QStringLiteral("PAR_DONT_EXPORT")));
    FSynchroParExportMainImages = isExactlyOne(tabSynchroParameters.Value(QStringLiteral("PAR_EXPORT_MAIN_IMAGES")));
    FSynchroParExportAddImages = isExactlyOne(tabSynchroParameters.Value(QStringLiteral("PAR_EXPORT_ADD_IMAGES")));
    FSynchroParDontImport = isExactlyOne(tabSynchroParameters.Value(QStringLiteral("PAR_DONT_IMPORT")));
    FSynchroParDontShowSettings = isExactlyOne(tabSynchroParameters.Value(QStringLiteral("PAR_DONT_SHOW_SETTINGS")));
}

// The FSynchro fields must have been loaded or set beforehand. The dataset is reopened here, but
// the fields are not, so a call before SetSynchroParameters would store their initial values.
void TDMVorelon::SaveSynchroParameters()
{
    openSynchroParameters();
    if (tabSynchroParameters.IsEmpty())
        appendDefaultSynchroRow();
    tabSynchroParameters.First();

    // Same order and length as synchroFlagColumns; a new option has to be added to both arrays and
    // to the two loops that count to 6.
    const bool flags[] = {FSynchroActive, FSynchroParDontExport, FSynchroParExportMainImages,
                          FSynchroParExportAddImages, FSynchroParDontImport, FSynchroParDontShowSettings};
    const QVariant type = tabSynchroParameters.Value(QStringLiteral("TYPE"));
    bool changed = type.isNull() || !CachedDataSet::ValuesEqual(type, FSynchroType);
    // Stops at the first difference. With FSynchroActive true and ACTIVE stored as 0, isExactlyOne
    // fails at i = 0 and the row is written; a stored NULL or 2 counts as changed whichever way
    // the flag stands.
    for (int i = 0; i < 6 && !changed; ++i) {
        const QVariant value = tabSynchroParameters.Value(QLatin1String(synchroFlagColumns[i]));
        changed = flags[i] ? !isExactlyOne(value) : !isExactlyZero(value);
    }
    if (!changed)
        return;

    tabSynchroParameters.Edit();
    // All flags are first set to 0 and the active ones then raised to 1, which also replaces any
    // NULL or odd value left in the row.
    for (const char *column : synchroFlagColumns)
        tabSynchroParameters.SetValue(QLatin1String(column), 0);
    tabSynchroParameters.SetValue(QStringLiteral("TYPE"), FSynchroType);
    for (int i = 0; i < 6; ++i)
        if (flags[i])
            tabSynchroParameters.SetValue(QLatin1String(synchroFlagColumns[i]), 1);
    tabSynchroParameters.Post();
    ApplyOrRaise(tabSynchroParameters, moduleName);
    tabSynchroParameters.CommitUpdates();
}

void TDMVorelon::MngDatabaseDeleteTriggers(bool on)
{
    // Without a connection or a loaded row the request is dropped silently; it is not remembered
    // for later.
    if (!FDConnection1.Connected() || !tabSynchroParameters.Active() || tabSynchroParameters.IsEmpty())
        return;
    tabSynchroParameters.First();
    const int wanted = on ? 1 : 0;
    const QVariant current = tabSynchroParameters.Value(QStringLiteral("DELETE_TRIGGERS_ACTIVE"));
    // Skips the write when the row already holds the wanted value, so that the call at every
    // connect normally changes nothing. A NULL does not count as off and is written.
    if (!current.isNull() && CachedDataSet::ValuesEqual(current, wanted))
        return;
    tabSynchroParameters.Edit();
    tabSynchroParameters.SetValue(QStringLiteral("DELETE_TRIGGERS_ACTIVE"), wanted);
    tabSynchroParameters.Post();
    ApplyOrRaise(tabSynchroParameters, QStringLiteral("MngDatabaseDeleteTriggers"));
    tabSynchroParameters.CommitUpdates();
}

bool TDMVorelon::InsertDatabaseInfoBackup(const QDateTime &ADate)
{
    if (!tabDatabaseInfo.Active() || tabDatabaseInfo.IsEmpty())
        return false;
    tabDatabaseInfo.First();
    tabDatabaseInfo.Edit();
    // Only the day is kept; the time in ADate is dropped.
    tabDatabaseInfo.SetValue(QStringLiteral("DATABASE_LAST_BACKUP"), ADate.date());
    tabDatabaseInfo.Post();
    if (tabDatabaseInfo.ApplyUpdates(0) != 0) {
        // Takes the date out of the cached row again, so that the dataset does not show a backup
        // date the database never received.
        tabDatabaseInfo.CancelUpdates();
        return false;
    }
    tabDatabaseInfo.CommitUpdates();
    return true;
}

bool TDMVorelon::InsertLookupLastUpdate()
{
    if (!tabDatabaseInfo.Active() || tabDatabaseInfo.IsEmpty())
        return false;
    tabDatabaseInfo.First();
    tabDatabaseInfo.Edit();
    tabDatabaseInfo.SetValue(QStringLiteral("LOOKUP_LAST_UPDATE"), QDate::currentDate());
    tabDatabaseInfo.Post();
    if (tabDatabaseInfo.ApplyUpdates(0) != 0) {
        tabDatabaseInfo.CancelUpdates();
        return false;
    }
    tabDatabaseInfo.CommitUpdates();
    return true;
}

// ---- the apply convention ---------------------------------------------------

TReconcileAction TDMVorelon::ReconcileErrorHandler(CachedDataSet &dataSet, const QString &message, TRowState kind)
{
    FReconcileErrors << ResString(rsDataSet) + dataSet.Name() + QStringLiteral(", ") + ResString(rsUpdateKind)
                            + RowStateName(kind) + QStringLiteral(", ") + lineBreak + ResString(rsErrorMessage)
                            + message;
    return TReconcileAction::Skip;
}

QString TDMVorelon::ApplyErrorText(const QString &formName, const QString &dataSetName)
{
    return ResString(rsErrorAtApplyingData) + lineBreak + ResString(rsForm) + formName + QStringLiteral(", ")
           + ResString(rsDataSet) + dataSetName;
}

QString TDMVorelon::PostErrorText(const QString &formName, const QString &dataSetName, const QString &message)
{
    return ResString(rsErrorAtPostingData) + lineBreak + ResString(rsForm) + formName + QStringLiteral(", ")
           + ResString(rsDataSet) + dataSetName + lineBreak + ResString(rsErrorMessage) + message;
}

// Leaves the cached changes pending either way: after success the caller has to call
// CommitUpdates, after an error CancelUpdates or let the dataset be reopened.
void TDMVorelon::ApplyOrRaise(CachedDataSet &dataSet, const QString &formName)
{
    if (dataSet.ApplyUpdates(0) != 0)
        throw EError(ApplyErrorText(formName, dataSet.Name()));
}

bool TDMVorelon::ApplyUpdates(const QString &formName, const QList<CachedDataSet *> &dataSets,
                              TFDConnection *connection)
{
    TFDConnection &on = connection ? *connection : FDConnection1;
    // Applies made elsewhere, such as InsertDatabaseInfoBackup, can leave entries behind; they
    // must not turn up in this form's message.
    FReconcileErrors.clear();
    bool saved = false;
    // A transaction the caller already runs is used and left to the caller.
    const bool ownTransaction = !on.InTransaction();
    try {
        if (ownTransaction)
            on.StartTransaction();
        for (CachedDataSet *dataSet : dataSets)
            ApplyOrRaise(*dataSet, formName);
        if (ownTransaction)
            on.Commit();
        // Waits until every dataset has been applied and the commit is through. If the third of
        // three fails, the first two still hold their changes and can be reset with it below.
        for (CachedDataSet *dataSet : dataSets)
            dataSet->CommitUpdates();
        saved = true;
    } catch (const std::exception &e) {
        // Comes before the message, so that a transaction started here is not held open while the
        // user reads it.
        if (ownTransaction)
            on.Rollback();
        QString text;
        // With no entries the failure did not come from a row, for example a commit that was
        // refused, and the exception's own text is all there is to show.
        if (FReconcileErrors.isEmpty()) {
            const auto *error = dynamic_cast<const EError *>(&e);
            text = error ? error->message() : QString::fromLocal8Bit(e.what());
        } else {
            text = ResString(rsErrorAtApplyingData) + lineBreak + ResString(rsForm) + formName + lineBreak;
            for (const QString &entry : std::as_const(FReconcileErrors))
                text += entry + lineBreak;
        }
        UserPrompt::current().showError(text);
        for (CachedDataSet *dataSet : dataSets) {
            // An edit still in progress is ended first; CancelUpdates then takes back the changes
            // that were already posted to the cache.
            dataSet->Cancel();
            dataSet->CancelUpdates();
        }
    }
    FReconcileErrors.clear();
    return saved;
}
