#include "database/DataModuleVorelon.h"
#include "database/OpenDatabase.h"
#include "database/ui/FormVorelDlgStartSelectDatabase.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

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
        delete FDm;
        delete FTarnel;
    }
    void init()
    {
        QDir(DefaultDatabaseFolder()).removeRecursively();
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        Settings.IniDatabaseUserSettings = Settings.UserStuffPath + QStringLiteral("Database.ini");
        FTarnel->siLangDispatcher.setActiveLanguage(1);
    }

    void missingFolderIsCreatedAndNewIsProposed()
    {
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        QVERIFY(QDir(DefaultDatabaseFolder()).exists());
        QVERIFY(dialog.rbNewDatabase->isChecked());
        QCOMPARE(dialog.dbeNewDatabase->text(), DefaultDatabaseFile());
        QVERIFY(dialog.dbeNewDatabase->isEnabled());
        QVERIFY(!dialog.dbeOpenDatabase->isEnabled());
    }

    void existingDefaultFileIsOfferedForOpening()
    {
        QDir().mkpath(DefaultDatabaseFolder());
        QFile file(DefaultDatabaseFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        QVERIFY(dialog.rbOpenDatabase->isChecked());
        QCOMPARE(dialog.dbeOpenDatabase->text(), DefaultDatabaseFile());
        QVERIFY(dialog.dbeOpenDatabase->isEnabled());
        QVERIFY(!dialog.dbeNewDatabase->isEnabled());
    }

    void germanRetextsTheOpenDialogAtOnce()
    {
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome to Vorelia 2023"));
        dialog.cbAplicationLanguage->setCurrentIndex(dialog.cbAplicationLanguage->findData(10));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Willkommen bei Vorelia 2023"));
        QCOMPARE(dialog.rbOpenDatabase->text(), QStringLiteral("Vorhandene Datenbank öffnen"));
        QCOMPARE(Settings.ApplicationLanguage, 10);
        QCOMPARE(dialog.SelectedLanguage(), 10);
    }

    void closeLeavesNoDatabaseIni()
    {
        TfrmVorelDlgStartSelectDatabase dialog;
        QTimer::singleShot(0, dialog.btnClose, &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dialog.FbOK);
        QVERIFY(!QFile::exists(Settings.IniDatabaseUserSettings));
    }

    void createWithSampleDataOpensTheNewDatabase()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = true;
        TfrmVorelDlgStartSelectDatabase dialog;
        dialog.show();
        dialog.btnOK->click();
        QVERIFY2(dialog.FbOK, qPrintable(prompt.shown.join('\n')));
        QVERIFY(prompt.shown.contains(QStringLiteral("yesno: Add a sample data to the new database?")));
        QCOMPARE(FDm->FDatabaseName, QStringLiteral("Vorelia.fdb"));
        QVERIFY(QFile::exists(Settings.IniDatabaseUserSettings));
        FDm->FDConnection1.Close();
        FDm->FDConnection2.Close();
    }
};

QTEST_MAIN(TestFirstRunDialog)
#include "tst_firstrundialog.moc"
