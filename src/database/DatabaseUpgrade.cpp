/*
 * Brings a collection file up to version 110 and completes the data work that belongs to it.
 * UpgradeDatabase reads the stored version, lets runStep execute the open steps in order and reads
 * the version back after each; row transfers, later indexes and condition links are fitted around
 * that loop. Step scripts pass through runScript, which collects failures in FFailures, and a
 * non-empty list keeps the step's version from being stored. reportFailures shows the collected
 * failures in one message and empties the list. The second connection has to be pointed at the
 * open file before a step uses it.
 */
#include "DatabaseUpgrade.h"

#include "database/AsyncDatabaseTask.h"
#include "database/AwaitDatabaseTask.h"
#include "database/DatabaseLaterIndexes.h"
#include "database/KeptRecordSums.h"
#include "database/KeptSearchTexts.h"
#include "database/DatabaseUpgradeCatalog.h"
#include "database/DatabaseUpgradeSteps.h"
#include "database/DatabaseUpgradeTransfers.h"
#include "database/FDConnection.h"
#include "database/SeedData.h"
#include "database/SharedGuidLog.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString Crlf = QStringLiteral("\r\n");
// A step carries the number of the version it leads to, so a file at 104 starts with step 105.
constexpr int FirstStep = 101;
constexpr int LastStep = 110;

// Has static lifetime, so the pointer the constructor may put into FContext stays valid. With it
// FContext.Busy is never null and the methods use it without a check.
NullBusyIndicator NoBusyIndicator;

}

TDatabaseUpgrade::TDatabaseUpgrade(TDatabaseUpgradeContext context) : FContext(std::move(context))
{
    if (!FContext.Busy)
        FContext.Busy = &NoBusyIndicator;
}

int TDatabaseUpgrade::StoredVersion()
{
    // A missing value becomes 0, which lies below FirstStep, so such a file runs through all
    // steps.
    return FContext.Main->ExecSQLScalar(QStringLiteral("SELECT FIRST 1 DATABASE_VERSION FROM COM_DATABASE ORDER BY ID"))
        .toInt();
}

void TDatabaseUpgrade::UpgradeDatabase()
{
    if (!FContext.Main || !FContext.Main->Connected())
        return;
    TFDConnection &main = *FContext.Main;
    // Without its information row a file has no version to start from: it
    // was not made by this program, and no step may touch it.
    if (main.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ID FROM COM_DATABASE")).isNull())
        throw EError(ResString(rsNotAVoreliaDatabase));
    int version = StoredVersion();
    // The data is asked only from the version on that created the places the transfers write to.
    // For a lower version the step itself brings the transfer along.
    const bool recordsPending = version >= 102 && DatabaseUpgradeTransfers::NeedsRecordTransfer(main);
    bool identitiesPending = version >= 106 && DatabaseUpgradeTransfers::NeedsIdentityTransfer(main);
    // A file at 110 with an unfinished transfer does not leave here. It enters the loop below,
    // where every step is skipped and only the pending transfers run.
    if (version >= LastStep && !recordsPending && !identitiesPending) {
        if (!MissingLaterIndexStatements(main).isEmpty() || !KeptRecordSums::MissingStatements(main).isEmpty()
            || !SharedGuidLog::MissingStatements(main).isEmpty()
            || !KeptSearchTexts::MissingStatements(main).isEmpty()) {
            BusyScope scope(*FContext.Busy, ResString(rsUpdatingDatabase));
            FContext.Busy->setMaximum(0);
            FContext.Busy->processEvents();
            createLaterIndexes();
        }
        // StampDatabaseLastRun has to come after this method: with the stamp written first, this
        // test would succeed and the merge would be left out.
        if (!lastRunByThisVersion())
            MergeQuantityConditionIds();
        return;
    }

    // Makes the first use of the second connection in this pass reopen it on the current file,
    // whatever it was used for before.
    FSecondOnFile = false;
    {
        BusyIndicator &busy = *FContext.Busy;
        BusyScope scope(busy, ResString(rsUpdatingDatabase));
        // A file at 107 skips 101 to 107, runs 108, reads 108 back and goes on with 109 and 110.
        for (int step = FirstStep; step <= LastStep; ++step) {
            if (version >= step) {
                // The repeated transfer keeps its place in the order: a file at 104 gets its rows
                // moved before step 105 runs.
                if (step == 102 && recordsPending) {
                    // Rows moved now are identified with the others.
                    if (DatabaseUpgradeTransfers::TransferRecordColumns(FContext) && version >= 106)
                        identitiesPending = true;
                    databaseInfoChanged();
                }
                continue;
            }
            busy.setStatus(ResString(rsUpdatingDatabase));
            busy.setMaximum(0);
            busy.processEvents();
            runStep(step);
            // Read back instead of assumed, because runScript leaves the version out when a change
            // failed. The exception then keeps later steps from building on an incomplete one,
            // while the versions stored so far remain and the next open continues from there.
            version = StoredVersion();
            if (version < step)
                throw EError(ResString(rsUpdatingDatabase) + Crlf
                             + QStringLiteral("The database could not be brought to version %1.").arg(step));
            // A file that has just passed step 106 needs the identities in any case, so the data
            // is not asked again.
            if (step == 106)
                identitiesPending = true;
        }
        // The identities are written once the schema is complete.
        if (identitiesPending)
            DatabaseUpgradeTransfers::TransferIdentities(FContext);
        createLaterIndexes();
        if (FContext.StatisticsChanged)
            FContext.StatisticsChanged();
    }
    MergeQuantityConditionIds();
}

// Collects what is missing, runs it in a task and sorts the failures after the wait. The lambda
// holds its own copies of both lists and touches no member, so FFailures is changed only on this
// side.
void TDatabaseUpgrade::createLaterIndexes()
{
    const KeptRecordSums::Missing sums = KeptRecordSums::MissingStatements(*FContext.Main);
    const SharedGuidLog::Missing notes = SharedGuidLog::MissingStatements(*FContext.Main);
    const KeptSearchTexts::Missing texts = KeptSearchTexts::MissingStatements(*FContext.Main);
    const QStringList statements = MissingLaterIndexStatements(*FContext.Main) + sums.fill + notes.create + texts.fill;
    const QStringList triggers = sums.triggers + notes.triggers + texts.triggers;
    if (statements.isEmpty() && triggers.isEmpty())
        return;
    FFailures.clear();
    // On an attachment of its own while the window keeps painting: the
    // indexes and the kept sums read every record. The triggers come only
    // after a complete fill, so that a failed or interrupted one is made
    // again at the next open.
    AsyncDatabaseTask task;
    const std::optional<QVariant> failed =
        AwaitDatabaseTask(task, FContext.Main->Database(), [statements, triggers](TFDConnection &connection) {
            // Each failure travels as a pair, the statement at position 0 and the message at
            // position 1, and is unpacked in that order below.
            QVariantList failures;
            auto run = [&connection, &failures](const QStringList &list) {
                for (const QString &statement : list) {
                    try {
                        connection.ExecSQLCommitted(statement);
                    } catch (const EError &error) {
                        failures << QVariant(QStringList{statement, error.message()});
                    }
                }
            };
            run(statements);
            // Every entry counts here, also one that the loop after the wait drops as tolerated.
            if (failures.isEmpty())
                run(triggers);
            return QVariant(failures);
        });
    databaseInfoChanged();
    if (!failed)
        return;
    for (const QVariant &failure : failed->toList()) {
        const QStringList parts = failure.toStringList();
        if (!DatabaseUpgradeCatalog::IsToleratedFailure(parts.value(1)))
            FFailures << TScriptFailure{parts.value(0), parts.value(1)};
    }
    reportFailures();
}

// Reached only with a file at version 110 or above, where step 107 has already added the column. A
// null stamp counts as not yet opened by this version.
bool TDatabaseUpgrade::lastRunByThisVersion()
{
    const QVariant stamped = FContext.Main->ExecSQLScalar(
        QStringLiteral("SELECT FIRST 1 DATABASE_LAST_RUN_VERSION FROM COM_DATABASE ORDER BY ID"));
    return !stamped.isNull() && stamped.toInt() == Settings.DatabaseVersion;
}

void TDatabaseUpgrade::runStep(int version)
{
    // Must start empty, since runScript takes any entry as a failure of the current step.
    FFailures.clear();
    runActions(version);
    if (version == 102) {
        // Shows the script failures before the transfer starts; the call at the end of the method
        // then finds the list empty.
        reportFailures();
        DatabaseUpgradeTransfers::TransferRecordColumns(FContext);
        databaseInfoChanged();
        removeObsoleteGridLayout();
    } else if (version == 104) {
        removeObsoleteGridLayout();
    } else if (version == 105) {
        FContext.Busy->processEvents();
        // Step 105 gets its version stored in here, because without the language rows it is not
        // complete.
        loadLanguageRows();
    }
    reportFailures();
}

void TDatabaseUpgrade::runActions(int version)
{
    using DatabaseUpgradeSteps::TStepAction;
    using DatabaseUpgradeSteps::TStepConnection;
    // Actions run in list order, and a failed one does not stop the next. Column changes work on
    // Main and add to the same FFailures as the scripts: when the rebuild in step 101 fails, the
    // version statement after it is held back and UpgradeDatabase throws.
    for (const TStepAction &action : DatabaseUpgradeSteps::StepActions(version, ResString(rsSell))) {
        TFDConnection *connection = FContext.Main;
        if (action.connection == TStepConnection::Second) {
            pointSecondAtFile();
            connection = FContext.Second;
        }
        if (action.kind == TStepAction::Kind::TextColumn) {
            DatabaseUpgradeCatalog::ChangeColumnToText(*FContext.Main, action.table, action.column, action.length, FFailures);
            continue;
        }
        runScript(*connection, action.statements);
    }
}

void TDatabaseUpgrade::loadLanguageRows()
{
    // Tested before any row is deleted. The exception leaves the file at version 104, so the whole
    // step is repeated at the next open.
    if (!QFileInfo::exists(FContext.DataFile))
        throw EError(QDir::toNativeSeparators(FContext.DataFile) + Crlf + ResString(rsDoesNotExist) + Crlf
                     + ResString(rsReinstallingApplicationFixProblem));
    pointSecondAtFile();
    TFDConnection &second = *FContext.Second;
    // Only an earlier run of this step can have left rows here; the rows of
    // the file are written together or not at all.
    runScript(second, {QStringLiteral("DELETE FROM VRL_COUNTRY_LANGUAGE"), QStringLiteral("DELETE FROM VRL_KEYWORDS_LANGUAGE")});
    LoadDatabaseInfo(second, FContext.DataFile, {3, 4});
    // The written order does not matter: runScript moves the version behind the other UPDATE. An
    // exception from the load above skips both.
    runScript(second, {DatabaseUpgradeSteps::VersionStatement(105),
                       QStringLiteral("UPDATE COM_DATABASE SET COLNECT_LOOKUP_LANGUAGE = 'en', COLNECT_DATA_LANGUAGE = 'en'")});
    FContext.Busy->processEvents();
}

void TDatabaseUpgrade::pointSecondAtFile()
{
    if (FSecondOnFile)
        return;
    TFDConnection &second = *FContext.Second;
    second.Close();
    second.SetDatabase(FContext.Main->Database());
    second.Open();
    // Set last, so that a failed Open leaves it false and the next call tries again.
    FSecondOnFile = true;
}

void TDatabaseUpgrade::runScript(TFDConnection &connection, const QStringList &statements)
{
    // A step's version is stored only when none of its changes failed.
    QStringList changes;
    QStringList versions;
    for (const QString &statement : statements)
        (statement.startsWith(DatabaseUpgradeSteps::VersionStatementStart()) ? versions : changes) << statement;
    TFDScript &script = *FContext.Script;
    script.SetConnection(&connection);
    for (const QStringList *part : {&changes, &versions}) {
        // FFailures may also hold entries from earlier actions of the step, so one failure
        // anywhere keeps the version back. Tolerated messages are not entered, which lets a
        // repeated step that finds its table already there still reach its version.
        if (part->isEmpty() || (part == &versions && !FFailures.isEmpty()))
            continue;
        script.Clear();
        script.Add(DatabaseUpgradeSteps::ScriptText(*part));
        script.ValidateAll();
        script.ExecuteAll();
        for (const TScriptFailure &failure : script.Failures())
            if (!DatabaseUpgradeCatalog::IsToleratedFailure(failure.Message))
                FFailures << failure;
    }
    script.SetConnection(FContext.Main);
    databaseInfoChanged();
}

void TDatabaseUpgrade::reportFailures()
{
    if (FFailures.isEmpty())
        return;
    QString text = ResString(rsUpdatingDatabase);
    for (const TScriptFailure &failure : std::as_const(FFailures))
        text += Crlf + Crlf + failure.Statement + Crlf + ResString(rsErrorMessage) + failure.Message;
    FFailures.clear();
    UserPrompt::current().showError(text);
}

void TDatabaseUpgrade::databaseInfoChanged()
{
    if (FContext.DatabaseInfoChanged)
        FContext.DatabaseInfoChanged();
}

void TDatabaseUpgrade::removeObsoleteGridLayout()
{
    QString folder = FContext.UserFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Vorelia/");
    // The result is ignored, because a missing file is the normal case.
    QFile::remove(folder + QStringLiteral("GridCustom_2015.ini"));
}

void TDatabaseUpgrade::MergeQuantityConditionIds()
{
    if (!FContext.Main || !FContext.Main->Connected())
        return;
    TFDConnection &main = *FContext.Main;
    // A text that matches no list entry stays unlinked and is found again at each call, which is
    // why UpgradeDatabase asks for the last-run stamp first.
    const QVariant unlinked = main.ExecSQLScalar(QStringLiteral(
        "SELECT FIRST 1 1 FROM VRL_COLLECTION_QUANTITES "
        "WHERE (CONDITION IS NOT NULL AND CONDITION <> '' AND CON_ID IS NULL) "
        "OR (GUM_CONDITION IS NOT NULL AND GUM_CONDITION <> '' AND GUM_CON_ID IS NULL)"));
    if (unlinked.isNull())
        return;

    BusyIndicator &busy = *FContext.Busy;
    BusyScope scope(busy, ResString(rsUpdatingDatabase));
    busy.setMaximum(0);
    busy.processEvents();
    FFailures.clear();
    QStringList merges;
    // One UPDATE per pair of columns. Among entries of the same name the lowest POS wins, then the
    // lowest ID. The EXISTS keeps a holding without a match from having its link set to null.
    for (const auto &[idColumn, textColumn, list] :
         {std::tuple{"CON_ID", "CONDITION", "VRL_CONDITIONS"}, std::tuple{"GUM_CON_ID", "GUM_CONDITION", "VRL_GUM_CONDITIONS"}})
        merges << QStringLiteral("UPDATE VRL_COLLECTION_QUANTITES Q SET Q.%1 = "
                                 "(SELECT FIRST 1 L.ID FROM %3 L WHERE L.\"NAME\" = Q.%2 ORDER BY L.POS, L.ID) "
                                 "WHERE EXISTS (SELECT 1 FROM %3 L WHERE L.\"NAME\" = Q.%2)")
                      .arg(QLatin1String(idColumn), QLatin1String(textColumn), QLatin1String(list));
    runScript(main, merges);
    reportFailures();
}

void TDatabaseUpgrade::StampDatabaseLastRun()
{
    if (!FContext.Main || !FContext.Main->Connected())
        return;
    TFDConnection &main = *FContext.Main;
    // The column arrives with step 107; a file below that is left without a stamp instead of
    // raising an error.
    if (!DatabaseUpgradeCatalog::ColumnExists(main, QStringLiteral("COM_DATABASE"), QStringLiteral("DATABASE_LAST_RUN_VERSION")))
        return;
    const QVariant id = main.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ID FROM COM_DATABASE ORDER BY ID"));
    if (id.isNull())
        return;
    const QVariant stamped =
        main.ExecSQLScalar(QStringLiteral("SELECT DATABASE_LAST_RUN_VERSION FROM COM_DATABASE WHERE ID = ?"), {id});
    // With an equal version nothing is written, so DATABASE_LAST_RUN holds the day this version
    // was first recorded, not the latest open.
    if (!stamped.isNull() && stamped.toInt() == Settings.DatabaseVersion)
        return;
    try {
        main.ExecSQL(QStringLiteral("UPDATE COM_DATABASE SET DATABASE_LAST_RUN = ?, DATABASE_LAST_RUN_VERSION = ? WHERE ID = ?"),
                     {QDate::currentDate(), Settings.DatabaseVersion, id});
    } catch (const EError &) {
        // A date that cannot be written is not worth a message.
    }
    databaseInfoChanged();
}
