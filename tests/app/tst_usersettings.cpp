/*
 * Checks how user settings travel between TSettings, the ini file and the secret store through
 * MngUserSettings, called to load, save or reset. A typical test writes an ini file, loads it into
 * fresh settings, and compares either the fields or the file left by a later save. Python's
 * configparser serves as an independent reader of that file. The ini path and the secret store are
 * shared by the tests, so init removes the one and empties the other before each test.
 */
#include "app/OmitWordList.h"
#include "app/UserSettings.h"
#include "framework/SecretStore.h"
#include "support/RecordingPrompt.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

QString readAll(const QString &path)
{
    // Opened without QIODevice::Text, so "\r\n" stays as it is in the file;
    // oldLastCheckDateIsForgottenOnce looks for it.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Replaces the whole file. QVERIFY leaves its function by a plain return, so this helper has to
// return void.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Section "Main" as Python's configparser (raw) reads it.
QMap<QString, QString> readWithConfigParser(const QString &path)
{
    QProcess python;
    // RawConfigParser does no % interpolation, and optionxform=str keeps the keys from being
    // lower-cased, so both sides compare as written. Only standard output is read: if the script
    // raises, for instance because "Main" is absent or a key occurs twice, the map comes back
    // empty and the comparison in the caller fails.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.RawConfigParser()\nc.optionxform=str\n"
                                 "c.read(sys.argv[1],encoding='utf-8')\n"
                                 "[print(k+'\\t'+v) for k,v in c['Main'].items()]"),
                  path});
    python.waitForFinished();
    QMap<QString, QString> values;
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // The piece after the last newline has no tab and is skipped. A key with an empty value
        // still has its tab, so it enters the map with an empty string.
        if (tab > 0)
            values.insert(line.left(tab), line.mid(tab + 1));
    }
    return values;
}

}

class TestUserSettings : public QObject {
    Q_OBJECT
private:
    MemorySecretStore FSecrets;
    // Each call builds a new context, but they all point at the same FSecrets, so a token saved
    // through one context can be loaded through the next. The geometry and the database path
    // return in the expected values of defaultsOfEveryKeyAfterLoadAndSave.
    UserSettingsContext context()
    {
        UserSettingsContext c;
        c.DatabasePath = QStringLiteral("/data/stamps/");
        c.Secrets = &FSecrets;
        c.WindowGeometry = QRect(10, 20, 800, 600);
        return c;
    }
    TSettings freshSettings()
    {
        TSettings s;
        s.AppGroup = QStringLiteral("2023");
        // -1 means that no language is chosen yet, so a load takes the one in the file, or 1 if
        // the file names none.
        s.ApplicationLanguage = -1;
        return s;
    }
    // Works out the path on throwaway settings, so that a test can write or remove the file before
    // its first load.
    QString generalIni()
    {
        TSettings s = freshSettings();
        SetUserFilePaths(s);
        return s.IniGeneralUserSettings;
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The file and the store go together: a save puts the token into the store and the other
        // values into the file, so a leftover of either would leak into the next test.
        QFile::remove(generalIni());
        FSecrets = MemorySecretStore();
    }

    void userFilesAreNamedInTheUserFolder()
    {
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        QVERIFY(s.UserStuffPath.endsWith(QLatin1String("/Documents/Vorelia/")));
        // The two grid files carry the AppGroup from freshSettings in their names; the filter file
        // has no such part.
        QCOMPARE(s.IniGridUserSettings, s.UserStuffPath + QStringLiteral("GridCustom_2023.ini"));
        QCOMPARE(s.IniGridUserSettingsDefault, s.UserStuffPath + QStringLiteral("GridDefault_2023.ini"));
        QCOMPARE(s.IniUserFilters, s.UserStuffPath + QStringLiteral("SearchFilters.ini"));
    }

    // A load of an empty file gives every default; the save then writes each
    // key as configparser reads it.
    void defaultsOfEveryKeyAfterLoadAndSave()
    {
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        UserSettingsContext c = context();
        // The save stores the active navigation group as START_MODULE, which is why 2 is expected
        // below and again after the second load.
        c.ActiveNavigationGroup = 2;
        MngUserSettings(gaSave, c, s);

        // Some values come from the context and not from a fixed default: the three folders from
        // DatabasePath, START_MODULE from ActiveNavigationGroup, and APP_POSITION_* from
        // WindowGeometry, where QRect(10, 20, 800, 600) gives left 10, top 20, width 800 and
        // height 600.
        const QMap<QString, QString> expected{
            {"MULTI_TREATING", "0"}, {"APPLICATION_LANGUAGE", "1"}, {"FIRTS_RUN", "0"}, {"CURRENCY", "$"},
            {"DISPLAY_FORMAT_INDEX", "0"}, {"DISPLAY_FORMAT_SHOW", ",0.00## $;-,0.00## $"},
            {"SKIN_NAME", "Office2010Blue"}, {"SKIN_STYLE", "1"}, {"SCROLLBAR_MODE", "0"},
            {"CHECK_UPDATE_LAST_NEW_FORMAT", "0"}, {"CHECK_UPDATE_LAST", ""}, {"CHECK_UPDATE", "1"},
            {"SORT_NAME", "0"}, {"SORT_SERIES", "0"}, {"SORT_CATALOG", "1"},
            {"SORT_OMIT_WORDS", JoinOmitWords(DefaultOmitWords())}, {"DATABASE_FOLDER", "/data/stamps/"},
            {"BACKUP_FOLDER", "/data/stamps/"}, {"SYNCHRO_TEMP_FOLDER", "/data/stamps/"}, {"START_HOME", "0"},
            {"START_MODULE", "2"}, {"SHOW_STARTING_TIPS", "1"}, {"CONFORMATION_DELETE", "1"},
            {"CONFORMATION_CLOSE_APPLICATION", "0"}, {"CONFORMATION_EDITING_ONE_BY_ONE", "1"},
            {"MAIN_DATASET_STATUS_EDIT", "1"}, {"MAIN_DATASET_DBLCLICK_TABLE_EDIT", "1"},
            {"SAVE_VAPI_SEARCH_PARAMETERS", "0"}, {"KEEP_VAPI_SEARCH_RESULTS", "0"},
            {"QUICK_FILTER_VIEW_BY_DEFAULT_PARAMETER", "0"}, {"RENAME_CATALOG", ""}, {"RENAME_CATALOG2", ""},
            {"RENAME_CUSTOM1", ""}, {"RENAME_CUSTOM2", ""}, {"RENAME_CUSTOM3", ""},
            {"APP_POSITION_MAXIMIZED", "0"}, {"APP_POSITION_LEFT", "10"}, {"APP_POSITION_TOP", "20"},
            {"APP_POSITION_HEIGHT", "600"}, {"APP_POSITION_WIDTH", "800"}, {"PIC_DLG_POSITION_LEFT", "0"},
            {"PIC_DLG_POSITION_TOP", "0"}, {"PIC_DLG_POSITION_HEIGHT", "0"}, {"PIC_DLG_POSITION_WIDTH", "0"},
            {"SUBMIT_NAME", ""}, {"SUBMIT_EMAIL", ""}, {"COLNECT_USERNAME", ""},
            {"AUCTIONS_CLOSE_AFTER_SEARCH", "0"}, {"CATALOG_MAPPING_FIELD_CATALOG", "0"},
            {"CATALOG_MAPPING_FIELD_CATALOG_2", "0"}, {"CATALOG_MAPPING_FIELD_CUSTOM_1", "0"},
            {"CATALOG_MAPPING_FIELD_CUSTOM_2", "0"}, {"SYNCHRO_DROPBOX_TOKEN", ""},
            {"SYNCHRO_DONT_SHOW_MANUAL", "0"}, {"SYNCHRO_DISABLE_NOTIFICATIONS", "0"},
            {"ONLINE_AUCTION_EBAY", "chkebay_com"}, {"ALWAYS_SHOW_HQ_IMAGES", "1"},
            {"SHOW_HINTS_CUSTOM_STATUSES", "1"}, {"SYNCHRO_DROPBOX_REDIRECT", "http://127.0.0.1:8881/"},
            {"SYNCHRO_DROPBOX_REDIRECT_IP", "127.0.0.1"}, {"SYNCHRO_DROPBOX_REDIRECT_PORT", "8881"},
            {"SUBMIT_FTP_HOST", ""}, {"SUBMIT_FTP_PORT", "21"}, {"SUBMIT_FTP_USER", ""}, {"SUBMIT_FTP_PASSWORD", ""},
            {"SUBMIT_FTP_ALLOW_PLAIN", "0"}, {"SUBMIT_GUIDELINES_ADDRESS", ""}, {"SUBMIT_EMAIL_ADDRESS", ""},
            {"SUBMIT_FORM_ADDRESS", ""}};
        const QMap<QString, QString> written = readWithConfigParser(s.IniGeneralUserSettings);
        // The "<missing>" fallback tells an absent key from one that is present but empty, as many
        // of the expected values are empty.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(written.value(it.key(), QStringLiteral("<missing>")) == it.value(), qPrintable(it.key()));
        // The loop finds missing or wrong keys only; the equal count also rules out extra ones. A
        // new key in the save therefore needs an entry in the map above.
        QCOMPARE(written.size(), expected.size());

        TSettings again = freshSettings();
        MngUserSettings(gaLoad, context(), again);
        QCOMPARE(again.StartModule, 2);
        QCOMPARE(again.FirstRun, false);
        QCOMPARE(again.SortOmitWord->size(), 42);
    }

    // A reset gives the same values as loading an empty file, except that CheckUpdate is taken
    // from the file if the key is there, and becomes 2 if it is not. A load without the key gives
    // 1.
    void resetMatchesLoadExceptTheUpdateCheck()
    {
        TSettings loaded = freshSettings();
        MngUserSettings(gaLoad, context(), loaded);
        TSettings reset = freshSettings();
        MngUserSettings(gaDefault, context(), reset);
        QCOMPARE(reset.SkinName, loaded.SkinName);
        QCOMPARE(reset.DisplayFormatShow, loaded.DisplayFormatShow);
        QCOMPARE(reset.SortOmitWord, loaded.SortOmitWord);
        QCOMPARE(reset.DropBoxSynchroRedirectPort, loaded.DropBoxSynchroRedirectPort);
        QCOMPARE(loaded.CheckUpdate, 1);
        QCOMPARE(reset.CheckUpdate, 2); // no CHECK_UPDATE in the file

        // The same settings object is reset again, so the 2 from the first reset has to give way
        // to the 4 in the file.
        writeFile(generalIni(), "[Main]\nCHECK_UPDATE=4\n");
        MngUserSettings(gaDefault, context(), reset);
        QCOMPARE(reset.CheckUpdate, 4);
    }

    // A file without CHECK_UPDATE_LAST_NEW_FORMAT holds a date in the old form, which the load
    // drops. The same load writes the marker key, so a date stored afterwards survives the next
    // load. It is the presence of the key that counts, as its value is 0.
    void oldLastCheckDateIsForgottenOnce()
    {
        writeFile(generalIni(), "[Main]\r\nCHECK_UPDATE_LAST=12.03.2021\r\n");
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        QCOMPARE(s.LastCheckUpdate, QString());
        const QString text = readAll(generalIni());
        QVERIFY(text.contains(QLatin1String("CHECK_UPDATE_LAST_NEW_FORMAT=0\r\n")));

        // The "=" in the search text keeps the replacement away from CHECK_UPDATE_LAST_NEW_FORMAT.
        // The date is put in front of whatever follows the "=", so the final comparison also needs
        // the first load to have left that value empty.
        writeFile(generalIni(), text.toUtf8().replace("CHECK_UPDATE_LAST=", "CHECK_UPDATE_LAST=2026-12-01"));
        TSettings second = freshSettings();
        MngUserSettings(gaLoad, context(), second);
        QCOMPARE(second.LastCheckUpdate, QStringLiteral("2026-12-01"));
    }

    void valuesReadBack_data()
    {
        // Each row is one line of the "Main" section, the name of the field to look at, and its
        // expected value as text. The names are matched in the if chain of valuesReadBack, so a
        // new name needs a branch there too.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("bool 0") << QByteArray("MAIN_DATASET_DBLCLICK_TABLE_EDIT=0") << "dblclick" << "false";
        QTest::newRow("bool any non-zero") << QByteArray("MAIN_DATASET_DBLCLICK_TABLE_EDIT=7") << "dblclick"
                                           << "true";
        // Here "yes" is not a number, so the key counts as unset and its default, true, applies.
        QTest::newRow("bool junk gives default") << QByteArray("MAIN_DATASET_DBLCLICK_TABLE_EDIT=yes")
                                                 << "dblclick" << "true";
        // The whole value has to be a number: "80a" is not cut down to 80.
        QTest::newRow("integer junk gives default") << QByteArray("SYNCHRO_DROPBOX_REDIRECT_PORT=80a")
                                                    << "port" << "8881";
        // The file has no DISPLAY_FORMAT_SHOW here, so the format is built from the currency, for
        // positive and for negative amounts.
        QTest::newRow("display format follows the currency") << QByteArray("CURRENCY=EUR") << "format"
                                                             << ",0.00## EUR;-,0.00## EUR";
        QTest::newRow("omit words split at blanks too") << QByteArray("SORT_OMIT_WORDS=the ;der ;los")
                                                        << "omit" << "the|der|los";
        // The sign-in listener never listens beyond this computer.
        QTest::newRow("redirect to another host refused")
            << QByteArray("SYNCHRO_DROPBOX_REDIRECT=http://evil.example:8881/") << "redirect"
            << "http://127.0.0.1:8881/";
        // Only the host is restricted; a port other than the default 8881 is kept.
        QTest::newRow("redirect on localhost kept") << QByteArray("SYNCHRO_DROPBOX_REDIRECT=http://localhost:9000/")
                                                    << "redirect" << "http://localhost:9000/";
        QTest::newRow("listen address on every interface refused")
            << QByteArray("SYNCHRO_DROPBOX_REDIRECT_IP=0.0.0.0") << "redirectip" << "127.0.0.1";
        QTest::newRow("listen address ::1 kept") << QByteArray("SYNCHRO_DROPBOX_REDIRECT_IP=::1") << "redirectip"
                                                 << "::1";
        // The value is a valid integer but above 65535, the highest TCP port, so it is replaced by
        // the default and not clipped.
        QTest::newRow("port out of range gives default") << QByteArray("SYNCHRO_DROPBOX_REDIRECT_PORT=70000")
                                                         << "port" << "8881";
        QTest::newRow("web service address") << QByteArray("WEB_SERVICE_URL=https://api.example.org/")
                                             << "webservice" << "https://api.example.org/";
        // Plain http is accepted for the loopback address, while the next row shows it refused for
        // another host. A refused address is replaced by the built-in one.
        QTest::newRow("web service on this machine") << QByteArray("WEB_SERVICE_URL=http://127.0.0.1:8080")
                                                     << "webservice" << "http://127.0.0.1:8080";
        QTest::newRow("web service in clear refused") << QByteArray("WEB_SERVICE_URL=http://api.example.org")
                                                      << "webservice" << "https://www.vorelia.example";
        // A path or query makes the address unfit as a base, whereas the single closing slash in
        // the "web service address" row is accepted and kept.
        QTest::newRow("web service with a path refused")
            << QByteArray("WEB_SERVICE_URL=https://api.example.org/x?y=1") << "webservice"
            << "https://www.vorelia.example";
        // The language branch does its own comparisons with fixed numbers, so the text in the last
        // column is not read.
        QTest::newRow("language kept when chosen") << QByteArray("APPLICATION_LANGUAGE=10") << "language"
                                                   << "-1>10";
    }
    void valuesReadBack()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, property);
        QFETCH(QString, value);
        writeFile(generalIni(), "[Main]\n" + line + "\n");
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        if (property == QLatin1String("dblclick"))
            QCOMPARE(s.MainDataSetDblClickTableEdit ? QStringLiteral("true") : QStringLiteral("false"), value);
        else if (property == QLatin1String("port"))
            QCOMPARE(QString::number(s.DropBoxSynchroRedirectPort), value);
        else if (property == QLatin1String("redirect"))
            QCOMPARE(s.DropBoxSynchroRedirect, value);
        else if (property == QLatin1String("redirectip"))
            QCOMPARE(s.DropBoxSynchroRedirectIP, value);
        else if (property == QLatin1String("format"))
            QCOMPARE(s.DisplayFormatShow, value);
        else if (property == QLatin1String("webservice"))
            QCOMPARE(s.WebServiceBaseUrl, value);
        else if (property == QLatin1String("omit"))
            QCOMPARE(s.SortOmitWord->join(QLatin1Char('|')), value);
        else if (property == QLatin1String("language")) {
            // freshSettings leaves the language at -1, so the 10 from the file is taken.
            QCOMPARE(s.ApplicationLanguage, 10);
            TSettings chosen = freshSettings();
            chosen.ApplicationLanguage = 3; // chosen in the first-run dialog
            int switchedTo = 0;
            UserSettingsContext c = context();
            // A language chosen before the load wins over the 10 in the file and is handed to this
            // callback. Starting switchedTo at 0 makes the final 3 prove that the call took place.
            c.SetLanguage = [&](int language) { switchedTo = language; };
            MngUserSettings(gaLoad, c, chosen);
            QCOMPARE(chosen.ApplicationLanguage, 3);
            QCOMPARE(switchedTo, 3);
        }
    }

    void omitWordsRoundTrip()
    {
        // These words contain the characters at which the list is split, a blank and a semicolon,
        // and also double quotes. They come back whole only if JoinOmitWords protects what
        // ParseOmitWords would otherwise treat as a separator or a quote.
        const QStringList words{QStringLiteral("the"), QStringLiteral("l' a"), QStringLiteral("x;y"),
                                QStringLiteral("say \"hi\"")};
        QCOMPARE(ParseOmitWords(JoinOmitWords(words)), words);
    }

    void tokenIsNeverInClearText()
    {
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        s.SynchroDropBoxToken = QStringLiteral("sl.SECRET-token-123");
        MngUserSettings(gaSave, context(), s);
        QVERIFY(!readAll(generalIni()).contains(QLatin1String("SECRET")));

        // Fresh settings hold no token, so the one found after this load must have come back
        // through FSecrets.
        TSettings again = freshSettings();
        MngUserSettings(gaLoad, context(), again);
        QCOMPARE(again.SynchroDropBoxToken, QStringLiteral("sl.SECRET-token-123"));

        // Saving an empty token has to delete the stored secret, not merely leave it unused.
        again.SynchroDropBoxToken.clear();
        MngUserSettings(gaSave, context(), again);
        QVERIFY(!FSecrets.ReadSecret(QLatin1String(DropBoxTokenKey)).has_value());
    }

    // Without a keyring the ini file holds neither the token nor a marker
    // that points at nothing, and the user is told once.
    void tokenWithoutKeyringIsKeptForTheRunOnly()
    {
        class NoKeyring final : public SecretStore {
        public:
            // Returning false reports that the secret was not stored, which is what leads the save
            // to warn the user.
            bool WriteSecret(const QString &, const QString &) override { return false; }
            std::optional<QString> ReadSecret(const QString &) override { return std::nullopt; }
            void DeleteSecret(const QString &) override {}
        } noKeyring;
        UserSettingsContext c = context();
        c.Secrets = &noKeyring;
        // It is handed to nobody: while it exists, the messages of the program land in its shown
        // list. It therefore has to be created before the saves.
        RecordingPrompt prompt;
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, c, s);
        s.SynchroDropBoxToken = QStringLiteral("sl.SECRET-token-123");
        MngUserSettings(gaSave, c, s);
        // The second save is deliberate: it fails to store the token again, yet the count below
        // allows one message only.
        MngUserSettings(gaSave, c, s);
        // The fallback "missing" makes the test insist that the key is written, with an empty
        // value.
        QCOMPARE(readWithConfigParser(generalIni()).value(QLatin1String(DropBoxTokenKey), QStringLiteral("missing")),
                 QString());
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith("information: ") && prompt.shown.first().contains("this run only"),
                 qPrintable(prompt.shown.first()));
        TSettings again = freshSettings();
        MngUserSettings(gaLoad, c, again);
        QCOMPARE(again.SynchroDropBoxToken, QString());
    }

    void oldClearTokenIsProtectedByTheNextSave()
    {
        writeFile(generalIni(), "[Main]\nSYNCHRO_DROPBOX_TOKEN=sl.OLD-clear-token\n");
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        // A value in the file that is no marker for the store is taken as the token itself, so
        // files with a clear token still load.
        QCOMPARE(s.SynchroDropBoxToken, QStringLiteral("sl.OLD-clear-token"));
        MngUserSettings(gaSave, context(), s);
        QVERIFY(!readAll(generalIni()).contains(QLatin1String("OLD-clear")));
        TSettings again = freshSettings();
        MngUserSettings(gaLoad, context(), again);
        QCOMPARE(again.SynchroDropBoxToken, QStringLiteral("sl.OLD-clear-token"));
    }

    void saveAppliesTheSkin()
    {
        TSettings s = freshSettings();
        MngUserSettings(gaLoad, context(), s);
        bool applied = false;
        UserSettingsContext c = context();
        // Set only on the context used for saving, so the flag can be raised by gaSave alone. It
        // is read right after the call, hence the skin must be applied before the save returns.
        c.ApplySkin = [&] { applied = true; };
        MngUserSettings(gaSave, c, s);
        QVERIFY(applied);
    }
};

// Runs with a QCoreApplication and needs no display, so the settings code tested here must do
// without widgets.
QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
