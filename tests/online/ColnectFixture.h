#pragma once

#include "UpdateFixture.h"
#include "online/ColnectAccountImport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The update fixture's database and fake web API, with a Colnect account
// written per test and the catalogue records its items name.
class ColnectFixture : public UpdateFixture {
public:
    // account: {"account": name, "stamps": {...}, "products": {...}} as the fake reads it.
    void SetAccount(const QJsonObject &account)
    {
        const QString file = FirebirdTestDb::writeTempFile(QStringLiteral("account%1").arg(++FAccounts),
                                                           QStringLiteral("account.json"),
                                                           QJsonDocument(account).toJson());
        for (const char *path : {"/VAPI/GetColnectUserInfo.php", "/VAPI/VAPIStampUsersCountryList.php",
                                 "/VAPI/VAPIPhilatelicProductUsersCountryList.php", "/VAPI/VAPIStampUsersStampList.php",
                                 "/VAPI/VAPIPhilatelicProductUsersProductList.php"})
            FWeb->setReply(QLatin1String(path), {{"colnect_account", file}});
        for (const char *path : {"/VAPI/VAPIStampImportFromColnectLog.php", "/VAPI/VAPIPhilatelicProductImportFromColnectLog.php"})
            FWeb->setTextReply(QLatin1String(path), QStringLiteral("OK"));
        FWeb->clearLog();
    }

    // Stamp items of the catalogue by number, each with a name and the country 8001.
    static QJsonArray items(const QStringList &numbers)
    {
        QJsonArray made;
        for (const QString &number : numbers)
            made.append(QJsonObject{{"unique_number", number}, {"name", "item " + number}, {"country", "8001"},
                                    {"catalog_codes", "Mi:AT " + number}, {"denomination", "1.50 - EUR"}});
        return made;
    }

    // The account check and the import as the wizard runs them.
    TColnectAccountOutcome Check(const QString &name)
    {
        return CheckColnectAccount(name, Get, {}, {}, Account);
    }
    bool Import(const TColnectImportChoices &choices = {})
    {
        ColnectAccountImport import(*FDatabase.Vorelon, *FDatabase.Lists, ImportRun, Get, {});
        return import.Import(Account, choices);
    }

    TColnectGet Get = [](const QString &url) { return ColnectGetText(url); };
    TColnectAccountLists Account;
    TColnectImportRun ImportRun;

private:
    int FAccounts = 0;
};
