#pragma once

#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"

#include <QRect>

#include <functional>

class SecretStore;

// What loading, saving and resetting the user settings need from the live
// program: the open database's folder (the default of the folder keys), the
// main window's state at a save, and the two things a load or save switches.
struct UserSettingsContext {
    QString DatabasePath;
    // Navigation group active at the save: 0 Home, 1 Collections, 2 Statistics.
    int ActiveNavigationGroup = 1;
    bool WindowMaximized = false;
    // Left and top of the frame, width and height of the client area.
    QRect WindowGeometry;
    std::function<void(int language)> SetLanguage;
    std::function<void()> ApplySkin;
    SecretStore *Secrets = nullptr;
};

// The General.ini key of the cloud access token, and the key under which the
// token itself is kept in the secret store.
inline constexpr char DropBoxTokenKey[] = "SYNCHRO_DROPBOX_TOKEN";
// The same for the submission's FTP password.
inline constexpr char SubmitFtpPasswordKey[] = "SUBMIT_FTP_PASSWORD";

// Keeps the settings object and General.ini (section "Main") in step: loads,
// saves or resets to defaults. Without a user folder nothing is read or
// written. A save that cannot write the file raises EError.
void MngUserSettings(TUserSettingsAction action, const UserSettingsContext &context,
                     TSettings &settings = Settings);
