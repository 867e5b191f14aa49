/*
 * Saves and restores a view's header state through IniFile. Store writes the joined column names
 * beside the state as Base64, which keeps binary data on one line of text. Restore compares the
 * column text first, so an added, renamed or reordered column gives nullopt before anything is
 * decoded.
 */
#include "framework/GridLayoutStore.h"

#include "framework/IniFile.h"

namespace {

const QString kColumns = QStringLiteral("Columns");
const QString kHeaderState = QStringLiteral("HeaderState");

}

namespace GridLayoutStore {

bool Store(const QString &iniFile, const QString &viewName, const QStringList &columns, const QByteArray &headerState)
{
    if (iniFile.isEmpty() || viewName.isEmpty())
        return false;
    IniFile ini(iniFile);
    const bool written = ini.WriteString(viewName, kColumns, columns.join(QLatin1Char(',')))
                         && ini.WriteString(viewName, kHeaderState, QString::fromLatin1(headerState.toBase64()));
    // UpdateFile comes first so that it runs even when one of the writes was refused.
    return ini.UpdateFile() && written;
}

std::optional<QByteArray> Restore(const QString &iniFile, const QString &viewName, const QStringList &columns)
{
    if (iniFile.isEmpty() || viewName.isEmpty())
        return std::nullopt;
    const IniFile ini(iniFile);
    if (ini.ReadString(viewName, kColumns, QString()) != columns.join(QLatin1Char(',')))
        return std::nullopt;
    const QByteArray state = QByteArray::fromBase64(ini.ReadString(viewName, kHeaderState, QString()).toLatin1());
    if (state.isEmpty())
        return std::nullopt;
    return state;
}

}
