/*
 * Opens a database file on the shared DMVorelon module and keeps the list of known files in step.
 * OpenDatabase settles on a path, asking the user when it is empty or missing, and connect then
 * opens it, runs the AfterDatabaseOpened hook and lists the file. Questions go through the dialogs
 * object, and the two hooks may stay unset.
 */
#include "database/OpenDatabase.h"

#include "database/DataModuleVorelon.h"
#include "database/KnownDatabases.h"
#include "framework/BusyIndicator.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/VapiCatalogCodes.h"
#include "framework/UserPrompt.h"

#include <QDir>
#include <QFileInfo>

std::function<void()> AfterDatabaseOpened;
std::function<void()> UpdateLookupLanguage;

QString DefaultDatabaseFolder()
{
    return QDir::homePath() + QStringLiteral("/Vorelia Database/");
}

QString DefaultDatabaseFile()
{
    return DefaultDatabaseFolder() + QStringLiteral("Vorelia.fdb");
}

namespace {

QString startFolder()
{
    // Begins at the open database's folder, otherwise at the default one.
    if (DMVorelon && DMVorelon->FDConnection1.Connected())
        return DMVorelon->FDatabasePath;
    return DefaultDatabaseFolder();
}

// The path to open after the missing-file dialog, or empty to give up.
QString resolveMissing(const QString &path, OpenDatabaseDialogs &dialogs)
{
    switch (dialogs.AskMissingDatabase(QFileInfo(path).fileName(), path)) {
    case OpenDatabaseDialogs::MissingChoice::Search: {
        const QString chosen = dialogs.ChooseExistingDatabase(startFolder()).trimmed();
        // A cancelled search leaves the old entry in the list; the empty result makes OpenDatabase
        // give up.
        if (!chosen.isEmpty())
            ReplaceDatabaseInList(path, chosen);
        return chosen;
    }
    case OpenDatabaseDialogs::MissingChoice::Remove:
        if (RemoveDatabaseFromList(path))
            UserPrompt::current().showInformation(ResString(rsDatabaseSuccessfullyRemoved));
        // Empty even after a successful removal, since no file is left to open.
        return {};
    case OpenDatabaseDialogs::MissingChoice::Cancel:
        break;
    }
    return {};
}

bool connect(const QString &path, OpenDatabaseDialogs &dialogs)
{
    BusyScope busy(dialogs.OpeningIndicator(), ResString(rsOpeningDatabase));
    dialogs.OpeningIndicator().processEvents();
    // SetConnection keeps the previous database open when the new file fails,
    // so only its outcome tells whether this file was opened.
    DMVorelon->SetConnection(path);
    if (DMVorelon->LastConnectOutcome() != TConnectOutcome::Connected)
        return false;
    dialogs.OpeningIndicator().processEvents();
    if (AfterDatabaseOpened)
        AfterDatabaseOpened();
    // Reached only after a successful connection, so a file that fails to open is not listed as
    // current.
    AddDatabaseToList(path, true);
    dialogs.OpeningIndicator().processEvents();
    return true;
}

}

bool OpenDatabase(const QString &path, OpenDatabaseDialogs &dialogs)
{
    if (!DMVorelon)
        return false;
    QString target = path.trimmed();
    // Only a path that was given but does not exist leads to the missing-file question; an empty
    // one goes straight to the file chooser.
    if (!target.isEmpty() && !QFileInfo::exists(target))
        target = resolveMissing(target, dialogs);
    else if (target.isEmpty())
        target = dialogs.ChooseExistingDatabase(startFolder()).trimmed();
    if (target.isEmpty())
        return false;

    const bool opened = connect(target, dialogs);
    // After every attempt: both do nothing without a connected database.
    DMVorelon->UpgradeAndStampUnlessDone();
    return opened;
}

void FollowInterfaceLanguage()
{
    // Without the hook or an open database there is nothing to compare.
    if (!DMVorelon || !DMVorelon->FDConnection1.Connected() || !UpdateLookupLanguage)
        return;
    const QString lookupLanguage = DMVorelon->tabDatabaseInfo.Value(QStringLiteral("COLNECT_LOOKUP_LANGUAGE")).toString();
    // Equal codes skip the hook, so repeated calls cost only this comparison.
    if (lookupLanguage.trimmed() != GetApiLanguageCode(Settings.ApplicationLanguage))
        UpdateLookupLanguage();
}
