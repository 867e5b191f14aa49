/*
 * Holds the Firebird schema of the collection database as data and turns it into the SQL that
 * creates it. Small builders make columns and indexes, buildTables() assembles them into one table
 * list on first use, and the statement functions read that list, so a column changed there changes
 * the generated SQL too. Tables are listed before the triggers that use them, and foreign keys are
 * handed out separately. The results are plain strings without a terminator, which ScriptText()
 * adds when a script is wanted. No statement is run here and no connection is needed.
 */
#include "database/DatabaseSchema.h"

#include "database/KeptRecordSums.h"
#include "database/KeptSearchTexts.h"
#include "database/SharedGuidLog.h"

#include <array>

namespace DatabaseSchema {

namespace {

// ID is NOT NULL both in a new table and when added later, because PrimaryKeyStatement() builds
// the primary key on it and Firebird refuses a key on a nullable column. Inserts may still leave
// it out: the trigger from IdTriggerStatement() fills it before the NOT NULL check.
Column key()
{
    Column c;
    c.name = QStringLiteral("ID");
    c.type = QStringLiteral("INTEGER");
    c.notNull = true;
    c.notNullWhenAdded = true;
    return c;
}

// The type goes into the SQL as written, so it must be valid Firebird syntax. Both strings are
// copied into the column, so the pointers need to live only for the call.
Column plain(const char *name, const char *type)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = QString::fromLatin1(type);
    return c;
}

// The length counts characters, not bytes. Setting the text flag makes ColumnDefinition() add the
// UTF8 character set and the UNICODE_CI collation, so comparisons and indexes on these columns
// ignore case.
Column text(const char *name, int length)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = QStringLiteral("VARCHAR(%1)").arg(length);
    c.text = true;
    return c;
}

// GUID columns keep the database's default (binary) collation.
Column guid(const char *name) { return plain(name, "VARCHAR(40)"); }
Column integer(const char *name) { return plain(name, "INTEGER"); }
Column smallint(const char *name) { return plain(name, "SMALLINT"); }
Column bigint(const char *name) { return plain(name, "BIGINT"); }
Column floating(const char *name) { return plain(name, "FLOAT"); }
Column date(const char *name) { return plain(name, "DATE"); }
Column timestamp(const char *name) { return plain(name, "TIMESTAMP"); }
Column blob(const char *name) { return plain(name, "BLOB SUB_TYPE 0 SEGMENT SIZE 1"); }

// COL_ID for rows that make no sense without their collection record. It is required in a new
// table and when added later; the link tables and VRL_IMAGE use a plain nullable COL_ID instead.
Column notNullRecordLink()
{
    Column c = integer("COL_ID");
    c.notNull = true;
    c.notNullWhenAdded = true;
    return c;
}

// A new table gets DEFAULT 0 either way. The flag matters only to ColumnTypeWhenAdded(): true
// gives "SMALLINT DEFAULT 0", as for VRL_STATUS, and false gives a bare "SMALLINT", as for the two
// condition tables.
Column sysDefaultZero(bool defaultWhenAdded)
{
    Column c = smallint("SYS");
    c.defaultValue = QStringLiteral("0");
    c.defaultWhenAdded = defaultWhenAdded;
    return c;
}

// Derives the generator and trigger names from the table name: VRL_COUNTRY gets VRL_COUNTRY_ID_GEN
// and BI_VRL_COUNTRY_ID. A table marked synchronised must have UNIQUE_GUID and SYNC columns, since
// buildTables() indexes both and the delete-log trigger reads UNIQUE_GUID.
Table table(const char *name, QList<Column> columns, bool synchronised = false)
{
    Table t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    // The suffix adds seven characters, so a 24-character name such as VRL_COLLECTION_PURCHASES
    // gives exactly 31, the longest identifier older Firebird engines accept. A longer table name
    // needs its own generator name, as VRL_CUSTOM_SETTINGS_EXPORT has.
    t.generator = t.name + QStringLiteral("_ID_GEN");
    t.idTrigger = QStringLiteral("BI_") + t.name + QStringLiteral("_ID");
    t.synchronised = synchronised;
    return t;
}

Index index(const char *name, QStringList columns)
{
    return Index{QString::fromLatin1(name), std::move(columns)};
}

Index descendingIndex(const char *name, QStringList columns)
{
    return Index{QString::fromLatin1(name), std::move(columns), true};
}

// The list order is the column order of the created table. A column renamed or removed here must
// also be changed in the index lists of buildTables() and in SortedByHeaderColumns(), which name
// columns by plain strings that the compiler can't check.
QList<Column> collectionColumns()
{
    return {key(),
            text("NAME", 200),
            text("NAME_SORT", 200),
            integer("COU_ID"),
            text("COU_NAME", 150),
            text("SERIES", 200),
            text("SERIES_SORT", 200),
            integer("ISSUED_YEAR"),
            text("DENOMINATION", 150),
            bigint("PRINT_RUN"),
            text("COLOR", 150),
            text("EMISSION", 150),
            text("FORMAT", 150),
            text("SUBFORMAT", 150),
            text("MICHEL_NUMBER", 100),
            integer("MICHEL_NUMBER_K"),
            text("STANLEY_GIBBONS_NUMBER", 100),
            integer("STANLEY_GIBBONS_NUMBER_K"),
            text("SCOTT_NUMBER", 100),
            integer("SCOTT_NUMBER_K"),
            text("YVERT_ET_TELLIER_NUMBER", 100),
            integer("YVERT_ET_TELLIER_NUMBER_K"),
            text("AFA_NUMBER", 100),
            integer("AFA_NUMBER_K"),
            text("WADP_WNS_NUMBER", 100),
            integer("WADP_WNS_NUMBER_K"),
            text("CATALOG_NUMBER", 100),
            integer("CATALOG_NUMBER_K"),
            text("CATALOG_NUMBER_2", 100),
            integer("CATALOG_NUMBER_2_K"),
            text("COLNECT_CATALOG_NUMBER", 200),
            smallint("OVERPRINT"),
            text("OVERPRINT_TYPE", 150),
            date("ISSUED_DATE"),
            text("ISSUED_BY", 150),
            integer("EXPIRY_YEAR"),
            date("EXPIRY_DATE"),
            text("PERFORATION", 150),
            text("SIZE", 50),
            text("SHAPE", 50),
            smallint("SHAPE_ID"),
            text("MATERIAL", 50),
            smallint("MATERIAL_ID"),
            text("PRINTING_TYPE", 100),
            text("PRINTING_BY", 150),
            smallint("WATERMARKED"),
            text("WATERMARK_TYPE", 150),
            text("INDEX_CUSTOM", 30),
            text("GROUP_NAME", 100),
            text("CUSTOM1", 50),
            text("CUSTOM2", 50),
            text("CUSTOM3", 150),
            text("DESCRIPTION", 4000),
            text("NOTE", 4000),
            timestamp("RECORD_ADDED"),
            timestamp("RECORD_LAST_EDIT"),
            timestamp("RECORD_LAST_COLNECT_DATA_EDIT"),
            timestamp("RECORD_LAST_COLNECT_SEND"),
            text("WEB_LINK1", 350),
            text("WEB_LINK2", 350),
            integer("UNIQUE_NUMBER"),
            guid("UNIQUE_GUID"),
            smallint("COLNECT_IMAGE_EXISTS"),
            text("COLNECT_IMAGE_URL", 500),
            text("IMAGE_ID", 10),
            blob("IMAGE"),
            smallint("STAMP_IMPORT_TYPE"),
            smallint("SYNC")};
}

QList<Column> holdingColumns()
{
    return {key(),
            guid("UNIQUE_GUID"),
            notNullRecordLink(),
            smallint("LETTER"),
            integer("CON_ID"),
            text("CONDITION", 50),
            integer("GUM_CON_ID"),
            text("GUM_CONDITION", 50),
            text("STAMP_TYPE", 150),
            integer("QUANTITY_HAVE"),
            integer("QUANTITY_WISH"),
            integer("QUANTITY_TRADE"),
            integer("QUANTITY_SELL"),
            floating("VALUE_SELL"),
            floating("VALUE_PRICE"),
            floating("VALUE_ESTIMATE_VALUE"),
            floating("VALUE_CATALOG"),
            floating("VALUE_CATALOG_2"),
            smallint("FDC"),
            text("POSTMARK", 150),
            text("POSTMARK_CITY", 150),
            date("POSTMARK_DATE"),
            text("LOCATION_ALBUM", 100),
            text("LOCATION_ALBUM_PAGE", 50),
            text("LOCATION1", 100),
            text("NOTE", 4000),
            smallint("SYNC")};
}

// Purchases and sales share one layout and differ only in the prefix of four columns: "PURCHASE"
// gives PURCHASE_DATE, PURCHASE_VALUE, PURCHASE_QUANTITY and PURCHASE_SUM. The other columns have
// the same names in both tables.
QList<Column> tradeColumns(const QString &prefix)
{
    // Returns a temporary byte array, so constData() may be used only within the same expression.
    // That is enough here because plain() copies the name at once; a pointer kept in a variable
    // would dangle.
    auto name = [&prefix](const char *suffix) { return (prefix + QLatin1String(suffix)).toLatin1(); };
    return {key(),
            guid("UNIQUE_GUID"),
            notNullRecordLink(),
            date(name("_DATE").constData()),
            floating(name("_VALUE").constData()),
            integer(name("_QUANTITY").constData()),
            floating(name("_SUM").constData()),
            integer("PEO_ID"),
            smallint("CON_ID"),
            text("NOTE", 4000),
            smallint("SYNC")};
}

QList<Column> lookupColumns()
{
    return {key(),
            guid("UNIQUE_GUID"),
            text("NAME", 150),
            text("NAME_EN", 150),
            integer("UNIQUE_NUMBER"),
            smallint("SYS"),
            smallint("SYNC")};
}

// These rows carry neither UNIQUE_GUID nor SYNC, so the tables built from this list must not be
// marked synchronised.
QList<Column> lookupLanguageColumns()
{
    return {key(), text("NAME", 150), text("LANGUAGE", 5), integer("UNIQUE_NUMBER")};
}

// Shared by the stamp and gum condition tables, so a column added here appears in both.
QList<Column> conditionColumns()
{
    return {key(),
            guid("UNIQUE_GUID"),
            text("NAME", 50),
            sysDefaultZero(false),
            smallint("SYS_INDEX"),
            integer("POS"),
            smallint("SYNC")};
}

// In the order their index pairs were numbered: append, never reorder.
const std::array<const char *, 15> &SortedByHeaderColumns()
{
    // The array size is part of the type: a sixteenth name needs the 15 raised here and in the
    // return type, otherwise the code doesn't compile.
    static const std::array<const char *, 15> columns{
        "COU_NAME",       "ISSUED_YEAR",     "SERIES",       "SERIES_SORT",  "DENOMINATION",
        "COLOR",          "FORMAT",          "PERFORATION",  "MICHEL_NUMBER", "MICHEL_NUMBER_K",
        "SCOTT_NUMBER",   "SCOTT_NUMBER_K",  "CATALOG_NUMBER", "CATALOG_NUMBER_K", "RECORD_ADDED"};
    return columns;
}

// Builds the list that Tables() keeps. Tables are created in the order they are appended, which is
// free to change because foreign keys and cross-table triggers are created only after all of these
// tables exist.
QList<Table> buildTables()
{
    QList<Table> tables;

    Table collection = table("VRL_COLLECTION", collectionColumns(), true);
    collection.indexes = {index("IDX_VRL_COLLECTION01", {"NAME"}),
                          index("IDX_VRL_COLLECTION02", {"NAME_SORT"}),
                          index("IDX_VRL_COLLECTION03", {"SERIES"}),
                          index("IDX_VRL_COLLECTION04", {"SERIES_SORT"}),
                          index("IDX_VRL_COLLECTION05", {"COU_NAME"}),
                          index("IDX_VRL_COLLECTION06", {"ISSUED_YEAR"}),
                          index("IDX_VRL_COLLECTION07", {"NAME", "ISSUED_YEAR"}),
                          index("IDX_VRL_COLLECTION08", {"NAME_SORT", "ISSUED_YEAR"}),
                          index("IDX_VRL_COLLECTION09", {"DENOMINATION"}),
                          index("IDX_VRL_COLLECTION10", {"PRINT_RUN"}),
                          index("IDX_VRL_COLLECTION11", {"COLOR"}),
                          // The browser's default sorts end with ID; these let the engine read a
                          // page in index order instead of sorting every record.
                          index("IDX_VRL_COLLECTION12", {"NAME", "ID"}),
                          index("IDX_VRL_COLLECTION13", {"NAME_SORT", "ID"}),
                          // An ascending index is read one way only: these serve the last
                          // pages, read backward from the end.
                          descendingIndex("IDX_VRL_COLLECTION14", {"ID"}),
                          descendingIndex("IDX_VRL_COLLECTION15", {"NAME", "ID"}),
                          descendingIndex("IDX_VRL_COLLECTION16", {"NAME_SORT", "ID"}),
                          // With these, every text column of the search box has an index, so
                          // its terms are looked up instead of read from every record.
                          index("IDX_VRL_COLLECTION17", {"FORMAT"}),
                          index("IDX_VRL_COLLECTION18", {"EMISSION"}),
                          index("IDX_VRL_COLLECTION19", {"INDEX_CUSTOM"}),
                          index("IDX_VRL_COLLECTION20", {"CUSTOM1"}),
                          index("IDX_VRL_COLLECTION21", {"CUSTOM2"}),
                          index("IDX_VRL_COLLECTION22", {"CUSTOM3"})};
    // A header click sorts by its column and then ID the same way: a pair of
    // indexes lets the first page of either direction be read in index order,
    // for every column the table views show and the twins the sort settings
    // put in their place (NAME and NAME_SORT have theirs above).
    int number = 23;
    // Each column takes two numbers, ascending first: COU_NAME gets 23 and 24, ISSUED_YEAR 25 and
    // 26, and so on to RECORD_ADDED with 51 and 52. A column put in the middle would shift the
    // later numbers, so the same index name would stand for another column in databases that
    // already exist. Another hand-numbered index above would have to start after 52 for the same
    // reason.
    for (const char *column : SortedByHeaderColumns()) {
        for (const bool descending : {false, true})
            collection.indexes << Index{QStringLiteral("IDX_VRL_COLLECTION%1").arg(number++),
                                        {QString::fromLatin1(column), QStringLiteral("ID")}, descending};
    }
    tables << collection;

    Table holdings = table("VRL_COLLECTION_QUANTITES", holdingColumns(), true);
    holdings.indexes = {index("IDX_VRL_COLLECTION_QUANTITES01", {"COL_ID"})};
    tables << holdings;

    Table purchases = table("VRL_COLLECTION_PURCHASES", tradeColumns(QStringLiteral("PURCHASE")), true);
    purchases.indexes = {index("IDX_VRL_COLLECTION_PURCHASES01", {"COL_ID"})};
    tables << purchases;

    Table sales = table("VRL_COLLECTION_SALES", tradeColumns(QStringLiteral("SALE")), true);
    sales.indexes = {index("IDX_VRL_COLLECTION_SALES01", {"COL_ID"})};
    tables << sales;

    Table country = table("VRL_COUNTRY", lookupColumns(), true);
    country.indexes = {index("IDX_VRL_COUNTRY1", {"NAME"})};
    tables << country;

    tables << table("VRL_KEYWORDS", lookupColumns(), true);

    Table countryLanguage = table("VRL_COUNTRY_LANGUAGE", lookupLanguageColumns());
    countryLanguage.indexes = {index("IDX_VRL_COUNTRY_LANGUAGE1", {"NAME"})};
    tables << countryLanguage;

    tables << table("VRL_KEYWORDS_LANGUAGE", lookupLanguageColumns());

    // Joins records to keywords. It has an index for each direction, so both the keywords of a
    // record and the records of a keyword are found without reading the whole table.
    Table keywordLink = table("VRL_COL_KEY_LINK",
                              {key(), guid("UNIQUE_GUID"), integer("KEY_ID"), integer("COL_ID"), smallint("SYNC")},
                              true);
    keywordLink.indexes = {index("IDX_VRL_COL_KEY_LINK1", {"COL_ID"}), index("IDX_VRL_COL_KEY_LINK2", {"KEY_ID"})};
    tables << keywordLink;

    Table statusLink = table("VRL_COL_STA_LINK",
                             {key(), guid("UNIQUE_GUID"), integer("COL_ID"), integer("STA_ID"), smallint("SYNC")},
                             true);
    statusLink.indexes = {index("IDX_VRL_COL_STA_LINK1", {"COL_ID"}), index("IDX_VRL_COL_STA_LINK2", {"STA_ID"})};

    Table image = table("VRL_IMAGE",
                        {key(), guid("UNIQUE_GUID"), text("NAME", 150), integer("COL_ID"), text("NOTES", 500),
                         smallint("PRIMAR"), smallint("COLNECT_ADD"), text("COLNECT_ADD_URL", 500), blob("IMAGE"),
                         integer("POS"), smallint("SYNC")},
                        true);
    image.indexes = {index("IDX_VRL_IMAGE1", {"COL_ID"})};
    tables << statusLink << image;

    tables << table("VRL_STATUS",
                    {key(), guid("UNIQUE_GUID"), text("NAME", 150), integer("GROUP_ID"), smallint("IS_GROUP"),
                     smallint("COLOR_INDEX"), integer("POS"), sysDefaultZero(true), smallint("SYS_INDEX"),
                     smallint("CHECKED"), smallint("SYNC")},
                    true);

    // Only notNull is set, not notNullWhenAdded as key() does, so the rule is written into CREATE
    // TABLE without asking for it when the column is added to an existing table.
    Column quantityPos = integer("POS");
    quantityPos.notNull = true;
    tables << table("VRL_QUANTITES",
                    {key(), guid("UNIQUE_GUID"), quantityPos, smallint("LETTER"), integer("CON_ID"),
                     text("CONDITION", 50), integer("GUM_CON_ID"), text("GUM_CONDITION", 50), smallint("SYNC")},
                    true);

    tables << table("VRL_PEOPLE",
                    {key(), guid("UNIQUE_GUID"), text("NAME", 200), text("ADDRESS", 4000), text("PHONE", 50),
                     text("EMAIL", 500), text("NOTE", 4000), smallint("SYNC")},
                    true);

    tables << table("VRL_CONDITIONS", conditionColumns(), true);
    tables << table("VRL_GUM_CONDITIONS", conditionColumns(), true);

    Table exportSettings = table("VRL_CUSTOM_SETTINGS_EXPORT",
                                 {key(), text("NAME", 150), smallint("EXPORT_TYPE"), text("PARAMETERS_CHECKED", 20),
                                  text("DESTINATION_FILE", 4000), text("FIELDS_EXPORT", 4000),
                                  text("FIELDS_SORT", 4000)});
    // Set by hand because the derived names would be too long for older Firebird engines: the
    // generator name would have 33 characters and the trigger name 32, against a limit of 31.
    exportSettings.generator = QStringLiteral("VRL_CUS_SETT_EXP_ID_GEN");
    exportSettings.idTrigger = QStringLiteral("BI_VRL_CUS_SETT_EXP_ID");
    tables << exportSettings;

    // The record count triggers on VRL_COLLECTION keep REC_COUNT up to date in the row with ID 1.
    // COUNTRY_COUNT is not touched by any trigger text in these functions.
    Table statistics = table("VRL_STATISTICS", {key(), bigint("REC_COUNT"), integer("COUNTRY_COUNT")});
    statistics.idTriggerPosition = 1;
    tables << statistics;

    tables << table("VRL_DEFAULT_VALUES",
                    {key(), text("TABLE_NAME", 50), text("FIELD_NAME", 50), text("FIELD_VALUE", 4000)});

    tables << table("VRL_SYNC_DB_CONFIG",
                    {key(), guid("DATABASE_UNIQUE_GUID"), text("DATABASE_NAME", 50), timestamp("LAST_SYNC_EXPORT"),
                     timestamp("LAST_SYNC_IMPORT"), text("SOURCE", 50)});

    // The delete-log triggers read ACTIVE and DELETE_TRIGGERS_ACTIVE without a WHERE clause, so
    // this table must never hold more than one row.
    tables << table("VRL_SYNC_PARAM_CONFIG",
                    {key(), smallint("ACTIVE"), integer("TYPE"), smallint("PAR_DONT_EXPORT"),
                     smallint("PAR_EXPORT_MAIN_IMAGES"), smallint("PAR_EXPORT_ADD_IMAGES"),
                     smallint("PAR_DONT_IMPORT"), smallint("PAR_DONT_SHOW_SETTINGS"),
                     smallint("DELETE_TRIGGERS_ACTIVE")});

    Column syncDate = timestamp("SYNC_DATE");
    syncDate.notNull = true;
    // The inner quotes belong to the value, because ColumnDefinition() pastes it in unchanged:
    // SYNC_DATE TIMESTAMP DEFAULT 'NOW' NOT NULL.
    syncDate.defaultValue = QStringLiteral("'NOW'");
    tables << table("VRL_SYNC_DB_LOG", {key(), guid("DATABASE_UNIQUE_GUID"), text("FILE_NAME", 500), syncDate});

    Table deleteLog = table("VRL_SYNC_DELETE_LOG", {key(), guid("RECORD_UNIQUE_GUID"), text("TABLE_NAME", 50)});
    // Replaces only the trigger name; the generator keeps the derived VRL_SYNC_DELETE_LOG_ID_GEN,
    // and IdTriggerStatement() joins the two.
    deleteLog.idTrigger = QStringLiteral("BI_VRL_SYNC_DELETE_LOG");
    tables << deleteLog;

    // DATABASE_GUID is made with text(), so unlike the guid() columns it is UTF8 and compares
    // without regard to case.
    tables << table("COM_DATABASE",
                    {key(), text("DATABASE_GUID", 40), integer("DATABASE_VERSION"), date("DATABASE_LAST_BACKUP"),
                     date("DATABASE_LAST_RUN"), integer("DATABASE_LAST_RUN_VERSION"),
                     text("COLNECT_LOOKUP_LANGUAGE", 5), text("COLNECT_DATA_LANGUAGE", 5),
                     text("COUNTRY_LANGUAGE", 5), text("KEYWORDS_LANGUAGE", 5), date("LOOKUP_LAST_UPDATE")});

    tables << table("VRL_UPDATE_RECORDS_LOG",
                    {key(), date("UPDATE_DATE"), integer("RECORDS_UPDATED_COUNT"), blob("LOG")});

    // A synchronisation run finds the pending rows and checks row identities
    // through these instead of reading whole tables.
    for (Table &synchronised : tables) {
        // This loop has to stay after the last append: a synchronised table added below it would
        // get neither index.
        if (!synchronised.synchronised)
            continue;
        // Dropping the first four characters relies on synchronised tables starting with "VRL_".
        // VRL_COLLECTION_QUANTITES becomes IDX_COLLECTION_QUANTITES_GUID, 29 characters; with the
        // prefix kept it would be 33.
        const QString stem = QStringLiteral("IDX_") + synchronised.name.mid(4);
        synchronised.indexes << Index{stem + QStringLiteral("_GUID"), {QStringLiteral("UNIQUE_GUID")}}
                             << Index{stem + QStringLiteral("_SYNC"), {QStringLiteral("SYNC")}};
    }

    return tables;
}

QString columnList(const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns)
        names << ColumnIdentifier(column);
    return names.join(QStringLiteral(", "));
}

} // namespace

// Built on the first call and never changed afterwards, so references and pointers into the list
// stay valid until the program ends.
const QList<Table> &Tables()
{
    static const QList<Table> tables = buildTables();
    return tables;
}

// Matches the exact upper-case name and returns nullptr for a name not in the list, so callers
// must check. The pointer refers into the list of Tables() and must not be deleted.
const Table *FindTable(const QString &name)
{
    for (const Table &table : Tables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

// Must hold the same tables as those marked synchronised in buildTables(); nothing checks this. A
// table marked there but left out here would get its indexes, but SchemaStatements() would give it
// no delete-log trigger.
QStringList SynchronisedTables()
{
    // The delete-log triggers follow this order, which is not the table order.
    return {QStringLiteral("VRL_COLLECTION"),   QStringLiteral("VRL_COLLECTION_QUANTITES"),
            QStringLiteral("VRL_COLLECTION_PURCHASES"), QStringLiteral("VRL_COLLECTION_SALES"),
            QStringLiteral("VRL_COUNTRY"),      QStringLiteral("VRL_KEYWORDS"),
            QStringLiteral("VRL_COL_KEY_LINK"), QStringLiteral("VRL_IMAGE"),
            QStringLiteral("VRL_STATUS"),       QStringLiteral("VRL_COL_STA_LINK"),
            QStringLiteral("VRL_QUANTITES"),    QStringLiteral("VRL_PEOPLE"),
            QStringLiteral("VRL_CONDITIONS"),   QStringLiteral("VRL_GUM_CONDITIONS")};
}

// Only these three links are enforced by the database. With no delete rule given, Firebird refuses
// to delete a country, status or collection row that is still referred to through one of them.
// Other links, such as COL_ID in the purchases and sales, are plain columns, so keeping them
// consistent is up to the code that writes them.
const QList<ForeignKey> &ForeignKeys()
{
    static const QList<ForeignKey> keys = {
        {QStringLiteral("FK_VRL_COLLECTION1"), QStringLiteral("VRL_COLLECTION"), QStringLiteral("COU_ID"),
         QStringLiteral("VRL_COUNTRY")},
        {QStringLiteral("FK_VRL_COL_STA_LINK1"), QStringLiteral("VRL_COL_STA_LINK"), QStringLiteral("COL_ID"),
         QStringLiteral("VRL_COLLECTION")},
        {QStringLiteral("FK_VRL_COL_STA_LINK2"), QStringLiteral("VRL_COL_STA_LINK"), QStringLiteral("STA_ID"),
         QStringLiteral("VRL_STATUS")},
    };
    return keys;
}

// Quotes the two names and leaves others bare. Firebird folds unquoted names to upper case, so
// "NAME" in quotes and NAME without them are the same column. The comparison is case-sensitive, so
// column names must be passed in upper case.
QString ColumnIdentifier(const QString &column)
{
    if (column == QLatin1String("NAME") || column == QLatin1String("SIZE"))
        return QLatin1Char('"') + column + QLatin1Char('"');
    return column;
}

// The order of the parts is fixed by Firebird's grammar: character set right after the type, then
// default, NOT NULL, and collation last. A text column NAME of 150 characters gives "NAME"
// VARCHAR(150) CHARACTER SET UTF8 COLLATE UNICODE_CI.
QString ColumnDefinition(const Column &column)
{
    QString definition = ColumnIdentifier(column.name) + QLatin1Char(' ') + column.type;
    if (column.text)
        definition += QStringLiteral(" CHARACTER SET UTF8");
    if (!column.defaultValue.isEmpty())
        definition += QStringLiteral(" DEFAULT ") + column.defaultValue;
    if (column.notNull)
        definition += QStringLiteral(" NOT NULL");
    if (column.text)
        definition += QStringLiteral(" COLLATE UNICODE_CI");
    return definition;
}

// Gives just the type and, where the column asks for it, the default. Column name, character set,
// collation and NOT NULL are left out, so a caller adding a text column has to supply those
// itself.
QString ColumnTypeWhenAdded(const Column &column)
{
    QString type = column.type;
    if (column.defaultWhenAdded && !column.defaultValue.isEmpty())
        type += QStringLiteral(" DEFAULT ") + column.defaultValue;
    return type;
}

QString CreateTableStatement(const Table &table)
{
    QStringList lines;
    for (const Column &column : table.columns)
        lines << QStringLiteral("    ") + ColumnDefinition(column);
    return QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (\n") + lines.join(QStringLiteral(",\n"))
           + QStringLiteral("\n)");
}

QString PrimaryKeyStatement(const Table &table)
{
    return QStringLiteral("ALTER TABLE ") + table.name + QStringLiteral(" ADD PRIMARY KEY (ID)");
}

// Column names go through columnList(), which quotes them where needed: CREATE DESCENDING INDEX
// IDX_VRL_COLLECTION15 ON VRL_COLLECTION ("NAME", ID).
QString IndexStatement(const Table &table, const Index &index)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.descending ? QStringLiteral("DESCENDING ") : QString(), index.name, table.name,
             columnList(index.columns));
}

QStringList IndexStatements(const Table &table)
{
    QStringList statements;
    for (const Index &index : table.indexes)
        statements << IndexStatement(table, index);
    return statements;
}

QString GeneratorStatement(const Table &table)
{
    return QStringLiteral("CREATE GENERATOR ") + table.generator;
}

// The generator must exist before this runs, since Firebird resolves it when the trigger is
// created. An ID given by the insert is kept and doesn't advance the generator, so after rows are
// loaded with their own IDs the generator has to be moved past the highest one; otherwise a later
// insert draws an ID already taken and fails on the primary key.
QString IdTriggerStatement(const Table &table)
{
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\n"
                          "ACTIVE BEFORE INSERT POSITION %3\n"
                          "AS\n"
                          "BEGIN\n"
                          "  IF (NEW.ID IS NULL) THEN\n"
                          "    NEW.ID = GEN_ID(%4, 1);\n"
                          "END")
        .arg(table.idTrigger, table.name, QString::number(table.idTriggerPosition), table.generator);
}

// Five characters before and four after leave 22 for the table name within a limit of 31.
// VRL_COLLECTION_QUANTITES is cut to SYNC_VRL_COLLECTION_QUANTIT_DEL. Two synchronised tables with
// the same first 22 characters would get the same trigger name, and the second CREATE would fail.
QString DeleteLogTriggerName(const QString &table)
{
    return QStringLiteral("SYNC_") + table.left(22) + QStringLiteral("_DEL");
}

// Logs the GUID of a deleted row while both switches are 1. With no settings row the subqueries
// give NULL, the condition isn't met and the delete goes through unlogged; with two rows they
// raise an error and the delete itself fails.
QString DeleteLogTriggerStatement(const QString &table)
{
    return QStringLiteral("CREATE TRIGGER %1 FOR %2\n"
                          "ACTIVE BEFORE DELETE POSITION 1\n"
                          "AS\n"
                          "BEGIN\n"
                          "  IF ((SELECT ACTIVE FROM VRL_SYNC_PARAM_CONFIG) = 1\n"
                          "      AND (SELECT DELETE_TRIGGERS_ACTIVE FROM VRL_SYNC_PARAM_CONFIG) = 1) THEN\n"
                          "    INSERT INTO VRL_SYNC_DELETE_LOG (RECORD_UNIQUE_GUID, TABLE_NAME)\n"
                          "    VALUES (OLD.UNIQUE_GUID, '%2');\n"
                          "END")
        .arg(DeleteLogTriggerName(table), table);
}

// The counter changes in the same transaction as the record, so a rollback undoes both. The row
// with ID 1 must already exist and hold a number: without the row the update changes nothing, and
// a NULL count stays NULL, in both cases without an error.
QStringList RecordCountTriggerStatements()
{
    return {QStringLiteral("CREATE TRIGGER VRL_COLLECTION_INS FOR VRL_COLLECTION\n"
                           "ACTIVE BEFORE INSERT POSITION 1\n"
                           "AS\n"
                           "BEGIN\n"
                           "  UPDATE VRL_STATISTICS SET REC_COUNT = REC_COUNT + 1 WHERE ID = 1;\n"
                           "END"),
            QStringLiteral("CREATE TRIGGER VRL_COLLECTION_DEL FOR VRL_COLLECTION\n"
                           "ACTIVE BEFORE DELETE POSITION 1\n"
                           "AS\n"
                           "BEGIN\n"
                           "  UPDATE VRL_STATISTICS SET REC_COUNT = REC_COUNT - 1 WHERE ID = 1;\n"
                           "END")};
}

QString ForeignKeyStatement(const ForeignKey &key)
{
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (ID)")
        .arg(key.table, key.name, key.column, key.referencedTable);
}

// The order matters: the key and indexes need the table, and the ID trigger needs both the table
// and the generator. Triggers that use other tables are left to TableTriggerStatements().
QStringList TableStatements(const Table &table)
{
    QStringList statements;
    statements << CreateTableStatement(table) << PrimaryKeyStatement(table) << IndexStatements(table)
               << GeneratorStatement(table) << IdTriggerStatement(table);
    return statements;
}

// The same trigger texts as in SchemaStatements(), but for one table. VRL_STATISTICS,
// VRL_SYNC_PARAM_CONFIG and VRL_SYNC_DELETE_LOG must exist before they are run, because the
// trigger bodies name them. The list is empty for a table that is not synchronised.
QStringList TableTriggerStatements(const Table &table)
{
    QStringList statements;
    if (table.name == QLatin1String("VRL_COLLECTION"))
        statements << RecordCountTriggerStatements();
    if (table.synchronised)
        statements << DeleteLogTriggerStatement(table.name);
    return statements;
}

QStringList SchemaStatements()
{
    QStringList statements;
    for (const Table &table : Tables())
        statements << TableStatements(table);
    // Triggers wait until the loop above has listed every table: the ones on VRL_COLLECTION, the
    // first table, already refer to VRL_STATISTICS and the synchronisation tables near the end of
    // the list.
    statements << RecordCountTriggerStatements();
    for (const QString &table : SynchronisedTables())
        statements << DeleteLogTriggerStatement(table);
    statements << KeptRecordSums::SchemaStatements();
    statements << SharedGuidLog::SchemaStatements();
    statements << KeptSearchTexts::SchemaStatements();
    return statements;
}

// Not part of SchemaStatements(), so a caller has to run these as well, after it: each constraint
// needs the primary key of the table it refers to. Rows already present are checked when the
// constraint is created, and one pointing to a missing ID makes it fail.
QStringList ForeignKeyStatements()
{
    QStringList statements;
    for (const ForeignKey &key : ForeignKeys())
        statements << ForeignKeyStatement(key);
    return statements;
}

// Tells statements with semicolons inside their body from simple ones by their exact beginning. A
// trigger text starting with a space, in lower case or with "CREATE OR ALTER" would be missed, and
// ScriptText() would then let it be cut at its first inner semicolon.
bool IsCompoundStatement(const QString &statement)
{
    return statement.startsWith(QLatin1String("CREATE TRIGGER"));
}

// A script reader such as isql ends a statement at the terminator, so for a trigger the terminator
// is switched to ^ and back again around it. A trigger body must therefore not contain ^ itself.
// SET TERM is a command of the script tool and not SQL, so statements sent to the engine one by
// one should come from the lists, not from this text.
QString ScriptText(const QStringList &statements)
{
    QString script;
    for (const QString &statement : statements) {
        if (IsCompoundStatement(statement))
            script += QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n");
        else
            script += statement + QStringLiteral(";\n");
    }
    return script;
}

}
