/*
 * Prepares and opens the lookup lists of the database (countries, keywords, people, conditions,
 * statuses and the distinct values found in the collection), tells whether a lookup row is in use,
 * and rewrites names after a rename or a language change. The list methods funnel into setUp,
 * which closes a set, gives it its query, write target and handlers, and opens it on request.
 * Opening a database and switching the language arrive through two global hooks that the
 * constructor installs. The name updates work on the scratch sets tabTemp and tabTemp2, which are
 * set up anew for each job, so two such jobs must not overlap. The writing methods join a
 * transaction that is already running and otherwise start and end their own.
 */
#include "DataModuleVorelList.h"

#include "database/DataModuleVorelon.h"
#include "database/OpenDatabase.h"
#include "framework/GuidFunctions.h"
#include "framework/SqlQuote.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/VapiCatalogCodes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QScopeGuard>

// Set by the constructor and cleared by the destructor; the hooks look it up at each call, so a
// call without a module does nothing.
TDMVorelList *DMVorelList = nullptr;

namespace {

// Serves both as the object name and as the module part of the error texts raised on a failed
// apply.
const QString moduleName = QStringLiteral("DMVorelList");

// The same code picks the translation rows in updateLookupLanguage and is stored in the database
// by UpdateMainTableLanguage, so both must keep using this one function.
QString currentLanguageCode()
{
    return GetApiLanguageCode(Settings.ApplicationLanguage).trimmed();
}

} // namespace

// Wires the sets and installs the hooks, but opens nothing: the lists are filled when
// AfterDatabaseOpened fires. A second instance would take over both the global pointer and the
// hooks.
TDMVorelList::TDMVorelList(TDMVorelon &vorelon, QObject *parent) : QObject(parent), FVorelon(vorelon)
{
    setObjectName(moduleName);
    // setUp does not touch AfterOpen, so assigning it once here holds for all later reopenings.
    // The scratch sets are left out and never get the opened mark.
    for (CachedDataSet *dataSet :
         {&tabCountry, &tabKeywords, &tabPeople, &tabCondition, &tabGumCondition, &tabCountrySys, &tabKeywordsSys,
          &tabStatusSys})
        dataSet->AfterOpen = &TDMVorelList::tabLookUpAfterOpen;
    // The collection lists come from the shared table, so a list added there is wired here as
    // well.
    for (const TListSetUp &list : DataDependentLists())
        list.DataSet->AfterOpen = &TDMVorelList::tabLookUpAfterOpen;
    DMVorelList = this;
    // The lambda captures nothing and tests the global instead of holding this, so it cannot call
    // into a destroyed module.
    AfterDatabaseOpened = [] {
        if (DMVorelList)
            DMVorelList->AfterDatabaseOpen();
    };
    UpdateLookupLanguage = [] {
        if (DMVorelList)
            DMVorelList->UpdateLanguage();
    };
}

TDMVorelList::~TDMVorelList()
{
    // An instance that has been replaced by a newer one must leave the pointer and hooks alone,
    // since they now belong to that newer one.
    if (DMVorelList == this) {
        DMVorelList = nullptr;
        AfterDatabaseOpened = nullptr;
        UpdateLookupLanguage = nullptr;
    }
}

// ---- row events -----------------------------------------------------

void TDMVorelList::tabLookUpAfterInsert(CachedDataSet &dataSet)
{
    // Runs as OnNewRecord of the editable lists, giving a new row its GUID before the user fills
    // in the rest.
    dataSet.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
}

// Marks a row on each post, new or edited, in the editable lists. The language updates use the
// Reconciled kind, which lacks this handler, so translating names does not set SYNC.
void TDMVorelList::tabLookupBeforePost(CachedDataSet &dataSet)
{
    dataSet.SetValue(QStringLiteral("SYNC"), 1);
}

// Leaves a mark in the set's Tag once its query has run. Being called from AfterOpen, it does not
// run when setUp merely prepares a list with open false.
void TDMVorelList::tabLookUpAfterOpen(CachedDataSet &dataSet)
{
    dataSet.Tag = OpenedTag;
}

// ---- set-up ---------------------------------------------------------

void TDMVorelList::setUp(CachedDataSet &dataSet, const TSetUp &how, bool open)
{
    // Views get one reset at the end in place of signals for the close and the open. The guard
    // balances the disable count even when Open raises EError; otherwise the views would stay
    // silent for good.
    dataSet.DisableControls();
    const auto enable = qScopeGuard([&dataSet] { dataSet.EnableControls(); });
    // The table, key, SQL and parameters may only be changed while the set is closed. It also
    // means that calling with open false closes a list that was open.
    dataSet.Close();
    dataSet.SetUpdateTable(how.UpdateTable);
    dataSet.SetKeyField(how.KeyField);
    dataSet.SetGenerator(how.Generator);
    // Handlers are cleared or reassigned on each call because the scratch sets change kind between
    // jobs and must not keep those of the previous one.
    dataSet.OnReconcileError = nullptr;
    // Editable and Reconciled sets both write back, so their rejected rows go to the main module's
    // handler. Without it a failing row would just be skipped and counted.
    if (how.Kind != TSetUp::ReadOnly) {
        dataSet.OnReconcileError = [this](CachedDataSet &set, const QString &message, TRowState kind) {
            return FVorelon.ReconcileErrorHandler(set, message, kind);
        };
    }
    // Only Editable lists get the GUID and SYNC handlers; Reconciled sets are written by code that
    // changes existing rows and needs neither.
    const bool editable = how.Kind == TSetUp::Editable;
    dataSet.OnNewRecord = editable ? &TDMVorelList::tabLookUpAfterInsert : nullptr;
    dataSet.BeforePost = editable ? &TDMVorelList::tabLookupBeforePost : nullptr;
    dataSet.SetConnection(&FVorelon.FDConnection1);
    dataSet.SetSQL(how.SQL);
    dataSet.SetParams(how.Params);
    // With open false the set stays closed but fully prepared, so a later plain Open is enough to
    // fill it.
    if (open)
        dataSet.Open();
}

void TDMVorelList::SetDataSetCountry(bool AOpen)
{
    setUp(tabCountry,
          {"VRL_COUNTRY", "ID", "VRL_COUNTRY_ID_GEN", "SELECT * FROM VRL_COUNTRY ORDER BY NAME", {}, TSetUp::Editable}, AOpen);
}

void TDMVorelList::SetDataSetKeywords(bool AOpen)
{
    setUp(tabKeywords,
          {"VRL_KEYWORDS", "ID", "VRL_KEYWORDS_ID_GEN", "SELECT * FROM VRL_KEYWORDS ORDER BY NAME", {}, TSetUp::Editable}, AOpen);
}

// Lists the people, narrowed to those whose name, address, phone, email or note contains the text,
// without regard to case. A filter that is empty or all blanks gives the full list.
void TDMVorelList::SetDataSetPeople(bool AOpen, const QString &AFilterString)
{
    QString sql = QStringLiteral("SELECT * FROM VRL_PEOPLE");
    QVariantList params;
    if (!AFilterString.trimmed().isEmpty()) {
        // Leading blanks go, trailing ones stay part of the text looked for.
        QString text = AFilterString;
        // For example, two blanks followed by "Ann" and one blank become the pattern "%Ann %",
        // which finds "Ann Lee" but not "Annette".
        qsizetype start = 0;
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        const QString pattern = QLatin1Char('%') + text.mid(start) + QLatin1Char('%');
        sql += QStringLiteral(" WHERE (NAME COLLATE UNICODE_CI LIKE ?) OR (ADDRESS COLLATE UNICODE_CI LIKE ?)"
                              " OR (PHONE COLLATE UNICODE_CI LIKE ?) OR (EMAIL COLLATE UNICODE_CI LIKE ?)"
                              " OR (NOTE COLLATE UNICODE_CI LIKE ?)");
        // One value per "?" in the clause above, bound in order. A column added to or removed from
        // the search must change this count too.
        for (int i = 0; i < 5; ++i)
            params << pattern;
    }
    sql += QStringLiteral(" ORDER BY NAME");
    setUp(tabPeople, {"VRL_PEOPLE", "ID", "VRL_PEOPLE_ID_GEN", sql, params, TSetUp::Editable}, AOpen);
}

// Conditions follow their POS column rather than the alphabet, so the order is that stored with
// the rows.
void TDMVorelList::SetDataSetCondition(bool AOpen)
{
    setUp(tabCondition,
          {"VRL_CONDITIONS", "ID", "VRL_CONDITIONS_ID_GEN", "SELECT * FROM VRL_CONDITIONS ORDER BY POS", {}, TSetUp::Editable},
          AOpen);
}

void TDMVorelList::SetDataSetGumCondition(bool AOpen)
{
    setUp(tabGumCondition,
          {"VRL_GUM_CONDITIONS", "ID", "VRL_GUM_CONDITIONS_ID_GEN", "SELECT * FROM VRL_GUM_CONDITIONS ORDER BY POS",
           {}, TSetUp::Editable},
          AOpen);
}

// A second, read-only view of VRL_COUNTRY limited to the SYS rows. It has its own cache, so
// changes made through tabCountry show up here only after it is opened again.
void TDMVorelList::SetDataSetCountrySys(bool AOpen)
{
    setUp(tabCountrySys,
          {"VRL_COUNTRY", "ID", "VRL_COUNTRY_ID_GEN", "SELECT * FROM VRL_COUNTRY WHERE SYS = 1 ORDER BY NAME", {}, TSetUp::ReadOnly},
          AOpen);
}

void TDMVorelList::SetDataSetKeywordsSys(bool AOpen)
{
    setUp(tabKeywordsSys,
          {"VRL_KEYWORDS", "ID", "VRL_KEYWORDS_ID_GEN", "SELECT * FROM VRL_KEYWORDS WHERE SYS = 1 ORDER BY NAME", {},
           TSetUp::ReadOnly},
          AOpen);
}

void TDMVorelList::SetDataSetStatusSys(bool AOpen)
{
    setUp(tabStatusSys, {"VRL_STATUS", "ID", {}, "SELECT * FROM VRL_STATUS WHERE SYS = 1 ORDER BY ID", {}, TSetUp::ReadOnly},
          AOpen);
}

// Offers just the countries that some collection item refers to. The result depends on the
// collection's contents, which is why this list belongs to DataDependentLists.
void TDMVorelList::SetDataSetCountryInColl(bool AOpen)
{
    setUp(tabCountryInColl,
          {"VRL_COUNTRY", "ID", {},
           "SELECT * FROM VRL_COUNTRY WHERE (ID IN (SELECT COU_ID FROM VRL_COLLECTION)) ORDER BY NAME", {}, TSetUp::ReadOnly},
          AOpen);
}

void TDMVorelList::SetDataSetKeywordsInColl(bool AOpen)
{
    setUp(tabKeywordsInColl,
          {"VRL_KEYWORDS", "ID", {},
           "SELECT * FROM VRL_KEYWORDS WHERE ID IN (SELECT KEY_ID FROM VRL_COL_KEY_LINK) ORDER BY NAME", {}, TSetUp::ReadOnly},
          AOpen);
}

// Takes people who appear in a purchase or in a sale; someone who appears in both is still listed
// once, because the subqueries only test membership.
void TDMVorelList::SetDataSetPeopleInColl(bool AOpen)
{
    setUp(tabPeopleInColl,
          {"VRL_PEOPLE", "ID", {},
           "SELECT * FROM VRL_PEOPLE WHERE (ID IN (SELECT PEO_ID FROM VRL_COLLECTION_PURCHASES))"
           " OR (ID IN (SELECT PEO_ID FROM VRL_COLLECTION_SALES)) ORDER BY NAME",
           {}, TSetUp::ReadOnly},
          AOpen);
}

void TDMVorelList::SetDataSetPeoplePurchaseFromInColl(bool AOpen)
{
    setUp(tabPeoplePurchaseFromInColl,
          {"VRL_PEOPLE", "ID", {},
           "SELECT * FROM VRL_PEOPLE WHERE (ID IN (SELECT PEO_ID FROM VRL_COLLECTION_PURCHASES)) ORDER BY NAME", {},
           TSetUp::ReadOnly},
          AOpen);
}

void TDMVorelList::SetDataSetPeopleSoldToInColl(bool AOpen)
{
    setUp(tabPeopleSoldToInColl,
          {"VRL_PEOPLE", "ID", {},
           "SELECT * FROM VRL_PEOPLE WHERE (ID IN (SELECT PEO_ID FROM VRL_COLLECTION_SALES)) ORDER BY NAME", {}, TSetUp::ReadOnly},
          AOpen);
}

// Reads the condition text copied into the quantities, not VRL_CONDITIONS, so a renamed condition
// shows its new name only after UpdateConditionsInQuantities. Grouping leaves each text once,
// which lets CONDITION stand as the key in a result without an ID.
void TDMVorelList::SetDataSetConditionInColl(bool AOpen)
{
    setUp(tabConditionInColl,
          {"VRL_COLLECTION_QUANTITES", "CONDITION", {},
           "SELECT CONDITION FROM VRL_COLLECTION_QUANTITES WHERE NOT(CONDITION IS NULL) AND (CONDITION <> '')"
           " GROUP BY CONDITION",
           {}, TSetUp::ReadOnly},
          AOpen);
}

void TDMVorelList::SetDataSetGumConditionInColl(bool AOpen)
{
    setUp(tabGumConditionInColl,
          {"VRL_COLLECTION_QUANTITES", "GUM_CONDITION", {},
           "SELECT GUM_CONDITION FROM VRL_COLLECTION_QUANTITES WHERE NOT(GUM_CONDITION IS NULL)"
           " AND (GUM_CONDITION <> '') GROUP BY GUM_CONDITION",
           {}, TSetUp::ReadOnly},
          AOpen);
}

// column and table come from the fixed calls below, never from input.
void TDMVorelList::setUpDistinct(CachedDataSet &dataSet, const char *column, const char *table, bool open)
{
    // Column and table names cannot be bound as parameters, so they are put into the SQL text. The
    // column doubles as the key field, since grouping makes its values unique.
    const QString name = QLatin1String(column);
    // Every %1 takes the column: SERIES and VRL_COLLECTION give SELECT SERIES FROM VRL_COLLECTION
    // WHERE NOT(SERIES IS NULL) AND (SERIES <> '') GROUP BY SERIES.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE NOT(%1 IS NULL) AND (%1 <> '') GROUP BY %1")
                            .arg(name, QLatin1String(table));
    // No update table and no generator: such a list is a set of values, not of rows that could be
    // written back.
    setUp(dataSet, {QString(), name, QString(), sql, {}, TSetUp::ReadOnly}, open);
}

void TDMVorelList::SetDataSetSeries(bool AOpen) { setUpDistinct(tabSeries, "SERIES", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetColor(bool AOpen) { setUpDistinct(tabColor, "COLOR", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetPrintingType(bool AOpen)
{
    setUpDistinct(tabPrintingType, "PRINTING_TYPE", "VRL_COLLECTION", AOpen);
}
void TDMVorelList::SetDataSetPrintingBy(bool AOpen)
{
    setUpDistinct(tabPrintingBy, "PRINTING_BY", "VRL_COLLECTION", AOpen);
}
void TDMVorelList::SetDataSetSize(bool AOpen) { setUpDistinct(tabSize, "SIZE", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetIssuedBy(bool AOpen) { setUpDistinct(tabIssuedBy, "ISSUED_BY", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetGroupName(bool AOpen) { setUpDistinct(tabGroup, "GROUP_NAME", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetPerforation(bool AOpen)
{
    setUpDistinct(tabPerforation, "PERFORATION", "VRL_COLLECTION", AOpen);
}
void TDMVorelList::SetDataSetEmission(bool AOpen) { setUpDistinct(tabEmission, "EMISSION", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetFormat(bool AOpen) { setUpDistinct(tabFormat, "FORMAT", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetSubformat(bool AOpen)
{
    setUpDistinct(tabSubformat, "SUBFORMAT", "VRL_COLLECTION", AOpen);
}
void TDMVorelList::SetDataSetWatermarkType(bool AOpen)
{
    setUpDistinct(tabWatermarkType, "WATERMARK_TYPE", "VRL_COLLECTION", AOpen);
}
void TDMVorelList::SetDataSetOverprintType(bool AOpen)
{
    setUpDistinct(tabOverprintType, "OVERPRINT_TYPE", "VRL_COLLECTION", AOpen);
}
void TDMVorelList::SetDataSetCustom3(bool AOpen) { setUpDistinct(tabCustom3, "CUSTOM3", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetShape(bool AOpen) { setUpDistinct(tabShape, "SHAPE", "VRL_COLLECTION", AOpen); }
void TDMVorelList::SetDataSetMaterial(bool AOpen) { setUpDistinct(tabMaterial, "MATERIAL", "VRL_COLLECTION", AOpen); }
// From here on the values belong to the quantities of an item, so they are read from
// VRL_COLLECTION_QUANTITES instead of VRL_COLLECTION.
void TDMVorelList::SetDataSetPostmark(bool AOpen)
{
    setUpDistinct(tabPostmark, "POSTMARK", "VRL_COLLECTION_QUANTITES", AOpen);
}
void TDMVorelList::SetDataSetPostmarkCity(bool AOpen)
{
    setUpDistinct(tabPostmarkCity, "POSTMARK_CITY", "VRL_COLLECTION_QUANTITES", AOpen);
}
void TDMVorelList::SetDataSetAlbum(bool AOpen)
{
    setUpDistinct(tabAlbum, "LOCATION_ALBUM", "VRL_COLLECTION_QUANTITES", AOpen);
}
void TDMVorelList::SetDataSetLocation1(bool AOpen)
{
    setUpDistinct(tabLocation1, "LOCATION1", "VRL_COLLECTION_QUANTITES", AOpen);
}
void TDMVorelList::SetDataSetType(bool AOpen)
{
    setUpDistinct(tabType, "STAMP_TYPE", "VRL_COLLECTION_QUANTITES", AOpen);
}

// Pairs each list whose contents follow the collection with the method that prepares it. The
// constructor, the application start and the refresh all walk this table, so a new list of this
// sort needs an entry here to be marked, prepared and refreshed.
QList<TDMVorelList::TListSetUp> TDMVorelList::DataDependentLists()
{
    return {{&tabCountryInColl, &TDMVorelList::SetDataSetCountryInColl},
            {&tabKeywordsInColl, &TDMVorelList::SetDataSetKeywordsInColl},
            {&tabPeopleInColl, &TDMVorelList::SetDataSetPeopleInColl},
            {&tabPeoplePurchaseFromInColl, &TDMVorelList::SetDataSetPeoplePurchaseFromInColl},
            {&tabPeopleSoldToInColl, &TDMVorelList::SetDataSetPeopleSoldToInColl},
            {&tabConditionInColl, &TDMVorelList::SetDataSetConditionInColl},
            {&tabGumConditionInColl, &TDMVorelList::SetDataSetGumConditionInColl},
            {&tabSeries, &TDMVorelList::SetDataSetSeries},
            {&tabColor, &TDMVorelList::SetDataSetColor},
            {&tabPrintingType, &TDMVorelList::SetDataSetPrintingType},
            {&tabPrintingBy, &TDMVorelList::SetDataSetPrintingBy},
            {&tabSize, &TDMVorelList::SetDataSetSize},
            {&tabIssuedBy, &TDMVorelList::SetDataSetIssuedBy},
            {&tabGroup, &TDMVorelList::SetDataSetGroupName},
            {&tabPerforation, &TDMVorelList::SetDataSetPerforation},
            {&tabEmission, &TDMVorelList::SetDataSetEmission},
            {&tabFormat, &TDMVorelList::SetDataSetFormat},
            {&tabSubformat, &TDMVorelList::SetDataSetSubformat},
            {&tabWatermarkType, &TDMVorelList::SetDataSetWatermarkType},
            {&tabOverprintType, &TDMVorelList::SetDataSetOverprintType},
            {&tabCustom3, &TDMVorelList::SetDataSetCustom3},
            {&tabShape, &TDMVorelList::SetDataSetShape},
            {&tabMaterial, &TDMVorelList::SetDataSetMaterial},
            {&tabPostmark, &TDMVorelList::SetDataSetPostmark},
            {&tabPostmarkCity, &TDMVorelList::SetDataSetPostmarkCity},
            {&tabAlbum, &TDMVorelList::SetDataSetAlbum},
            {&tabLocation1, &TDMVorelList::SetDataSetLocation1},
            {&tabType, &TDMVorelList::SetDataSetType}};
}

// Opens the basic lists and prepares the rest. Without a connection it returns at once and leaves
// the sets as they are.
void TDMVorelList::SetDataSetApplicationStart()
{
    if (!FVorelon.FDConnection1.Connected())
        return;
    SetDataSetCountry(true);
    SetDataSetKeywords(true);
    SetDataSetPeople(true, QString());
    SetDataSetCountrySys(true);
    SetDataSetKeywordsSys(true);
    SetDataSetStatusSys(true);
    // These are prepared but left closed, so their queries over the collection cost nothing at
    // start and run once a list is opened.
    for (const TListSetUp &list : DataDependentLists())
        (this->*list.SetUp)(false);
    SetDataSetCondition(true);
    SetDataSetGumCondition(true);
}

// Rereads the lists that are open after the data they depend on has changed. Closed ones are
// skipped, as they will read current data when they are next opened.
void TDMVorelList::SetDataSetTagsDoDefault()
{
    for (const TListSetUp &list : DataDependentLists()) {
        if (list.DataSet->Active())
            (this->*list.SetUp)(true);
    }
    // The two condition tables are not in DataDependentLists, so they are refreshed by hand here.
    if (tabCondition.Active())
        SetDataSetCondition(true);
    if (tabGumCondition.Active())
        SetDataSetGumCondition(true);
}

// Reached through the AfterDatabaseOpened hook. The lists are filled first, so that the painting
// and the lookup update below already find them open.
void TDMVorelList::AfterDatabaseOpen()
{
    SetDataSetApplicationStart();
    // Paints, but takes no clicks or keys that could start other work meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The hook may be unset. It gets false here and true after a language change in
    // UpdateLanguage.
    if (VAPIUpdateLookupData)
        VAPIUpdateLookupData(false);
}

// ---- in-use checks --------------------------------------------------

bool TDMVorelList::usedIn(const QList<QPair<const char *, const char *>> &tableColumns, int id)
{
    // Looks through the pairs in order and stops at the first table that refers to the id, so the
    // remaining tables are not queried.
    for (const auto &[table, column] : tableColumns) {
        // One matching row is proof enough, so the query asks for no more. The names come from the
        // callers' literals, while the id is bound.
        const QString sql = QStringLiteral("SELECT FIRST 1 SKIP 0 ID FROM %1 WHERE (%2 = ?)")
                                .arg(QLatin1String(table), QLatin1String(column));
        // A null scalar is taken as no match; any ID that comes back means the row is in use.
        if (!FVorelon.FDConnection1.ExecSQLScalar(sql, {id}).isNull())
            return true;
    }
    return false;
}

bool TDMVorelList::IsCountryUsedInData(int AID) { return usedIn({{"VRL_COLLECTION", "COU_ID"}}, AID); }

bool TDMVorelList::IsKeywordUsedInData(int AID) { return usedIn({{"VRL_COL_KEY_LINK", "KEY_ID"}}, AID); }

// A person counts as used when either a purchase or a sale names them, so both tables must be free
// of the id for a false result.
bool TDMVorelList::IsPeopleUsedInData(int AID)
{
    return usedIn({{"VRL_COLLECTION_PURCHASES", "PEO_ID"}, {"VRL_COLLECTION_SALES", "PEO_ID"}}, AID);
}

// Besides the quantities, purchases and sales carry a condition of their own; gum conditions below
// occur in the two quantity tables only.
bool TDMVorelList::IsConditionUsedInData(int AID)
{
    return usedIn({{"VRL_COLLECTION_QUANTITES", "CON_ID"},
                   {"VRL_QUANTITES", "CON_ID"},
                   {"VRL_COLLECTION_PURCHASES", "CON_ID"},
                   {"VRL_COLLECTION_SALES", "CON_ID"}},
                  AID);
}

bool TDMVorelList::IsGumConditionUsedInData(int AID)
{
    return usedIn({{"VRL_COLLECTION_QUANTITES", "GUM_CON_ID"}, {"VRL_QUANTITES", "GUM_CON_ID"}}, AID);
}

// ---- name propagation -----------------------------------------------

// Each pair: the query of the items whose name differs from a copy (ID,
// NAME), and the update that writes a name (bound first) for an id (second).
bool TDMVorelList::copyNames(const QList<QPair<QString, QString>> &selectAndUpdate, QString *error)
{
    // Runs all pairs as one unit: with a transaction of its own, a failure in the second pair also
    // undoes the first. Failure is reported by false and the optional error text, not by an
    // exception of type EError.
    TFDConnection &connection = FVorelon.FDConnection1;
    if (!connection.Connected()) {
        if (error)
            *error = QStringLiteral("No database is open.");
        return false;
    }
    // Inside a caller's transaction this method neither commits nor rolls back; on false the
    // caller has to decide what becomes of the updates already made.
    const bool ownTransaction = !connection.InTransaction();
    try {
        if (ownTransaction)
            connection.StartTransaction();
        for (const auto &[select, update] : selectAndUpdate) {
            // The select is read completely into memory before the first update runs, so the
            // updates cannot disturb the loop over it.
            setUp(tabTemp, {QString(), QStringLiteral("ID"), QString(), select, {}, TSetUp::ReadOnly}, true);
            // A condition with ID 7 renamed to "Mint" binds "Mint" and then 7, matching the order
            // of the placeholders in the update.
            for (tabTemp.First(); !tabTemp.Eof(); tabTemp.Next())
                connection.ExecSQL(update, {tabTemp.Value(QStringLiteral("NAME")), tabTemp.Value(QStringLiteral("ID"))});
            tabTemp.Close();
        }
        if (ownTransaction)
            connection.Commit();
        return true;
    } catch (const EError &e) {
        // The scratch set is closed on this path too, so the next job does not inherit its rows.
        tabTemp.Close();
        if (ownTransaction && connection.InTransaction())
            connection.Rollback();
        if (error)
            *error = e.message();
        return false;
    }
}

// Grouping returns a country once however many items hold an outdated name; the single update then
// writes the name to all items of that country.
bool TDMVorelList::UpdateCountryInCollection(QString *error)
{
    return copyNames({{QStringLiteral("SELECT COU.ID, COU.NAME FROM VRL_COUNTRY COU INNER JOIN VRL_COLLECTION COL"
                                      " ON (COU.ID = COL.COU_ID) WHERE COL.COU_NAME <> COU.NAME GROUP BY COU.ID, COU.NAME"),
                       QStringLiteral("UPDATE VRL_COLLECTION SET COU_NAME = ? WHERE COU_ID = ?")}},
                     error);
}

// The condition name is copied in two tables, each with its own select and update, because one may
// be up to date while the other is not.
bool TDMVorelList::UpdateConditionsInQuantities(QString *error)
{
    return copyNames(
        {{QStringLiteral("SELECT CON.ID, CON.NAME FROM VRL_CONDITIONS CON INNER JOIN VRL_COLLECTION_QUANTITES QUA"
                         " ON (CON.ID = QUA.CON_ID) WHERE QUA.CONDITION <> CON.NAME GROUP BY CON.ID, CON.NAME"),
          QStringLiteral("UPDATE VRL_COLLECTION_QUANTITES SET CONDITION = ? WHERE CON_ID = ?")},
         {QStringLiteral("SELECT CON.ID, CON.NAME FROM VRL_CONDITIONS CON INNER JOIN VRL_QUANTITES QUA"
                         " ON (CON.ID = QUA.CON_ID) WHERE QUA.CONDITION <> CON.NAME GROUP BY CON.ID, CON.NAME"),
          QStringLiteral("UPDATE VRL_QUANTITES SET CONDITION = ? WHERE CON_ID = ?")}},
        error);
}

bool TDMVorelList::UpdateGumConditionsInQuantities(QString *error)
{
    return copyNames(
        {{QStringLiteral("SELECT CON.ID, CON.NAME FROM VRL_GUM_CONDITIONS CON INNER JOIN VRL_COLLECTION_QUANTITES QUA"
                         " ON (CON.ID = QUA.GUM_CON_ID) WHERE QUA.GUM_CONDITION <> CON.NAME GROUP BY CON.ID, CON.NAME"),
          QStringLiteral("UPDATE VRL_COLLECTION_QUANTITES SET GUM_CONDITION = ? WHERE GUM_CON_ID = ?")},
         {QStringLiteral("SELECT CON.ID, CON.NAME FROM VRL_GUM_CONDITIONS CON INNER JOIN VRL_QUANTITES QUA"
                         " ON (CON.ID = QUA.GUM_CON_ID) WHERE QUA.GUM_CONDITION <> CON.NAME GROUP BY CON.ID, CON.NAME"),
          QStringLiteral("UPDATE VRL_QUANTITES SET GUM_CONDITION = ? WHERE GUM_CON_ID = ?")}},
        error);
}

// ---- language -------------------------------------------------------

// Writes a scratch query's changes in a transaction of its own; a rejected
// row rolls everything back and raises.
void TDMVorelList::applyScratch(CachedDataSet &dataSet)
{
    TFDConnection &connection = FVorelon.FDConnection1;
    // Emptied first so that errors kept from an earlier apply do not mix with those of this one.
    FVorelon.FReconcileErrors.clear();
    // When a transaction is already running, this one is joined and a rejected row only raises;
    // rolling back is then up to whoever started it.
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction)
        connection.StartTransaction();
    try {
        TDMVorelon::ApplyOrRaise(dataSet, moduleName);
        if (ownTransaction)
            connection.Commit();
        // Comes after the database commit: until then the changes must stay pending in the cache,
        // so that a failing commit can still be answered by CancelUpdates below.
        dataSet.CommitUpdates();
    } catch (...) {
        // The transaction may have ended before the exception arrived, so its state is tested
        // before rolling back.
        if (ownTransaction && connection.InTransaction())
            connection.Rollback();
        dataSet.CancelUpdates();
        throw;
    }
}

void TDMVorelList::UpdateStatusLanguage()
{
    // Set before any work, so the visible status list is reopened with the database's state
    // whether the update succeeds or raises.
    const auto reopen = qScopeGuard([this] { SetDataSetStatusSys(true); });
    setUp(tabTemp, {QStringLiteral("VRL_STATUS"), QStringLiteral("ID"), QString(),
                    QStringLiteral("SELECT * FROM VRL_STATUS WHERE (SYS = 1)"), {}, TSetUp::Reconciled},
          true);
    for (tabTemp.First(); !tabTemp.Eof(); tabTemp.Next()) {
        const QVariant index = tabTemp.Value(QStringLiteral("SYS_INDEX"));
        int text = 0;
        // A NULL index is treated like 0. A row with SYS_INDEX 2 gets the text of rsWish, while
        // one with 7 reaches the default and keeps its name; continue there moves on to the next
        // row of the loop.
        switch (index.isNull() ? 0 : index.toInt()) {
        case 0: text = rsStatus; break;
        case 1: text = rsHave; break;
        case 2: text = rsWish; break;
        case 3: text = rsTrade; break;
        case 4: text = rsSell; break;
        default: continue;
        }
        tabTemp.Edit();
        tabTemp.SetValue(QStringLiteral("NAME"), ResString(text));
        tabTemp.Post();
    }
    // All renamed rows are written together here; until this call the new names exist only in the
    // cache.
    applyScratch(tabTemp);
    tabTemp.Close();
}

// Names the SYS rows in two passes: first the English name, then the translation over it. A row
// with NAME_EN "Germany" and the translation "Deutschland" ends as "Deutschland"; without a
// translation it ends as "Germany".
void TDMVorelList::updateLookupLanguage(const QString &table, const QString &languageTable)
{
    setUp(tabTemp, {table, QStringLiteral("ID"), QString(),
                    QStringLiteral("SELECT * FROM %1 WHERE (SYS = 1)").arg(table), {}, TSetUp::Reconciled},
          true);
    // Maps UNIQUE_NUMBER, which links a row to its translations, to the row's bookmark. A bookmark
    // stays good while the rows are edited, so the second pass can jump straight to its target.
    QHash<qint64, TBookmark> byNumber;
    for (tabTemp.First(); !tabTemp.Eof(); tabTemp.Next()) {
        // A row without an English name keeps the name it has.
        const QString english = tabTemp.Value(QStringLiteral("NAME_EN")).toString();
        if (!english.trimmed().isEmpty()) {
            tabTemp.Edit();
            tabTemp.SetValue(QStringLiteral("NAME"), english);
            tabTemp.Post();
        }
        const QVariant number = tabTemp.Value(QStringLiteral("UNIQUE_NUMBER"));
        // If a number occurs twice, the first row keeps it and a later one gets no translation.
        // Rows without a number stay with the English name.
        if (!number.isNull() && !byNumber.contains(number.toLongLong()))
            byNumber.insert(number.toLongLong(), tabTemp.GetBookmark());
    }

    // The translations need a second scratch set, because setting up tabTemp again would close it
    // and lose the names posted so far.
    setUp(tabTemp2, {QString(), QStringLiteral("ID"), QString(),
                     QStringLiteral("SELECT * FROM %1 WHERE (LANGUAGE = ?)").arg(languageTable),
                     {currentLanguageCode()}, TSetUp::ReadOnly},
          true);
    for (tabTemp2.First(); !tabTemp2.Eof(); tabTemp2.Next()) {
        const QVariant number = tabTemp2.Value(QStringLiteral("UNIQUE_NUMBER"));
        const QString name = tabTemp2.Value(QStringLiteral("NAME")).toString();
        // A blank translation is passed over so that it cannot wipe out the English name from the
        // first pass.
        if (number.isNull() || name.trimmed().isEmpty())
            continue;
        // The language table may hold numbers with no SYS row to match; those are ignored.
        const auto found = byNumber.constFind(number.toLongLong());
        if (found == byNumber.constEnd() || !tabTemp.GotoBookmark(*found))
            continue;
        tabTemp.Edit();
        tabTemp.SetValue(QStringLiteral("NAME"), name);
        tabTemp.Post();
    }
    tabTemp2.Close();
    // Both passes reach the database in this one apply, so a row that got both names is written
    // with the final one.
    applyScratch(tabTemp);
    tabTemp.Close();
}

void TDMVorelList::UpdateCountryLanguage()
{
    // The guard reopens the two country lists even after a failure. The list of countries in the
    // collection is only prepared again and so ends up closed.
    const auto reopen = qScopeGuard([this] {
        SetDataSetCountry(true);
        SetDataSetCountrySys(true);
        SetDataSetCountryInColl(false);
    });
    updateLookupLanguage(QStringLiteral("VRL_COUNTRY"), QStringLiteral("VRL_COUNTRY_LANGUAGE"));
}

void TDMVorelList::UpdateKeywordsLanguage()
{
    // Same arrangement as for countries: the two keyword lists come back open, the one for the
    // collection closed.
    const auto reopen = qScopeGuard([this] {
        SetDataSetKeywords(true);
        SetDataSetKeywordsSys(true);
        SetDataSetKeywordsInColl(false);
    });
    updateLookupLanguage(QStringLiteral("VRL_KEYWORDS"), QStringLiteral("VRL_KEYWORDS_LANGUAGE"));
}

void TDMVorelList::UpdateMainTableLanguage()
{
    // Rereads the database information on success and failure alike, since the script below
    // changes a column of COM_DATABASE.
    const auto reread = qScopeGuard([this] { FVorelon.SetDataSetDatabaseInfo(); });
    TFDConnection &connection = FVorelon.FDConnection1;
    TFDScript &script = FVorelon.FDScript1;
    script.SetConnection(&connection);
    script.Clear();
    // Copies the present country names into the collection. The EXISTS test leaves out items whose
    // COU_ID matches no country; without it the subquery would yield NULL and erase their stored
    // name.
    script.Add(QStringLiteral("UPDATE VRL_COLLECTION COL SET COL.COU_NAME = (SELECT NAME FROM VRL_COUNTRY WHERE ID = "
                              "COL.COU_ID) WHERE EXISTS (SELECT 1 FROM VRL_COUNTRY WHERE ID = COL.COU_ID);"));
    // The script takes plain text without bound values, so the code goes in as a quoted literal.
    script.Add(QStringLiteral("UPDATE COM_DATABASE SET COLNECT_LOOKUP_LANGUAGE = %1;")
                   .arg(SqlQuoted(currentLanguageCode())));
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction)
        connection.StartTransaction();
    // Execution starts only if the whole script validates, so a faulty statement is found before
    // anything is changed.
    const bool ok = script.ValidateAll() && script.ExecuteAll();
    if (!ok) {
        if (ownTransaction && connection.InTransaction())
            connection.Rollback();
        QStringList messages;
        // The messages are collected before the script is cleared, and the script is cleared
        // before raising, so the shared object is left empty for its next user.
        for (const TScriptFailure &failure : script.Failures())
            messages << failure.Message;
        script.Clear();
        throw EError(TDMVorelon::ApplyErrorText(moduleName, QStringLiteral("FDScript1")) + QLatin1Char('\n')
                     + ResString(rsErrorMessage) + messages.join(QLatin1Char('\n')));
    }
    script.Clear();
    if (ownTransaction)
        connection.Commit();
}

// The order matters: UpdateMainTableLanguage copies names out of VRL_COUNTRY, so the countries
// must be translated first. Outside a running transaction each step commits by itself; if one
// raises, the later ones do not run and the earlier ones stay.
void TDMVorelList::UpdateLanguage()
{
    UpdateStatusLanguage();
    UpdateCountryLanguage();
    UpdateKeywordsLanguage();
    UpdateMainTableLanguage();
    if (!VAPIUpdateLookupData)
        return;
    // The names are changed already; a refresh that fails now is tried again another day.
    try {
        // Only EError is swallowed; any other exception still reaches the caller.
        VAPIUpdateLookupData(true);
    } catch (const EError &) {
    }
}
