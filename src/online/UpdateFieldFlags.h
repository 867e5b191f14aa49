#pragma once

#include "online/VAPIImportFlags.h"

#include <QString>

// Which field groups the update from the web takes while "Custom Fields" is
// chosen: the import flags plus the main picture; all set at the start.
struct TUpdateFieldFlags {
    TVAPIImportFlags Import;
    bool FbImage = true; // 23

    // The flag of a two-digit field code; nullptr for a code without one.
    bool *ByCode(const QString &code);
};
