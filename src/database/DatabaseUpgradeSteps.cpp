/*
 * Describes each upgrade step as data: an ordered list of actions, each a script for one of the
 * two connections or the change of one column to text. StepActions picks the list for a version,
 * and nothing here touches a database itself. The caller runs the actions in order, so tables and
 * columns stand before the statements that use them and the version statement stands in the last
 * action. Step 105 has no version statement, because its language rows are loaded after its list
 * has run. ScriptText turns the statements of a script into text with terminators.
 */
#include "DatabaseUpgradeSteps.h"

#include "database/DatabaseSchema.h"
#include "framework/SqlQuote.h"
#include "framework/TarnTypes.h"

namespace DatabaseUpgradeSteps {

namespace {

using Kind = TStepAction::Kind;

// The same character set and collation that ChangeColumnToText produces, so text columns made
// either way compare without regard to letter case. The length counts characters. Columns named
// UNIQUE_GUID do not use it and are declared as bare VARCHAR(40).
QString text(int length)
{
    return QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8 COLLATE UNICODE_CI").arg(length);
}

// CREATE TABLE with the standard key set: primary key, indexes, generator
// and the BEFORE INSERT trigger that fills an empty ID.
QStringList keyedTable(const QString &table, const QStringList &columns, const QStringList &indexes = {},
                       const QString &trigger = {})
{
    // VRL_PEOPLE gets the generator VRL_PEOPLE_ID_GEN and the trigger BI_VRL_PEOPLE_ID. A name
    // given in trigger replaces only the second.
    const QString generator = table + QStringLiteral("_ID_GEN");
    const QString triggerName = trigger.isEmpty() ? QStringLiteral("BI_") + table + QStringLiteral("_ID") : trigger;
    QStringList statements;
    // The caller's list must itself contain ID as NOT NULL: the primary key needs it, and the
    // trigger below fills it.
    statements << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table, columns.join(QStringLiteral(",\n  ")));
    statements << QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (ID)").arg(table);
    statements << indexes;
    // Created before the trigger, whose body names it. A new generator stands at 0, so the first
    // row without an ID gets 1. A row that brings its own ID keeps it and does not move the
    // generator.
    statements << QStringLiteral("CREATE GENERATOR %1").arg(generator);
    statements << QStringLiteral("CREATE TRIGGER %1 FOR %2\n"
                                 "ACTIVE BEFORE INSERT POSITION 0\n"
                                 "AS\n"
                                 "BEGIN\n"
                                 "  IF (NEW.ID IS NULL) THEN\n"
                                 "    NEW.ID = GEN_ID(%3, 1);\n"
                                 "END")
                      .arg(triggerName, table, generator);
    return statements;
}

QString addColumn(const QString &table, const QString &column, const QString &type)
{
    // Does not ask whether the column exists. When a step is repeated, the engine refuses the
    // statement and the caller passes over that failure as tolerated.
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type);
}

TStepAction script(TStepConnection connection, const QStringList &statements)
{
    // The fields for a column change keep their defaults, since the caller reads only the
    // connection and the statements of a script.
    TStepAction action;
    action.kind = Kind::Script;
    action.connection = connection;
    action.statements = statements;
    return action;
}

TStepAction textColumn(const QString &table, const QString &column, int length)
{
    // Sets no connection: the caller makes column changes on the main one, as they need catalog
    // queries between their statements.
    TStepAction action;
    action.kind = Kind::TextColumn;
    action.table = table;
    action.column = column;
    action.length = length;
    return action;
}

// Built-in rows are written only when missing, so that a step run again
// never writes them twice.
QString insertQuantityKind(int pos, const char *condition)
{
    // Without a condition both texts become NULL; with one, the gum condition becomes an empty
    // text. Position 2 with Mint gives the values 2, 'Mint', ''.
    const QString values = condition ? QStringLiteral("%1, %2, ''").arg(pos).arg(SqlQuoted(QLatin1String(condition)))
                                     : QStringLiteral("%1, NULL, NULL").arg(pos);
    // RDB$DATABASE has exactly one row, so the SELECT delivers one row or none. The position alone
    // identifies the kind: a row at POS 2 prevents the insert whatever its text, so each call
    // needs a position of its own.
    return QStringLiteral("INSERT INTO VRL_QUANTITES (POS, CONDITION, GUM_CONDITION) "
                          "SELECT %1 FROM RDB$DATABASE "
                          "WHERE NOT EXISTS (SELECT 1 FROM VRL_QUANTITES WHERE POS = %2)")
        .arg(values)
        .arg(pos);
}

QString insertListRow(const QString &table, const TBuiltInListRow &row)
{
    // The row is recognised by its UNIQUE_GUID and not by its name, so an entry the user has
    // renamed is not added a second time. SysIndex fills both SYS_INDEX and POS, which puts the
    // built-in entries in the order of their index.
    return QStringLiteral("INSERT INTO %1 (UNIQUE_GUID, \"NAME\", SYS, SYS_INDEX, POS) "
                          "SELECT %2, %3, 1, %4, %4 FROM RDB$DATABASE "
                          "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE UNIQUE_GUID = %2)")
        .arg(table, SqlQuoted(QLatin1String(row.UniqueGuid)), SqlQuoted(QString::fromUtf8(row.Name)))
        .arg(row.SysIndex);
}

QList<TStepAction> step101()
{
    // The version stands in a script of its own behind the column change, so that it is reached
    // only after the rebuild has been tried.
    return {textColumn(QStringLiteral("VRL_COLLECTION"), QStringLiteral("CONDITION"), 50),
            script(TStepConnection::Main, {VersionStatement(101)})};
}

QList<TStepAction> step102(const QString &sellName)
{
    // This list only prepares the tables; the rows are moved by the transfer that the caller
    // starts right after the step. Everything is one script on the second connection.
    QStringList s;
    s << addColumn(QStringLiteral("VRL_COLLECTION"), QStringLiteral("RECORD_LAST_COLNECT_SEND"), QStringLiteral("TIMESTAMP"));
    s << addColumn(QStringLiteral("VRL_COLLECTION"), QStringLiteral("CUSTOM3"), text(150));
    s << keyedTable(QStringLiteral("VRL_COLLECTION_QUANTITES"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("COL_ID INTEGER NOT NULL"),
                     QStringLiteral("LETTER SMALLINT"), QStringLiteral("CONDITION ") + text(50),
                     QStringLiteral("GUM_CONDITION ") + text(50), QStringLiteral("STAMP_TYPE ") + text(150),
                     QStringLiteral("QUANTITY_HAVE INTEGER"), QStringLiteral("QUANTITY_WISH INTEGER"),
                     QStringLiteral("QUANTITY_TRADE INTEGER"), QStringLiteral("QUANTITY_SELL INTEGER"),
                     QStringLiteral("VALUE_SELL FLOAT"), QStringLiteral("VALUE_CATALOG FLOAT"),
                     QStringLiteral("VALUE_CATALOG_2 FLOAT"), QStringLiteral("FDC SMALLINT"),
                     QStringLiteral("POSTMARK ") + text(150), QStringLiteral("POSTMARK_CITY ") + text(150),
                     QStringLiteral("POSTMARK_DATE DATE"), QStringLiteral("LOCATION_ALBUM ") + text(100),
                     QStringLiteral("LOCATION_ALBUM_PAGE INTEGER"), QStringLiteral("LOCATION1 ") + text(100)},
                    {QStringLiteral("CREATE INDEX IDX_VRL_COLLECTION_QUANTITES01 ON VRL_COLLECTION_QUANTITES (COL_ID)")});
    // Both tables have the same shape and differ only in the prefix: PURCHASE gives PURCHASE_DATE,
    // PURCHASE_VALUE, PURCHASE_QUANTITY and PURCHASE_SUM, with the index
    // IDX_VRL_COLLECTION_PURCHASES01.
    for (const QString &prefix : {QStringLiteral("PURCHASE"), QStringLiteral("SALE")}) {
        const QString table = prefix == QLatin1String("PURCHASE") ? QStringLiteral("VRL_COLLECTION_PURCHASES")
                                                                  : QStringLiteral("VRL_COLLECTION_SALES");
        s << keyedTable(table,
                        {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("COL_ID INTEGER NOT NULL"),
                         prefix + QStringLiteral("_DATE DATE"), prefix + QStringLiteral("_VALUE FLOAT"),
                         prefix + QStringLiteral("_QUANTITY INTEGER"), prefix + QStringLiteral("_SUM FLOAT"),
                         QStringLiteral("PEO_ID INTEGER"), QStringLiteral("NOTE ") + text(4000)},
                        {QStringLiteral("CREATE INDEX IDX_") + table + QStringLiteral("01 ON ") + table + QStringLiteral(" (COL_ID)")});
    }
    // Has to exist before the insertQuantityKind rows at the end of this list.
    s << keyedTable(QStringLiteral("VRL_QUANTITES"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("POS INTEGER NOT NULL"),
                     QStringLiteral("LETTER SMALLINT"), QStringLiteral("CONDITION ") + text(50),
                     QStringLiteral("GUM_CONDITION ") + text(50)});
    s << keyedTable(QStringLiteral("VRL_PEOPLE"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("\"NAME\" ") + text(200),
                     QStringLiteral("ADDRESS ") + text(4000), QStringLiteral("PHONE ") + text(50),
                     QStringLiteral("EMAIL ") + text(500), QStringLiteral("NOTE ") + text(4000)});
    s << keyedTable(QStringLiteral("VRL_DEFAULT_VALUES"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("TABLE_NAME ") + text(50),
                     QStringLiteral("FIELD_NAME ") + text(50), QStringLiteral("FIELD_VALUE ") + text(4000)});
    // The name comes from the program's resource strings and can differ between runs, so the row
    // is recognised by SYS_INDEX 4. A repeated step with another name adds no second status.
    s << QStringLiteral("INSERT INTO VRL_STATUS (\"NAME\", GROUP_ID, IS_GROUP, POS, SYS, SYS_INDEX) "
                        "SELECT %1, 1, 0, 4, 1, 4 FROM RDB$DATABASE "
                        "WHERE NOT EXISTS (SELECT 1 FROM VRL_STATUS WHERE SYS_INDEX = 4)")
             .arg(SqlQuoted(sellName));
    // The first kind has no condition, and the other three carry fixed English names. The
    // positions 1 to 4 are also the test for presence and must stay distinct.
    s << insertQuantityKind(1, nullptr);
    s << insertQuantityKind(2, "Mint");
    s << insertQuantityKind(3, "Very Fine (VF)");
    s << insertQuantityKind(4, "Average (AVG)");
    s << VersionStatement(102);
    return {script(TStepConnection::Second, s)};
}

QList<TStepAction> step103()
{
    QStringList s = keyedTable(QStringLiteral("VRL_UPDATE_RECORDS_LOG"),
                               {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("UPDATE_DATE DATE"),
                                QStringLiteral("RECORDS_UPDATED_COUNT INTEGER"),
                                QStringLiteral("LOG BLOB SUB_TYPE 0 SEGMENT SIZE 1")});
    QList<TStepAction> actions{script(TStepConnection::Main, s)};
    // One action per column, so a failure in one does not keep the others from being tried. It
    // still holds back the version in the script below.
    for (const QString &column : {QStringLiteral("MICHEL_NUMBER"), QStringLiteral("STANLEY_GIBBONS_NUMBER"),
                                 QStringLiteral("SCOTT_NUMBER"), QStringLiteral("CATALOG_NUMBER")})
        actions << textColumn(QStringLiteral("VRL_COLLECTION"), column, 100);
    // These columns go into a table that step 102 created, so this step depends on the earlier one
    // having run.
    actions << script(TStepConnection::Main,
                      {addColumn(QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("VALUE_PRICE"), QStringLiteral("FLOAT")),
                       addColumn(QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("VALUE_ESTIMATE_VALUE"), QStringLiteral("FLOAT")),
                       VersionStatement(103)});
    return actions;
}

QList<TStepAction> step104()
{
    // The place in the array is the stored code: Circular is 1 and Other is 7, and among the
    // materials Composite is 1 and Other is 8. Reordering or inserting an entry would give newly
    // upgraded files other codes than those upgraded before.
    static const char *const shapes[] = {"Circular", "Oval", "Pentagonal", "Rectangular", "Rhomb", "Triangular", "Other"};
    static const char *const materials[] = {"Composite", "Gold", "Metallic Foil", "Paper", "Plastic", "Silver", "Wood", "Other"};
    QStringList codes;
    int code = 0;
    // The counter is raised before use, so the codes start at 1. A record whose text is not in the
    // array gets no code and keeps a null SHAPE_ID.
    for (const char *shape : shapes)
        codes << QStringLiteral("UPDATE VRL_COLLECTION SET SHAPE_ID = %1 WHERE SHAPE = %2")
                     .arg(++code)
                     .arg(SqlQuoted(QLatin1String(shape)));
    // Materials have their own numbering, which starts again at 1.
    code = 0;
    for (const char *material : materials)
        codes << QStringLiteral("UPDATE VRL_COLLECTION SET MATERIAL_ID = %1 WHERE MATERIAL = %2")
                     .arg(++code)
                     .arg(SqlQuoted(QLatin1String(material)));
    codes << VersionStatement(104);
    // The columns are added by an earlier action, since the UPDATEs name SHAPE_ID and MATERIAL_ID
    // and cannot be prepared before these exist.
    return {script(TStepConnection::Second,
                   {addColumn(QStringLiteral("VRL_COLLECTION"), QStringLiteral("SHAPE_ID"), QStringLiteral("SMALLINT")),
                    addColumn(QStringLiteral("VRL_COLLECTION"), QStringLiteral("MATERIAL_ID"), QStringLiteral("SMALLINT"))}),
            script(TStepConnection::Main, codes)};
}

QStringList languageColumns()
{
    // One list for both language tables, so that their columns cannot drift apart.
    return {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("\"NAME\" ") + text(150),
            QStringLiteral("LANGUAGE ") + text(5), QStringLiteral("UNIQUE_NUMBER INTEGER")};
}

QList<TStepAction> step105()
{
    QStringList s;
    s << keyedTable(QStringLiteral("VRL_COUNTRY_LANGUAGE"), languageColumns(),
                    {QStringLiteral("CREATE INDEX IDX_VRL_COUNTRY_LANGUAGE1 ON VRL_COUNTRY_LANGUAGE (\"NAME\")")});
    s << keyedTable(QStringLiteral("VRL_KEYWORDS_LANGUAGE"), languageColumns());
    // Both language columns start as null; the caller sets them to 'en' once the language rows are
    // loaded.
    s << addColumn(QStringLiteral("COM_DATABASE"), QStringLiteral("COLNECT_LOOKUP_LANGUAGE"), text(5));
    s << addColumn(QStringLiteral("COM_DATABASE"), QStringLiteral("COLNECT_DATA_LANGUAGE"), text(5));
    return {script(TStepConnection::Second, s)};
}

QList<TStepAction> step106()
{
    const QString collection = QStringLiteral("VRL_COLLECTION");
    QStringList s;
    s << addColumn(collection, QStringLiteral("CATALOG_NUMBER_K"), QStringLiteral("INTEGER"));
    s << addColumn(collection, QStringLiteral("YVERT_ET_TELLIER_NUMBER"), text(100));
    s << addColumn(collection, QStringLiteral("YVERT_ET_TELLIER_NUMBER_K"), QStringLiteral("INTEGER"));
    s << addColumn(collection, QStringLiteral("COLNECT_IMAGE_URL"), text(500));
    s << addColumn(collection, QStringLiteral("SYNC"), QStringLiteral("SMALLINT"));
    // The two lists are created empty and get their built-in rows further down. The columns
    // UNIQUE_GUID and SYNC are part of them from the start, so they are missing from the loops
    // that add these columns to older tables.
    for (const QString &table : {QStringLiteral("VRL_CONDITIONS"), QStringLiteral("VRL_GUM_CONDITIONS")})
        s << keyedTable(table, {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("UNIQUE_GUID VARCHAR(40)"),
                                QStringLiteral("\"NAME\" ") + text(50), QStringLiteral("SYS SMALLINT DEFAULT 0"),
                                QStringLiteral("SYS_INDEX SMALLINT"), QStringLiteral("POS INTEGER"),
                                QStringLiteral("SYNC SMALLINT")});
    // CON_ID and GUM_CON_ID hold the ID of an entry in the two lists above. They start as null,
    // and for the holdings MergeQuantityConditionIds fills them by comparing the texts with the
    // names.
    for (const QString &table : {QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("VRL_QUANTITES")}) {
        s << addColumn(table, QStringLiteral("CON_ID"), QStringLiteral("INTEGER"));
        s << addColumn(table, QStringLiteral("GUM_CON_ID"), QStringLiteral("INTEGER"));
        s << addColumn(table, QStringLiteral("UNIQUE_GUID"), QStringLiteral("VARCHAR(40)"));
        s << addColumn(table, QStringLiteral("SYNC"), QStringLiteral("SMALLINT"));
    }
    // The identities come from constants, so a built-in entry has the same UNIQUE_GUID in every
    // file that passes this step.
    for (const TBuiltInListRow &row : BuiltInConditions)
        s << insertListRow(QStringLiteral("VRL_CONDITIONS"), row);
    for (const TBuiltInListRow &row : BuiltInGumConditions)
        s << insertListRow(QStringLiteral("VRL_GUM_CONDITIONS"), row);
    s << keyedTable(QStringLiteral("VRL_SYNC_DB_CONFIG"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("DATABASE_UNIQUE_GUID VARCHAR(40)"),
                     QStringLiteral("DATABASE_NAME ") + text(50), QStringLiteral("LAST_SYNC_EXPORT TIMESTAMP"),
                     QStringLiteral("LAST_SYNC_IMPORT TIMESTAMP"), QStringLiteral("SOURCE ") + text(50)});
    s << keyedTable(QStringLiteral("VRL_SYNC_PARAM_CONFIG"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("ACTIVE SMALLINT"), QStringLiteral("TYPE INTEGER"),
                     QStringLiteral("PAR_DONT_EXPORT SMALLINT"), QStringLiteral("PAR_EXPORT_MAIN_IMAGES SMALLINT"),
                     QStringLiteral("PAR_EXPORT_ADD_IMAGES SMALLINT"), QStringLiteral("PAR_DONT_IMPORT SMALLINT"),
                     QStringLiteral("PAR_DONT_SHOW_SETTINGS SMALLINT"), QStringLiteral("DELETE_TRIGGERS_ACTIVE SMALLINT")});
    s << keyedTable(QStringLiteral("VRL_SYNC_DB_LOG"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("DATABASE_UNIQUE_GUID VARCHAR(40)"),
                     QStringLiteral("FILE_NAME ") + text(500), QStringLiteral("SYNC_DATE TIMESTAMP DEFAULT 'NOW' NOT NULL")});
    // Passes its own trigger name, as the standard one would end in _ID. The table belongs to the
    // first script and so exists before the delete-log triggers are created in the second.
    s << keyedTable(QStringLiteral("VRL_SYNC_DELETE_LOG"),
                    {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("RECORD_UNIQUE_GUID VARCHAR(40)"),
                     QStringLiteral("TABLE_NAME ") + text(50)},
                    {}, QStringLiteral("BI_VRL_SYNC_DELETE_LOG"));

    // The step changes connection twice: tables and lists on the second, the two text columns on
    // the main one, the rest on the second again.
    QList<TStepAction> actions{script(TStepConnection::Second, s)};
    actions << textColumn(collection, QStringLiteral("SHAPE"), 50);
    actions << textColumn(collection, QStringLiteral("MATERIAL"), 50);

    // The first action keeps its own copy of the statements, so the list can be emptied and used
    // again.
    s.clear();
    s << addColumn(QStringLiteral("COM_DATABASE"), QStringLiteral("DATABASE_GUID"), text(40));
    // These nine tables, the two quantity tables and the two condition lists receive both columns
    // in this step. VRL_COLLECTION receives only SYNC. Together they are the 14 tables that get a
    // delete-log trigger below.
    for (const QString &table : {QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("VRL_COLLECTION_SALES"),
                                QStringLiteral("VRL_COL_KEY_LINK"), QStringLiteral("VRL_IMAGE"), QStringLiteral("VRL_STATUS"),
                                QStringLiteral("VRL_COL_STA_LINK"), QStringLiteral("VRL_PEOPLE"), QStringLiteral("VRL_COUNTRY"),
                                QStringLiteral("VRL_KEYWORDS")}) {
        s << addColumn(table, QStringLiteral("UNIQUE_GUID"), QStringLiteral("VARCHAR(40)"));
        s << addColumn(table, QStringLiteral("SYNC"), QStringLiteral("SMALLINT"));
    }
    // The statement comes from DatabaseSchema, so that an upgraded file gets the same triggers as
    // a new one. They follow the loop above, so that all tables already have their new columns. A
    // table added here must also be one of the synchronised tables there.
    for (const QString &table :
         {QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("VRL_COLLECTION_PURCHASES"),
          QStringLiteral("VRL_COLLECTION_SALES"), QStringLiteral("VRL_COUNTRY"), QStringLiteral("VRL_KEYWORDS"),
          QStringLiteral("VRL_COL_KEY_LINK"), QStringLiteral("VRL_IMAGE"), QStringLiteral("VRL_STATUS"),
          QStringLiteral("VRL_COL_STA_LINK"), QStringLiteral("VRL_QUANTITES"), QStringLiteral("VRL_PEOPLE"),
          QStringLiteral("VRL_CONDITIONS"), QStringLiteral("VRL_GUM_CONDITIONS")})
        s << DatabaseSchema::DeleteLogTriggerStatement(table);
    // Removes four spellings of the italic mark, two of them with a backslash, and keeps the text
    // between them. The condition limits each UPDATE to records that contain the mark, so the
    // others are not rewritten.
    for (const QString &mark : {QStringLiteral("<i>"), QStringLiteral("</i>"), QStringLiteral("<\\i>"), QStringLiteral("<\\/i>")})
        s << QStringLiteral("UPDATE VRL_COLLECTION SET PERFORATION = REPLACE(PERFORATION, %1, '') "
                            "WHERE PERFORATION CONTAINING %1")
                 .arg(SqlQuoted(mark));
    // Marks all rows of these tables, including the built-in conditions inserted earlier in this
    // step.
    for (const QString &table : {QStringLiteral("VRL_COLLECTION"), QStringLiteral("VRL_QUANTITES"), QStringLiteral("VRL_PEOPLE"),
                                QStringLiteral("VRL_CONDITIONS"), QStringLiteral("VRL_GUM_CONDITIONS")})
        s << QStringLiteral("UPDATE %1 SET SYNC = 1").arg(table);
    // Built-in rows have SYS = 1 and are left unmarked. A row with a null SYS is left out as well,
    // because a comparison with null is not true.
    for (const QString &table : {QStringLiteral("VRL_COUNTRY"), QStringLiteral("VRL_KEYWORDS"), QStringLiteral("VRL_STATUS")})
        s << QStringLiteral("UPDATE %1 SET SYNC = 1 WHERE SYS <> 1").arg(table);
    // An amount without a count is taken as one piece: a purchase with the value 5 and the
    // quantity 0 gets the quantity 1. Rows with a null quantity, or with a value of 0 or null,
    // stay as they are.
    s << QStringLiteral("UPDATE VRL_COLLECTION_PURCHASES SET PURCHASE_QUANTITY = 1 "
                        "WHERE PURCHASE_QUANTITY = 0 AND PURCHASE_VALUE <> 0");
    s << QStringLiteral("UPDATE VRL_COLLECTION_SALES SET SALE_QUANTITY = 1 WHERE SALE_QUANTITY = 0 AND SALE_VALUE <> 0");
    s << VersionStatement(106);
    actions << script(TStepConnection::Second, s);
    return actions;
}

QList<TStepAction> step107()
{
    // The two DATABASE_LAST_RUN columns are the ones StampDatabaseLastRun looks for before it
    // writes. The UPDATE on COLOR_INDEX follows the statement that adds it and gives every
    // existing status -1 instead of null.
    return {script(TStepConnection::Second,
                   {addColumn(QStringLiteral("COM_DATABASE"), QStringLiteral("DATABASE_LAST_RUN"), QStringLiteral("DATE")),
                    addColumn(QStringLiteral("COM_DATABASE"), QStringLiteral("DATABASE_LAST_RUN_VERSION"), QStringLiteral("INTEGER")),
                    addColumn(QStringLiteral("VRL_STATUS"), QStringLiteral("COLOR_INDEX"), QStringLiteral("SMALLINT")),
                    addColumn(QStringLiteral("VRL_IMAGE"), QStringLiteral("COLNECT_ADD"), QStringLiteral("SMALLINT")),
                    addColumn(QStringLiteral("VRL_IMAGE"), QStringLiteral("COLNECT_ADD_URL"), text(500)),
                    QStringLiteral("UPDATE VRL_STATUS SET COLOR_INDEX = -1"), VersionStatement(107)})};
}

QList<TStepAction> step108()
{
    const QString collection = QStringLiteral("VRL_COLLECTION");
    // The links are changed on the main connection before the script adds the new columns. Their
    // failures count for the version at the end of that script too.
    QList<TStepAction> actions{textColumn(collection, QStringLiteral("WEB_LINK1"), 350),
                               textColumn(collection, QStringLiteral("WEB_LINK2"), 350)};
    // A column added without a default is null in existing rows, so the records already there get
    // their STAMP_IMPORT_TYPE of 0 from the UPDATE near the end.
    actions << script(TStepConnection::Second,
                      {addColumn(collection, QStringLiteral("SUBFORMAT"), text(150)),
                       addColumn(collection, QStringLiteral("AFA_NUMBER"), text(100)),
                       addColumn(collection, QStringLiteral("AFA_NUMBER_K"), QStringLiteral("INTEGER")),
                       addColumn(collection, QStringLiteral("WADP_WNS_NUMBER"), text(100)),
                       addColumn(collection, QStringLiteral("WADP_WNS_NUMBER_K"), QStringLiteral("INTEGER")),
                       addColumn(collection, QStringLiteral("CATALOG_NUMBER_2"), text(100)),
                       addColumn(collection, QStringLiteral("CATALOG_NUMBER_2_K"), QStringLiteral("INTEGER")),
                       addColumn(collection, QStringLiteral("OVERPRINT_TYPE"), text(150)),
                       addColumn(collection, QStringLiteral("WATERMARK_TYPE"), text(150)),
                       addColumn(collection, QStringLiteral("STAMP_IMPORT_TYPE"), QStringLiteral("SMALLINT")),
                       QStringLiteral("UPDATE VRL_COLLECTION SET STAMP_IMPORT_TYPE = 0"), VersionStatement(108)});
    return actions;
}

QList<TStepAction> step109()
{
    // Step 102 created the album page as INTEGER, so ChangeColumnToText takes the way of a
    // rebuild: the page number 12 is copied into a new column as the text 12, and the new column
    // then takes the old name and place.
    return {textColumn(QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("LOCATION_ALBUM_PAGE"), 50),
            script(TStepConnection::Second,
                   {addColumn(QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("CON_ID"), QStringLiteral("SMALLINT")),
                    addColumn(QStringLiteral("VRL_COLLECTION_SALES"), QStringLiteral("CON_ID"), QStringLiteral("SMALLINT")),
                    addColumn(QStringLiteral("VRL_COLLECTION_QUANTITES"), QStringLiteral("NOTE"), text(4000)),
                    VersionStatement(109)})};
}

}

// runScript recognises a version statement by exactly this text, spaces included. A version
// written in any other form would be run among the ordinary changes, even after a failure.
QString VersionStatementStart()
{
    return QStringLiteral("UPDATE COM_DATABASE SET DATABASE_VERSION = ");
}

QString VersionStatement(int version)
{
    // For 107 the text ends in DATABASE_VERSION = 107. There is no WHERE, so every row of
    // COM_DATABASE gets the version.
    return VersionStatementStart() + QString::number(version);
}

QList<TStepAction> StepActions(int version, const QString &sellName)
{
    // sellName matters only for step 102. An unknown version gives an empty list: nothing runs and
    // no version is stored, which UpgradeDatabase would notice when it reads the version back.
    switch (version) {
    case 101: return step101();
    case 102: return step102(sellName);
    case 103: return step103();
    case 104: return step104();
    case 105: return step105();
    case 106: return step106();
    case 107: return step107();
    case 108: return step108();
    case 109: return step109();
    // ID as the second column gives records of the same name a fixed order within the index.
    case 110:
        // The indexes that let the browser read a page sorted by name without sorting every record.
        return {script(TStepConnection::Second,
                       {QStringLiteral("CREATE INDEX IDX_VRL_COLLECTION12 ON VRL_COLLECTION (\"NAME\", ID)"),
                        QStringLiteral("CREATE INDEX IDX_VRL_COLLECTION13 ON VRL_COLLECTION (NAME_SORT, ID)"),
                        VersionStatement(110)})};
    default: return {};
    }
}

const QStringList &OldRecordColumns()
{
    // Built at the first call and then handed out by reference. Names such as POSTMARK, LOCATION1
    // and PURCHASE_DATE appear again as columns of the tables that step 102 creates.
    static const QStringList columns{
        QStringLiteral("CONDITION"),      QStringLiteral("HINGED"),           QStringLiteral("GUM_CONDITION"),
        QStringLiteral("UNUSED"),         QStringLiteral("POSTMARK"),         QStringLiteral("POSTMARK_CITY"),
        QStringLiteral("POSTMARK_DATE"),  QStringLiteral("LOCATION_ALBUM"),   QStringLiteral("LOCATION_ALBUM_PAGE"),
        QStringLiteral("LOCATION1"),      QStringLiteral("QUANTITY"),         QStringLiteral("PURCHASE_DATE"),
        QStringLiteral("PURCHASE_VALUE"), QStringLiteral("PURCHASE_QUANTITY"), QStringLiteral("PURCHASE_FROM"),
        QStringLiteral("SELL_VALUE1"),    QStringLiteral("SELL_VALUE2"),      QStringLiteral("SELL_VALUE3")};
    return columns;
}

QString ScriptText(const QStringList &statements)
{
    QString text;
    for (const QString &statement : statements) {
        // A trigger body contains semicolons of its own, at which the script would be cut apart,
        // so the terminator is switched to ^ around it and back afterwards. For this a trigger
        // statement must begin exactly with CREATE TRIGGER and must not contain ^ itself. All
        // other statements arrive without a terminator and get a semicolon here.
        if (statement.startsWith(QLatin1String("CREATE TRIGGER")))
            text += QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n");
        else
            text += statement + QStringLiteral(";\n");
    }
    return text;
}

}
