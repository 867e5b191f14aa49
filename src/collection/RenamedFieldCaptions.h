#pragma once

#include <QString>

// The user's own names of the renamable record fields (settings
// RenameCatalog ... RenameCustom3); blank keeps the built-in caption.
struct RenamedFieldCaptions {
    QString catalog;
    QString catalog2;
    QString custom1;
    QString custom2;
    QString custom3;
};
