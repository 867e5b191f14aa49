// The language walk over the main window on the sample records and the
// program's dialogs, all open at once while every offered language is
// switched in turn.
#include "app/ProgramIdentity.h"
#include "app/ui/FormVorelDlgAbout.h"
#include "app/ui/FormVorelDlgFirstStart.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/FormVorelSettingsMain.h"
#include "app/ui/FormVorelUpdateCheck.h"
#include "app/ui/FormVorelUpdateCheckUpdate.h"
#include "app/ui/MainWindowHooks.h"
#include "cloudsync/CloudTokens.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudDatabase.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudManage.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudTroubleshoot.h"
#include "collection/CollectionColumns.h"
#include "collection/CollectionMainQuery.h"
#include "collection/FindAndReplaceHandOver.h"
#include "collection/ui/FormVorelCollectionFilterLoad.h"
#include "collection/ui/FormVorelCollectionFilterSave.h"
#include "collection/ui/FormVorelDlgOnlineAuctions.h"
#include "collection/ui/FormVorelListFilterBuilder.h"
#include "collection/ui/FormVorelMultiSelectFieldsSortGrid.h"
#include "collection/ui/FormVorelMultiSelectKeywords.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseMaintenance.h"
#include "database/KnownDatabases.h"
#include "database/VorelDataBaseManagment.h"
#include "database/ui/FormVorelDatabaseBackupRestore.h"
#include "database/ui/FormVorelDatabaseManage.h"
#include "database/ui/FormVorelDlgStartSelectDatabase.h"
#include "editing/ScannerSource.h"
#include "editing/ui/FormVorelAddPictureFromDevice.h"
#include "editing/ui/FormVorelCollectionAddQuantity.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "editing/ui/FormVorelCollectionEditDropdownFields.h"
#include "editing/ui/FormVorelCollectionFindAndReplace.h"
#include "editing/ui/FormVorelCollectionMultiEdit.h"
#include "editing/ui/FormVorelCollectionMultiEditQuantity.h"
#include "editing/ui/FormVorelCollectionMultiEditTable.h"
#include "editing/ui/FormVorelDefaultValues.h"
#include "editing/ui/FormVorelListCondition.h"
#include "editing/ui/FormVorelListLookup.h"
#include "editing/ui/FormVorelListPeople.h"
#include "editing/ui/FormVorelListQuantity.h"
#include "editing/ui/FormVorelListStatus.h"
#include "editing/ui/FormVorelListStatusAddGroup.h"
#include "editing/ui/FormVorelListStatusAddStatus.h"
#include "editing/ui/FormVorelMultiSelectStatus.h"
#include "exchange/ExportCatalogue.h"
#include "exchange/ui/FormVorelDlgMsgWithStopButton.h"
#include "exchange/ui/FormVorelExportDataToHTML.h"
#include "exchange/ui/FormVorelExportDataToTXT.h"
#include "exchange/ui/FormVorelExportImages.h"
#include "exchange/ui/FormVorelExportSettings.h"
#include "exchange/ui/ImportDatabaseWizard.h"
#include "exchange/ui/ImportTextWizard.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SecretStore.h"
#include "framework/TarnSettings.h"
#include "framework/ui/ApplicationLiveTexts.h"
#include "online/ui/FormVorelColnectSendData.h"
#include "online/ui/FormVorelDlgDownload.h"
#include "online/ui/FormVorelDlgProgressWithStopButton.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/FormVorelImportDataFromWebImportFields.h"
#include "online/ui/FormVorelImportDataFromWebParams.h"
#include "online/ui/FormVorelImportDataFromWebSelectCountry.h"
#include "online/ui/FormVorelImportFromColnectAccount.h"
#include "online/ui/FormVorelMapCatalogCodes.h"
#include "online/ui/FormVorelUpdateDataFromWeb.h"
#include "online/ui/FormVorelUpdateDataFromWebImportFields.h"
#include "online/ui/FormVorelUpdateDataFromWebLog.h"
#include "support/FailOnWarning.h"
#include "support/FakeCloudApi.h"
#include "support/FakeWebApi.h"
#include "support/LanguageWalk.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

using namespace LanguageWalk;

namespace {

// One window as the walk sees it: how to bring it up and what it showed in English.
struct WalkedWindow {
    QString Name;
    // Turns null when the window is destroyed, so an entry cannot keep a stale pointer here;
    // ownership lies with FDialogs or FMain.
    QPointer<QWidget> Window;
    // For a dialog this raises it; for a page it clicks the navigation button, because three
    // entries share the one main window.
    std::function<void()> Bring;
    // The baseline taken in initTestCase, which both directions of the switch are compared with.
    QList<ShownText> English;
};

// A machine with one scanner that never delivers.
class IdleScanner : public ScannerSource {
public:
    bool Available() override { return true; }
    QList<ScannerDevice> Devices() override { return {{QStringLiteral("idle"), QStringLiteral("Idle"), QStringLiteral("Scanner")}}; }
    QList<ScannerSetting> Settings(const QString &) override { return {}; }
    // Returns an empty result at once, so no picture reaches the dialog and the stop flag is not
    // read.
    ScanResult Scan(const QString &, const ScannerSettings &, const std::atomic_bool &) override { return {}; }
};

// Question callback for the online dialogs: it ignores the text and replies nullopt, so nothing
// waits for input.
std::optional<QString> NoAnswer(const QString &) { return std::nullopt; }

}

// Opens the windows once in initTestCase and keeps them open through all data rows, so each
// language is switched under live windows rather than before they are built. page, addPage and
// addDialog fill FWalked; the test function then walks that list, brings each entry forward and
// gathers faults. Texts on the main window depend on the page in front, so bringing an entry
// forward comes before reading it. Each row must end in English, since the next one compares
// against the English baseline.
class TestFormLanguageWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMTarnel> FTarnel;
    // The data modules stand above the windows that use them: members are destroyed in reverse
    // order, and FList is built over *FVorelon.
    std::unique_ptr<TDMVorelon> FVorelon;
    std::unique_ptr<TDMVorelList> FList;
    std::unique_ptr<TDMVorelTemp> FTemp;
    std::unique_ptr<TDatabaseMaintenance> FMaintenance;
    std::unique_ptr<FakeWebApi> FWeb;
    std::unique_ptr<RecordingPrompt> FPrompt;
    std::unique_ptr<TfrmVorelMain> FMain;
    // Owns the dialogs. Objects they were built on, such as FRecords, FPickList and FCloudTokens,
    // are declared below and would be destroyed first, so cleanupTestCase empties this list by
    // hand.
    QList<std::shared_ptr<QWidget>> FDialogs;
    QList<WalkedWindow> FWalked;
    Rows FRows;
    // Members rather than locals, because the dialogs are handed these objects and stay open after
    // openDialogs returns.
    TVAPIImportFlags FImportFlags;
    TUpdateFieldFlags FUpdateFlags;
    QStringList FKeywordIds;
    IdleScanner FScanner;
    QByteArray FScanned;
    CloudEndpoints FCloud;
    MemorySecretStore FSecrets;
    std::unique_ptr<SettingsCloudTokens> FTokens;
    FakeCloudApi FCloudApi;
    // A second pair of settings and secrets for the signed-in cloud dialog, so its tokens do not
    // land in the global Settings.
    TSettings FCloudSettings;
    MemorySecretStore FCloudSecrets;
    std::unique_ptr<SettingsCloudTokens> FCloudTokens;
    std::unique_ptr<CachedDataSet> FRecords;
    TMemTable FPickList{QStringLiteral("cdsPickList")};

    // Brings up a main-window page the way a user does, by its navigation button, found by object
    // name.
    void page(const char *group)
    {
        auto *button = FMain->findChild<QToolButton *>(QString::fromLatin1(group));
        if (!button) {
            // A warning instead of QVERIFY, which would only leave this helper; init() arms the
            // failure on warnings for the test functions.
            qWarning("no %s", group);
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    void addPage(const QString &name, const char *group)
    {
        // The lambda keeps the char pointer, not a copy of the text, so group has to be a string
        // literal or live as long as FWalked.
        FWalked << WalkedWindow{name, FMain.get(), [this, group] { page(group); }, {}};
    }

    void addDialog(const QString &name, QWidget *dialog)
    {
        // Takes ownership, so callers pass a fresh object from new. The raw pointer in the lambda
        // stays valid only while FDialogs holds the dialog.
        FDialogs << std::shared_ptr<QWidget>(dialog);
        FWalked << WalkedWindow{name, dialog, [dialog] { dialog->raise(); }, {}};
    }

    // Callbacks that change nothing, so the settings dialog can open without touching user
    // settings or the skin; the translation file is reported as present.
    static TSettingsDialogHost settingsHost()
    {
        TSettingsDialogHost host;
        host.MngUserSettings = [](TUserSettingsAction) {};
        host.PreviewSkin = [](const QString &) {};
        host.HasTranslationFile = [] { return true; };
        return host;
    }

    // Builds the dialogs but shows none; initTestCase shows them afterwards. It needs an open
    // database, a started FWeb and FCloudApi, and an existing FMain, which the last two dialogs
    // receive.
    void openDialogs()
    {
        TDMVorelon &vorelon = *FVorelon;
        TDMVorelList &lists = *FList;
        TFDConnection &connection = vorelon.FDConnection1;
        addDialog(QStringLiteral("settings"), new TfrmVorelSettings(settingsHost()));
        addDialog(QStringLiteral("manage database"), new TfrmVorelDatabaseManage(vorelon, *FMaintenance));
        addDialog(QStringLiteral("backup and restore"), new TfrmVorelDatabaseBackupRestore(vorelon, *FMaintenance));
        addDialog(QStringLiteral("select database"), new TfrmVorelDlgStartSelectDatabase);
        addDialog(QStringLiteral("about"), new TfrmVorelDlgAbout);
        addDialog(QStringLiteral("first start"), new TfrmVorelDlgFirstStart);
        // Not the start-up splash: it paints one picture, has no controls and is gone before any switch.
        addDialog(QStringLiteral("update check"), new TfrmVorelUpdateCheck);
        addDialog(QStringLiteral("update download"), new TfrmVorelUpdateCheckUpdate);
        addDialog(QStringLiteral("countries"), new TfrmVorelListCountry(vorelon, lists));
        addDialog(QStringLiteral("keywords"), new TfrmVorelListKeywords(vorelon, lists));
        addDialog(QStringLiteral("conditions"), new TfrmVorelListCondition(vorelon, lists));
        addDialog(QStringLiteral("gum conditions"), new TfrmVorelListGumCondition(vorelon, lists));
        addDialog(QStringLiteral("people"), new TfrmVorelListPeople(vorelon, lists));
        addDialog(QStringLiteral("quantities"), new TfrmVorelListQuantity(vorelon, lists));
        addDialog(QStringLiteral("statuses"), new TfrmVorelListStatus(vorelon));
        addDialog(QStringLiteral("status group"), new TfrmVorelListStatusAddGroup);
        addDialog(QStringLiteral("status"), new TfrmVorelListStatusAddStatus);
        addDialog(QStringLiteral("add quantity"), new TfrmVorelCollectionAddQuantity(lists));
        addDialog(QStringLiteral("purchase"), new TfrmVorelCollectionAddPurchase(vorelon, lists));
        addDialog(QStringLiteral("sale"), new TfrmVorelCollectionAddSale(vorelon, lists));
        addDialog(QStringLiteral("multi edit"), new TfrmVorelCollectionMultiEdit(lists));
        addDialog(QStringLiteral("multi edit quantity"), new TfrmVorelCollectionMultiEditQuantity(lists));
        addDialog(QStringLiteral("drop-down fields"), new TfrmVorelCollectionEditDropdownFields(vorelon));
        addDialog(QStringLiteral("default values"), new TfrmVorelDefaultValues(vorelon, lists));
        addDialog(QStringLiteral("pick statuses"), new TfrmVorelMultiSelectStatus(connection));
        // The dialog gets the address of FKeywordIds, a member, so the pointer outlives this
        // method.
        addDialog(QStringLiteral("pick keywords"), new TfrmVorelMultiSelectKeywords(connection, &FKeywordIds, 0));
        addDialog(QStringLiteral("save filter"), new TfrmVorelCollectionFilterSave({QStringLiteral("Mint")}, nullptr));
        addDialog(QStringLiteral("load filter"),
                  new TfrmVorelCollectionFilterLoad(Settings.UserStuffPath + QStringLiteral("Filters.ini"), nullptr));
        addDialog(QStringLiteral("online auctions"), new TfrmVorelDlgOnlineAuctions);
        addDialog(QStringLiteral("export images"), new TfrmVorelExportImages(connection));
        addDialog(QStringLiteral("save export profile"), new TfrmVorelExportSaveSettings({QStringLiteral("Mine")}));
        addDialog(QStringLiteral("load export profile"), new TfrmVorelExportLoadSettings({QStringLiteral("Mine")}));
        addDialog(QStringLiteral("import from text"), new TfrmVorelImportDataFromTXT(vorelon));
        addDialog(QStringLiteral("import from database"), new TfrmVorelImportDataFromDatabase(vorelon));
        addDialog(QStringLiteral("online search"), new TfrmVorelImportDataFromWeb(*FTemp, Settings));
        addDialog(QStringLiteral("online search parameters"),
                  new TfrmVorelImportDataFromWebParams(*FTemp, Settings, [] {}));
        addDialog(QStringLiteral("online import fields"),
                  new TfrmVorelImportDataFromWebImportFields(FTemp->cdsImportStampFields, FImportFlags));
        addDialog(QStringLiteral("catalogue codes"), new TfrmVorelMapCatalogCodes(Settings));
        addDialog(QStringLiteral("download"), new TfrmVorelDlgDownload);
        addDialog(QStringLiteral("update log"), new TfrmVorelUpdateDataFromWebLog(vorelon));
        addDialog(QStringLiteral("send to Colnect"), new TfrmVorelColnectSendData(vorelon, Settings));
        addDialog(QStringLiteral("cloud databases"), new TfrmVorelSynchroDataWithCloudDatabase({}));
        addDialog(QStringLiteral("export to text"),
                  new TfrmVorelExportDataToTXT(connection, ScratchExportCatalogues(), Settings.IniExportTXTUserSettings));
        addDialog(QStringLiteral("export to HTML"),
                  new TfrmVorelExportDataToHTML(connection, ScratchExportCatalogues(), Settings.IniExportHTMLUserSettings));
        addDialog(QStringLiteral("filter builder"), new TfrmVorelListFilterBuilder(TFilterBuilerType::fbtMain, &lists, nullptr));
        addDialog(QStringLiteral("advanced sort"),
                  new TfrmVorelMultiSelectFieldsSortGrid({{QStringLiteral("NAME"), QStringLiteral("Name")},
                                                          {QStringLiteral("COU_NAME"), QStringLiteral("Country")}},
                                                         {}, {}, nullptr));
        FindAndReplaceHandOver handOver;
        handOver.FiAllItems = 3;
        handOver.FiMainFormItems = 3;
        addDialog(QStringLiteral("find and replace"),
                  new TfrmVorelCollectionFindAndReplace(vorelon, FTemp->cdsFindAndReplaceFieldParameters, handOver));
        // A member, because the table-style editor is given it and stays open after this method
        // ends. The computed columns are declared read-only before the dataset is prepared, and
        // the statement is built from the ids 1, 2 and 3.
        FRecords = std::make_unique<CachedDataSet>(QStringLiteral("tabCollectionList"));
        FRecords->SetReadOnlyFields(CollectionComputedColumns());
        vorelon.PrepareDataSet(*FRecords, QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_ID_GEN"),
                               CollectionPageStatement({1, 2, 3}));
        addDialog(QStringLiteral("table-style editor"), new TfrmVorelCollectionMultiEditTable(vorelon, lists, *FRecords));
        addDialog(QStringLiteral("image from device"), new TfrmVorelAddPictureFromDevice(FScanner, FScanned));
        // Two fields and no rows: the fields have to be defined before CreateDataSet, and the
        // country and keyword pickers then share this one empty table.
        FPickList.AddFieldDef("ID", QMetaType::QString, 20);
        FPickList.AddFieldDef("NAME_COUNT", QMetaType::QString, 250);
        FPickList.CreateDataSet();
        addDialog(QStringLiteral("pick a country"), new TfrmVorelImportDataFromWebSelectCountry(FPickList));
        addDialog(QStringLiteral("pick a keyword"), new TfrmVorelImportDataFromWebSelectKeyword(FPickList));
        addDialog(QStringLiteral("online update"),
                  new TfrmVorelUpdateDataFromWeb(vorelon, lists, *FTemp, Settings, NoAnswer));
        addDialog(QStringLiteral("online update fields"),
                  new TfrmVorelUpdateDataFromWebImportFields(FTemp->cdsImportStampFields, FUpdateFlags));
        addDialog(QStringLiteral("Colnect account"), new TfrmVorelImportFromColnectAccount(vorelon, lists, Settings, NoAnswer));
        // All four endpoints lead to the local FWeb, so the troubleshooting dialog is not pointed
        // at a real cloud service. FTokens is given no tokens here.
        FCloud.RpcUrl = FCloud.ContentUrl = FCloud.AuthorizeUrl = FCloud.TokenUrl = FWeb->baseUrl();
        FTokens = std::make_unique<SettingsCloudTokens>(Settings, FSecrets, [] {});
        // Signed in to the fake cloud, so the dialog lists its databases without a browser.
        FCloudTokens = std::make_unique<SettingsCloudTokens>(FCloudSettings, FCloudSecrets, [] {});
        // The pair is issued by the same fake server the dialog is pointed at, and has to be
        // stored before the dialog is built.
        const QJsonObject grant = FCloudApi.control({{"op", "grant"}});
        FCloudTokens->StoreTokens(grant.value("access_token").toString(), grant.value("refresh_token").toString());
        CloudEndpoints cloud;
        cloud.RpcUrl = cloud.TokenUrl = FCloudApi.rpcUrl();
        cloud.ContentUrl = FCloudApi.contentUrl();
        cloud.AuthorizeUrl = FCloudApi.authUrl();
        addDialog(QStringLiteral("cloud management"),
                  new TfrmVorelSynchroDataWithCloudManage(cloud, *FCloudTokens, vorelon.FDatabaseID,
                                                          QStringLiteral("http://127.0.0.1:1/")));
        addDialog(QStringLiteral("cloud troubleshooting"),
                  new TfrmVorelSynchroDataWithCloudTroubleshoot(FCloud, *FTokens, QStringLiteral("127.0.0.1"), 0));
        // Both are created on the main window, which is why cleanupTestCase removes the dialogs
        // before it.
        addDialog(QStringLiteral("stop message"), new TfrmVorelDlgMsgWithStopButton(FMain.get()));
        addDialog(QStringLiteral("progress with stop"), new TfrmVorelDlgProgressWithStopButton(FMain.get()));
    }

private slots:
    void initTestCase()
    {
        const QString sil = QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil");
        // The expected texts come straight from the translation file and not through the
        // translator, so the two can disagree. An empty table would leave nothing to compare with.
        FRows = readRows(sil);
        QVERIFY(!FRows.isEmpty());
        FTarnel = std::make_unique<TDMTarnel>(sil);
        InstallLiveTexts();
        FVorelon = std::make_unique<TDMVorelon>();
        FList = std::make_unique<TDMVorelList>(*FVorelon);
        FTemp = std::make_unique<TDMVorelTemp>();
        FMaintenance = std::make_unique<TDatabaseMaintenance>(*FVorelon);
        FWeb = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("web")));
        // Both servers must run before their addresses are used, by Settings below and by
        // openDialogs.
        QVERIFY(FWeb->start());
        QVERIFY(FCloudApi.start());
        // Set before the update dialogs exist, so a version check gets a local answer.
        FWeb->setTextReply(QStringLiteral("/Common/CheckUpdate.php"), QStringLiteral("Vorelia|8010|2024|vorelia_2024.deb"));
        // Created before the database, because the failure message below prints the prompts it
        // recorded.
        FPrompt = std::make_unique<RecordingPrompt>();
        // Settings is global; starting from defaults keeps the run independent of earlier values.
        // The user paths are set before UserStuffPath is read for the database list.
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        Settings.WebServiceBaseUrl = FWeb->baseUrl();
        Settings.StartHomeModule = true;
        Settings.ShowStartingTips = false;
        // A new file in a fresh folder, so CreateDatabaseFile does not meet an old database.
        const QString path = TestPaths::freshFolder(QStringLiteral("db")) + QStringLiteral("/Vorelia.fdb");
        QVERIFY2(CreateDatabaseFile(path, true, FVorelon->FDConnection2, &FVorelon->FDConnection1),
                 qPrintable(FPrompt->shown.join(u'\n')));
        AddDatabaseToList(path, true);
        // The windows below read their records through this connection, so it has to be open
        // before the main window is built.
        QVERIFY(FVorelon->SetConnection(path));

        FMain = std::make_unique<TfrmVorelMain>(ProgramMainWindowHooks(*FVorelon, *FList));
        FMain->resize(1280, 800);
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
        // Three entries for one window: each remembers its own page and its own English texts.
        addPage(QStringLiteral("main window, Home"), "nbgHome");
        addPage(QStringLiteral("main window, Collections"), "nbgCollections");
        addPage(QStringLiteral("main window, Statistics"), "nbgStatistics");
        openDialogs();
        for (WalkedWindow &walked : FWalked) {
            if (walked.Window != FMain.get())
                walked.Window->show();
        }
        QTest::qWait(500); // pages and dialogs that read their records after they are shown
        // Runs only after every window is open and has had time to read its records, since a text
        // that arrives later would look like a fault of the switch.
        for (WalkedWindow &walked : FWalked) {
            walked.Bring();
            settle();
            walked.English = shownTexts(walked.Window);
            // An empty baseline would let the later comparison pass with nothing compared.
            QVERIFY2(!walked.English.isEmpty(), qPrintable(walked.Name + QStringLiteral(" shows no text")));
        }
    }

    // Called before each data row but not before initTestCase, so the rule covers the language
    // switches and not the opening of the windows.
    void init() { failOnAnyWarning(); }

    void cleanupTestCase()
    {
        FTarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
        // Dialogs go before the main window: a Qt parent deletes its children, and the shared
        // pointers would then delete the same dialogs again.
        FDialogs.clear();
        FMain.reset();
    }

    void everyFormFollowsTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        // One row per offered language. If English is among them, its row expects no change at
        // all.
        for (int language : TDMTarnel::OfferedLanguages())
            QTest::addRow("%s", qPrintable(TDMTarnel::LanguageName(language))) << language;
    }

    // Every window is open in English when the language switches, and again
    // when it switches back.
    void everyFormFollowsTheLanguage()
    {
        QFETCH(int, language);
        SilTranslator &translator = FTarnel->siLangDispatcher;
        translator.setActiveLanguage(language);
        settle();
        const QHash<QString, QStringList> &rows = FRows[language];
        // A text without a row yields an empty list, because QHash::value returns a default value
        // for an unknown key.
        const RowOf rowOf = [&rows](const QString &text) { return rows.value(text); };
        // Faults are gathered rather than checked one by one, so a single run names them all and
        // the switch back to English is still reached.
        QStringList faults;
        for (const WalkedWindow &walked : std::as_const(FWalked)) {
            walked.Bring();
            settle();
            // With English active the texts are held against the baseline alone; for another
            // language the translation rows found through rowOf are used too.
            for (const QString &fault : language == SilTranslator::EnglishLanguage
                                            ? englishFaults(walked.Window, walked.English)
                                            : switchedFaults(walked.Window, walked.English, rowOf))
                faults << walked.Name + QStringLiteral(": ") + fault;
        }
        // The second pass catches texts that change on the way out but do not return, for example
        // when a translated text is no longer recognised as one to translate.
        translator.setActiveLanguage(SilTranslator::EnglishLanguage);
        settle();
        for (const WalkedWindow &walked : std::as_const(FWalked)) {
            walked.Bring();
            settle();
            for (const QString &fault : englishFaults(walked.Window, walked.English))
                faults << walked.Name + QStringLiteral(": ") + fault;
        }
        // Checked last, after English is back, so a failing row does not spoil the next one's
        // starting point.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestFormLanguageWalk)
#include "tst_formlanguagewalk.moc"
