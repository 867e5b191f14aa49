/*
 * Shows the real main window over a freshly created database and checks that its ribbon buttons
 * carry the expected actions and that help reaches the manual. initTestCase builds the data
 * modules, fills the global Settings, creates and lists the database, and diverts file links to a
 * catcher so that no viewer opens. The test then finds actions by object name and triggers the
 * help action.
 */
#include "app/ProgramIdentity.h"
#include "app/ShellLinks.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/KnownDatabases.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "framework/ui/RibbonBar.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <memory>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it must stay a slot that
    // takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

class TestShellRibbon : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMTarnel> FTarnel;
    std::unique_ptr<TDMVorelon> FVorelon;
    // Built from *FVorelon, so it is declared after it: members are destroyed in reverse order and
    // the list goes first.
    std::unique_ptr<TDMVorelList> FList;
    std::unique_ptr<TDMVorelTemp> FTemp;
    UrlCatcher FCatcher;

private slots:
    void initTestCase()
    {
        FTarnel = std::make_unique<TDMTarnel>(QString());
        FVorelon = std::make_unique<TDMVorelon>();
        FList = std::make_unique<TDMVorelList>(*FVorelon);
        FTemp = std::make_unique<TDMVorelTemp>();
        // Settings is global, so it starts from defaults here. The path of Database.ini is built
        // from UserStuffPath and therefore has to come after the calls that fill Settings.
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        // Collects the messages shown while the database is created; they become the failure text
        // of the check below.
        RecordingPrompt prompt;
        const QString path = TestPaths::freshFolder(QStringLiteral("db")) + QStringLiteral("/Ribbon.fdb");
        QVERIFY2(CreateDatabaseFile(path, false, FVorelon->FDConnection2, &FVorelon->FDConnection1),
                 qPrintable(prompt.shown.join(u'\n')));
        AddDatabaseToList(path, true);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FCatcher, "open");
    }
    // The handler is a member of this object, so it is unregistered before the object goes away.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init() { failOnAnyWarning(); }

    void actionsAreBoundByNameAndHelpAsksForTheManual()
    {
        TfrmVorelMain window(ProgramMainWindowHooks(*FVorelon, *FList));
        window.show();
        // The collection frame may not exist yet when show() returns, so this polls for it. The
        // later lookups go through that pointer.
        QTRY_VERIFY(window.FfrmVorelCollection);
        // Searches the buttons rather than the actions, so an action that exists but sits on no
        // button counts as missing.
        const auto bound = [&window](const char *name) {
            for (QToolButton *button : window.findChildren<QToolButton *>())
                if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String(name))
                    return true;
            return false;
        };
        for (const char *name : {"acnSettings", "acnAbout", "acnHomepage", "acnHelpFile", "acnOnlineSupport",
                                 "acnContactUs", "acnExit", "acnDatabaseManage", "acnGoToColnect", "acnAuctions",
                                 "acnAdvancedSearch", "acnAddSingle", "acnPrintPreview", "acnQuickOnlineSearchHipStamp",
                                 "acnQuickOnlineSearchDelcampe", "acnQuickOnlineSearchEBay"})
            QVERIFY2(bound(name), name);
        // The catalogue link waits for a record with a catalogue number.
        QVERIFY(!window.FfrmVorelCollection->findChild<QAction *>(QStringLiteral("acnGoToColnect"))->isEnabled());

        // Created only now, so it counts just the messages that help causes.
        RecordingPrompt prompt;
        // A build may or may not have the manual in place. With it, exactly one link to the start
        // page must be caught; without it, exactly one message must appear.
        const bool shipped = QFile::exists(ManualStartPage());
        auto *help = window.findChild<QAction *>(QStringLiteral("acnHelpFile"));
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        help->trigger();
        if (shipped)
            QCOMPARE(FCatcher.urls, QList<QUrl>{QUrl::fromLocalFile(ManualStartPage())});
        else
            QCOMPARE(prompt.shown.size(), 1);
    }
};

// Widgets need a full QApplication, which the GUI-less main does not create.
QTEST_MAIN(TestShellRibbon)
#include "tst_shellribbon.moc"
