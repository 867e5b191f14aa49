/*
 * Moves the user's settings between a TSettings object and the "Main" section of General.ini, or
 * puts them back to their defaults in memory. MngUserSettings is the way in: it settles the file
 * paths, opens the ini file, runs load, save or reset, and writes the file out after the first
 * two. The Dropbox token and the FTP password take a detour through a SecretStore, with a marker
 * in the ini file telling that the store has them. Values that could point the sign-in listener
 * away from this computer, or that are no valid port, are replaced by defaults while loading. The
 * context supplies what the settings object does not hold, such as the window's geometry, the
 * database path and the hooks.
 */
#include "UserSettings.h"

#include "app/OmitWordList.h"
#include "framework/IniFile.h"
#include "framework/SecretStore.h"
#include "framework/UserPrompt.h"
#include "framework/WebServiceAddress.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUrl>

namespace {

const QString Main = QStringLiteral("Main");
// Written in place of the token: the token itself is in the secret store.
const QString ProtectedTokenMarker = QStringLiteral("{keyring}");
const QString DefaultSkin = QStringLiteral("Office2010Blue");
const QString DefaultEBay = QStringLiteral("chkebay_com");
// The next three describe one and the same listener, as an address and as its parts, so a change
// to the host or port here has to be made in all of them.
const QString DefaultRedirect = QStringLiteral("http://127.0.0.1:8881/");
const QString DefaultRedirectIP = QStringLiteral("127.0.0.1");
constexpr int DefaultRedirectPort = 8881;

// Builds a two-part number format, the part after the semicolon being for negative values: "$"
// gives ",0.00## $;-,0.00## $".
QString displayFormatFor(const QString &currency)
{
    return QStringLiteral(",0.00## ") + currency + QStringLiteral(";-,0.00## ") + currency;
}

// The sign-in's redirect listener takes the authorization code: it may only
// ever listen on this computer.
bool isLoopbackHost(const QString &host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

bool isLoopbackRedirect(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"http" && isLoopbackHost(url.host()) && url.userInfo().isEmpty();
}

// The token and the password both get their store here, so a store given in the context replaces
// the program's own for reading, writing and deleting alike. The context does not own it through
// this function; it must live as long as the call.
SecretStore &secretsOf(const UserSettingsContext &context)
{
    return context.Secrets ? *context.Secrets : ProgramSecretStore();
}

// The marker goes into the ini file only when the store took the secret.
// Without a keyring the store keeps it for the run: the ini file then holds
// nothing, and the user hears once that the next start asks for it again.
void writeProtected(IniFile &ini, const QString &key, const QString &secret, SecretStore &secrets)
{
    if (secrets.WriteSecret(key, secret)) {
        ini.WriteString(Main, key, ProtectedTokenMarker);
        return;
    }
    // The entry is emptied, not left alone: an old marker would claim a secret the store did not
    // take, and a clear token from an earlier file would stay readable in it.
    ini.WriteString(Main, key, QString());
    // The flag is shared by the token and the password and lasts for the run. One save that fails
    // to store both therefore shows a single message, which is why its text names both.
    static bool told = false;
    if (told)
        return;
    told = true;
    UserPrompt::current().showInformation(QCoreApplication::translate(
        "UserSettings", "No desktop keyring is available, so the Dropbox sign-in and the FTP password are kept for "
                        "this run only: the next start asks for them again."));
}

// An entry other than the marker is returned as it stands. When the marker is there but the store
// has no such secret, the token is empty, the same as when nobody has signed in.
QString readToken(const IniFile &ini, const UserSettingsContext &context)
{
    const QString stored = ini.ReadString(Main, QLatin1String(DropBoxTokenKey), QString());
    if (stored != ProtectedTokenMarker)
        return stored; // empty, or a clear token of an older version: protected at the next save
    return secretsOf(context).ReadSecret(QLatin1String(DropBoxTokenKey)).value_or(QString());
}

void writeToken(IniFile &ini, const QString &token, const UserSettingsContext &context)
{
    SecretStore &secrets = secretsOf(context);
    // An empty token means signed out. The secret and the ini entry are cleared together, so no
    // marker is left behind for a secret that is gone.
    if (token.isEmpty()) {
        secrets.DeleteSecret(QLatin1String(DropBoxTokenKey));
        ini.WriteString(Main, QLatin1String(DropBoxTokenKey), QString());
        return;
    }
    writeProtected(ini, QLatin1String(DropBoxTokenKey), token, secrets);
}

// The submission's FTP password lives in the secret store only; the ini
// file holds the marker while there is one.
QString readFtpPassword(const IniFile &ini, const UserSettingsContext &context)
{
    // Unlike the token, a password written in clear in the ini file is not taken over: anything
    // but the marker reads as no password, and the store is not asked.
    if (ini.ReadString(Main, QLatin1String(SubmitFtpPasswordKey), QString()) != ProtectedTokenMarker)
        return {};
    return secretsOf(context).ReadSecret(QLatin1String(SubmitFtpPasswordKey)).value_or(QString());
}

// Follows the same steps as writeToken under its own key: empty deletes the secret and clears the
// entry, anything else goes through writeProtected.
void writeFtpPassword(IniFile &ini, const QString &password, const UserSettingsContext &context)
{
    SecretStore &secrets = secretsOf(context);
    if (password.isEmpty()) {
        secrets.DeleteSecret(QLatin1String(SubmitFtpPasswordKey));
        ini.WriteString(Main, QLatin1String(SubmitFtpPasswordKey), QString());
        return;
    }
    writeProtected(ini, QLatin1String(SubmitFtpPasswordKey), password, secrets);
}

// Fills the settings from the ini file, each missing key giving the default named beside it. The
// key texts are a contract with save: one changed here and not there would read its default at
// every start. Keys with odd spelling, such as FIRTS_RUN, must stay as they are, or existing files
// lose those values.
void load(IniFile &ini, const UserSettingsContext &context, TSettings &s)
{
    // -1 stands for a language not yet chosen. Any other value was set before the load and wins
    // over the file.
    if (s.ApplicationLanguage == -1)
        s.ApplicationLanguage = ini.ReadInteger(Main, QStringLiteral("APPLICATION_LANGUAGE"), 1);
    // The hook is optional. It is called on every load, also when the language came from the
    // caller and not from the file.
    if (context.SetLanguage)
        context.SetLanguage(s.ApplicationLanguage);

    // True until the first save, which writes false whatever the settings object holds.
    s.FirstRun = ini.ReadBool(Main, QStringLiteral("FIRTS_RUN"), true);
    s.Currency = ini.ReadString(Main, QStringLiteral("CURRENCY"), QStringLiteral("$"));
    s.DisplayFormatIndex = ini.ReadInteger(Main, QStringLiteral("DISPLAY_FORMAT_INDEX"), 0);
    // The default is built from the currency just read, so CURRENCY has to be read first. A file
    // with "EUR" and no format gives ",0.00## EUR;-,0.00## EUR".
    s.DisplayFormatShow = ini.ReadString(Main, QStringLiteral("DISPLAY_FORMAT_SHOW"), displayFormatFor(s.Currency));
    s.SkinName = ini.ReadString(Main, QStringLiteral("SKIN_NAME"), DefaultSkin);
    s.SkinStyle = ini.ReadInteger(Main, QStringLiteral("SKIN_STYLE"), 1);
    s.ScrollbarMode = ini.ReadInteger(Main, QStringLiteral("SCROLLBAR_MODE"), 0);
    // A last-check date in the old form is forgotten once.
    if (ini.ReadInteger(Main, QStringLiteral("CHECK_UPDATE_LAST_NEW_FORMAT"), 1) == 1) {
        // This has to come before CHECK_UPDATE_LAST is read below. The emptied day makes
        // IsUpdateCheckDue answer true, so a check follows. The 0 written next keeps later loads
        // from clearing the day again; both changes reach the file through UpdateFile in
        // MngUserSettings.
        ini.WriteString(Main, QStringLiteral("CHECK_UPDATE_LAST"), QString());
        ini.WriteInteger(Main, QStringLiteral("CHECK_UPDATE_LAST_NEW_FORMAT"), 0);
    }
    // The values are those of IsUpdateCheckDue; a file without the key gets 1, a check on each new
    // day.
    s.CheckUpdate = ini.ReadInteger(Main, QStringLiteral("CHECK_UPDATE"), 1);
    s.LastCheckUpdate = ini.ReadString(Main, QStringLiteral("CHECK_UPDATE_LAST"), QString());
    s.LastInstallSend = ini.ReadString(Main, QStringLiteral("LAST_INSTALL_SEND"), QString());
    s.SortName = ini.ReadBool(Main, QStringLiteral("SORT_NAME"), false);
    s.SortSeries = ini.ReadBool(Main, QStringLiteral("SORT_SERIES"), false);
    s.SortCatalogNoAsInteger = ini.ReadBool(Main, QStringLiteral("SORT_CATALOG"), true);
    // The default words are joined to text and parsed again, so stored and default words come
    // through the same parser.
    s.SortOmitWord = ParseOmitWords(
        ini.ReadString(Main, QStringLiteral("SORT_OMIT_WORDS"), JoinOmitWords(DefaultOmitWords())));
    // All three folders start out as the context's database path, so DatabasePath must be set
    // before a load or a reset.
    s.DatabaseFolder = ini.ReadString(Main, QStringLiteral("DATABASE_FOLDER"), context.DatabasePath);
    s.BackupFolder = ini.ReadString(Main, QStringLiteral("BACKUP_FOLDER"), context.DatabasePath);
    s.SynchroTempFolder = ini.ReadString(Main, QStringLiteral("SYNCHRO_TEMP_FOLDER"), context.DatabasePath);
    s.StartHomeModule = ini.ReadBool(Main, QStringLiteral("START_HOME"), false);
    // The value read here was written by save from the context's active navigation group, not from
    // this field.
    s.StartModule = ini.ReadInteger(Main, QStringLiteral("START_MODULE"), 1);
    s.ShowStartingTips = ini.ReadBool(Main, QStringLiteral("SHOW_STARTING_TIPS"), true);
    s.ConformationDelete = ini.ReadBool(Main, QStringLiteral("CONFORMATION_DELETE"), true);
    s.ConformationCloseApplication = ini.ReadBool(Main, QStringLiteral("CONFORMATION_CLOSE_APPLICATION"), false);
    s.ConformationEditingOneByOne = ini.ReadBool(Main, QStringLiteral("CONFORMATION_EDITING_ONE_BY_ONE"), true);
    s.MainDataStatusEdit = ini.ReadBool(Main, QStringLiteral("MAIN_DATASET_STATUS_EDIT"), true);
    s.MainDataSetDblClickTableEdit = ini.ReadBool(Main, QStringLiteral("MAIN_DATASET_DBLCLICK_TABLE_EDIT"), true);
    s.SaveVAPISearchParameters = ini.ReadBool(Main, QStringLiteral("SAVE_VAPI_SEARCH_PARAMETERS"), false);
    s.KeepVAPISearchResults = ini.ReadBool(Main, QStringLiteral("KEEP_VAPI_SEARCH_RESULTS"), false);
    s.QuickFilterViewByDefaultParamters =
        ini.ReadInteger(Main, QStringLiteral("QUICK_FILTER_VIEW_BY_DEFAULT_PARAMETER"), 0);
    s.RenameCatalog = ini.ReadString(Main, QStringLiteral("RENAME_CATALOG"), QString());
    s.RenameCatalog2 = ini.ReadString(Main, QStringLiteral("RENAME_CATALOG2"), QString());
    s.RenameCustom1 = ini.ReadString(Main, QStringLiteral("RENAME_CUSTOM1"), QString());
    s.RenameCustom2 = ini.ReadString(Main, QStringLiteral("RENAME_CUSTOM2"), QString());
    s.RenameCustom3 = ini.ReadString(Main, QStringLiteral("RENAME_CUSTOM3"), QString());
    // The main window's place also comes from the context when saved. Position and size are 0 when
    // nothing has been stored yet.
    s.AppPositionMaximized = ini.ReadBool(Main, QStringLiteral("APP_POSITION_MAXIMIZED"), false);
    s.AppPositionLeft = ini.ReadInteger(Main, QStringLiteral("APP_POSITION_LEFT"), 0);
    s.AppPositionTop = ini.ReadInteger(Main, QStringLiteral("APP_POSITION_TOP"), 0);
    s.AppPositionHeight = ini.ReadInteger(Main, QStringLiteral("APP_POSITION_HEIGHT"), 0);
    s.AppPositionWidth = ini.ReadInteger(Main, QStringLiteral("APP_POSITION_WIDTH"), 0);
    s.PictureDialogPositionLeft = ini.ReadInteger(Main, QStringLiteral("PIC_DLG_POSITION_LEFT"), 0);
    s.PictureDialogPositionTop = ini.ReadInteger(Main, QStringLiteral("PIC_DLG_POSITION_TOP"), 0);
    s.PictureDialogPositionHeight = ini.ReadInteger(Main, QStringLiteral("PIC_DLG_POSITION_HEIGHT"), 0);
    s.PictureDialogPositionWidth = ini.ReadInteger(Main, QStringLiteral("PIC_DLG_POSITION_WIDTH"), 0);
    s.SubmitName = ini.ReadString(Main, QStringLiteral("SUBMIT_NAME"), QString());
    s.SubmitEMail = ini.ReadString(Main, QStringLiteral("SUBMIT_EMAIL"), QString());
    s.ColnectUsername = ini.ReadString(Main, QStringLiteral("COLNECT_USERNAME"), QString());
    s.AuctionsCloseAfterSearch = ini.ReadBool(Main, QStringLiteral("AUCTIONS_CLOSE_AFTER_SEARCH"), false);
    s.SubmitFtpHost = ini.ReadString(Main, QStringLiteral("SUBMIT_FTP_HOST"), QString());
    s.SubmitFtpPort = ini.ReadInteger(Main, QStringLiteral("SUBMIT_FTP_PORT"), 21);
    // Port 0 or 70000 in the file becomes 21, the usual FTP port. Only the settings object is
    // corrected here; the file gets the corrected number at the next save.
    if (s.SubmitFtpPort < 1 || s.SubmitFtpPort > 65535)
        s.SubmitFtpPort = 21;
    s.SubmitFtpUser = ini.ReadString(Main, QStringLiteral("SUBMIT_FTP_USER"), QString());
    s.SubmitFtpPassword = readFtpPassword(ini, context);
    s.SubmitFtpAllowPlain = ini.ReadBool(Main, QStringLiteral("SUBMIT_FTP_ALLOW_PLAIN"), false);
    s.SubmitGuidelinesAddress = ini.ReadString(Main, QStringLiteral("SUBMIT_GUIDELINES_ADDRESS"), QString());
    s.SubmitEMailAddress = ini.ReadString(Main, QStringLiteral("SUBMIT_EMAIL_ADDRESS"), QString());
    s.SubmitFormAddress = ini.ReadString(Main, QStringLiteral("SUBMIT_FORM_ADDRESS"), QString());
    s.CatalogMappingFieldCatalog = ini.ReadInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CATALOG"), 0);
    s.CatalogMappingFieldCatalog2 = ini.ReadInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CATALOG_2"), 0);
    s.CatalogMappingFieldCustom1 = ini.ReadInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CUSTOM_1"), 0);
    s.CatalogMappingFieldCustom2 = ini.ReadInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CUSTOM_2"), 0);
    // May return a token still in clear in the file. The next save passes it to writeToken, which
    // moves it into the store and leaves the marker in its place.
    s.SynchroDropBoxToken = readToken(ini, context);
    s.SynchroDontShowManual = ini.ReadBool(Main, QStringLiteral("SYNCHRO_DONT_SHOW_MANUAL"), false);
    s.SynchroDisableNotifications = ini.ReadBool(Main, QStringLiteral("SYNCHRO_DISABLE_NOTIFICATIONS"), false);
    s.OnlineAuctionEBay = ini.ReadString(Main, QStringLiteral("ONLINE_AUCTION_EBAY"), DefaultEBay);
    s.AlwaysShowHighQualityImages = ini.ReadBool(Main, QStringLiteral("ALWAYS_SHOW_HQ_IMAGES"), true);
    s.ShowHintsCustomStatuses = ini.ReadBool(Main, QStringLiteral("SHOW_HINTS_CUSTOM_STATUSES"), true);
    s.DropBoxSynchroRedirect = ini.ReadString(Main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT"), DefaultRedirect);
    if (!isLoopbackRedirect(s.DropBoxSynchroRedirect))
        s.DropBoxSynchroRedirect = DefaultRedirect;
    s.DropBoxSynchroRedirectIP =
        ini.ReadString(Main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT_IP"), DefaultRedirectIP);
    if (!isLoopbackHost(s.DropBoxSynchroRedirectIP))
        s.DropBoxSynchroRedirectIP = DefaultRedirectIP;
    s.DropBoxSynchroRedirectPort =
        ini.ReadInteger(Main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT_PORT"), DefaultRedirectPort);
    // The same range as for the FTP port: 1 and 65535 are kept, 0 and 65536 become 8881.
    if (s.DropBoxSynchroRedirectPort < 1 || s.DropBoxSynchroRedirectPort > 65535)
        s.DropBoxSynchroRedirectPort = DefaultRedirectPort;
    // A setting, not written back: an address that is not https (or http to
    // this machine) leaves the one the program has.
    const QString webService = ini.ReadString(Main, QStringLiteral("WEB_SERVICE_URL"), QString()).trimmed();
    if (IsAcceptedWebServiceBase(webService))
        s.WebServiceBaseUrl = webService;
}

// Puts the settings into the ini object; the caller's UpdateFile writes them out.
// CHECK_UPDATE_LAST and LAST_INSTALL_SEND are left out on purpose of this list: the update check
// writes them itself, and the settings object may still hold an older day that would overwrite
// them.
void save(IniFile &ini, const UserSettingsContext &context, const TSettings &s)
{
    ini.WriteInteger(Main, QStringLiteral("MULTI_TREATING"), 0);
    ini.WriteInteger(Main, QStringLiteral("APPLICATION_LANGUAGE"), s.ApplicationLanguage);
    ini.WriteBool(Main, QStringLiteral("FIRTS_RUN"), false);
    ini.WriteString(Main, QStringLiteral("CURRENCY"), s.Currency);
    ini.WriteInteger(Main, QStringLiteral("DISPLAY_FORMAT_INDEX"), s.DisplayFormatIndex);
    ini.WriteString(Main, QStringLiteral("DISPLAY_FORMAT_SHOW"), s.DisplayFormatShow);
    ini.WriteString(Main, QStringLiteral("SKIN_NAME"), s.SkinName);
    ini.WriteInteger(Main, QStringLiteral("SKIN_STYLE"), s.SkinStyle);
    ini.WriteInteger(Main, QStringLiteral("SCROLLBAR_MODE"), s.ScrollbarMode);
    ini.WriteInteger(Main, QStringLiteral("CHECK_UPDATE"), s.CheckUpdate);
    ini.WriteBool(Main, QStringLiteral("SORT_NAME"), s.SortName);
    ini.WriteBool(Main, QStringLiteral("SORT_SERIES"), s.SortSeries);
    ini.WriteBool(Main, QStringLiteral("SORT_CATALOG"), s.SortCatalogNoAsInteger);
    // SortOmitWord is optional; when it has no value an empty list is joined, so the key is
    // written in either case.
    ini.WriteString(Main, QStringLiteral("SORT_OMIT_WORDS"), JoinOmitWords(s.SortOmitWord.value_or(QStringList())));
    ini.WriteString(Main, QStringLiteral("DATABASE_FOLDER"), s.DatabaseFolder);
    ini.WriteString(Main, QStringLiteral("BACKUP_FOLDER"), s.BackupFolder);
    ini.WriteString(Main, QStringLiteral("SYNCHRO_TEMP_FOLDER"), s.SynchroTempFolder);
    ini.WriteBool(Main, QStringLiteral("START_HOME"), s.StartHomeModule);
    // Taken from the context, not from s.StartModule: what is stored is the navigation group
    // active at the time of the save.
    ini.WriteInteger(Main, QStringLiteral("START_MODULE"), context.ActiveNavigationGroup);
    ini.WriteBool(Main, QStringLiteral("SHOW_STARTING_TIPS"), s.ShowStartingTips);
    ini.WriteBool(Main, QStringLiteral("CONFORMATION_DELETE"), s.ConformationDelete);
    ini.WriteBool(Main, QStringLiteral("CONFORMATION_CLOSE_APPLICATION"), s.ConformationCloseApplication);
    ini.WriteBool(Main, QStringLiteral("CONFORMATION_EDITING_ONE_BY_ONE"), s.ConformationEditingOneByOne);
    ini.WriteBool(Main, QStringLiteral("MAIN_DATASET_STATUS_EDIT"), s.MainDataStatusEdit);
    ini.WriteBool(Main, QStringLiteral("MAIN_DATASET_DBLCLICK_TABLE_EDIT"), s.MainDataSetDblClickTableEdit);
    ini.WriteBool(Main, QStringLiteral("SAVE_VAPI_SEARCH_PARAMETERS"), s.SaveVAPISearchParameters);
    ini.WriteBool(Main, QStringLiteral("KEEP_VAPI_SEARCH_RESULTS"), s.KeepVAPISearchResults);
    ini.WriteInteger(Main, QStringLiteral("QUICK_FILTER_VIEW_BY_DEFAULT_PARAMETER"),
                     s.QuickFilterViewByDefaultParamters);
    ini.WriteString(Main, QStringLiteral("RENAME_CATALOG"), s.RenameCatalog);
    ini.WriteString(Main, QStringLiteral("RENAME_CATALOG2"), s.RenameCatalog2);
    ini.WriteString(Main, QStringLiteral("RENAME_CUSTOM1"), s.RenameCustom1);
    ini.WriteString(Main, QStringLiteral("RENAME_CUSTOM2"), s.RenameCustom2);
    ini.WriteString(Main, QStringLiteral("RENAME_CUSTOM3"), s.RenameCustom3);
    // These five describe the main window as it is now, so the caller has to fill the context
    // before saving. The picture dialog's position below comes from the settings object instead.
    ini.WriteBool(Main, QStringLiteral("APP_POSITION_MAXIMIZED"), context.WindowMaximized);
    ini.WriteInteger(Main, QStringLiteral("APP_POSITION_LEFT"), context.WindowGeometry.left());
    ini.WriteInteger(Main, QStringLiteral("APP_POSITION_TOP"), context.WindowGeometry.top());
    ini.WriteInteger(Main, QStringLiteral("APP_POSITION_HEIGHT"), context.WindowGeometry.height());
    ini.WriteInteger(Main, QStringLiteral("APP_POSITION_WIDTH"), context.WindowGeometry.width());
    ini.WriteInteger(Main, QStringLiteral("PIC_DLG_POSITION_LEFT"), s.PictureDialogPositionLeft);
    ini.WriteInteger(Main, QStringLiteral("PIC_DLG_POSITION_TOP"), s.PictureDialogPositionTop);
    ini.WriteInteger(Main, QStringLiteral("PIC_DLG_POSITION_HEIGHT"), s.PictureDialogPositionHeight);
    ini.WriteInteger(Main, QStringLiteral("PIC_DLG_POSITION_WIDTH"), s.PictureDialogPositionWidth);
    ini.WriteString(Main, QStringLiteral("SUBMIT_NAME"), s.SubmitName);
    ini.WriteString(Main, QStringLiteral("SUBMIT_EMAIL"), s.SubmitEMail);
    ini.WriteString(Main, QStringLiteral("COLNECT_USERNAME"), s.ColnectUsername);
    ini.WriteBool(Main, QStringLiteral("AUCTIONS_CLOSE_AFTER_SEARCH"), s.AuctionsCloseAfterSearch);
    ini.WriteString(Main, QStringLiteral("SUBMIT_FTP_HOST"), s.SubmitFtpHost);
    ini.WriteInteger(Main, QStringLiteral("SUBMIT_FTP_PORT"), s.SubmitFtpPort);
    ini.WriteString(Main, QStringLiteral("SUBMIT_FTP_USER"), s.SubmitFtpUser);
    // The store is changed at once, before the ini file is written. Should UpdateFile fail
    // afterwards, the store already has the new password while the file still has its old entry.
    writeFtpPassword(ini, s.SubmitFtpPassword, context);
    ini.WriteBool(Main, QStringLiteral("SUBMIT_FTP_ALLOW_PLAIN"), s.SubmitFtpAllowPlain);
    ini.WriteString(Main, QStringLiteral("SUBMIT_GUIDELINES_ADDRESS"), s.SubmitGuidelinesAddress);
    ini.WriteString(Main, QStringLiteral("SUBMIT_EMAIL_ADDRESS"), s.SubmitEMailAddress);
    ini.WriteString(Main, QStringLiteral("SUBMIT_FORM_ADDRESS"), s.SubmitFormAddress);
    ini.WriteInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CATALOG"), s.CatalogMappingFieldCatalog);
    ini.WriteInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CATALOG_2"), s.CatalogMappingFieldCatalog2);
    ini.WriteInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CUSTOM_1"), s.CatalogMappingFieldCustom1);
    ini.WriteInteger(Main, QStringLiteral("CATALOG_MAPPING_FIELD_CUSTOM_2"), s.CatalogMappingFieldCustom2);
    // Runs on every save, even with an unchanged token. An empty one deletes the stored secret, so
    // a caller must load the settings before saving them.
    writeToken(ini, s.SynchroDropBoxToken, context);
    ini.WriteBool(Main, QStringLiteral("SYNCHRO_DONT_SHOW_MANUAL"), s.SynchroDontShowManual);
    ini.WriteBool(Main, QStringLiteral("SYNCHRO_DISABLE_NOTIFICATIONS"), s.SynchroDisableNotifications);
    ini.WriteString(Main, QStringLiteral("ONLINE_AUCTION_EBAY"), s.OnlineAuctionEBay);
    ini.WriteBool(Main, QStringLiteral("ALWAYS_SHOW_HQ_IMAGES"), s.AlwaysShowHighQualityImages);
    ini.WriteBool(Main, QStringLiteral("SHOW_HINTS_CUSTOM_STATUSES"), s.ShowHintsCustomStatuses);
    // The three redirect values go out as they are in the settings object; the loopback and range
    // checks are made only when they are loaded.
    ini.WriteString(Main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT"), s.DropBoxSynchroRedirect);
    ini.WriteString(Main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT_IP"), s.DropBoxSynchroRedirectIP);
    ini.WriteInteger(Main, QStringLiteral("SYNCHRO_DROPBOX_REDIRECT_PORT"), s.DropBoxSynchroRedirectPort);
}

// Sets defaults in memory only; they last beyond the run once a gaSave follows. The Dropbox token,
// the FTP access data, the submission addresses, the main window's position and the days of the
// last check and report are not touched. Clearing the token or password here would make the next
// save delete them from the secret store.
void reset(const IniFile &ini, const UserSettingsContext &context, TSettings &s)
{
    // The SetLanguage hook is not called here; the number alone changes.
    s.ApplicationLanguage = 1;
    s.Currency = QStringLiteral("$");
    s.DisplayFormatIndex = 0;
    // Uses the currency set just above, so the order of the two matters here as it does in load.
    s.DisplayFormatShow = displayFormatFor(s.Currency);
    s.SkinName = DefaultSkin;
    s.SkinStyle = 1;
    s.ScrollbarMode = 0;
    // The one value taken from the file: the user's choice of how often to check survives a reset.
    // With none stored it becomes 2, a check after more than 7 days.
    s.CheckUpdate = ini.ReadInteger(Main, QStringLiteral("CHECK_UPDATE"), 2);
    s.SortName = false;
    s.SortSeries = false;
    s.SortCatalogNoAsInteger = true;
    // The list is assigned directly, without the joining and parsing that load does.
    s.SortOmitWord = DefaultOmitWords();
    s.DatabaseFolder = context.DatabasePath;
    s.BackupFolder = context.DatabasePath;
    s.SynchroTempFolder = context.DatabasePath;
    s.StartHomeModule = false;
    s.StartModule = 1;
    s.ShowStartingTips = true;
    s.ConformationDelete = true;
    s.ConformationCloseApplication = false;
    s.ConformationEditingOneByOne = true;
    s.MainDataStatusEdit = true;
    s.MainDataSetDblClickTableEdit = true;
    s.SaveVAPISearchParameters = false;
    s.KeepVAPISearchResults = false;
    s.QuickFilterViewByDefaultParamters = 0;
    s.RenameCatalog.clear();
    s.RenameCatalog2.clear();
    s.RenameCustom1.clear();
    s.RenameCustom2.clear();
    s.RenameCustom3.clear();
    s.PictureDialogPositionLeft = 0;
    s.PictureDialogPositionTop = 0;
    s.PictureDialogPositionHeight = 0;
    s.PictureDialogPositionWidth = 0;
    s.SubmitName.clear();
    s.SubmitEMail.clear();
    s.ColnectUsername.clear();
    s.AuctionsCloseAfterSearch = false;
    s.CatalogMappingFieldCatalog = 0;
    s.CatalogMappingFieldCatalog2 = 0;
    s.CatalogMappingFieldCustom1 = 0;
    s.CatalogMappingFieldCustom2 = 0;
    s.SynchroDontShowManual = false;
    s.SynchroDisableNotifications = false;
    s.OnlineAuctionEBay = DefaultEBay;
    s.AlwaysShowHighQualityImages = true;
    s.ShowHintsCustomStatuses = true;
    // The defaults meet the loopback checks in load, so a saved reset reads back unchanged.
    s.DropBoxSynchroRedirect = DefaultRedirect;
    s.DropBoxSynchroRedirectIP = DefaultRedirectIP;
    s.DropBoxSynchroRedirectPort = DefaultRedirectPort;
}

}

// Does one action on the settings. Failure to write the file throws EError, and by then a load has
// already changed the settings object.
void MngUserSettings(TUserSettingsAction action, const UserSettingsContext &context, TSettings &settings)
{
    // Comes first because the ini file's path is taken from the settings on the next line. When it
    // fails nothing is loaded, saved or reset, and the caller gets no exception from here.
    if (!SetUserFilePaths(settings))
        return;
    IniFile ini(settings.IniGeneralUserSettings);
    switch (action) {
    case gaLoad:
        load(ini, context, settings);
        break;
    case gaSave:
        save(ini, context, settings);
        break;
    case gaDefault:
        reset(ini, context, settings);
        return; // writes nothing
    }
    // Reached after a load as well as a save, since load may have cleared the old check day and
    // has to keep that change.
    if (!ini.UpdateFile())
        throw EError(ini.LastError());
    // The skin is applied only once the file has been written; a failed save throws before this
    // point. The hook is optional.
    if (action == gaSave && context.ApplySkin)
        context.ApplySkin();
}
