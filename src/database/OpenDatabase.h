#pragma once

#include <QString>

#include <functional>

class BusyIndicator;

// Where new collections go unless the user says otherwise.
QString DefaultDatabaseFolder(); // <home>/Vorelia Database/
QString DefaultDatabaseFile();   // <home>/Vorelia Database/Vorelia.fdb

// What opening a database asks of the user; the widget layer supplies
// dialogs, tests supply answers.
class OpenDatabaseDialogs {
public:
    enum class MissingChoice { Search = 0, Remove = 1, Cancel = 2 };

    virtual ~OpenDatabaseDialogs() = default;
    // A known database file is not there any more.
    virtual MissingChoice AskMissingDatabase(const QString &fileName, const QString &path) = 0;
    // An existing database file, or empty when cancelled.
    virtual QString ChooseExistingDatabase(const QString &startFolder) = 0;
    // The window shown while the file opens.
    virtual BusyIndicator &OpeningIndicator() = 0;
};

// Runs after a database was opened, before it is listed: opens the
// start-up lookup lists and refreshes them from the web. Set by the lookup
// layer; unset it does nothing.
extern std::function<void()> AfterDatabaseOpened;

// Makes the built-in lookup rows follow the interface language (set by the
// lookup layer); FollowInterfaceLanguage calls it when the open database's
// catalogue language is another than the interface language's.
extern std::function<void()> UpdateLookupLanguage;
void FollowInterfaceLanguage();

// Opens the database file at path (empty: the user picks one) on DMVorelon,
// after asking about a missing file, and lists it as the current database.
// A file that cannot be opened leaves the open database and Database.ini as
// they were. Returns whether the file was opened.
bool OpenDatabase(const QString &path, OpenDatabaseDialogs &dialogs);
