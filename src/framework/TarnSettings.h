#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user's choices, the paths of the user's files and the identity of the
// installation. Plain values read and written directly by every subsystem;
// loading and saving them is the user-settings code's job. A new object holds
// 0, false, empty texts and no omit-word list; the network endpoints hold
// their defaults.
class TSettings {
public:
    // Paths of the user's files (not stored). Folders end in "/".
    QString UserStuffPath;
    QString UserReporsPath;
    QString UserExportsPath;
    QString IniGeneralUserSettings;
    QString IniGridUserSettings;
    QString IniGridUserSettingsDefault;
    QString IniDatabaseUserSettings;
    QString IniExportTXTUserSettings;
    QString IniExportHTMLUserSettings;
    QString IniUserFilters;

    // Identity of the installation (seeded at start, not stored).
    QString ApplicationID;
    QString AppVersion;
    QString AppVersionShow;
    QString AppGroup;
    int DatabaseVersion = 0;
    QString MotherBoardSerial;
    QString OSName;
    QString OSVersion;
    QString ComputerName;

    // Run-time values (not stored).
    bool IsDebugged = false;
    int PageSize = 0;

    // Interface and windows.
    int ApplicationLanguage = 0;
    QString SkinName;
    int SkinStyle = 0;
    int ScrollbarMode = 0;
    bool StartHomeModule = false;
    int StartModule = 0;
    bool ShowStartingTips = false;
    bool FirstRun = false;
    bool AppPositionMaximized = false;
    int AppPositionLeft = 0;
    int AppPositionTop = 0;
    int AppPositionHeight = 0;
    int AppPositionWidth = 0;
    int PictureDialogPositionLeft = 0;
    int PictureDialogPositionTop = 0;
    int PictureDialogPositionHeight = 0;
    int PictureDialogPositionWidth = 0;
    int QuickFilterViewByDefaultParamters = 0;
    bool AlwaysShowHighQualityImages = false;
    bool ShowHintsCustomStatuses = false;

    // Money display.
    QString Currency;
    int DisplayFormatIndex = 0;
    QString DisplayFormatShow;

    // Confirmations and editing.
    bool ConformationDelete = false;
    bool ConformationCloseApplication = false;
    bool ConformationEditingOneByOne = false;
    bool MainDataStatusEdit = false;
    bool MainDataSetDblClickTableEdit = false;

    // Sorting. The omit-word list exists only after the first load or reset
    // of the user settings.
    bool SortName = false;
    bool SortSeries = false;
    bool SortCatalogNoAsInteger = false;
    std::optional<QStringList> SortOmitWord;

    // Folders.
    QString DatabaseFolder;
    QString BackupFolder;
    QString SynchroTempFolder;

    // User captions (empty: the built-in caption).
    QString RenameCatalog;
    QString RenameCatalog2;
    QString RenameCustom1;
    QString RenameCustom2;
    QString RenameCustom3;

    // Online catalogue, Colnect exchange and auctions.
    bool SaveVAPISearchParameters = false;
    bool KeepVAPISearchResults = false;
    int CatalogMappingFieldCatalog = 0;
    int CatalogMappingFieldCatalog2 = 0;
    int CatalogMappingFieldCustom1 = 0;
    int CatalogMappingFieldCustom2 = 0;
    QString SubmitName;
    QString SubmitEMail;
    QString ColnectUsername;
    QString OnlineAuctionEBay;
    bool AuctionsCloseAfterSearch = false;
    // The submission's FTP account; the password lives in the secret store.
    // Plain FTP is allowed only to a loopback host or with SubmitFtpAllowPlain.
    QString SubmitFtpHost;
    int SubmitFtpPort = 21;
    QString SubmitFtpUser;
    QString SubmitFtpPassword;
    bool SubmitFtpAllowPlain = false;
    // Addresses written into the header of a submitted items file.
    QString SubmitGuidelinesAddress;
    QString SubmitEMailAddress;
    QString SubmitFormAddress;

    // Update check.
    int CheckUpdate = 0;
    QString LastCheckUpdate;
    QString LastInstallSend;

    // Cloud synchronisation.
    QString SynchroDropBoxToken;
    bool SynchroDontShowManual = false;
    bool SynchroDisableNotifications = false;
    QString DropBoxSynchroRedirect;
    QString DropBoxSynchroRedirectIP;
    int DropBoxSynchroRedirectPort = 0;

    // Network endpoints (not stored); tests point them at fakes on 127.0.0.1.
    // The web service's base address: scheme and host, no trailing "/".
    QString WebServiceBaseUrl = QStringLiteral("https://www.vorelia.example");
    // The SNTP server as "host" or "host:port", and how long to wait for it.
    QString InternetTimeServer = QStringLiteral("pool.ntp.org");
    int InternetTimeTimeoutMs = 5000;
};

// The one settings object of the run.
extern TSettings Settings;

// Sets the user folder (<Documents>/Vorelia/, computed only while empty) and
// the per-user folders and file names below it, creating the folders when
// missing. A folder that cannot be created leaves its path empty; without a
// user folder the file names are left as they are. Returns whether there is
// a user folder. IniDatabaseUserSettings is the database layer's to set.
bool SetUserFilePaths(TSettings &settings);

// Masks every floating-point exception, so that a faulty operation gives an
// infinite or not-a-number result instead of a trap. Runs when the program
// starts, before main().
void MaskFloatingPointExceptions();
