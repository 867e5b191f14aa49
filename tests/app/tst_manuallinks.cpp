// F1 in the running main window opens the manual's start page; the
// synchronisation dialog's "Manual" opens the printed synchronisation manual.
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
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Sends simulated input to the running main window and checks which local files it asks the
// desktop to open. A handler registered for the "file" scheme diverts those requests into a list,
// so no viewer starts and each test compares the whole list with the one URL it expects. The
// database, the settings and the handler are set up once and shared, while the list is emptied
// before each test. Each test shows a window of its own and goes on only once its collection form
// exists.
class ManualUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by the name "open" given to setUrlHandler, so it has to stay an
    // invokable slot taking one QUrl.
    void open(const QUrl &url) { urls << url; }
};

class TestManualLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMTarnel> FTarnel;
    // Declared before FList, which is built on it: members are destroyed in reverse order, so the
    // list goes first.
    std::unique_ptr<TDMVorelon> FVorelon;
    std::unique_ptr<TDMVorelList> FList;
    std::unique_ptr<TDMVorelTemp> FTemp;
    ManualUrlCatcher FCatcher;

    // Returns null when the window does not become active or the collection form does not appear
    // in time. Callers verify the pointer, since QVERIFY cannot be used in a function that returns
    // a value.
    std::unique_ptr<TfrmVorelMain> shownWindow()
    {
        auto window = std::make_unique<TfrmVorelMain>(ProgramMainWindowHooks(*FVorelon, *FList));
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return {};
        if (!QTest::qWaitFor([&window] { return window->FfrmVorelCollection != nullptr; }))
            return {};
        return window;
    }

private slots:
    void initTestCase()
    {
        FTarnel = std::make_unique<TDMTarnel>(QString());
        FVorelon = std::make_unique<TDMVorelon>();
        FList = std::make_unique<TDMVorelList>(*FVorelon);
        FTemp = std::make_unique<TDMVorelTemp>();
        Settings = TSettings();
        SeedIdentityValues(Settings);
        SetUserFilePaths(Settings);
        // Joined without a separator, so UserStuffPath must already be set here and end in one.
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        RecordingPrompt prompt;
        const QString path = TestPaths::freshFolder(QStringLiteral("db")) + QStringLiteral("/Manual.fdb");
        QVERIFY2(CreateDatabaseFile(path, false, FVorelon->FDConnection2, &FVorelon->FDConnection1),
                 qPrintable(prompt.shown.join(u'\n')));
        AddDatabaseToList(path, true);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FCatcher, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init()
    {
        failOnAnyWarning();
        // The tests compare the complete list, so a URL left by the previous test would fail the
        // next one.
        FCatcher.urls.clear();
    }

    void f1OpensTheStartPage()
    {
        QVERIFY2(QFile::exists(ManualStartPage()), qPrintable(ManualStartPage()));
        const auto window = shownWindow();
        QVERIFY(window);
        QTest::keyClick(window.get(), Qt::Key_F1);
        QCOMPARE(FCatcher.urls, QList<QUrl>{QUrl::fromLocalFile(ManualStartPage())});
    }

    void synchroManualOpensThePrintedPage()
    {
        // The program looks for "<its name>SynchroManual.pdf" beside itself:
        // this test is the program here, so it gets a copy of the built one.
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/voreliaSynchroManual.pdf");
        QVERIFY2(QFile::exists(built), qPrintable(built));
        const QFileInfo program(QCoreApplication::applicationFilePath());
        // completeBaseName drops only the last suffix: tst_manuallinks.exe gives
        // tst_manuallinksSynchroManual.pdf.
        const QString named =
            program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral("SynchroManual.pdf");
        // QFile::copy does not overwrite, so a copy left by an aborted run would make the next
        // step fail.
        QFile::remove(named);
        QVERIFY(QFile::copy(built, named));
        Settings.SynchroDontShowManual = false;

        const auto window = shownWindow();
        QVERIFY(window);
        auto *synchro = window->FfrmVorelCollection->findChild<QAction *>(QStringLiteral("acnSynchro"));
        QVERIFY(synchro);
        bool clicked = false;
        // Armed before the trigger, because trigger() returns only after the modal dialog closes;
        // the timer fires inside the dialog's own event loop and closes it.
        QTimer::singleShot(200, this, [&clicked] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            if (auto *manual = dialog->findChild<QPushButton *>(QStringLiteral("btnHelp")); manual && manual->isVisible()) {
                QTest::mouseClick(manual, Qt::LeftButton);
                clicked = true;
            }
            dialog->close();
        });
        synchro->trigger();
        // Removed before the checks, as a failed check leaves the function at once.
        QFile::remove(named);
        QVERIFY(clicked);
        QCOMPARE(FCatcher.urls, QList<QUrl>{QUrl::fromLocalFile(named)});
    }
};

QTEST_MAIN(TestManualLinks)
#include "tst_manuallinks.moc"
