#pragma once

#include <QList>
#include <QString>

// One entry of the main window's database lists: the text shown
// ("file - 'path'") and the path itself, kept apart so that a file name with
// an apostrophe never yields a wrong path.
struct TDatabaseListItem {
    QString Text;
    QString Path;
};

// The known databases of Database.ini: the current one first, then every
// other listed file once. Empty while the user folder is unknown.
QList<TDatabaseListItem> KnownDatabaseItems();
