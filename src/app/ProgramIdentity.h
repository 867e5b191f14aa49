#pragma once

#include "framework/TarnSettings.h"

#include <QString>

// The program group (the year of the release) and the title every window
// and message box carries: "Vorelia 2023".
inline constexpr char ProgramGroup[] = "2023";
QString ApplicationTitle();

// Writes the identity of the installation into the settings object, in this
// order: ApplicationID, AppVersion, DatabaseVersion, AppVersionShow, board
// serial, OS name, OS version text, computer name; ends with
// ApplicationLanguage -1 (not chosen yet). AppGroup is set too. None of it
// is stored in General.ini.
void SeedIdentityValues(TSettings &settings = Settings);

// The values set when the main window is made, before the user settings
// load: the user folder cleared (the load computes it again), the debugger
// flag and the page size of the collection queries.
void LoadApplicationSettings(TSettings &settings = Settings);
