/*
 * Copies the records of another database file into the current one, together with their keywords
 * and images and, if chosen, their statuses, quantities, purchases and sales. Run keeps the
 * current file on the first connection and the source on the second, then works through the source
 * in pages: read a page, queue its copies in insert-only datasets, save them in one call. Source
 * IDs are not carried over; countries, people, keywords, conditions and statuses are matched to
 * rows of the current database. A record that fails is left out, while a failed save or a
 * cancellation ends the run and keeps the pages saved before.
 */
#include "exchange/ImportDatabaseRun.h"

#include "database/DataModuleVorelon.h"
#include "exchange/ImportInsertOnly.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace {

// tr() looks up its texts under the context named here, so another name would leave existing
// translations unfound.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelImportDataFromDatabase)
};

// The canonical path resolves links and relative parts but is empty for a file that does not
// exist; the cleaned absolute path then takes its place.
QString comparablePath(const QString &path)
{
    const QFileInfo file(path.trimmed());
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

// Holds the whole result in memory, so no query stays open while the caller goes on. A failed
// prepare or execution raises EError.
QVector<QSqlRecord> readRows(TFDConnection &connection, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery query(connection.Db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    // Values are bound by position: the first ? gets params[0].
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    QVector<QSqlRecord> rows;
    while (query.next())
        rows << query.record();
    return rows;
}

// Groups detail rows by the source record they belong to, keeping the query's order within each
// group. A record without rows has no entry, and lookups with value() then give an empty list.
QHash<qint64, QVector<QSqlRecord>> byRecord(const QVector<QSqlRecord> &rows)
{
    QHash<qint64, QVector<QSqlRecord>> result;
    for (const QSqlRecord &row : rows)
        result[row.value(QStringLiteral("COL_ID")).toLongLong()] << row;
    return result;
}

// The destination field of every column of the source rows, -1 for the
// skipped and those the destination lacks: found once for rows of one
// query, which share their columns.
QVector<int> columnMap(const QSqlRecord &source, const CachedDataSet &dest, const QStringList &skipped)
{
    // Starting from -1 means a skipped column needs no further step; copyColumns passes over
    // negative entries.
    QVector<int> map(source.count(), -1);
    for (int i = 0; i < source.count(); ++i) {
        // The skip lists are written in upper case, so the name must be too before it is compared.
        const QString name = source.fieldName(i).toUpper();
        if (!skipped.contains(name))
            map[i] = dest.FieldIndex(name);
    }
    return map;
}

// Every column of the source row that the destination has, but the skipped.
void copyColumns(const QSqlRecord &source, CachedDataSet &dest, const QVector<int> &map)
{
    // The second bound protects against a row with more columns than the one the map was made
    // from.
    for (int i = 0; i < source.count() && i < map.size(); ++i) {
        if (map.at(i) < 0)
            continue;
        try {
            dest.SetValue(map.at(i), source.value(i));
        } catch (const EError &) {
            // a value the destination cannot take is left out
        }
    }
}

// The key value as text, empty when unset (an item number of -1 is none).
QString keyText(const QSqlRecord &record, const QString &keyField)
{
    if (record.isNull(keyField))
        return {};
    const QString text = record.value(keyField).toString().trimmed();
    // The -1 rule holds for UNIQUE_NUMBER alone; a custom index of "-1" remains a key.
    return keyField == QLatin1String("UNIQUE_NUMBER") && text == QLatin1String("-1") ? QString() : text;
}

// A number 0 is not blank, since its text is "0".
bool blank(const QVariant &value) { return value.isNull() || value.toString().trimmed().isEmpty(); }

} // namespace

// Compares resolved paths, so a relative path or a link and the full path of the same existing
// file count as equal.
bool IsSameDatabaseFile(const QString &a, const QString &b)
{
    return comparablePath(a) == comparablePath(b);
}

// The working data of one run, built by importRecords and released at the end of Run. The lookup
// lists are tied to the first connection, so that connection must already point to the current
// file when they are made.
struct TImportDatabaseRun::Lists {
    explicit Lists(TDMVorelon &vorelon)
        : Countries(vorelon, QStringLiteral("VRL_COUNTRY"), vorelon.FDConnection1),
          Keywords(vorelon, QStringLiteral("VRL_KEYWORDS"), vorelon.FDConnection1),
          People(vorelon, QStringLiteral("VRL_PEOPLE"), vorelon.FDConnection1),
          Conditions(vorelon, QStringLiteral("VRL_CONDITIONS"), vorelon.FDConnection1),
          GumConditions(vorelon, QStringLiteral("VRL_GUM_CONDITIONS"), vorelon.FDConnection1)
    {
    }
    TImportLookupList Countries;
    TImportLookupList Keywords;
    TImportLookupList People;
    TImportLookupList Conditions;
    TImportLookupList GumConditions;
    CachedDataSet tabCollectionListDest{QStringLiteral("tabCollectionListDest")};
    CachedDataSet tabKeywordsDest{QStringLiteral("tabKeywordsDest")};
    CachedDataSet tabImagesDest{QStringLiteral("tabImagesDest")};
    CachedDataSet tabStatusesDest{QStringLiteral("tabStatusesDest")};
    CachedDataSet tabQuantitiesDest{QStringLiteral("tabQuantitiesDest")};
    CachedDataSet tabPurchasesDest{QStringLiteral("tabPurchasesDest")};
    CachedDataSet tabSalesDest{QStringLiteral("tabSalesDest")};

    // The datasets whose rows carry COL_ID. The clean-up in copyRecord and the reopening in
    // savePage go through this list, so a new detail table must be added here as well.
    QList<CachedDataSet *> Details()
    {
        return {&tabImagesDest, &tabStatusesDest, &tabKeywordsDest, &tabQuantitiesDest, &tabPurchasesDest, &tabSalesDest};
    }
    // In the order of the save: new list rows first, then records, then details.
    QList<CachedDataSet *> All()
    {
        // The two condition lists are absent because conditionOf only searches them, which leaves
        // nothing of theirs to save.
        return QList<CachedDataSet *>{&Countries.DataSet(), &People.DataSet(), &Keywords.DataSet(), &tabCollectionListDest}
               + Details();
    }
};

// The source rows of one page. The hashes are keyed by the record's ID in the source, not by the
// ID its copy gets.
struct TImportDatabaseRun::Page {
    QVector<QSqlRecord> Records;
    QHash<qint64, QVector<QSqlRecord>> Keywords, Images, Statuses, Quantities, Purchases, Sales;
};

TImportDatabaseRun::TImportDatabaseRun(TDMVorelon &vorelon) : FVorelon(vorelon) {}

// Defined here, where Lists is a complete type, as the unique_ptr holding it needs that to delete
// it.
TImportDatabaseRun::~TImportDatabaseRun() = default;

TImportResult TImportDatabaseRun::Run(const QString &sourceFile, const TImportDatabaseOptions &options)
{
    TImportResult result;
    // Noted before the source is opened, because both openSource and the return to the current
    // file at the end depend on it.
    const QString current = FVorelon.FDatabasePath + FVorelon.FDatabaseName;
    if (OnCaption)
        OnCaption(Text::tr("Opening Database..."));
    try {
        if (openSource(current, sourceFile.trimmed())) {
            importRecords(options, result);
            // These counts cover saved pages only, so the notes are also right after a
            // cancellation or a failed save that follows earlier pages.
            for (auto left = FStatusesLeftOut.cbegin(); left != FStatusesLeftOut.cend(); ++left)
                result.Notes << Text::tr("The status \"%1\" is not in this database and was not carried over "
                                         "(records: %2).")
                                    .arg(left.key())
                                    .arg(left.value());
        } else
            result.Outcome = TImportOutcome::Failed;
    } catch (const std::exception &e) {
        // EError carries its text as a QString; other exceptions offer only what(), read here in
        // the local 8-bit encoding.
        const auto *error = dynamic_cast<const EError *>(&e);
        UserPrompt::current().showError(error ? error->message() : QString::fromLocal8Bit(e.what()));
        result.Outcome = TImportOutcome::Failed;
    }
    // Reached after success, failure and cancellation alike, since the exceptions are caught
    // above. The lists go first because they work on the connection that is switched next.
    FLists.reset();
    FVorelon.SetConnection(current);
    return result;
}

bool TImportDatabaseRun::openSource(const QString &current, const QString &source)
{
    // Opening the source the way every database is opened brings its schema
    // up to date; the main connection then goes back to the current file.
    FVorelon.SetConnection(source);
    // Run reports this as a failure and still reconnects to the current file.
    if (FVorelon.LastConnectOutcome() != TConnectOutcome::Connected)
        return false;
    // Each connection is closed before its file is changed. From here on the first one is the
    // current database and the second the source, and all later reads and writes rely on that
    // split.
    FVorelon.FDConnection1.Close();
    FVorelon.FDConnection1.SetDatabase(current);
    FVorelon.FDConnection1.Open();
    FVorelon.FDConnection2.Close();
    FVorelon.FDConnection2.SetDatabase(source);
    FVorelon.FDConnection2.Open();
    return true;
}

void TImportDatabaseRun::importRecords(const TImportDatabaseOptions &options, TImportResult &result)
{
    // The custom index serves as key only together with OnlyNew; in every other case it is
    // UNIQUE_NUMBER.
    const QString keyField = options.OnlyNew && options.KeyIsCustomIndex ? QStringLiteral("INDEX_CUSTOM")
                                                                          : QStringLiteral("UNIQUE_NUMBER");
    FLists = std::make_unique<Lists>(FVorelon);
    FLists->Countries.Open();
    FLists->Keywords.Open();
    FLists->People.Open();
    FLists->Conditions.Open();
    FLists->GumConditions.Open();
    FStatuses = {};
    // IS DISTINCT FROM keeps statuses whose IS_GROUP is NULL; a plain <> 1 would drop them, as a
    // comparison with NULL is not true.
    for (const QSqlRecord &row : readRows(FVorelon.FDConnection1, QStringLiteral(
             "SELECT ID, SYS, SYS_INDEX, UNIQUE_GUID, NAME FROM VRL_STATUS "
             "WHERE IS_GROUP IS DISTINCT FROM 1 ORDER BY ID")))
        FStatuses.Add(row);
    loadExistingKeys(keyField);

    const int count = FVorelon.FDConnection2.ExecSQLScalar(QStringLiteral("SELECT COUNT(ID) FROM VRL_COLLECTION")).toInt();
    int position = 0;
    if (OnProgress)
        OnProgress(position, count);
    // Rounds up: with 100 records to a page, 250 records would give 2 + 1 = 3 pages and 200 would
    // give 2. An empty source gives 0, and the loop does not run.
    const int pages = count / PageSize + (count % PageSize != 0 ? 1 : 0);

    // The datasets are opened once for the whole run; savePage empties them after each page.
    for (const auto &[dataSet, table] :
         {std::pair{&FLists->tabCollectionListDest, "VRL_COLLECTION"}, std::pair{&FLists->tabKeywordsDest, "VRL_COL_KEY_LINK"},
          std::pair{&FLists->tabImagesDest, "VRL_IMAGE"}, std::pair{&FLists->tabStatusesDest, "VRL_COL_STA_LINK"},
          std::pair{&FLists->tabQuantitiesDest, "VRL_COLLECTION_QUANTITES"},
          std::pair{&FLists->tabPurchasesDest, "VRL_COLLECTION_PURCHASES"},
          std::pair{&FLists->tabSalesDest, "VRL_COLLECTION_SALES"}})
        OpenInsertOnly(FVorelon, *dataSet, QLatin1String(table), FVorelon.FDConnection1);
    if (OnCaption)
        OnCaption(Text::tr("Importing Records..."));

    // The highest source ID read so far. Each page continues after it instead of counting off
    // rows, so the position does not depend on how many records were taken.
    qint64 lastId = 0;
    // Drops the unsaved page only; pages already saved stay in the database, and result.Stored
    // still counts them.
    const auto cancelled = [&] {
        dropPage();
        result.Outcome = TImportOutcome::Cancelled;
    };
    for (int p = 0; p < pages; ++p) {
        if (stop())
            return cancelled();
        const Page page = loadSourcePage(lastId, p == 0);
        // The column map is tied to the column order of one query result, so copyRecord builds it
        // afresh for each page.
        FRecordColumns.clear();
        if (page.Records.isEmpty())
            break;
        int taken = 0;
        for (const QSqlRecord &record : page.Records) {
            if (stop())
                return cancelled();
            // Without OnlyNew every record is copied, even when its key is already present.
            if (!options.OnlyNew || takeRecord(record, keyField)) {
                // copyRecord may count left-out statuses before a later step fails. Putting this
                // copy back keeps a dropped record out of the note.
                const QMap<QString, int> leftOutBefore = FPageStatusesLeftOut;
                try {
                    copyRecord(record, page, options);
                    ++taken;
                } catch (const EError &) {
                    // the record is left out; the run goes on with the next one
                    FPageStatusesLeftOut = leftOutBefore;
                }
                // The key joins the existing ones, so with OnlyNew a second source record with the
                // same key is skipped within the same run.
                const QString key = keyText(record, keyField);
                if (!key.isEmpty())
                    FKeys.insert(key);
            }
            if (stop())
                return cancelled();
            // Skipped and failed records count too, so that progress is measured against the
            // number of source records.
            ++position;
            if (OnProgress)
                OnProgress(position, count);
        }
        // Taken from the page as read, not from the records copied, so a page on which nothing was
        // taken still moves the run forward.
        lastId = page.Records.last().value(QStringLiteral("ID")).toLongLong();
        if (taken > 0) {
            if (!savePage()) {
                result.Outcome = TImportOutcome::Failed;
                return;
            }
            // Updated only after the save has succeeded. StoredThrough is an ID of the source, not
            // one of the new IDs.
            result.Stored += taken;
            result.StoredThrough = QString::number(lastId);
            // The page's counts join the run's total only now that its records are stored;
            // dropPage discards them otherwise.
            for (auto left = FPageStatusesLeftOut.cbegin(); left != FPageStatusesLeftOut.cend(); ++left)
                FStatusesLeftOut[left.key()] += left.value();
            FPageStatusesLeftOut.clear();
        }
        if (stop())
            return cancelled();
    }
}

void TImportDatabaseRun::loadExistingKeys(const QString &keyField)
{
    FKeys.clear();
    // keyField is one of two fixed column names.
    const QString sql = keyField == QLatin1String("UNIQUE_NUMBER")
                            ? QStringLiteral("SELECT UNIQUE_NUMBER FROM VRL_COLLECTION WHERE UNIQUE_NUMBER IS NOT NULL AND UNIQUE_NUMBER <> -1")
                            : QStringLiteral("SELECT INDEX_CUSTOM FROM VRL_COLLECTION WHERE INDEX_CUSTOM IS NOT NULL");
    // Trimmed like the result of keyText, as the two are compared as text. An empty custom index
    // in the set has no effect, because takeRecord accepts empty keys before it looks here.
    for (const QSqlRecord &row : readRows(FVorelon.FDConnection1, sql))
        FKeys.insert(row.value(0).toString().trimmed());
}

TImportDatabaseRun::Page TImportDatabaseRun::loadSourcePage(qint64 afterId, bool first)
{
    TFDConnection &source = FVorelon.FDConnection2;
    Page page;
    // The first page has no ID condition, so records with an ID of 0 or below would be read as
    // well. The country's number comes along because COU_ID means nothing in the other database.
    page.Records = readRows(source,
                            QStringLiteral("SELECT FIRST %1 COL.*, COU.UNIQUE_NUMBER AS COU_UNIQUE_NUMBER "
                                           "FROM VRL_COLLECTION COL LEFT OUTER JOIN VRL_COUNTRY COU ON COU.ID = COL.COU_ID ")
                                    .arg(PageSize)
                                + (first ? QString() : QStringLiteral("WHERE COL.ID > ? "))
                                + QStringLiteral("ORDER BY COL.ID"),
                            first ? QVariantList() : QVariantList{afterId});
    // An empty list would make "IN ()", which is not valid SQL.
    if (page.Records.isEmpty())
        return page;
    QStringList ids;
    for (const QSqlRecord &record : std::as_const(page.Records))
        ids << QString::number(record.value(QStringLiteral("ID")).toLongLong());
    // The list holds integers read from the source, formatted here.
    const QString in = QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
    // The keyword's own columns come with each link, so that copyDetails can add a keyword the
    // current database lacks. The inner join leaves out links without a keyword.
    page.Keywords = byRecord(readRows(source, QStringLiteral(
        "SELECT L.*, K.NAME, K.NAME_EN, K.UNIQUE_NUMBER, K.SYS FROM VRL_COL_KEY_LINK L "
        "JOIN VRL_KEYWORDS K ON K.ID = L.KEY_ID WHERE L.COL_ID") + in + QStringLiteral("ORDER BY L.ID")));
    page.Images = byRecord(readRows(source, QStringLiteral("SELECT * FROM VRL_IMAGE WHERE COL_ID") + in
                                                + QStringLiteral("ORDER BY ID")));
    // STA_ID is not read: a status is recognised by these descriptive columns, the same ones
    // loaded into FStatuses.
    page.Statuses = byRecord(readRows(source, QStringLiteral(
        "SELECT L.COL_ID, S.SYS, S.SYS_INDEX, S.UNIQUE_GUID, S.NAME FROM VRL_COL_STA_LINK L "
        "JOIN VRL_STATUS S ON S.ID = L.STA_ID WHERE L.COL_ID") + in + QStringLiteral("ORDER BY L.ID")));
    // The outer joins keep rows that have no condition. conditionOf builds the SRC_ names from a
    // prefix, so an alias renamed here must be renamed there too.
    page.Quantities = byRecord(readRows(source, QStringLiteral(
        "SELECT Q.*, C.UNIQUE_GUID AS SRC_CON_GUID, C.NAME AS SRC_CON_NAME, G.UNIQUE_GUID AS SRC_GUM_CON_GUID, "
        "G.NAME AS SRC_GUM_CON_NAME FROM VRL_COLLECTION_QUANTITES Q LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = Q.CON_ID "
        "LEFT OUTER JOIN VRL_GUM_CONDITIONS G ON G.ID = Q.GUM_CON_ID WHERE Q.COL_ID") + in + QStringLiteral("ORDER BY Q.ID")));
    // Purchases and sales share one query shape. The alias PEO_NOTE keeps the person's note apart
    // from a NOTE column the trade row may have.
    for (const auto &[target, table] : {std::pair{&page.Purchases, "VRL_COLLECTION_PURCHASES"},
                                        std::pair{&page.Sales, "VRL_COLLECTION_SALES"}})
        *target = byRecord(readRows(source, QStringLiteral(
            "SELECT T.*, PEO.NAME, PEO.ADDRESS, PEO.PHONE, PEO.EMAIL, PEO.NOTE AS PEO_NOTE, "
            "C.UNIQUE_GUID AS SRC_CON_GUID, C.NAME AS SRC_CON_NAME FROM %1 T "
            "LEFT OUTER JOIN VRL_PEOPLE PEO ON PEO.ID = T.PEO_ID LEFT OUTER JOIN VRL_CONDITIONS C ON C.ID = T.CON_ID "
            "WHERE T.COL_ID").arg(QLatin1String(table)) + in + QStringLiteral("ORDER BY T.ID")));
    return page;
}

bool TImportDatabaseRun::takeRecord(const QSqlRecord &record, const QString &keyField) const
{
    const QString text = keyText(record, keyField);
    // A record without a key has nothing to be compared by, so it counts as new.
    return text.isEmpty() || !FKeys.contains(text);
}

// Queues one record and its details in the datasets; nothing reaches the database before savePage.
// The record's row stays in insert state while its details are added and is posted last. An EError
// that gets here undoes the record and goes on to importRecords.
void TImportDatabaseRun::copyRecord(const QSqlRecord &record, const Page &page, const TImportDatabaseOptions &options)
{
    Lists &lists = *FLists;
    CachedDataSet &dest = lists.tabCollectionListDest;
    dest.Append();
    // This new ID ties the details to the record, and the clean-up below finds them by it.
    const qint64 id = dest.Value(QStringLiteral("ID")).toLongLong();
    try {
        // The day of the import at midnight, without a time.
        dest.SetValue(QStringLiteral("RECORD_ADDED"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        // Built at the first record of a page and reused for the rest. Leaving out ID preserves
        // the new one, and the country columns are set separately below.
        if (FRecordColumns.isEmpty())
            FRecordColumns = columnMap(record, dest,
                                       {QStringLiteral("ID"), QStringLiteral("INDEX_AUTO_SHOW"), QStringLiteral("RECORD_ADDED"),
                                        QStringLiteral("RECORD_LAST_EDIT"), QStringLiteral("COU_ID"), QStringLiteral("COU_NAME"),
                                        QStringLiteral("COU_UNIQUE_NUMBER")});
        copyColumns(record, dest, FRecordColumns);

        const QVariant countryNumber = record.value(QStringLiteral("COU_UNIQUE_NUMBER"));
        const QString countryName = record.value(QStringLiteral("COU_NAME")).toString();
        std::optional<qint64> country;
        // The number decides before the name. If number 12 is unknown here, a country with the
        // source's name, number 12 and SYS 1 is added; only a record without a number is matched
        // by name alone.
        if (!blank(countryNumber)) {
            country = lists.Countries.FindByNumber(countryNumber.toLongLong());
            if (!country)
                country = lists.Countries.Add({{QStringLiteral("NAME"), countryName},
                                               {QStringLiteral("UNIQUE_NUMBER"), countryNumber},
                                               {QStringLiteral("SYS"), 1}});
        } else if (!countryName.trimmed().isEmpty()) {
            country = lists.Countries.FindOrAdd(countryName);
        }
        if (country) {
            // The name is read back from the list, so the record shows the current database's
            // spelling even where the source's differs.
            dest.SetValue(QStringLiteral("COU_ID"), *country);
            dest.SetValue(QStringLiteral("COU_NAME"), lists.Countries.NameOf(*country));
        }

        const qint64 sourceId = record.value(QStringLiteral("ID")).toLongLong();
        // Keywords and images are copied whatever the options say; the other details each have
        // their own option.
        copyDetails(page.Keywords.value(sourceId), lists.tabKeywordsDest, id, {}, {});
        copyDetails(page.Images.value(sourceId), lists.tabImagesDest, id, {QStringLiteral("ID"), QStringLiteral("COL_ID")}, {});
        if (options.Statuses)
            copyDetails(page.Statuses.value(sourceId), lists.tabStatusesDest, id, {}, {});
        if (options.Quantities)
            copyDetails(page.Quantities.value(sourceId), lists.tabQuantitiesDest, id,
                        {QStringLiteral("ID"), QStringLiteral("COL_ID")}, [&](const QSqlRecord &row) {
                            // copyColumns has just brought in the source's CON_ID. It has to be
                            // replaced, since the same number may belong to another condition
                            // here.
                            lists.tabQuantitiesDest.SetValue(QStringLiteral("CON_ID"),
                                                             conditionOf(lists.Conditions, row, QStringLiteral("CON")));
                            lists.tabQuantitiesDest.SetValue(
                                QStringLiteral("GUM_CON_ID"), conditionOf(lists.GumConditions, row, QStringLiteral("GUM_CON")));
                        });
        // The person's columns serve only to find or add the person; PEO_ID is skipped because the
        // source's value is not valid here.
        const QStringList tradeSkipped = {QStringLiteral("ID"),    QStringLiteral("COL_ID"),  QStringLiteral("PEO_ID"),
                                          QStringLiteral("NAME"),  QStringLiteral("ADDRESS"), QStringLiteral("PHONE"),
                                          QStringLiteral("EMAIL"), QStringLiteral("PEO_NOTE")};
        for (const auto &[wanted, rows, target] :
             {std::tuple{options.Purchases, &page.Purchases, &lists.tabPurchasesDest},
              std::tuple{options.Sales, &page.Sales, &lists.tabSalesDest}}) {
            if (!wanted)
                continue;
            CachedDataSet &trade = *target;
            copyDetails(rows->value(sourceId), trade, id, tradeSkipped, [&](const QSqlRecord &row) {
                trade.SetValue(QStringLiteral("CON_ID"), conditionOf(lists.Conditions, row, QStringLiteral("CON")));
                const QString name = row.value(QStringLiteral("NAME")).toString();
                // A trade without a person's name is kept, with its PEO_ID not set.
                if (name.trimmed().isEmpty())
                    return;
                const std::optional<qint64> person = lists.People.FindOrAdd(
                    name, {{QStringLiteral("ADDRESS"), row.value(QStringLiteral("ADDRESS"))},
                           {QStringLiteral("PHONE"), row.value(QStringLiteral("PHONE"))},
                           {QStringLiteral("EMAIL"), row.value(QStringLiteral("EMAIL"))},
                           {QStringLiteral("NOTE"), row.value(QStringLiteral("PEO_NOTE"))}});
                trade.SetValue(QStringLiteral("PEO_ID"), *person);
            });
        }

        // Set after copyColumns, so that the copy gets a GUID of its own instead of the source's.
        dest.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        dest.SetValue(QStringLiteral("SYNC"), 1);
        dest.Post();
    } catch (const EError &) {
        // Nothing of a record that failed half-way stays behind.
        if (dest.State() == dsInsert)
            dest.Cancel();
        for (CachedDataSet *detail : lists.Details()) {
            detail->CheckBrowseMode();
            // Details are appended record by record, so those of the failed record stand at the
            // end. With COL_ID 7, 7, 8, 8 and a failure in record 8, two rows are deleted and the
            // loop stops at 7.
            for (detail->Last(); !detail->IsEmpty() && detail->Value(QStringLiteral("COL_ID")).toLongLong() == id;
                 detail->Last())
                detail->Delete();
        }
        // Passed on so that importRecords neither counts the record as taken nor keeps its status
        // counts.
        throw;
    }
}

// Keyword and status rows are links made anew; the other details copy their
// columns. Each list has its own guard: an error ends that list for the record.
void TImportDatabaseRun::copyDetails(const QVector<QSqlRecord> &rows, CachedDataSet &dest, qint64 recordId,
                                     const QStringList &skipped, const std::function<void(const QSqlRecord &)> &adjust)
{
    Lists &lists = *FLists;
    try {
        // Both sets live for one call, which is one record; the same status may be linked or
        // counted again for the next.
        QSet<qint64> statusesLinked;
        QSet<QString> statusesLeftOut;
        QVector<int> columns;
        for (const QSqlRecord &row : rows) {
            QVariant linkId;
            if (&dest == &lists.tabKeywordsDest) {
                const QString name = row.value(QStringLiteral("NAME")).toString();
                if (name.trimmed().isEmpty())
                    continue;
                linkId = *lists.Keywords.FindOrAdd(
                    name, {{QStringLiteral("NAME_EN"), row.value(QStringLiteral("NAME_EN"))},
                           {QStringLiteral("UNIQUE_NUMBER"), row.value(QStringLiteral("UNIQUE_NUMBER"))},
                           {QStringLiteral("SYS"), row.value(QStringLiteral("SYS"))}});
            } else if (&dest == &lists.tabStatusesDest) {
                const std::optional<qint64> status = FStatuses.Find(row);
                if (!status) {
                    const QString name = row.value(QStringLiteral("NAME")).toString().trimmed();
                    // Counts a name once per record, since the note gives a number of records: two
                    // unmatched rows named alike add 1, not 2.
                    if (!statusesLeftOut.contains(name)) {
                        statusesLeftOut.insert(name);
                        ++FPageStatusesLeftOut[name];
                    }
                    continue;
                }
                // Different source statuses can match the same one here; the record is linked to
                // it once.
                if (statusesLinked.contains(*status))
                    continue;
                statusesLinked.insert(*status);
                linkId = *status;
            }
            // Comes after the lookups, so that a row passed over with continue leaves no open
            // insert behind.
            dest.Append();
            if (&dest == &lists.tabKeywordsDest)
                dest.SetValue(QStringLiteral("KEY_ID"), linkId);
            else if (&dest == &lists.tabStatusesDest)
                dest.SetValue(QStringLiteral("STA_ID"), linkId);
            else {
                // Made from the first copied row and kept for the rest, as all rows come from one
                // query.
                if (columns.isEmpty())
                    columns = columnMap(row, dest, skipped);
                copyColumns(row, dest, columns);
            }
            // Must follow copyColumns, because adjust overwrites source values that were just
            // copied.
            if (adjust)
                adjust(row);
            // Links the row to the new record, replacing any source value; the clean-up in
            // copyRecord also searches by it.
            dest.SetValue(QStringLiteral("COL_ID"), recordId);
            dest.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
            dest.SetValue(QStringLiteral("SYNC"), 1);
            dest.Post();
        }
    } catch (const EError &) {
        // Only the row being filled is cancelled. Rows already posted for this list stay, and the
        // record itself is still imported.
        if (dest.State() == dsInsert)
            dest.Cancel();
    }
}

// The current database's condition with the source condition's GUID, else
// with its name; none when neither is there.
QVariant TImportDatabaseRun::conditionOf(TImportLookupList &list, const QSqlRecord &row, const QString &prefix) const
{
    // The prefix selects the columns: "GUM_CON" reads GUM_CON_ID, SRC_GUM_CON_GUID and
    // SRC_GUM_CON_NAME. A row without a condition gets an empty value and no search.
    if (row.value(prefix + QStringLiteral("_ID")).isNull())
        return {};
    std::optional<qint64> found = list.FindByGuid(row.value(QStringLiteral("SRC_") + prefix + QStringLiteral("_GUID")).toString());
    if (!found)
        found = list.FindByName(row.value(QStringLiteral("SRC_") + prefix + QStringLiteral("_NAME")).toString());
    return found ? QVariant(*found) : QVariant(QMetaType::fromType<qint64>());
}

bool TImportDatabaseRun::savePage()
{
    Lists &lists = *FLists;
    // The sums are set before the save so that they are stored with the rows.
    SetTradeSums(lists.tabPurchasesDest, QStringLiteral("PURCHASE"));
    SetTradeSums(lists.tabSalesDest, QStringLiteral("SALE"));
    // New countries, people and keywords go in the same call as the records that refer to them.
    if (!FVorelon.ApplyUpdates(FormName(), lists.All(), &FVorelon.FDConnection1))
        return false;
    // Emptied so that the next page starts without the rows just saved. The lookup lists are not
    // reset, so later pages find the entries added by this one.
    ReopenEmpty(lists.tabCollectionListDest);
    for (CachedDataSet *detail : lists.Details())
        ReopenEmpty(*detail);
    return true;
}

void TImportDatabaseRun::dropPage()
{
    FPageStatusesLeftOut.clear();
    // Before the lists exist there are only the counts to clear.
    if (!FLists)
        return;
    for (CachedDataSet *dataSet : FLists->All()) {
        // An insert still open is ended first, then the queued rows are discarded, new list
        // entries included.
        dataSet->Cancel();
        dataSet->CancelUpdates();
    }
}
