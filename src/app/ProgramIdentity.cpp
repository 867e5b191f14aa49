/*
 * Fills the settings object with values from the program and the machine, and builds the title
 * from two resource strings. The two settings functions write separate fields, so neither
 * overwrites what the other set.
 */
#include "ProgramIdentity.h"

#include "framework/SystemIdentity.h"
#include "framework/TarnResourceString.h"

QString ApplicationTitle()
{
    return ResString(rsProductName) + QLatin1Char(' ') + ResString(rsProductYear);
}

void SeedIdentityValues(TSettings &settings)
{
    settings.AppGroup = QString::fromLatin1(ProgramGroup);
    settings.ApplicationID = QStringLiteral("1");
    // The package download hands this value to its signature check; AppVersionShow is a separate
    // literal and does not follow it.
    settings.AppVersion = QStringLiteral("7020");
    settings.DatabaseVersion = 110;
    settings.AppVersionShow = ResString(rsProductYear) + QStringLiteral(" ver. 7.2");
    settings.MotherBoardSerial = GetBaseBoardSerial();
    settings.OSName = GetOSName();
    settings.OSVersion = GetOSVersionText();
    settings.ComputerName = GetComputerName();
    settings.ApplicationLanguage = -1;
}

void LoadApplicationSettings(TSettings &settings)
{
    settings.UserStuffPath.clear();
    settings.IsDebugged = IsRunningInDebugger();
    settings.PageSize = 1000;
}
