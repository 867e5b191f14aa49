/*
 * Keeps the list of known databases as numbered ini sections plus one main section for the current
 * database. Each public function that touches the ini builds its own IniFile from the settings
 * path, so nothing is cached between calls. Lookups go through findEntry, which compares paths
 * with SameDatabasePath, and changes reach the disk through save. Since walks count up from 1 and
 * stop at the first missing number, code that removes an entry must close the gap.
 */
#include "database/KnownDatabases.h"

#include "framework/IniFile.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace {

const QString MainSection = QStringLiteral("DatabaseMain");
const QString NameKey = QStringLiteral("DatabaseName");

QString numberedSection(int number)
{
    return QStringLiteral("Database") + QString::number(number);
}

// An empty result means there is no path to compare. canonicalFilePath resolves links but returns
// an empty string for a file that doesn't exist, hence the fallback to the cleaned absolute path.
QString comparable(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QFileInfo info(trimmed);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Tests that the key exists, not that it has a value: an entry with a blank path still holds its
// number and doesn't end a walk.
bool hasEntry(const IniFile &ini, int number)
{
    return ini.ValueExists(numberedSection(number), NameKey);
}

QString entryPath(const IniFile &ini, int number)
{
    return ini.ReadString(numberedSection(number), NameKey, QString()).trimmed();
}

// The number of the first numbered entry that names the path, or 0.
int findEntry(const IniFile &ini, const QString &path)
{
    for (int number = 1; hasEntry(ini, number); ++number) {
        if (SameDatabasePath(entryPath(ini, number), path))
            return number;
    }
    return 0;
}

// A failed write is shown to the user but not returned, so callers carry on either way.
void save(IniFile &ini)
{
    if (!ini.UpdateFile())
        UserPrompt::current().showError(ini.FileName() + QStringLiteral("\r\n") + ini.LastError());
}

} // namespace

// Two blank paths don't count as the same.
bool SameDatabasePath(const QString &a, const QString &b)
{
    const QString left = comparable(a);
    return !left.isEmpty() && left == comparable(b);
}

void AddDatabaseToList(const QString &path, bool asCurrent)
{
    if (Settings.IniDatabaseUserSettings.isEmpty())
        return;
    const QString trimmed = path.trimmed();
    IniFile ini(Settings.IniDatabaseUserSettings);
    if (findEntry(ini, trimmed) == 0) {
        int free = 1;
        while (hasEntry(ini, free))
            ++free;
        ini.WriteString(numberedSection(free), NameKey, trimmed);
    }
    // Also done when the path was already listed.
    if (asCurrent)
        ini.WriteString(MainSection, NameKey, trimmed);
    save(ini);
}

QList<TKnownDatabase> KnownDatabaseList()
{
    QList<TKnownDatabase> known;
    if (Settings.IniDatabaseUserSettings.isEmpty())
        return known;
    const IniFile ini(Settings.IniDatabaseUserSettings);
    const QString current = ini.ReadString(MainSection, NameKey, QString()).trimmed();
    if (!current.isEmpty())
        known.append({DatabaseListEntry(current), current});
    for (int number = 1; hasEntry(ini, number); ++number) {
        const QString path = entryPath(ini, number);
        if (path.isEmpty())
            continue;
        const QString entry = DatabaseListEntry(path);
        // The display text contains the whole path, so this drops the numbered entry that repeats
        // the current database in the same spelling.
        const bool shown = std::any_of(known.cbegin(), known.cend(),
                                       [&](const TKnownDatabase &k) { return k.Entry == entry; });
        if (!shown)
            known.append({entry, path});
    }
    return known;
}

void ListKnownDatabases(QStringList &list)
{
    for (const TKnownDatabase &known : KnownDatabaseList()) {
        if (!list.contains(known.Entry))
            list << known.Entry;
    }
}

bool RemoveDatabaseFromList(const QString &path)
{
    if (Settings.IniDatabaseUserSettings.isEmpty())
        return false;
    IniFile ini(Settings.IniDatabaseUserSettings);
    if (SameDatabasePath(ini.ReadString(MainSection, NameKey, QString()), path)) {
        UserPrompt::current().showInformation(ResString(rsYouCannotRemoveAnOpenedDatabase));
        return false;
    }
    const int found = findEntry(ini, path);
    if (found == 0)
        return false;
    ini.EraseSection(numberedSection(found));
    // With entries 1 to 4 and 2 removed, 3 is rewritten as 2 and 4 as 3, leaving 1 to 3. The path
    // must be read before its section is erased, and only the path is carried over.
    for (int number = found + 1; hasEntry(ini, number); ++number) {
        const QString moved = entryPath(ini, number);
        ini.EraseSection(numberedSection(number));
        ini.WriteString(numberedSection(number - 1), NameKey, moved);
    }
    save(ini);
    return true;
}

void ReplaceDatabaseInList(const QString &oldPath, const QString &newPath)
{
    if (Settings.IniDatabaseUserSettings.isEmpty())
        return;
    {
        IniFile ini(Settings.IniDatabaseUserSettings);
        if (findEntry(ini, newPath) == 0) {
            const int found = findEntry(ini, oldPath);
            if (found != 0) {
                ini.WriteString(numberedSection(found), NameKey, newPath.trimmed());
                save(ini);
            }
            return;
        }
    }
    // The block above has ended its IniFile before this call opens another on the same file. If
    // the old path is still the current database, the call refuses and the entry stays.
    RemoveDatabaseFromList(oldPath);
}

QString DatabaseListEntry(const QString &path)
{
    const QString trimmed = path.trimmed();
    return (QFileInfo(trimmed).fileName() + QStringLiteral(" - '") + trimmed + QLatin1Char('\'')).trimmed();
}

QString DatabasePathFromListEntry(const QString &entry)
{
    // For "a.fdb - '/d/a.fdb'" the quote is at 8 and the size is 18, so 8 characters are taken
    // from position 9, without the closing quote. Text with no quote, or with nothing after it,
    // gives an empty path.
    const qsizetype quote = entry.indexOf(QLatin1Char('\''));
    if (quote < 0 || entry.size() - quote < 2)
        return {};
    return entry.mid(quote + 1, entry.size() - quote - 2);
}
