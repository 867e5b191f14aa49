/*
 * Drives the main window with simulated clicks and key presses on two newly created databases,
 * then checks its labels, lists, ribbon, settings files and messages. Each test builds its own
 * window, from the program's hooks or from hooks that put a recording form in the Collections
 * group. The data modules, the global Settings, the translator and the two database files outlive
 * a test, so init() resets the settings and reopens the first database before the next one runs.
 * Messages are caught by a RecordingPrompt in scope and compared as text. Work that the window
 * does on timers or in the background is awaited with QTRY macros or short waits.
 */
#include "app/ProgramIdentity.h"
#include "app/ProgramStart.h"
#include "app/ui/FormVorelDlgStartApplication.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "app/ui/NavigationBar.h"
#include "framework/ui/RibbonBar.h"
#include "app/ui/WindowRaise.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "framework/SecretStore.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/VapiCatalogCodes.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QToolButton>

namespace {

// A module form that records what the main window asks of it.
class FakeModuleForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget *FNavBarControl MEMBER FNavBarControl)
public:
    FakeModuleForm()
    {
        // Exposed as a property so that code holding a plain QWidget pointer can fetch it by name,
        // as germanReachesEveryText() does with property().
        FNavBarControl = new QWidget(this);
        FNavBarControl->setProperty("Tag", 1);
    }
    // Q_INVOKABLE lets the window call these by name without knowing this class. Each call appends
    // one entry, so calls keeps the order as well as the number, which
    // declinedCloseKeepsEverything() relies on.
    Q_INVOKABLE void FormActivate(bool force) { calls << (force ? "activate forced" : "activate"); }
    Q_INVOKABLE void MngGridEvents(bool on) { calls << (on ? "grids on" : "grids off"); }
    Q_INVOKABLE void AttachStatusViews(bool on) { calls << (on ? "views on" : "views off"); }

    QWidget *FNavBarControl = nullptr;
    // Grows for the form's whole life; a test interested in one step clears it first.
    QStringList calls;
};

// Section and key pairs of Database.ini, as Python's configparser reads them.
QStringList readWithConfigParser(const QString &path)
{
    // An independent parser checks that the file is well formed for others too. RawConfigParser
    // leaves percent signs in a path alone, and by default it raises an error on a section that
    // occurs twice, so a duplicate gives an empty result here instead of passing unnoticed. The
    // path travels as an argument of its own and needs no quoting.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.RawConfigParser()\n"
                                 "c.read(sys.argv[1],encoding='utf-8')\n"
                                 "[print(s+'|'+c[s]['DatabaseName']) for s in c.sections()]"),
                  path});
    // Blocks until the script ends. If python3 cannot start, the list comes back empty and the
    // caller's comparison fails.
    python.waitForFinished();
    // Each section becomes one entry such as "DatabaseMain|/path/First.fdb"; skipping empty parts
    // drops the piece after the last newline.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Looks up a descendant at any depth by object name and type. On a miss it names the object in a
// warning and returns null; init() makes such a warning fail the test, so the log tells which name
// was not found.
template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

void clickGroup(QWidget &window, const char *group)
{
    // Goes through the real button, so whatever the window hangs on the click runs as it does for
    // a user.
    QTest::mouseClick(child<QToolButton>(window, group), Qt::LeftButton);
}

// Moves a list one entry up or down with the keyboard, as a user picks.
void stepList(QComboBox *list, Qt::Key key)
{
    list->setFocus();
    // A key press on a closed combo box changes the entry and emits activated(), as a pick by hand
    // does. Calling setCurrentIndex() would emit no activated().
    QTest::keyClick(list, key);
}

// The English texts that have a German row in the translation file: "Context|Text=..."
// rows and message texts, whose English stands in the comment above their row.
QSet<QString> textsWithGermanRows(const QString &silFile)
{
    // An unreadable file gives an empty set, with which a search for untranslated texts would find
    // nothing to complain about. The caller therefore checks first that a known text is in the
    // set.
    QFile file(silFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> texts;
    bool german = false;
    QString comment;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The blank after 10 keeps a section such as "[100 " from matching. Any other section
            // header switches the flag off again, so only rows of this language count.
            german = line.startsWith(QStringLiteral("[10 "));
        } else if (line.startsWith(QLatin1Char('#'))) {
            // Kept until the next comment line, so the English text has to be the last comment
            // above its message row.
            comment = line.mid(1).trimmed();
        } else if (german && line.contains(QLatin1Char('='))) {
            // The row splits at its first equals sign, and the key at its first bar:
            // "Form|Close=Schließen" gives the key "Form|Close", the German text "Schließen" and
            // the English text "Close". A key that starts with IDS_RES_ holds no English, so the
            // remembered comment is used for it.
            const QString key = line.section(QLatin1Char('='), 0, 0);
            const QString text = line.section(QLatin1Char('='), 1);
            const QString english = key.startsWith(QStringLiteral("IDS_RES_")) ? comment : key.section(QLatin1Char('|'), 1);
            // Words that are the same in both languages are left out, because on screen they could
            // not be told from an untranslated text.
            if (!english.isEmpty() && english != text)
                texts << english;
        }
    }
    return texts;
}

// Every text a user sees in the window: labels, buttons, tabs, column
// headers and the entries of the visible buttons' menus.
QList<QPair<QWidget *, QString>> visibleTexts(QWidget &window)
{
    // Each text is paired with the widget that shows it, so that the caller can tell which part of
    // the window it belongs to and name it in a failure.
    QList<QPair<QWidget *, QString>> texts;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // isVisible() is also false when a parent is hidden. Texts on a ribbon tab or page that is
        // not in front are therefore skipped, and a caller has to bring it forward and collect
        // again.
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << qMakePair(widget, label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // Menu entries are read from the button's actions because a closed menu is itself not
            // visible. They are recorded under the button.
            texts << qMakePair(widget, button->text());
            if (auto *tool = qobject_cast<QToolButton *>(widget); tool && tool->menu())
                for (const QAction *action : tool->menu()->actions())
                    texts << qMakePair(widget, action->text());
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    texts << qMakePair(widget, tabs->tabText(i));
        // A header without a model has no texts to ask for, and hidden sections are left out like
        // hidden tabs.
        if (auto *header = qobject_cast<QHeaderView *>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    texts << qMakePair(widget, header->model()->headerData(i, header->orientation()).toString());
    }
    return texts;
}

}

// Qt Test runs the private slots in the order they are declared: initTestCase() once, then init()
// before each test and each data row. The helpers above the slots are not run as tests.
class TestMainWindow : public QObject {
    Q_OBJECT
private:
    // The order matters: members are destroyed in reverse, so FList, which is built on *FVorelon,
    // goes before it, and FTarnel with the translator goes last.
    std::unique_ptr<TDMTarnel> FTarnel;
    std::unique_ptr<TDMVorelon> FVorelon;
    std::unique_ptr<TDMVorelList> FList;
    std::unique_ptr<TDMVorelTemp> FTemp;
    // Full paths of the two files that initTestCase() creates. The files are not made anew for
    // each test, so rows that a test adds for its own use are deleted at its end.
    QString FFirst;
    QString FSecond;

    // Returns the full path of the new file, or an empty string on failure. The messages caught
    // meanwhile are then printed, since they hold the reason.
    QString createDatabase(const QString &folder, const QString &name)
    {
        RecordingPrompt prompt;
        const QString path = TestPaths::freshFolder(folder) + QLatin1Char('/') + name;
        if (!CreateDatabaseFile(path, false, FVorelon->FDConnection2, &FVorelon->FDConnection1)) {
            qWarning() << prompt.shown;
            return {};
        }
        return path;
    }

    // Puts the global settings back to defaults, so that nothing an earlier test set, such as a
    // token or a disabled notification, carries over. The Database.ini path is built last because
    // it needs UserStuffPath, which the new TSettings has to be given first.
    void resetSettings()
    {
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
    }

    // The hooks the program builds, with a recording form for the Collections group.
    TfrmVorelMain::THooks fakeModules(FakeModuleForm **collection)
    {
        // Starts from the program's hooks and replaces only the creation of module forms. The
        // lambda writes through the caller's pointer, so that variable has to live as long as the
        // window may create modules.
        TfrmVorelMain::THooks hooks = ProgramMainWindowHooks(*FVorelon, *FList);
        hooks.CreateModuleForm = [collection](TfrmVorelMain &, int group) -> QWidget * {
            // The null result covers Home and Statistics. modulesOpenOnceEach() still expects
            // FfrmVorelHome and FfrmVorelStatistics to be set afterwards.
            if (group != TfrmVorelMain::nbgCollections)
                return nullptr;
            *collection = new FakeModuleForm;
            // Created without a parent; the window puts the form into a page of its own, which
            // then is its parent.
            return *collection;
        };
        return hooks;
    }

    // For tests that need the real module forms, for example the Collections form with its lists
    // and import action.
    TfrmVorelMain::THooks programHooks() { return ProgramMainWindowHooks(*FVorelon, *FList); }

    // Replaces the whole list that init() wrote: the old file is removed first, so none of its
    // sections survive. The entries are numbered from 1, so listed[0] becomes section Database1.
    void writeKnownDatabases(const QString &main, const QStringList &listed)
    {
        QFile::remove(Settings.IniDatabaseUserSettings);
        IniFile ini(Settings.IniDatabaseUserSettings);
        ini.WriteString(QStringLiteral("DatabaseMain"), QStringLiteral("DatabaseName"), main);
        for (int i = 0; i < listed.size(); ++i)
            ini.WriteString(QStringLiteral("Database%1").arg(i + 1), QStringLiteral("DatabaseName"), listed[i]);
        // In a helper, QVERIFY leaves only the helper; the test is marked as failed but its body
        // goes on.
        QVERIFY(ini.UpdateFile());
    }

private slots:
    void initTestCase()
    {
        // The translation file is expected beside the test executable. germanReachesEveryText()
        // reads the same file to learn which texts have a German row.
        FTarnel = std::make_unique<TDMTarnel>(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        FVorelon = std::make_unique<TDMVorelon>();
        FList = std::make_unique<TDMVorelList>(*FVorelon);
        FTemp = std::make_unique<TDMVorelTemp>();
        // Has to come before the databases are created, as they are made with the global settings
        // in place.
        resetSettings();
        FFirst = createDatabase(QStringLiteral("first"), QStringLiteral("First.fdb"));
        // The apostrophe and the blank are deliberate test data: the name passes through
        // Database.ini, the lists, the labels and the switch of the connection.
        FSecond = createDatabase(QStringLiteral("second"), QStringLiteral("O'Brien stamps.fdb"));
        QVERIFY(!FFirst.isEmpty() && !FSecond.isEmpty());
    }

    void init()
    {
        // The offscreen platform's own notes are no fault of ours.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        // The German tests leave their language active, so English is set again before a window is
        // built.
        FTarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
        resetSettings();
        // Removes what an earlier window saved, such as its start module and placement. The paths
        // come from Settings, so the reset has to be done before this.
        QFile::remove(Settings.UserStuffPath + QStringLiteral("General.ini"));
        QFile::remove(Settings.IniDatabaseUserSettings);
        // The list is written anew because tests that switch or fail to open a database change it.
        AddDatabaseToList(FFirst, true);
        AddDatabaseToList(FSecond, false);
        RecordingPrompt prompt;
        // An earlier test may have ended with the second database open, or with the connection
        // closed.
        QVERIFY(FVorelon->SetConnection(FFirst));
    }

    // Each module is created once and lives in its own hidden-tab page; the
    // ribbon shows the active module's tab beside the Data tab.
    void modulesOpenOnceEach()
    {
        // Filled by the hook when the window creates its Collections module.
        FakeModuleForm *collection = nullptr;
        TfrmVorelMain window(fakeModules(&collection));
        window.show();
        QVERIFY(collection); // START_MODULE's default
        QCOMPARE(window.FfrmVorelCollection, collection);

        clickGroup(window, "nbgHome");
        clickGroup(window, "nbgCollections");
        clickGroup(window, "nbgStatistics");
        QToolButton *moduleMenu = child<QToolButton>(window, "btnBarSubModule");
        // The click further down opens the menu and does not return until it closes. The key
        // presses are therefore queued beforehand and run from the menu's own event loop.
        QTimer::singleShot(0, moduleMenu, [moduleMenu] {
            QTest::keyClick(moduleMenu->menu(), Qt::Key_Down); // Home, Collection
            QTest::keyClick(moduleMenu->menu(), Qt::Key_Down);
            QTest::keyClick(moduleMenu->menu(), Qt::Key_Return);
        });
        QTest::mouseClick(moduleMenu, Qt::LeftButton);
        auto *pages = child<QStackedWidget>(window, "pcForms");
        // Collections was chosen three times, at the start, by its group button and from the menu,
        // yet it has one page beside those of Home and Statistics.
        QCOMPARE(pages->count(), 3);
        QCOMPARE(window.FfrmVorelCollection, collection);
        QVERIFY(window.FfrmVorelHome && window.FfrmVorelStatistics);
        QCOMPARE(pages->currentWidget(), collection->parentWidget());
        QVERIFY(collection->FNavBarControl->isVisible());
        // One plain activation each for the start, the return from Home and the return from
        // Statistics. count() compares whole entries, so "activate forced" is not included.
        QVERIFY(collection->calls.count(QStringLiteral("activate")) >= 3);

        auto *ribbon = child<TRibbonBar>(window, "Ribbon");
        const auto tab = [ribbon](const char *name) { return ribbon->findChild<TRibbonTab *>(QString::fromLatin1(name)); };
        QVERIFY(ribbon->IsTabVisible(tab("rtModulCollections")));
        QVERIFY(!ribbon->IsTabVisible(tab("rtModulHome")));
        QVERIFY(ribbon->IsTabVisible(tab("rtData")));
        clickGroup(window, "nbgStatistics");
        QCOMPARE(ribbon->ActiveTab(), tab("rtModulStatistics"));
        // The module's navigation control goes out of sight with its page, although the form
        // itself stays alive.
        QVERIFY(!collection->FNavBarControl->isVisible());
    }

    // Commands whose work is not built yet are disabled, so that a click on
    // them neither does nothing nor opens an empty menu.
    void commandsNotBuiltYetAreDisabled()
    {
        // The recording form has no find and replace action at first, which is what keeps that
        // button disabled until one is added below.
        FakeModuleForm *collection = nullptr;
        TfrmVorelMain window(fakeModules(&collection));
        window.show();
        clickGroup(window, "nbgCollections");
        for (const char *name : {"btnFindAndReplace", "btnSubImportData", "btnSubExportData", "btnCollectionSynchro"})
            QVERIFY2(!child<QToolButton>(window, name)->isEnabled(), name);
        QVERIFY(!child<QToolButton>(window, "btnSubImportData")->menu()->isVisible());

        // A browser that offers find and replace gets the button.
        auto *findAndReplace = new QAction(collection);
        // The object name is what ties the action to the button; the window was given no pointer
        // to it.
        findAndReplace->setObjectName(QStringLiteral("acnFindAndReplace"));
        int runs = 0;
        connect(findAndReplace, &QAction::triggered, [&runs] { ++runs; });
        // The action was added while the module was already open, so the module is left and
        // entered again for the window to notice it.
        clickGroup(window, "nbgHome");
        clickGroup(window, "nbgCollections");
        QToolButton *button = child<QToolButton>(window, "btnFindAndReplace");
        QVERIFY(button->isEnabled());
        // The click is sent to the button's place on screen, so its ribbon tab is brought to the
        // front first.
        child<TRibbonBar>(window, "Ribbon")
            ->SetActiveTab(window.findChild<TRibbonTab *>(QStringLiteral("rtData")));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // Moving to a module without such an action has to disable the button again; otherwise it
        // would still act on the module that was left.
        clickGroup(window, "nbgStatistics");
        QVERIFY(!button->isEnabled());
    }

    // Switching through either list opens the other file, updates the
    // captions, and leaves Database.ini with each file listed once.
    void switchingDatabasesThroughTheLists()
    {
        RecordingPrompt prompt;
        TfrmVorelMain window(programHooks());
        window.show();
        auto *ribbonList = child<QComboBox>(window, "cbDatabaseList");
        auto *bottomList = child<QComboBox>(window, "cbDatabaseListBottom");
        // The two files that init() entered, with the open one, First.fdb, selected.
        QCOMPARE(ribbonList->count(), 2);
        QCOMPARE(child<QLabel>(window, "labAboutDatabaseName")->text(), QStringLiteral("First.fdb"));
        const QString firstId = FVorelon->FDatabaseID;

        // Down leads from the first entry to the second one and thereby opens that file.
        stepList(ribbonList, Qt::Key_Down);
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("O'Brien stamps.fdb"));
        QCOMPARE(child<QLabel>(window, "labAboutDatabaseName")->text(), QStringLiteral("O'Brien stamps.fdb"));
        QCOMPARE(child<QLabel>(window, "labAboutDatabasePath")->text(), QFileInfo(FSecond).absolutePath() + QLatin1Char('/'));
        QVERIFY(child<QLabel>(window, "labRibbonDatabaseID")->text().endsWith(FVorelon->FDatabaseID));
        QVERIFY(FVorelon->FDatabaseID != firstId);
        QCOMPARE(bottomList->currentData().toString(), FSecond); // the open one comes first
        QCOMPARE(ribbonList->toolTip(), ribbonList->currentText());

        // After the switch the list runs second file, first file. Down from the top entry
        // therefore leads back to First.fdb.
        stepList(bottomList, Qt::Key_Down);
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("First.fdb"));
        QStringList sections = readWithConfigParser(Settings.IniDatabaseUserSettings);
        // The order of sections in the file does not matter here. Sorted, the digits come before
        // the letter M, so Database1 and Database2 stand before DatabaseMain.
        sections.sort();
        QCOMPARE(sections, QStringList({QStringLiteral("Database1|") + FFirst, QStringLiteral("Database2|") + FSecond,
                                        QStringLiteral("DatabaseMain|") + FFirst}));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
    }

    // A database whose catalogue language is not the interface language's
    // gets its lookup lists translated on the switch.
    void switchToADatabaseOfAnotherLanguage()
    {
        // The code expected in the second database after the switch, taken from the settings so
        // that the test does not fix it in text.
        const QString english = GetApiLanguageCode(Settings.ApplicationLanguage);
        {
            // The inner scope prepares the second file and returns to the first. Its own prompt
            // ends with it, so the check at the end covers only messages shown from the window's
            // start onwards.
            RecordingPrompt prompt;
            QVERIFY(FVorelon->SetConnection(FSecond));
            FVorelon->FDConnection1.ExecSQL(QStringLiteral("UPDATE COM_DATABASE SET COLNECT_LOOKUP_LANGUAGE = 'de'"));
            // A built-in status gets a German name, so that the translation has something visible
            // to change back.
            FVorelon->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_STATUS SET NAME = 'Habe' WHERE SYS = 1 AND SYS_INDEX = 1"));
            QVERIFY(FVorelon->SetConnection(FFirst));
        }
        RecordingPrompt prompt;
        TfrmVorelMain window(programHooks());
        window.show();
        stepList(child<QComboBox>(window, "cbDatabaseListBottom"), Qt::Key_Down);
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("O'Brien stamps.fdb"));
        QCOMPARE(FVorelon->tabDatabaseInfo.Value(QStringLiteral("COLNECT_LOOKUP_LANGUAGE")).toString().trimmed(), english);
        // FDConnection1 is on the second file by now, so this reads the row that was prepared
        // above.
        const QVariant have = FVorelon->FDConnection1.ExecSQLScalar(
            QStringLiteral("SELECT NAME FROM VRL_STATUS WHERE SYS = 1 AND SYS_INDEX = 1"));
        QCOMPARE(have.toString(), QStringLiteral("Have"));
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
    }

    void noSwitchWhileDownloading()
    {
        RecordingPrompt prompt;
        TfrmVorelMain window(programHooks());
        window.show();
        QTest::qWait(10); // the start-up timer sets the list's hint
        // Showing the progress panel is enough for the window to treat a download as running; no
        // request is made.
        child<QWidget>(window, "panVAPIProgress")->show();
        auto *bottomList = child<QComboBox>(window, "cbDatabaseListBottom");
        stepList(bottomList, Qt::Key_Down);
        QCOMPARE(prompt.shown,
                 QStringList(QStringLiteral("warning: You cannot manage the database while downloading stamp information.")));
        // Both the connection and the list have to stay on the first file. The key press had
        // already moved the list, so the refusal has to set it back.
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("First.fdb"));
        QCOMPARE(bottomList->currentData().toString(), FFirst);
    }

    void pendingSynchronisationIndicator()
    {
        TFDConnection &db = FVorelon->FDConnection1;
        // A record without changes (SYNC 0) gets a changed picture (SYNC 1). The fixed ID 900 lets
        // the rows be found and deleted again at the end.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, SYNC) VALUES (900, 'Penny Black', 0)"));
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (ID, COL_ID, POS, SYNC) VALUES (900, 900, 1, 1)"));
        TfrmVorelMain window(programHooks());
        auto *button = child<QToolButton>(window, "btnCollectionSynchro");
        FVorelon->FSynchroActive = true;
        FVorelon->FSynchroParExportAddImages = false;
        QVERIFY(!window.GetSynchroStatus()); // a changed extra picture alone, not synchronised
        // The same picture counts as pending as soon as extra pictures take part in the
        // synchronisation.
        FVorelon->FSynchroParExportAddImages = true;
        QVERIFY(window.GetSynchroStatus());

        // Now the record itself is changed. With notifications disabled the answer is still no,
        // and even SetSynchroButton(true) leaves the button and FSynchroNeeded unset.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 1 WHERE ID = 900"));
        Settings.SynchroDisableNotifications = true;
        QVERIFY(!window.GetSynchroStatus());
        window.SetSynchroButton(true);
        QVERIFY(!button->isChecked());
        QVERIFY(!window.FSynchroNeeded);

        Settings.SynchroDisableNotifications = false;
        window.SetSynchroButton(window.GetSynchroStatus());
        QVERIFY(button->isChecked());
        QVERIFY(window.FSynchroNeeded);
        // At start the indicator follows a check that runs in the background.
        window.SetSynchroButton(false);
        window.show();
        // The button was just reset, so only the result of the check started by showing the window
        // can set it.
        QTRY_VERIFY(button->isChecked());
        FVorelon->FSynchroActive = false;
        // With synchronisation switched off, a request to set the button is ignored, just as with
        // disabled notifications.
        window.SetSynchroButton(true);
        QVERIFY(!button->isChecked());
        // The picture refers to the record through COL_ID, so it is deleted first.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE WHERE ID = 900"));
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE ID = 900"));

        // A deletion waiting in the delete log alone is a pending change,
        // asked directly and in the background.
        FVorelon->FSynchroActive = true;
        // With row 900 gone nothing is pending, which shows that the yes below comes from the
        // delete log alone.
        QVERIFY(!window.GetSynchroStatus());
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_SYNC_DELETE_LOG (RECORD_UNIQUE_GUID, TABLE_NAME) "
                                  "VALUES ('{DELETED-HERE}', 'VRL_COLLECTION')"));
        QVERIFY(window.GetSynchroStatus());
        window.SetSynchroButton(false);
        // Returns before the result is known, hence the wait. The button was cleared first, so an
        // old state cannot pass for the answer.
        window.RequestSynchroStatus();
        QTRY_VERIFY(button->isChecked());
        QVERIFY(window.FSynchroNeeded);
        // The log and the flag belong to the shared database and data module, which init() does
        // not reset, so both are put back here.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_SYNC_DELETE_LOG"));
        FVorelon->FSynchroActive = false;
    }

    // Saying No to the close leaves the program as it was: the grids that
    // were let go for the close are attached again.
    void declinedCloseKeepsEverything()
    {
        RecordingPrompt prompt;
        FakeModuleForm *collection = nullptr;
        TfrmVorelMain window(fakeModules(&collection));
        Settings.ConformationCloseApplication = true; // the load reset it to the default
        window.show();
        // Drops the calls made while the window started, so that the list below shows the declined
        // close alone.
        collection->calls.clear();

        prompt.yesNoAnswer = false;
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        // The calls come back in reverse: the grids are let go first and attached last, after the
        // status views.
        QCOMPARE(collection->calls, QStringList({"grids off", "views off", "views on", "grids on"}));
        QCOMPARE(prompt.shown.last(), QStringLiteral("yesno: Are you sure that you want to close Vorelia 2023?"));

        // A close on request asks nothing.
        prompt.shown.clear();
        // The confirmation setting is still on, so the silence comes from this way of closing and
        // not from the settings.
        window.CloseOnRequest();
        QVERIFY(!window.isVisible());
        QVERIFY(prompt.shown.isEmpty());
    }

    // The settings are written with the window's frame position and client
    // size, the same values the next start places the window by.
    void destroySavesThePlacement()
    {
        {
            TfrmVorelMain window(programHooks());
            window.show();
            // The window is brought to its normal state first, so that the size and position given
            // next take effect.
            window.setWindowState(Qt::WindowNoState);
            // Wider than the Collections page's minimum, which would otherwise widen the window.
            window.resize(1300, 860);
            window.move(30, 40);
            clickGroup(window, "nbgStatistics");
            // Called directly so that the file is written while the window still exists and its
            // size and position can be compared with it.
            window.FormDestroy();
            const IniFile ini(Settings.IniGeneralUserSettings);
            // The fallback values 0 and -1 differ from the ones expected, so a key that was never
            // written fails the comparison.
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("APP_POSITION_WIDTH"), 0),
                     window.size().width());
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("APP_POSITION_HEIGHT"), 0),
                     window.size().height());
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("APP_POSITION_LEFT"), -1),
                     window.pos().x());
            // 2 stands for Statistics, the module that was open at the time of saving.
            QCOMPARE(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("START_MODULE"), 0), 2);
        }
        // The settings in memory are wiped, so the second window can know the start module only
        // from General.ini.
        resetSettings();
        TfrmVorelMain again(programHooks());
        again.show();
        QVERIFY(child<QToolButton>(again, "nbgStatistics")->isChecked());
    }

    // Without a desktop keyring the window's save keeps the cloud token out
    // of General.ini, marker included, and says once that it lasts this run.
    void tokenWithoutKeyringLastsTheRun()
    {
        class NoKeyring final : public SecretStore {
        public:
            // Refusing each write and finding nothing on reading is how a system without a keyring
            // looks to the program.
            bool WriteSecret(const QString &, const QString &) override { return false; }
            std::optional<QString> ReadSecret(const QString &) override { return std::nullopt; }
            void DeleteSecret(const QString &) override {}
        };
        // The store serves the whole process, so it is taken out again with nullptr before the
        // first check that could end the test early.
        InstallSecretStore(std::make_unique<NoKeyring>());
        RecordingPrompt prompt;
        {
            TfrmVorelMain window(programHooks());
            window.show();
            Settings.SynchroDropBoxToken = QStringLiteral("sl.SECRET-of-this-run");
            // This save and the one in FormDestroy() both meet the refusing store, yet a single
            // message is expected below.
            window.MngUserSettings(gaSave);
            window.FormDestroy();
        }
        InstallSecretStore(nullptr);
        QFile ini(Settings.IniGeneralUserSettings);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(!text.contains("SECRET") && !text.contains("{keyring}"));
        QStringList told = prompt.shown.filter(QStringLiteral("this run only"));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(QStringLiteral("information: ")));
    }

    // On every page, in English and in the longer German, the ribbon needs
    // no more than a 1024 px wide screen: its groups give way with their
    // texts whole.
    void ribbonFitsASmallScreenOnEveryPage_data()
    {
        QTest::addColumn<int>("language");
        // Each row runs the whole test once, with init() before it. 10 is the number of the German
        // section in the translation file.
        QTest::newRow("English") << int(SilTranslator::EnglishLanguage);
        QTest::newRow("German") << 10;
    }

    void ribbonFitsASmallScreenOnEveryPage()
    {
        QFETCH(int, language);
        TfrmVorelMain window(programHooks());
        window.show();
        window.setWindowState(Qt::WindowNoState);
        // Set with the window already on screen, so the layout has to follow a change of language
        // while running. The posted change events are delivered by the processEvents() call.
        FTarnel->siLangDispatcher.setActiveLanguage(language);
        QCoreApplication::processEvents();
        auto *ribbon = child<TRibbonBar>(window, "Ribbon");
        for (const char *page : {"nbgHome", "nbgCollections", "nbgStatistics"}) {
            clickGroup(window, page);
            // Repeated for each page, because a page with a larger minimum width may have widened
            // the window.
            window.resize(1024, 768);
            QCoreApplication::processEvents();
            const QString where = QLatin1String(page) + QStringLiteral(": ");
            QVERIFY2(ribbon->minimumSizeHint().width() <= 1024,
                     qPrintable(where + QString::number(ribbon->minimumSizeHint().width())));
            TRibbonTab *tab = ribbon->ActiveTab();
            // The groups may take a few rounds of the event loop to settle, so this waits until
            // each has exactly the width that belongs to its current size. Children that are not
            // groups are passed over.
            QTRY_VERIFY(std::all_of(tab->children().cbegin(), tab->children().cend(), [tab](QObject *part) {
                auto *group = qobject_cast<TRibbonGroup *>(part);
                return !group || group->width() == group->WidthAt(group->CurrentSize(), tab->StackRows());
            }));
            for (const QToolButton *button : tab->findChildren<QToolButton *>())
                if (button->isVisible())
                    QVERIFY2(button->width() >= button->sizeHint().width()
                                 && button->mapTo(tab, QPoint(button->width(), 0)).x() <= tab->width(),
                             qPrintable(where + button->text()));
        }
    }

    // A listed file that exists but is no database: the error is shown and
    // the main window starts without a database instead of asking for one.
    // Nothing names the failed file as current; the lists and the file
    // chooser still lead to another file, and each failing entry says why.
    void failedOpenLeavesTheWayToAnotherFile()
    {
        // A file of zero bytes: it exists, so it is not simply missing, but it holds no database.
        const QString empty = TestPaths::freshFolder(QStringLiteral("junk")) + QStringLiteral("/Empty.fdb");
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The lists get three entries: the empty file, which is also the main one, then the good
        // database, then a device that cannot be opened as one.
        writeKnownDatabases(empty, {empty, FFirst, QStringLiteral("/dev/null")});

        RecordingPrompt prompt;
        // init() left First.fdb open. Both connections are closed so that the window really starts
        // without a database.
        FVorelon->FDConnection1.Close();
        FVorelon->FDConnection2.Close();
        const bool connected = FVorelon->SetConnection(QString());
        QVERIFY(!AskForDatabaseAtStart(connected, FVorelon->LastConnectOutcome()));
        // The open error is the only message; asking for a database would have added another or
        // opened a dialog.
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.shown[0].startsWith(QStringLiteral("error: Error at Opening Database.")));

        TfrmVorelMain window(programHooks());
        window.show();
        auto *bottomList = child<QComboBox>(window, "cbDatabaseListBottom");
        QCOMPARE(bottomList->count(), 3);
        QCOMPARE(bottomList->currentText(), QString());
        QCOMPARE(child<QComboBox>(window, "cbDatabaseList")->currentText(), QString());
        QCOMPARE(child<QLabel>(window, "labRibbonDatabaseID")->text(), QStringLiteral("Database ID:"));
        QVERIFY(child<QLabel>(window, "labAboutDatabaseName")->text().isEmpty());

        prompt.shown.clear();
        // With nothing selected, Down goes to the first entry. The failure clears the selection
        // again, so the next step starts from nothing as well, and End goes to the last entry.
        stepList(bottomList, Qt::Key_Down); // the empty file again
        stepList(bottomList, Qt::Key_End);  // /dev/null
        QCOMPARE(prompt.shown.size(), 2);
        for (const QString &shown : std::as_const(prompt.shown)) {
            // The fixed beginning is 49 characters long, so a size above 60 asks for at least 12
            // characters that give the actual reason.
            QVERIFY2(shown.startsWith(QStringLiteral("error: Error at Opening Database.\nError Message: "))
                         && shown.size() > 60,
                     qPrintable(shown));
        }
        QVERIFY(!FVorelon->FDConnection1.Connected());
        QCOMPARE(bottomList->currentText(), QString());

        // The file chooser is modal and holds up the click that opens it, so the answer is queued
        // beforehand and looks the dialog up as the active modal widget.
        QTimer::singleShot(0, this, [this] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            chooser->selectFile(FFirst);
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(chooser)->accept();
        });
        QTest::mouseClick(child<TRibbonBar>(window, "Ribbon")->ApplicationButton, Qt::LeftButton);
        QToolButton *open = nullptr;
        // The backstage buttons are told apart by the action they carry, so the search goes by the
        // action's object name.
        for (QToolButton *button : child<QWidget>(window, "BackstageView")->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == u"acnOpenDatabase")
                open = button;
        QVERIFY(open && open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(FVorelon->FDatabaseName, QStringLiteral("First.fdb"));
        QCOMPARE(bottomList->currentData().toString(), FFirst);
        QCOMPARE(child<QLabel>(window, "labAboutDatabaseName")->text(), QStringLiteral("First.fdb"));
    }

    // The backstage takes the ribbon's place and goes when a tab is chosen;
    // the about block names the version once.
    void backstageCoversTheRibbon()
    {
        TfrmVorelMain window(programHooks());
        window.show();
        auto *ribbon = child<TRibbonBar>(window, "Ribbon");
        // The search starts at the ribbon itself, so a widget of the same name elsewhere in the
        // window cannot be picked.
        auto *pages = child<QWidget>(*ribbon, "RibbonPages");
        auto *backstage = child<QWidget>(window, "BackstageView");
        QTest::mouseClick(ribbon->ApplicationButton, Qt::LeftButton);
        QVERIFY(backstage->isVisible());
        QVERIFY(!pages->isVisible());

        // The start-up timer fills both about blocks: the version, then the
        // product with its version.
        auto *version = child<QLabel>(*backstage, "labVersion1");
        auto *product = child<QLabel>(*backstage, "labVersion2");
        QTRY_COMPARE(version->text(), Settings.AppVersionShow);
        QCOMPARE(product->text(), ResString(rsProductName) + QLatin1Char(' ') + Settings.AppVersionShow);

        auto *tabs = child<QTabBar>(*ribbon, "RibbonTabs");
        // This clicks the tab that is already current. QTabBar emits no currentChanged() for that,
        // so the backstage has to close on the click itself.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->currentIndex()).center());
        QVERIFY(!backstage->isVisible());
        QVERIFY(pages->isVisible());
    }

    // The backstage's buttons and the Home page's links run the backup and
    // restore actions (1 backup, 2 restore).
    void backstageAndHomeRunBackupAndRestore()
    {
        FakeModuleForm *collection = nullptr;
        TfrmVorelMain::THooks hooks = fakeModules(&collection);
        const TfrmVorelMain::THooks program = programHooks();
        // Home gets its real page, since its links are tested below; the other groups go to the
        // recording hook. The old hook is copied into make before the assignment, as calling
        // hooks.CreateModuleForm from inside would call this lambda again.
        hooks.CreateModuleForm = [program, make = hooks.CreateModuleForm](TfrmVorelMain &window, int group) {
            return group == TfrmVorelMain::nbgHome ? program.CreateModuleForm(window, group) : make(window, group);
        };
        QList<int> asked;
        // Stands in for the backup and restore dialog: it notes the type asked for and reports
        // false, so no database is touched.
        hooks.BackupRestoreDatabase = [&asked](QWidget *, int formType) {
            asked << formType;
            return false;
        };
        TfrmVorelMain window(hooks);
        window.show();
        auto *ribbon = child<TRibbonBar>(window, "Ribbon");
        QTest::mouseClick(ribbon->ApplicationButton, Qt::LeftButton);
        auto *backstage = child<QWidget>(window, "BackstageView");
        for (const char *name : {"acnDatabaseBackup", "acnDatabaseRestore"}) {
            QToolButton *button = nullptr;
            for (QToolButton *candidate : backstage->findChildren<QToolButton *>())
                if (candidate->defaultAction() && candidate->defaultAction()->objectName() == QLatin1String(name))
                    button = candidate;
            QVERIFY2(button && button->isVisible(), name);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(asked, (QList<int>{1, 2}));

        auto *tabs = child<QTabBar>(*ribbon, "RibbonTabs");
        // Closes the backstage again, so that the Home page's links can be reached.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->currentIndex()).center());
        clickGroup(window, "nbgHome");
        QVERIFY(window.FfrmVorelHome);
        for (const char *name : {"labDatabaseBackup", "labDatabaseRestore"})
            QTest::mouseClick(child<QLabel>(*window.FfrmVorelHome, name), Qt::LeftButton);
        // The list was not cleared, so the first pair comes from the backstage and the second from
        // the Home page.
        QCOMPARE(asked, (QList<int>{1, 2, 1, 2}));
    }

    // Records a text import stored show in the Collections tab's "View by"
    // list and record count at once, through the main window's refresh.
    void textImportRefreshesTheCollectionsTab()
    {
        RecordingPrompt prompt;
        TfrmVorelMain window(programHooks());
        window.show();
        auto *collection = qobject_cast<TfrmVorelCollection *>(window.FfrmVorelCollection);
        QVERIFY(collection);
        auto *list = child<QListWidget>(window, "dbgViewByList");
        // The list is filled after the window is shown. The record count is taken only then, so
        // that the later comparison starts from a loaded tab.
        QTRY_VERIFY(list->count() >= 1);
        const qint64 before = collection->FRecCount;
        // Matching the start of the entry leaves room for more text after the country's name.
        const auto atlantis = [list] { return !list->findItems(QStringLiteral("Atlantis"), Qt::MatchStartsWith).isEmpty(); };
        QVERIFY(!atlantis());
        TFDConnection &db = FVorelon->FDConnection1;
        // Runs on each way out of the test, also after a failed check. The record goes first
        // because it refers to the country through COU_ID.
        const auto cleanUp = qScopeGuard([&db] {
            db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION WHERE NAME = 'Imported'"));
            db.ExecSQL(QStringLiteral("DELETE FROM VRL_COUNTRY WHERE NAME = 'Atlantis'"));
        });
        // The wizard's work: a new country and a record in it.
        collection->FImportSteps.OpenTextImport = [&db] {
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COUNTRY (NAME, UNIQUE_GUID, SYNC) VALUES ('Atlantis', ?, 1)"),
                       {QUuid::createUuid().toString().toUpper()});
            // The country's ID is given by the database, so the record is built by a SELECT on the
            // new country and not with a fixed number.
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (NAME, COU_ID, COU_NAME, UNIQUE_GUID, SYNC) "
                                      "SELECT 'Imported', ID, NAME, ?, 1 FROM VRL_COUNTRY WHERE NAME = 'Atlantis'"),
                       {QUuid::createUuid().toString().toUpper()});
            return 1;
        };
        child<QAction>(*collection, "acnImportDataFromTXT")->trigger();
        QTRY_VERIFY(atlantis());
        // One more than before: the new country adds an entry to the list but no record to the
        // count.
        QTRY_COMPARE(collection->FRecCount, before + 1);
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
    }

    // Collapsed, the navigation bar gives its width to the module pages.
    void collapsedNavigationBarLeavesNoGap()
    {
        TfrmVorelMain window(programHooks());
        window.resize(1200, 800);
        window.show();
        auto *bar = child<TNavigationBar>(window, "NavBar");
        auto *pages = child<QWidget>(window, "pcForms");
        const int expandedWidth = bar->width();
        QTest::mouseClick(child<QToolButton>(window, "btnNavBarCollapse"), Qt::LeftButton);
        QVERIFY(bar->IsCollapsed());
        // The distance from the bar's right edge to the pages' left edge, both in window
        // coordinates. With the bar ending at 40 and the pages starting at 45 the gap is 5, which
        // a splitter handle of 4 would just allow.
        const int gap = pages->mapTo(&window, QPoint(0, 0)).x() - bar->mapTo(&window, QPoint(bar->width(), 0)).x();
        QVERIFY2(gap <= child<QSplitter>(window, "splNavBar")->handleWidth() + 1, qPrintable(QString::number(gap)));
        QTest::mouseClick(child<QToolButton>(window, "btnNavBarCollapse"), Qt::LeftButton);
        // Expanding has to bring back the width from before and not some default.
        QCOMPARE(bar->width(), expandedWidth);
    }

    // In German, no visible text of the main window with the Collections
    // tab open stays English when the translation file has a row for it.
    void germanReachesEveryText()
    {
        const QSet<QString> translated =
            textsWithGermanRows(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        // Guards against an empty or wrongly read translation file, with which the test would pass
        // without checking anything.
        QVERIFY(translated.contains(QStringLiteral("Current Database:")));
        TfrmVorelMain window(programHooks());
        window.show();
        // Gives the start-up timer time to fill in its texts before the language changes.
        QTest::qWait(10);
        QVERIFY(window.FfrmVorelCollection);
        FTarnel->siLangDispatcher.setActiveLanguage(10);
        QCoreApplication::processEvents(); // the windows re-translate on the posted change
        QWidget *tab = window.FfrmVorelCollection;
        // The tab's control in the navigation bar is not inside the tab's own widget, so it is
        // fetched by its property and its texts are counted as the tab's too.
        auto *tabPanel = tab->property("FNavBarControl").value<QWidget *>();
        QStringList shell;
        QStringList ofTheTab;
        const auto collectEnglish = [&] {
            for (const auto &[widget, text] : visibleTexts(window)) {
                // Ampersands that mark a shortcut letter are removed for a second comparison, so
                // "&Open" is also found under "Open".
                const QString plain = QString(text).remove(QLatin1Char('&'));
                if (!translated.contains(text) && !translated.contains(plain))
                    continue;
                const bool inTab = tab->isAncestorOf(widget) || (tabPanel && tabPanel->isAncestorOf(widget));
                (inTab ? ofTheTab : shell) << widget->objectName() + QStringLiteral(": ") + text;
            }
        };
        collectEnglish();
        auto *ribbon = child<TRibbonBar>(window, "Ribbon");
        // Only visible texts are collected, so the Data tab and later the backstage are brought to
        // the front for a pass of their own.
        ribbon->SetActiveTab(window.findChild<TRibbonTab *>(QStringLiteral("rtData")));
        collectEnglish();
        QTest::mouseClick(ribbon->ApplicationButton, Qt::LeftButton);
        QVERIFY(child<QWidget>(window, "BackstageView")->isVisible());
        collectEnglish();
        // The shell and the tab are reported apart, each entry with its widget's object name, to
        // show where an English text was left.
        QVERIFY2(shell.isEmpty(), qPrintable(shell.join(QLatin1Char('\n'))));
        QVERIFY2(ofTheTab.isEmpty(), qPrintable(ofTheTab.join(QLatin1Char('\n'))));
    }

    // A second start brings forward the splash window while it shows, else the
    // main window, restored from the task bar.
    void windowToRaise()
    {
        TfrmVorelMain window(programHooks());
        // Minimised on purpose: the window must be found in this state and then restored by
        // BringWindowForward().
        window.showMinimized();
        QCOMPARE(ProgramWindowToRaise(), &window);
        BringWindowForward(&window);
        QVERIFY(!window.isMinimized());
        {
            // The scope ends the splash window, after which the choice has to fall back to the
            // main window.
            TfrmVorelDlgStartApplication splash;
            splash.show();
            QCOMPARE(ProgramWindowToRaise(), &splash);
        }
        QCOMPARE(ProgramWindowToRaise(), &window);
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc include has to follow the
// classes, since both Q_OBJECT classes are declared in this source file and their meta-object code
// is compiled along with it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
