// Pictures of what a new collector sees first, in English and German, at
// 1600 x 1000 and at the default window size: the Home page, the main window
// on the Collections page with its right pane, the backup and restore
// dialogs, the settings dialog and the search results form with rows.
// Runs only when VORELIA_SCREENSHOT_DIR names the folder to write them to;
// offscreen, or on a private X server with a window manager when
// VORELIA_SCREENSHOT_XVFB is set.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/FormVorelSettingsMain.h"
#include "app/ui/MainWindowHooks.h"
#include "database/DatabaseMaintenance.h"
#include "database/ui/FormVorelDatabaseBackupRestore.h"
#include "framework/ui/ApplicationLiveTexts.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "support/WindowManagerDisplay.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QToolButton>

// Opens the program's windows over the database of a SampleDatabaseRun and writes a grab of each
// as a PNG file. initTestCase reads the target folder and opens the database once; each data row
// then builds a new main window, visits two of its pages, and opens the dialogs and the results
// form in turn. The rows share FRun and the global Settings, so a row resets the settings before
// opening its window and puts the language back to English at its end. main may start a private
// display before the application object exists.
class TestFirstDayScreenshots : public QObject {
    Q_OBJECT

    QString FShots;
    SampleDatabaseRun FRun;

    // A failing QVERIFY returns only from save; the caller goes on, though the test is still
    // marked failed.
    void save(QWidget &widget, const QString &name)
    {
        // The platform name goes into the file name, so offscreen and xcb runs can share one
        // folder without overwriting each other, e.g. home-english-default-offscreen.png.
        const QString platform = QGuiApplication::platformName();
        QVERIFY(widget.grab().save(QDir(FShots).filePath(name + QLatin1Char('-') + platform + QStringLiteral(".png"))));
    }

    // Catalogue rows as a search brings them, each with a picture.
    void fillResults()
    {
        TMemTable &results = FRun.Temp->cdsImportStampData;
        // The table belongs to FRun and outlives a data row, so only the first row to get here
        // fills it.
        if (results.RecordCount() > 0)
            return;
        // One flat picture is encoded to PNG in memory and reused for all twelve rows.
        QImage image(120, 96, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QStringList names = {QStringLiteral("Zeppelin over the Alps"), QStringLiteral("Europa 2019 - National Birds"),
                                   QStringLiteral("Christmas"), QStringLiteral("Definitive Issue: Castles and Palaces")};
        for (int i = 0; i < 12; ++i) {
            // Names repeat every four rows while the numbers run on: i = 5 takes the second name,
            // "Europa 2019 - National Birds", with year 2015 and Michel number 1205.
            const QString name = names.at(i % names.size());
            results.Append();
            results.SetValue("ID", QStringLiteral("{row%1}").arg(i));
            results.SetValue("UNIQUE_NUMBER", QString::number(800000 + i));
            results.SetValue("NAME", name);
            results.SetValue("NAME_YEAR", name + QStringLiteral("  (%1)  ").arg(2010 + i));
            results.SetValue("ISSUED_YEAR", QString::number(2010 + i));
            results.SetValue("COU_NAME", i % 2 ? QStringLiteral("Switzerland") : QStringLiteral("United Kingdom"));
            results.SetValue("MICHEL_NUMBER", QString::number(1200 + i));
            results.SetValue("MICHEL_NUMBER_K", 1200 + i);
            results.SetValue("IMAGE_EXISTS", true);
            results.SetValue("IMAGE", bytes);
            results.SetValue("IMAGE_ADD_EXISTS", false);
            // Varies the marks between rows: 0, 3, 6 and 9 get 1 in IN_COLLECTION, and 0, 4 and 8
            // are checked, so row 0 has both.
            results.SetValue("IN_COLLECTION", i % 3 == 0 ? 1 : -1);
            results.SetValue("CHECKED", i % 4 == 0);
            results.Post();
        }
    }

private slots:
    void initTestCase()
    {
        FShots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        // QSKIP in initTestCase skips the test functions as well, so a run without the folder
        // writes nothing.
        if (FShots.isEmpty())
            QSKIP("VORELIA_SCREENSHOT_DIR is not set");
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        InstallLiveTexts();
        Settings.ShowStartingTips = false;
    }

    void mainWindowAndBackupDialogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size"); // empty: the default window
        // Two languages times two sizes give four rows; a default QSize() is invalid, which is
        // what isValid() tests later.
        for (const auto &[name, language] : {std::pair{"english", 1}, std::pair{"german", 10}}) {
            QTest::addRow("%s-1600x1000", name) << language << QSize(1600, 1000);
            QTest::addRow("%s-default", name) << language << QSize();
        }
    }

    void mainWindowAndBackupDialogs()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Each window opens as on a first run: the place an earlier one saved is gone.
        SampleDatabaseRun::ResetSettings();
        QFile::remove(Settings.IniGeneralUserSettings);
        Settings.ShowStartingTips = false;
        Settings.ApplicationLanguage = language;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(language);
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        // Under xcb a window manager adds a frame, which resize() does not count, so the large
        // size is reached by maximizing instead.
        const bool framed = QGuiApplication::platformName() == QLatin1String("xcb");
        if (size.isValid() && framed)
            window.setWindowState(Qt::WindowMaximized);
        else if (size.isValid())
            window.resize(size);
        else if (QGuiApplication::primaryScreen()->size().height() < 850)
            window.resize(1200, 770); // the offscreen platform's own screen is too small for the default
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgHome")), Qt::LeftButton);
        QTest::qWait(500);
        save(window, QStringLiteral("home-") + tag);
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("nbgCollections")), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelCollection->isVisible());
        QTest::qWait(1500); // the browser fills its pictures after it is shown
        save(window, QStringLiteral("main-window-") + tag);

        TDatabaseMaintenance maintenance(*FRun.Vorelon);
        // Type 1 gives the backup picture and 2 the restore picture; FFormType is set before
        // show().
        for (int type : {1, 2}) {
            TfrmVorelDatabaseBackupRestore dialog(*FRun.Vorelon, maintenance, &window);
            dialog.FFormType = type;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::qWait(200);
            save(dialog, (type == 1 ? QStringLiteral("backup-") : QStringLiteral("restore-")) + tag);
        }
        {
            TfrmVorelSettings dialog(TSettingsDialogHost{}, &window);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::qWait(200);
            save(dialog, QStringLiteral("settings-") + tag);
        }
        fillResults();
        {
            TfrmVorelImportDataFromWeb results(*FRun.Temp, Settings);
            if (size.isValid() && framed)
                results.setWindowState(Qt::WindowMaximized);
            else if (size.isValid())
                results.resize(size);
            results.show();
            QVERIFY(QTest::qWaitForWindowExposed(&results));
            QTest::qWait(500);
            save(results, QStringLiteral("results-") + tag);
        }
        // Called by hand while the window and the data modules in FRun still exist.
        window.FormDestroy();
        Settings.ApplicationLanguage = SilTranslator::EnglishLanguage;
        FRun.Tarnel->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage);
    }
};

int main(int argc, char **argv)
{
    // Declared before the application object, so it also outlives it.
    WindowManagerDisplay display(1600, 1000);
    // Both variables are needed: without a target folder the test skips itself and no X server is
    // worth starting.
    if (!qEnvironmentVariableIsEmpty("VORELIA_SCREENSHOT_XVFB") && !qEnvironmentVariableIsEmpty("VORELIA_SCREENSHOT_DIR")) {
        const QString missing = display.Start();
        if (!missing.isEmpty()) {
            fprintf(stderr, "%s\n", qPrintable(missing));
            return 1;
        }
    }
    // Created after the display has started, because Qt picks its platform and connects to it in
    // this constructor.
    QApplication app(argc, argv);
    TestFirstDayScreenshots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firstdayscreenshots.moc"
