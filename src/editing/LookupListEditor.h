#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CachedDataSet;
class TDMVorelList;
class TDMVorelon;

// The work of the country and keyword editors on the shared lists of the
// lookup module: adds, renames and removes collect in the list's cache and
// reach the database together on Save. Built-in rows can be neither renamed
// nor removed, rows in use not removed. While it lives the list's cursor
// moves copy the current name out through NameChanged; when it goes the list
// is left unfiltered and without that copy.
class LookupListEditor {
public:
    enum class TKind { Country, Keywords };

    LookupListEditor(TKind kind, const QString &formName, TDMVorelon &vorelon, TDMVorelList &lists);
    ~LookupListEditor();

    CachedDataSet &List() { return *FList; }

    // Each returns whether the list changed.
    bool Add(const QString &name);
    bool Remove();
    bool Rename(const QString &name);
    // Hides or shows the built-in rows.
    void SetHideSystem(bool hide);

    // Writes every change in one transaction. On success the names are
    // copied into the records (countries) and the list re-read; on failure
    // the error is shown and every change stays cached for another try.
    bool Save();
    // Drops every change.
    void Cancel();

    std::function<void(const QString &name)> NameChanged;
    // True after a save that applied at least one rename.
    bool bRename = false;
    // IDs of the keywords renamed since the editor opened, one per rename.
    QStringList slEditRecords;

private:
    void reload();
    void copyCurrentName();

    TKind FKind;
    QString FFormName;
    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    CachedDataSet *FList;
    bool FHideSystem = false;
    bool FRenamePending = false;
};
