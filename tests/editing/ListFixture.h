#pragma once

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

// A fresh database with rows of the caller's, made once per test program;
// each test opens a copy through the data modules and closes it again before
// isql-fb reads it back.
class ListFixture {
public:
    bool CreateTemplate(const char *rows)
    {
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
        Settings.IniGeneralUserSettings = Settings.UserStuffPath + QStringLiteral("General.ini");
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("creating"));
        FTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template"))).filePath(QStringLiteral("template.fdb"));
        if (!CreateDatabaseFile(FTemplate, false, creating, nullptr))
            return false;
        creating.Close();
        const FirebirdTestDb::IsqlResult made = FirebirdTestDb::runIsql(FTemplate, QString::fromUtf8(rows));
        if (!made.ok())
            qWarning("%s", qPrintable(made.Errors));
        return made.ok();
    }

    // A copy with extra SQL run on it first (triggers that refuse rows).
    bool Open(const QString &extraSql = {})
    {
        Close();
        Path = QDir(TestPaths::freshFolder(QStringLiteral("db%1").arg(++FCopies))).filePath(QStringLiteral("lists.fdb"));
        if (!QFile::copy(FTemplate, Path))
            return false;
        QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!extraSql.isEmpty() && !FirebirdTestDb::runIsql(Path, extraSql).ok())
            return false;
        return Reopen();
    }

    // The same file again, after isql-fb has read it.
    bool Reopen()
    {
        Close();
        Vorelon = std::make_unique<TDMVorelon>();
        if (!Vorelon->SetConnection(Path))
            return false;
        Lists = std::make_unique<TDMVorelList>(*Vorelon);
        Lists->SetDataSetApplicationStart();
        return true;
    }

    // Closes the connections so that isql-fb may read the file.
    void Close()
    {
        Lists.reset();
        if (Vorelon) {
            Vorelon->FDConnection1.Close();
            Vorelon->FDConnection2.Close();
        }
        Vorelon.reset();
    }

    QStringList Rows(const QString &select) const { return FirebirdTestDb::isqlRows(Path, select); }

    QString Path;
    std::unique_ptr<TDMVorelon> Vorelon;
    std::unique_ptr<TDMVorelList> Lists;

private:
    QString FTemplate;
    int FCopies = 0;
};
