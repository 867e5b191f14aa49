// The submission's FTP settings in General.ini, read back with Python's
// configparser; the password only in the secret store.
#include "app/UserSettings.h"
#include "framework/SecretStore.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// Saves the settings, inspects the written file from outside the program, then loads them into a
// second object. One in-memory secret store lives as long as the test object and links the save to
// the later load.
class TestSubmitFtpSettings : public QObject {
    Q_OBJECT

    MemorySecretStore FSecrets;

    // Each call returns a new context, but all of them point to the same FSecrets, so a password
    // stored by a save is there for the next load.
    UserSettingsContext context()
    {
        UserSettingsContext c;
        c.DatabasePath = QStringLiteral("/data/stamps/");
        c.Secrets = &FSecrets;
        return c;
    }

    // Returns the SUBMIT_ entries of [Main] as key=value lines. Setting optionxform to str keeps
    // the case of the keys; configparser would otherwise lower them and the prefix test would
    // match nothing. If Python does not start, the result is empty and the checks for host, port
    // and user fail.
    static QString mainSection(const QString &path)
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import configparser,sys\nc=configparser.RawConfigParser()\nc.optionxform=str\n"
                                     "c.read(sys.argv[1],encoding='utf-8')\n"
                                     "[print(k+'='+v) for k,v in c['Main'].items() if k.startswith('SUBMIT_')]"),
                      path});
        python.waitForFinished();
        return QString::fromUtf8(python.readAllStandardOutput());
    }

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void passwordIsKeptOutOfTheIniFile()
    {
        TSettings s;
        s.ApplicationLanguage = -1;
        MngUserSettings(gaLoad, context(), s);
        // Nothing has been saved by this test yet, so these are the defaults: port 21 and plain
        // transfer off.
        QCOMPARE(s.SubmitFtpPort, 21);
        QVERIFY(!s.SubmitFtpAllowPlain);
        s.SubmitFtpHost = QStringLiteral("ftp.example.org");
        s.SubmitFtpPort = 2121;
        s.SubmitFtpUser = QStringLiteral("vorelia");
        s.SubmitFtpPassword = QStringLiteral("pa$$word");
        s.SubmitFtpAllowPlain = true;
        MngUserSettings(gaSave, context(), s);

        const QString ini = mainSection(s.IniGeneralUserSettings);
        QVERIFY(ini.contains(QStringLiteral("SUBMIT_FTP_HOST=ftp.example.org\n")));
        QVERIFY(ini.contains(QStringLiteral("SUBMIT_FTP_PORT=2121\n")));
        QVERIFY(ini.contains(QStringLiteral("SUBMIT_FTP_USER=vorelia\n")));
        QVERIFY(ini.contains(QStringLiteral("SUBMIT_FTP_ALLOW_PLAIN=1\n")));
        QVERIFY(!ini.contains(QStringLiteral("pa$$word")));
        // The parsed text covers only the SUBMIT_ keys, so the raw bytes are searched as well, in
        // case the password landed under another key or section.
        QFile file(s.IniGeneralUserSettings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("pa$$word"));
        QCOMPARE(FSecrets.ReadSecret(QLatin1String(SubmitFtpPasswordKey)), std::optional<QString>(QStringLiteral("pa$$word")));

        // A fresh object, so the values can come only from the load and not from what was assigned
        // to s.
        TSettings loaded;
        loaded.ApplicationLanguage = -1;
        MngUserSettings(gaLoad, context(), loaded);
        QCOMPARE(loaded.SubmitFtpPassword, QStringLiteral("pa$$word"));
        QCOMPARE(loaded.SubmitFtpPort, 2121);
        QVERIFY(loaded.SubmitFtpAllowPlain);
    }
};

QTEST_MAIN(TestSubmitFtpSettings)
#include "tst_submitftpsettings.moc"
