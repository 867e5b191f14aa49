/*
 * Checks the values a settings object starts with, the folders and ini paths built for the user,
 * and the masking of floating-point traps. The path tests work on real folders below the documents
 * location and hand a local TSettings to SetUserFilePaths. They provoke failures by putting a file
 * where a folder should go, so each test needs the clean start that init gives it.
 */
#include "framework/TarnSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cfenv>
#include <cmath>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Creates the parent folders and then an empty file at the path itself, so that no folder of that
// name can be made later. It must return void, because QVERIFY leaves with a plain return.
void blockWithFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Removes everything in the documents location, so a blocking file left by one test cannot
        // decide the next.
        QDir(documentsFolder()).removeRecursively();
    }

    void newObjectHoldsEmptyValues()
    {
        const TSettings fresh;
        // The memory of a global is zeroed before its constructor runs, that of a local is not.
        // Checking both catches a member without an initial value.
        for (const TSettings *s : std::initializer_list<const TSettings *>{&Settings, &fresh}) {
            QCOMPARE(s->ApplicationLanguage, 0);
            QVERIFY(s->SkinName.isEmpty());
            QVERIFY(!s->SortOmitWord.has_value());
            QCOMPARE(s->PageSize, 0);
            QCOMPARE(s->DropBoxSynchroRedirectPort, 0);
            QVERIFY(!s->ShowStartingTips);
            QVERIFY(!s->SortCatalogNoAsInteger);
            QVERIFY(s->UserStuffPath.isEmpty());
        }
    }

    void userFilePathsBelowDocuments()
    {
        TSettings s;
        // The group only enters the names of the two grid files, as in GridCustom_2023.ini.
        s.AppGroup = QStringLiteral("2023");
        QVERIFY(SetUserFilePaths(s));
        const QString user = documentsFolder() + QStringLiteral("/Vorelia/");
        QCOMPARE(s.UserStuffPath, user);
        QCOMPARE(s.UserReporsPath, user + "Reports/");
        QCOMPARE(s.UserExportsPath, user + "Exports/");
        QVERIFY(QFileInfo(s.UserReporsPath).isDir());
        QVERIFY(QFileInfo(s.UserExportsPath).isDir());
        QCOMPARE(s.IniGeneralUserSettings, user + "General.ini");
        QCOMPARE(s.IniGridUserSettings, user + "GridCustom_2023.ini");
        QCOMPARE(s.IniGridUserSettingsDefault, user + "GridDefault_2023.ini");
        QCOMPARE(s.IniExportTXTUserSettings, user + "ExportTXT.ini");
        QCOMPARE(s.IniExportHTMLUserSettings, user + "ExportHTML.ini");
        QCOMPARE(s.IniUserFilters, user + "SearchFilters.ini");
        QVERIFY(s.IniDatabaseUserSettings.isEmpty());
    }

    void folderThatCannotBeCreatedStaysEmpty()
    {
        // One blocked subfolder is no overall failure: the call still returns true and only the
        // path of that folder stays empty.
        blockWithFile(documentsFolder() + QStringLiteral("/Vorelia/Reports"));
        TSettings s;
        QVERIFY(SetUserFilePaths(s));
        QVERIFY(s.UserReporsPath.isEmpty());
        QVERIFY(!s.UserExportsPath.isEmpty());
        QVERIFY(!s.IniGeneralUserSettings.isEmpty());
    }

    void noUserFolderSetsNoFiles()
    {
        // Here the base folder itself is blocked, so the call returns false and sets no path at
        // all.
        blockWithFile(documentsFolder() + QStringLiteral("/Vorelia"));
        TSettings s;
        QVERIFY(!SetUserFilePaths(s));
        QVERIFY(s.UserStuffPath.isEmpty());
        QVERIFY(s.UserReporsPath.isEmpty());
        QVERIFY(s.UserExportsPath.isEmpty());
        QVERIFY(s.IniGeneralUserSettings.isEmpty());
        // A subfolder name appended to an empty base would be a relative path and create Reports
        // in the current directory.
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/Reports")));
    }

    void floatingPointTrapsOffFromTheStart()
    {
        // Has to run before divisionByZeroGivesInfinity, which masks the traps itself. Tests run
        // in the order of their declaration.
        QCOMPARE(fegetexcept(), 0);
#if defined(__x86_64__) || defined(__i386__)
        // SSE keeps its own mask, and in the opposite sense: a set bit means the trap is off, so
        // all mask bits must be set.
        QCOMPARE(_mm_getcsr() & _MM_MASK_MASK, unsigned(_MM_MASK_MASK));
#endif
    }

    void divisionByZeroGivesInfinity()
    {
        // Turns the traps on so that the masking has something to undo. If it failed, the
        // divisions below would end the program with a signal.
        feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
        MaskFloatingPointExceptions();
        QCOMPARE(fegetexcept(), 0);
        // Volatile keeps the compiler from working out the results at build time.
        volatile double zero = 0.0;
        volatile double one = 1.0;
        QVERIFY(std::isinf(one / zero));
        QVERIFY(std::isnan(zero / zero));
        QVERIFY(std::isinf(1e308 * (one * 10.0)));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
