/*
 * Drives the first-run database dialog through its own widgets, found by object name, and checks
 * what it leaves in Settings, on disk and in the data module. The two data modules are made once
 * and shared, while init() resets the default folder, the settings paths and the language before
 * each test. A test that ends with an open database has to close both connections itself, because
 * the next init() removes the folder the file is in.
 */
#include "database/DataModuleVorelon.h"
#include "database/OpenDatabase.h"
#include "database/ui/FormVorelDlgStartSelectDatabase.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

class TestFirstRunDialog : public QObject {
    Q_OBJECT

    TDMTarnel *FTarnel = nullptr;
    TDMVorelon *FDm = nullptr;

private slots:
    void initTestCase()
    {
        FTarnel = new TDMTarnel(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        FDm = new TDMVorelon;
    }
    void cleanupTestCase()
    {
        // Deleted in reverse order of creation, so FTarnel exists for the whole life of FDm.
        delete FDm;
        delete FTarnel;
    }
    void init()
    {
        failOnAnyWarning();
        // What the dialog proposes depends on this folder: a default file left by an earlier test
        // would switch it from creating to opening.
        QDir(DefaultDatabaseFolder()).removeRecursively();
        // The closing slash is needed, since the ini name is appended directly on the next line.
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        // The German test changes the language; without this reset, later tests that compare
        // English texts would depend on the order they run in.
        FTarnel->siLangDispatcher.setActiveLanguage(1);
    }

    void missingFolderIsCreatedAndNewIsProposed()
    {
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        const auto *newDatabase = dialog.findChild<QRadioButton *>(QStringLiteral("rbNewDatabase"));
        auto *openDatabase = dialog.findChild<QRadioButton *>(QStringLiteral("rbOpenDatabase"));
        const auto *newPath = dialog.findChild<QLineEdit *>(QStringLiteral("dbeNewDatabase"));
        const auto *openPath = dialog.findChild<QLineEdit *>(QStringLiteral("dbeOpenDatabase"));
        QVERIFY(newDatabase && openDatabase && newPath && openPath);
        // init() removed the folder, so it can only be there because the dialog made it.
        QVERIFY(QDir(DefaultDatabaseFolder()).exists());
        QVERIFY(newDatabase->isChecked());
        QCOMPARE(newPath->text(), DefaultDatabaseFile());
        QVERIFY(newPath->isEnabled());
        QVERIFY(!openPath->isEnabled());

        // On its round mark: the click area ends with the caption, not the row.
        QTest::mouseClick(openDatabase, Qt::LeftButton, {}, QPoint(6, openDatabase->height() / 2));
        // The path fields follow the radio buttons: the field of the chosen button is enabled and
        // the other is disabled.
        QVERIFY(openDatabase->isChecked());
        QVERIFY(openPath->isEnabled());
        QVERIFY(!newPath->isEnabled());
    }

    void languageListFollowsTheScrollbarSetting()
    {
        // The setting has to be in place before a dialog is constructed. The first dialog keeps
        // its touch policy although the mode changes to 0 before the policy is read.
        Settings.ScrollbarMode = 2; // Touch
        TfrmVorelDlgStartSelectDatabase touch;
        Settings.ScrollbarMode = 0;
        TfrmVorelDlgStartSelectDatabase classic;
        const auto policy = [](QDialog &dialog) {
            return dialog.findChild<QComboBox *>(QStringLiteral("cbAplicationLanguage"))->view()->verticalScrollBarPolicy();
        };
        QCOMPARE(policy(touch), Qt::ScrollBarAlwaysOff);
        QCOMPARE(policy(classic), Qt::ScrollBarAsNeeded);
    }

    void existingDefaultFileIsOfferedForOpening()
    {
        // init() removed the folder, and QFile does not create missing folders.
        QDir().mkpath(DefaultDatabaseFolder());
        QFile file(DefaultDatabaseFile());
        // An empty file will do, because the dialog is only shown here and never told to open it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        const auto *openDatabase = dialog.findChild<QRadioButton *>(QStringLiteral("rbOpenDatabase"));
        const auto *newPath = dialog.findChild<QLineEdit *>(QStringLiteral("dbeNewDatabase"));
        const auto *openPath = dialog.findChild<QLineEdit *>(QStringLiteral("dbeOpenDatabase"));
        QVERIFY(openDatabase && newPath && openPath);
        QVERIFY(openDatabase->isChecked());
        QCOMPARE(openPath->text(), DefaultDatabaseFile());
        QVERIFY(openPath->isEnabled());
        QVERIFY(!newPath->isEnabled());
    }

    void germanRetextsTheOpenDialogAtOnce()
    {
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        auto *language = dialog.findChild<QComboBox *>(QStringLiteral("cbAplicationLanguage"));
        const auto *openDatabase = dialog.findChild<QRadioButton *>(QStringLiteral("rbOpenDatabase"));
        QVERIFY(language && openDatabase);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome to Vorelia 2023"));
        // German is the second language offered.
        QTest::keyClick(language, Qt::Key_Down);
        QCOMPARE(language->currentText(), QStringLiteral("German"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Willkommen bei Vorelia 2023"));
        QCOMPARE(openDatabase->text(), QStringLiteral("Vorhandene Datenbank öffnen"));
        // The language number is not the position in the list: German is the second entry but has
        // number 10.
        QCOMPARE(Settings.ApplicationLanguage, 10);
        QCOMPARE(dialog.SelectedLanguage(), 10);
    }

    void closeLeavesNoDatabaseIni()
    {
        TfrmVorelDlgStartSelectDatabase dialog;
        auto *close = dialog.findChild<QPushButton *>(QStringLiteral("btnClose"));
        QVERIFY(close);
        // exec() blocks in its own event loop, so the click is queued beforehand and runs once
        // that loop starts. With the button as context, the call is dropped if the button is
        // destroyed first.
        QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(Settings.IniDatabaseUserSettings));
    }

    void createWithSampleDataOpensTheNewDatabase()
    {
        RecordingPrompt prompt;
        // Answers the sample data question with yes; the prompt has to exist before OK is clicked.
        prompt.yesNoAnswer = true;
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK"));
        QVERIFY(ok);
        // The results are read straight after this call, so creating and opening the database must
        // finish within the click.
        QTest::mouseClick(ok, Qt::LeftButton);
        // If the dialog was not accepted, the messages it showed are printed as the reason.
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(prompt.shown.join('\n')));
        QVERIFY(!dialog.isVisible());
        QVERIFY(prompt.shown.contains(QStringLiteral("yesno: Add a sample data to the new database?")));
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("Vorelia.fdb"));
        QVERIFY(QFile::exists(Settings.IniDatabaseUserSettings));
        // FDm outlives this test, so its connections would stay open on a file that the next
        // init() removes.
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
    }

    // A name typed without the extension is made as "<name>.fdb", and that
    // file is the one opened.
    void typedNameWithoutExtensionOpensTheFileMade()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = false;
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("dbeNewDatabase"));
        QVERIFY(path);
        // The field starts out with the proposed default path, and typing would add to it.
        path->clear();
        // The name is joined on directly, so this relies on DefaultDatabaseFolder() ending in a
        // separator.
        QTest::keyClicks(path, DefaultDatabaseFolder() + QStringLiteral("My stamps"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(prompt.shown.join('\n')));
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("My stamps.fdb"));
        QVERIFY(FDm->FDConnection1.Connected());
        // The typed name itself must not be left behind as a second file beside "My stamps.fdb".
        QVERIFY(!QFile::exists(DefaultDatabaseFolder() + QStringLiteral("My stamps")));
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
    }
};

// The dialog's widgets need a full application object, so the GUI-less main used by other tests
// will not do.
QTEST_MAIN(TestFirstRunDialog)
#include "tst_firstrundialog.moc"
