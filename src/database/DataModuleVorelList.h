#pragma once

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class TDMVorelon;

// The pick lists the forms bind to: the editable lists (countries, keywords,
// people, conditions, gum conditions), the built-in rows, the items records
// use and the distinct values of 21 free-text fields. Beside them: the
// in-use checks, the copying of renamed names into the rows that keep a copy,
// and the switch of built-in names to the interface language. All queries
// run on the main connection of the database module. One instance,
// DMVorelList, for the whole run.
class TDMVorelList : public QObject {
    Q_OBJECT
public:
    // The tag every list carries once it has been opened.
    static constexpr int OpenedTag = 111;

    explicit TDMVorelList(TDMVorelon &vorelon, QObject *parent = nullptr);
    ~TDMVorelList() override;

    // Set-up of one list: closes it (dropping unapplied changes), gives it
    // its update table, key, generator, reconcile handler, connection and
    // SQL, and opens it when AOpen is set. Controls are re-enabled also when
    // the open fails; the failure reaches the caller.
    void SetDataSetCountry(bool AOpen);
    void SetDataSetKeywords(bool AOpen);
    // A filter that is not blank keeps the people whose name, address,
    // phone, e-mail or note contains it, ignoring case; % and _ keep their
    // LIKE meaning.
    void SetDataSetPeople(bool AOpen, const QString &AFilterString = QString());
    void SetDataSetCondition(bool AOpen);
    void SetDataSetGumCondition(bool AOpen);
    void SetDataSetCountrySys(bool AOpen);
    void SetDataSetKeywordsSys(bool AOpen);
    void SetDataSetStatusSys(bool AOpen);

    void SetDataSetCountryInColl(bool AOpen);
    void SetDataSetKeywordsInColl(bool AOpen);
    void SetDataSetPeopleInColl(bool AOpen);
    void SetDataSetPeoplePurchaseFromInColl(bool AOpen);
    void SetDataSetPeopleSoldToInColl(bool AOpen);
    void SetDataSetConditionInColl(bool AOpen);
    void SetDataSetGumConditionInColl(bool AOpen);

    void SetDataSetSeries(bool AOpen);
    void SetDataSetColor(bool AOpen);
    void SetDataSetPrintingType(bool AOpen);
    void SetDataSetPrintingBy(bool AOpen);
    void SetDataSetSize(bool AOpen);
    void SetDataSetIssuedBy(bool AOpen);
    void SetDataSetGroupName(bool AOpen);
    void SetDataSetPerforation(bool AOpen);
    void SetDataSetEmission(bool AOpen);
    void SetDataSetFormat(bool AOpen);
    void SetDataSetSubformat(bool AOpen);
    void SetDataSetWatermarkType(bool AOpen);
    void SetDataSetOverprintType(bool AOpen);
    void SetDataSetCustom3(bool AOpen);
    void SetDataSetShape(bool AOpen);
    void SetDataSetMaterial(bool AOpen);
    void SetDataSetPostmark(bool AOpen);
    void SetDataSetPostmarkCity(bool AOpen);
    void SetDataSetAlbum(bool AOpen);
    void SetDataSetLocation1(bool AOpen);
    void SetDataSetType(bool AOpen);

    // After every connection: opens the editable and built-in lists and
    // prepares the lists that depend on record data closed. Does nothing
    // without a connected database.
    void SetDataSetApplicationStart();
    // After the data changed: re-reads every open list of items in use,
    // distinct-value list, condition and gum-condition list.
    void SetDataSetTagsDoDefault();
    // What the program runs after another database was opened: the start-up
    // lists, then the daily lookup refresh. The instance that is DMVorelList
    // sets OpenDatabase's AfterDatabaseOpened to it.
    void AfterDatabaseOpen();

    // True when at least one row refers to the item.
    bool IsCountryUsedInData(int AID);
    bool IsKeywordUsedInData(int AID);
    // Purchases, then sales.
    bool IsPeopleUsedInData(int AID);
    // Holdings, quantity kinds, purchases and sales: the last two carry a
    // condition without a foreign key, so a condition they name must stay.
    bool IsConditionUsedInData(int AID);
    bool IsGumConditionUsedInData(int AID);

    // Copy the current names into the rows that keep a copy (records'
    // COU_NAME; CONDITION and GUM_CONDITION of holdings and quantity kinds),
    // in one transaction, without touching SYNC. On failure everything is
    // rolled back and false returned with the engine's text in error, so the
    // caller decides whether to show it.
    bool UpdateCountryInCollection(QString *error = nullptr);
    bool UpdateConditionsInQuantities(QString *error = nullptr);
    bool UpdateGumConditionsInQuantities(QString *error = nullptr);

    // The switch of built-in names to the interface language: statuses,
    // countries, keywords, the records' country copies and the stored lookup
    // language, then a forced lookup refresh. A failing step raises EError
    // (rolled back; rejected rows are in FReconcileErrors of the database
    // module); its lists are re-read in every case.
    void UpdateLanguage();
    void UpdateStatusLanguage();
    void UpdateCountryLanguage();
    void UpdateKeywordsLanguage();
    void UpdateMainTableLanguage();

    // The refresh of countries and keywords from the web API, with
    // AForcedUpdate; set by the code that talks to the web API. Unset, the
    // refresh is skipped.
    std::function<void(bool AForcedUpdate)> VAPIUpdateLookupData;

    // Row events of the five editable lists.
    static void tabLookUpAfterInsert(CachedDataSet &dataSet);
    static void tabLookupBeforePost(CachedDataSet &dataSet);
    static void tabLookUpAfterOpen(CachedDataSet &dataSet);

    // Editable and built-in lists.
    CachedDataSet tabCountry{QStringLiteral("tabCountry")};
    CachedDataSet tabKeywords{QStringLiteral("tabKeywords")};
    CachedDataSet tabPeople{QStringLiteral("tabPeople")};
    CachedDataSet tabCondition{QStringLiteral("tabCondition")};
    CachedDataSet tabGumCondition{QStringLiteral("tabGumCondition")};
    CachedDataSet tabCountrySys{QStringLiteral("tabCountrySys")};
    CachedDataSet tabKeywordsSys{QStringLiteral("tabKeywordsSys")};
    CachedDataSet tabStatusSys{QStringLiteral("tabStatusSys")};
    // Items in use.
    CachedDataSet tabCountryInColl{QStringLiteral("tabCountryInColl")};
    CachedDataSet tabKeywordsInColl{QStringLiteral("tabKeywordsInColl")};
    CachedDataSet tabPeopleInColl{QStringLiteral("tabPeopleInColl")};
    CachedDataSet tabPeoplePurchaseFromInColl{QStringLiteral("tabPeoplePurchaseFromInColl")};
    CachedDataSet tabPeopleSoldToInColl{QStringLiteral("tabPeopleSoldToInColl")};
    CachedDataSet tabConditionInColl{QStringLiteral("tabConditionInColl")};
    CachedDataSet tabGumConditionInColl{QStringLiteral("tabGumConditionInColl")};
    // Distinct values.
    CachedDataSet tabSeries{QStringLiteral("tabSeries")};
    CachedDataSet tabColor{QStringLiteral("tabColor")};
    CachedDataSet tabPrintingType{QStringLiteral("tabPrintingType")};
    CachedDataSet tabPrintingBy{QStringLiteral("tabPrintingBy")};
    CachedDataSet tabSize{QStringLiteral("tabSize")};
    CachedDataSet tabIssuedBy{QStringLiteral("tabIssuedBy")};
    CachedDataSet tabGroup{QStringLiteral("tabGroup")};
    CachedDataSet tabPerforation{QStringLiteral("tabPerforation")};
    CachedDataSet tabEmission{QStringLiteral("tabEmission")};
    CachedDataSet tabFormat{QStringLiteral("tabFormat")};
    CachedDataSet tabSubformat{QStringLiteral("tabSubformat")};
    CachedDataSet tabWatermarkType{QStringLiteral("tabWatermarkType")};
    CachedDataSet tabOverprintType{QStringLiteral("tabOverprintType")};
    CachedDataSet tabCustom3{QStringLiteral("tabCustom3")};
    CachedDataSet tabShape{QStringLiteral("tabShape")};
    CachedDataSet tabMaterial{QStringLiteral("tabMaterial")};
    CachedDataSet tabPostmark{QStringLiteral("tabPostmark")};
    CachedDataSet tabPostmarkCity{QStringLiteral("tabPostmarkCity")};
    CachedDataSet tabAlbum{QStringLiteral("tabAlbum")};
    CachedDataSet tabLocation1{QStringLiteral("tabLocation1")};
    CachedDataSet tabType{QStringLiteral("tabType")};
    // Scratch queries of the language updates.
    CachedDataSet tabTemp{QStringLiteral("tabTemp")};
    CachedDataSet tabTemp2{QStringLiteral("tabTemp2")};

    // The data sources the forms bind to.
    DataSetTableModel dsCountry{&tabCountry};
    DataSetTableModel dsKeywords{&tabKeywords};
    DataSetTableModel dsPeople{&tabPeople};
    DataSetTableModel dsCondition{&tabCondition};
    DataSetTableModel dsGumCondition{&tabGumCondition};
    DataSetTableModel dsCountrySys{&tabCountrySys};
    DataSetTableModel dsKeywordsSys{&tabKeywordsSys};
    DataSetTableModel dsStatusSys{&tabStatusSys};
    DataSetTableModel dsCountryInColl{&tabCountryInColl};
    DataSetTableModel dsKeywordsInColl{&tabKeywordsInColl};
    DataSetTableModel dsPeopleInColl{&tabPeopleInColl};
    DataSetTableModel dsPeoplePurchaseFromInColl{&tabPeoplePurchaseFromInColl};
    DataSetTableModel dsPeopleSoldToInColl{&tabPeopleSoldToInColl};
    DataSetTableModel dsConditionInColl{&tabConditionInColl};
    DataSetTableModel dsbGumConditionInColl{&tabGumConditionInColl};
    DataSetTableModel dsSeries{&tabSeries};
    DataSetTableModel dsColor{&tabColor};
    DataSetTableModel dsPrintingType{&tabPrintingType};
    DataSetTableModel dsPrintingBy{&tabPrintingBy};
    DataSetTableModel dsSize{&tabSize};
    DataSetTableModel dsIssuedBy{&tabIssuedBy};
    DataSetTableModel dsGroup{&tabGroup};
    DataSetTableModel dsPerforation{&tabPerforation};
    DataSetTableModel dsEmission{&tabEmission};
    DataSetTableModel dsFormat{&tabFormat};
    DataSetTableModel dsSubformat{&tabSubformat};
    DataSetTableModel dsWatermarkType{&tabWatermarkType};
    DataSetTableModel dsOverprintType{&tabOverprintType};
    DataSetTableModel dsCustom3{&tabCustom3};
    DataSetTableModel dsShape{&tabShape};
    DataSetTableModel dsMaterial{&tabMaterial};
    DataSetTableModel dsPostmark{&tabPostmark};
    DataSetTableModel dsPostmarkCity{&tabPostmarkCity};
    DataSetTableModel dsAlbum{&tabAlbum};
    DataSetTableModel dsLocation1{&tabLocation1};
    DataSetTableModel dsType{&tabType};

    // The seven lists of items in use and the 21 distinct-value lists, with
    // their set-up methods, in the order above.
    struct TListSetUp {
        CachedDataSet *DataSet;
        void (TDMVorelList::*SetUp)(bool);
    };
    QList<TListSetUp> DataDependentLists();

private:
    struct TSetUp {
        QString UpdateTable;
        QString KeyField;
        QString Generator;
        QString SQL;
        QVariantList Params;
        // Lists the user edits get the reconcile handler and the row events;
        // the scratch queries of the language updates only the handler.
        enum { ReadOnly, Reconciled, Editable } Kind = ReadOnly;
    };
    void setUp(CachedDataSet &dataSet, const TSetUp &how, bool open);
    void setUpDistinct(CachedDataSet &dataSet, const char *column, const char *table, bool open);
    bool usedIn(const QList<QPair<const char *, const char *>> &tableColumns, int id);
    bool copyNames(const QList<QPair<QString, QString>> &selectAndUpdate, QString *error);
    void updateLookupLanguage(const QString &table, const QString &languageTable);
    void applyScratch(CachedDataSet &dataSet);

    TDMVorelon &FVorelon;
};

// The one lookup-list module of the run; set while it exists.
extern TDMVorelList *DMVorelList;
