#include "DatabaseLists.h"

#include "framework/IniFile.h"
#include "framework/TarnSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}

QList<TDatabaseListItem> KnownDatabaseItems()
{
    QList<TDatabaseListItem> items;
    if (Settings.IniDatabaseUserSettings.isEmpty())
        return items;
    const IniFile ini(Settings.IniDatabaseUserSettings);
    QStringList paths;
    const QString current = ini.ReadString(QStringLiteral("DatabaseMain"), QStringLiteral("DatabaseName"), QString());
    if (!current.trimmed().isEmpty())
        paths << current.trimmed();
    const QString key = QStringLiteral("DatabaseName");
    for (int number = 1; ini.ValueExists(QStringLiteral("Database%1").arg(number), key); ++number)
        paths << ini.ReadString(QStringLiteral("Database%1").arg(number), key, QString()).trimmed();
    QStringList shown;
    for (const QString &path : std::as_const(paths)) {
        if (path.isEmpty() || shown.contains(comparable(path)))
            continue;
        shown << comparable(path);
        items.append({QFileInfo(path).fileName() + QStringLiteral(" - '") + path + QLatin1Char('\''), path});
    }
    return items;
}
