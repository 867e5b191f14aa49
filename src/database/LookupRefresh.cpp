/*
 * Compares the web service's country and keyword lists with the database's built-in rows and
 * stores the differences. The work is split by thread: dueLanguage and lookupRequest read the
 * database and settings, fetchLookupLists does only network work and parsing, and applyLookupLists
 * edits the cached data sets and saves them. VAPIUpdateLookupData runs these steps in a row and
 * blocks its caller, while StartLookupRefresh moves the fetch to a worker thread and applies the
 * replies when that thread has finished. The English names go in before the translated ones, and
 * the refresh date is stored last, so a run that breaks off earlier stays due.
 */
#include "LookupRefresh.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"
#include "framework/HttpTransport.h"
#include "framework/TarnTypes.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <limits>
#include <memory>

namespace {

// Also the fallback when the database names no lookup language; a language equal to it needs no
// translation pass.
const QString englishCode = QStringLiteral("en");

// Number is matched against UNIQUE_NUMBER in the tables; Name is already decoded and trimmed, so
// it can be compared directly with the stored text.
struct TLookupItem {
    int Number = 0;
    QString Name;
};

// Either list may be empty after a successful parse; the passes then have nothing to loop over and
// leave that table unchanged.
struct TLookupReply {
    QList<TLookupItem> Countries;
    QList<TLookupItem> Keywords;
};

// Returns false in every case, so a caller can report and leave in one statement. A null error is
// allowed and drops the message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool isBase64(const QString &field)
{
    // Padding may stand only at the end, two signs at most. An empty field matches too, so a blank
    // name does not get its row skipped here.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    return pattern.match(field).hasMatch();
}

// One bracket list of the reply. Rows with fewer than two fields or a blank
// first field are skipped, and so is a row that does not hold Base64 fields
// and a whole number: the rows that can be read are kept. A text that is not
// a bracket list (an error page) rejects the reply.
bool parseList(const QString &text, QList<TLookupItem> &items, QString *error)
{
    const QString list = text.trimmed();
    // Blank text counts as success with no items; parseReply relies on this when the reply has no
    // country part.
    if (list.isEmpty())
        return true;
    if (!list.startsWith(QLatin1String("[[")) || !list.endsWith(QLatin1String("]]")))
        return fail(error, QStringLiteral("The reply is not a bracket list."));
    QStringList rows;
    ParseBracketList(list, rows);
    for (const QString &row : rows) {
        const QStringList fields = row.split(QLatin1Char(','));
        if (fields.size() < 2 || fields.at(0).trimmed().isEmpty())
            continue;
        const QString numberField = fields.at(0).trimmed();
        const QString nameField = fields.at(1).trimmed();
        if (!isBase64(numberField) || !isBase64(nameField))
            continue;
        bool ok = false;
        // Read as 64 bits first, so a number too large for int is noticed instead of cut off:
        // 2147483647 is kept, 2147483648 skips the row.
        const qlonglong number = DecodeBase64Text(numberField).trimmed().toLongLong(&ok);
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            continue;
        // The order matters: the Base64 layer is removed first, because the JSON escapes are
        // inside the decoded text.
        items.append({int(number), DecodeJsonText(DecodeBase64Text(nameField)).trimmed()});
    }
    return true;
}

// The country list, "|", the keyword list; without a "|" all of it is the
// keyword list.
bool parseReply(const QString &reply, TLookupReply &parsed, QString *error)
{
    // For "A|B" bar is 1, so left(1) gives "A" and mid(2) gives "B". Without a bar it is -1, and
    // mid(0) returns the whole reply.
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    try {
        // A rejected country list stops the parse before the keywords. The lists may then be
        // partly filled, so callers must go by the return value and not by their content.
        return parseList(bar < 0 ? QString() : reply.left(bar), parsed.Countries, error)
               && parseList(reply.mid(bar + 1), parsed.Keywords, error);
    } catch (const EError &e) {
        return fail(error, e.message());
    }
}

// Turns a transport EError into a false result with its message. On the worker thread nothing
// further out would catch the exception.
bool requestList(const QString &url, TLookupReply &parsed, QString *error)
{
    QString reply;
    try {
        reply = HttpGetText(url);
    } catch (const EError &e) {
        return fail(error, e.message());
    }
    return parseReply(reply, parsed, error);
}

bool lookupLanguageFits(const QString &language)
{
    // lookupRequest appends the code to the address as it stands, so only letters, "_" and "-" are
    // let through. "pt-br" just fits with five characters; a longer code is refused.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z_-]{1,5}$"));
    return code.match(language).hasMatch();
}

// The English pass over one built-in list.
bool takeEnglishNames(CachedDataSet &builtIn, const QList<TLookupItem> &items, bool englishDatabase)
{
    // Set once a row has been posted; applyLookupLists saves and reads again only the lists that
    // report a change.
    bool changed = false;
    for (const TLookupItem &item : items) {
        if (builtIn.Locate(QStringLiteral("UNIQUE_NUMBER"), {item.Number})) {
            // An equal name leaves the row untouched, so it does not become a pending update.
            if (builtIn.Value(QStringLiteral("NAME_EN")).toString() == item.Name)
                continue;
            builtIn.Edit();
            builtIn.SetValue(QStringLiteral("NAME_EN"), item.Name);
            // In a database with another language NAME holds the translated name, which
            // takeTranslatedNames looks after; only NAME_EN may follow the English list there.
            if (englishDatabase)
                builtIn.SetValue(QStringLiteral("NAME"), item.Name);
        } else {
            builtIn.Append();
            builtIn.SetValue(QStringLiteral("UNIQUE_NUMBER"), item.Number);
            // NAME gets the English text in any language, so a new item has a shown name even if
            // the translated list does not contain its number.
            builtIn.SetValue(QStringLiteral("NAME"), item.Name);
            builtIn.SetValue(QStringLiteral("NAME_EN"), item.Name);
            builtIn.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        }
        // Reached by changed and new rows alike: either way the row is marked as built-in before
        // it is posted.
        builtIn.SetValue(QStringLiteral("SYS"), 1);
        builtIn.Post();
        changed = true;
    }
    return changed;
}

// The translation pass over one built-in list and its stored translations.
bool takeTranslatedNames(CachedDataSet &builtIn, CachedDataSet &translations, const QList<TLookupItem> &items,
                         const QString &language)
{
    bool changed = false;
    for (const TLookupItem &item : items) {
        // The shown name and the stored translation are compared separately, since either can be
        // out of date alone. A number without a built-in row is not added here; items new to the
        // catalogue were appended by the English pass before.
        if (builtIn.Locate(QStringLiteral("UNIQUE_NUMBER"), {item.Number})
            && builtIn.Value(QStringLiteral("NAME")).toString() != item.Name) {
            builtIn.Edit();
            builtIn.SetValue(QStringLiteral("NAME"), item.Name);
            builtIn.SetValue(QStringLiteral("SYS"), 1);
            builtIn.Post();
            changed = true;
        }
        if (translations.Locate(QStringLiteral("UNIQUE_NUMBER"), {item.Number})) {
            if (translations.Value(QStringLiteral("NAME")).toString() == item.Name)
                continue;
            translations.Edit();
        } else {
            translations.Append();
            translations.SetValue(QStringLiteral("UNIQUE_NUMBER"), item.Number);
            // openTranslations reads only rows of this language. A row stored without it would not
            // be found by the next refresh and would be appended again.
            translations.SetValue(QStringLiteral("LANGUAGE"), language);
        }
        translations.SetValue(QStringLiteral("NAME"), item.Name);
        translations.Post();
        changed = true;
    }
    return changed;
}

// Sets up a general-purpose data set for one translation table. It is closed first, and handlers
// left from another use are cleared so that they do not run on these rows.
void openTranslations(CachedDataSet &dataSet, TDMVorelon &vorelon, const QString &table, const QString &generator,
                      const QString &language)
{
    dataSet.Close();
    dataSet.SetUpdateTable(table);
    dataSet.SetKeyField(QStringLiteral("ID"));
    dataSet.SetGenerator(generator);
    // Rejected rows are passed to the module's handler; applyChanges adds the texts collected in
    // FReconcileErrors to its message. The lambda holds vorelon by reference, so vorelon must
    // outlive its use.
    dataSet.OnReconcileError = [&vorelon](CachedDataSet &set, const QString &message, TRowState kind) {
        return vorelon.ReconcileErrorHandler(set, message, kind);
    };
    dataSet.OnNewRecord = nullptr;
    dataSet.BeforePost = nullptr;
    dataSet.SetConnection(&vorelon.FDConnection1);
    // table comes from the fixed calls below.
    dataSet.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE (LANGUAGE = ?)").arg(table));
    dataSet.SetParams({language});
    dataSet.Open();
}

// Writes the marked lists in one transaction; a rejected row undoes all.
bool applyChanges(TDMVorelon &vorelon, const QList<CachedDataSet *> &dataSets, QString *error)
{
    TFDConnection &connection = vorelon.FDConnection1;
    // Emptied first, so that the lines reported below come from this run alone.
    vorelon.FReconcileErrors.clear();
    // Inside a transaction the caller has already begun, this function neither commits nor rolls
    // back; that stays with the caller.
    const bool ownTransaction = !connection.InTransaction();
    try {
        if (ownTransaction)
            connection.StartTransaction();
        for (CachedDataSet *dataSet : dataSets)
            TDMVorelon::ApplyOrRaise(*dataSet, QStringLiteral("DMVorelList"));
        if (ownTransaction)
            connection.Commit();
    } catch (const EError &e) {
        // Asked again because StartTransaction itself may have thrown, and then there is nothing
        // to roll back.
        if (ownTransaction && connection.InTransaction())
            connection.Rollback();
        for (CachedDataSet *dataSet : dataSets)
            dataSet->CancelUpdates();
        QStringList lines{e.message()};
        lines += vorelon.FReconcileErrors;
        return fail(error, lines.join(QLatin1Char('\n')));
    }
    // The cached changes are marked as saved only after the commit; until then CancelUpdates can
    // still discard them.
    for (CachedDataSet *dataSet : dataSets)
        dataSet->CommitUpdates();
    return true;
}

// The lookup language of the open database when a refresh is due; empty
// (with error set on a fault) when none is.
QString dueLanguage(TDMVorelon &vorelon, bool forced, QString *error)
{
    CachedDataSet &info = vorelon.tabDatabaseInfo;
    // The settings row must be readable before the date test, so a closed database is reported as
    // a fault even when no refresh would be due.
    if (!vorelon.FDConnection1.Connected() || !info.Active() || info.IsEmpty()) {
        fail(error, QStringLiteral("No database is open."));
        return {};
    }
    info.First();
    const QVariant lastUpdate = info.Value(QStringLiteral("LOOKUP_LAST_UPDATE"));
    // A missing date counts as due. Yesterday's date is due, today's is not, and neither is a date
    // in the future, until the calendar has passed it.
    if (!forced && !lastUpdate.isNull() && !(lastUpdate.toDate() < QDate::currentDate()))
        return {};

    QString language = info.Value(QStringLiteral("COLNECT_LOOKUP_LANGUAGE")).toString().trimmed();
    if (language.isEmpty())
        language = englishCode;
    if (!lookupLanguageFits(language)) {
        fail(error, QStringLiteral("The database's lookup language \"%1\" is not a language code.").arg(language));
        return {};
    }
    return language;
}

// The addresses of one refresh, taken from the settings on the UI thread.
struct TLookupRequest {
    QString Language;
    QString Reachability;
    QString English;
    // Filled for English as well, where it equals the English address; fetchLookupLists then does
    // not request it.
    QString Translated;
};

TLookupRequest lookupRequest(const QString &language)
{
    // The script takes its one value directly after the "?".
    const QString list = QStringLiteral("/VAPI/VAPIStampLookupList.php?p1=");
    // The values fill the struct by position, so they must keep the order of its fields.
    return {language, WebServiceUrl(QStringLiteral("/Common/IsInternetConnection.php")), WebServiceUrl(list + englishCode),
            WebServiceUrl(list + language)};
}

// What the web API answered; filled on any thread, it touches no database
// and no settings.
struct TLookupReplies {
    // Travels with the replies, so the names are stored under the language they were requested in,
    // not under one read again later.
    QString Language;
    bool Ok = false;
    // Set only when the first request fails; Ok is then false as well.
    bool Unreachable = false;
    QString Error;
    TLookupReply English;
    TLookupReply Translated;
};

TLookupReplies fetchLookupLists(const TLookupRequest &request)
{
    TLookupReplies replies;
    replies.Language = request.Language;
    try {
        // Whatever it answers, the service is there.
        HttpGetText(request.Reachability);
    } catch (const EError &) {
        replies.Error = QStringLiteral("The web service cannot be reached.");
        replies.Unreachable = true;
        return replies;
    }
    // The first failing request ends the chain and leaves its message in Error. For English the
    // second request is skipped and Translated stays empty.
    replies.Ok = requestList(request.English, replies.English, &replies.Error)
                 && (request.Language == englishCode
                     || requestList(request.Translated, replies.Translated, &replies.Error));
    return replies;
}

// True when an editor holds changes of the list that a re-read would throw away.
bool holdsEdits(const CachedDataSet &list)
{
    // Covers both kinds of unsaved work: posted rows not yet applied, and a row still open for
    // editing or inserting.
    return list.UpdatesPending() || list.State() == dsEdit || list.State() == dsInsert;
}

bool applyLookupLists(TDMVorelList &lists, TDMVorelon &vorelon, const TLookupReplies &replies, QString *error)
{
    // Tested before any data set is touched, so a failed fetch changes nothing.
    if (!replies.Ok)
        return fail(error, replies.Error);
    const QString &language = replies.Language;
    const bool englishDatabase = language == englishCode;
    CachedDataSet &countries = lists.tabCountrySys;
    CachedDataSet &keywords = lists.tabKeywordsSys;
    countries.DisableControls();
    keywords.DisableControls();
    // Runs on every way out, including the early returns below, so the bound controls cannot stay
    // disabled.
    const auto enable = qScopeGuard([&countries, &keywords] {
        countries.EnableControls();
        keywords.EnableControls();
    });
    try {
        // A fresh read drops whatever an earlier failed run left cached.
        lists.SetDataSetCountrySys(true);
        lists.SetDataSetKeywordsSys(true);
        // Must come before the translation pass, which finds only numbers that already have a
        // built-in row.
        bool countriesChanged = takeEnglishNames(countries, replies.English.Countries, englishDatabase);
        bool keywordsChanged = takeEnglishNames(keywords, replies.English.Keywords, englishDatabase);
        if (!englishDatabase) {
            openTranslations(lists.tabTemp, vorelon, QStringLiteral("VRL_COUNTRY_LANGUAGE"),
                             QStringLiteral("VRL_COUNTRY_LANGUAGE_ID_GEN"), language);
            openTranslations(lists.tabTemp2, vorelon, QStringLiteral("VRL_KEYWORDS_LANGUAGE"),
                             QStringLiteral("VRL_KEYWORDS_LANGUAGE_ID_GEN"), language);
            // The |= form always makes the call; with || a list already changed by the English
            // pass would miss its translations.
            countriesChanged |= takeTranslatedNames(countries, lists.tabTemp, replies.Translated.Countries, language);
            keywordsChanged |= takeTranslatedNames(keywords, lists.tabTemp2, replies.Translated.Keywords, language);
        }

        // May stay empty when nothing differs; applyChanges then succeeds without writing a row,
        // and the date is still stored below.
        QList<CachedDataSet *> toApply;
        if (countriesChanged) {
            toApply << &countries;
            if (!englishDatabase)
                toApply << &lists.tabTemp;
        }
        if (keywordsChanged) {
            toApply << &keywords;
            if (!englishDatabase)
                toApply << &lists.tabTemp2;
        }
        const bool applied = applyChanges(vorelon, toApply, error);
        // Closed whether or not the save worked, so the two shared data sets are not left open on
        // the translation tables.
        lists.tabTemp.Close();
        lists.tabTemp2.Close();
        if (!applied)
            return false;
        // A list an open editor holds edits in keeps them: the editor reads
        // it again after its save, and the new rows show then.
        if (countriesChanged) {
            if (!holdsEdits(lists.tabCountry))
                lists.SetDataSetCountry(true);
            // Record copies that stay stale are mended by the next rename
            // or language change; the refresh itself stands.
            lists.UpdateCountryInCollection();
        }
        if (keywordsChanged && !holdsEdits(lists.tabKeywords))
            lists.SetDataSetKeywords(true);
    } catch (const EError &e) {
        // Catches faults outside applyChanges, such as a failed read. The translation sets may not
        // have been opened yet, hence the test for Active.
        for (CachedDataSet *dataSet : {&countries, &keywords, &lists.tabTemp, &lists.tabTemp2}) {
            if (dataSet->Active())
                dataSet->CancelUpdates();
        }
        lists.tabTemp.Close();
        lists.tabTemp2.Close();
        return fail(error, e.message());
    }
    // Comes last because this date makes dueLanguage refuse further unforced runs today; stored
    // earlier, it would hide a failed save until tomorrow.
    if (!vorelon.InsertLookupLastUpdate())
        return fail(error, QStringLiteral("The date of the lookup refresh could not be stored."));
    return true;
}

// The latest background requests and the file they are for.
struct TRunningFetch {
    // The thread object deletes itself after finishing; QPointer then turns null instead of
    // dangling.
    QPointer<QThread> Thread;
    // Lets a refresh for another file start while the previous file's requests are still running.
    QString DatabasePath;
};

TRunningFetch &latestFetch()
{
    static TRunningFetch fetch;
    return fetch;
}

} // namespace

bool VAPIUpdateLookupData(TDMVorelList &lists, TDMVorelon &vorelon, bool AForcedUpdate, QString *error,
                          bool *unreachable)
{
    if (unreachable)
        *unreachable = false;
    QString fault;
    const QString language = dueLanguage(vorelon, AForcedUpdate, &fault);
    // An empty language without a fault means that nothing is due, which counts as success; with a
    // fault it is a failure.
    if (language.isEmpty())
        return fault.isEmpty() || fail(error, fault);
    try {
        const TLookupReplies replies = fetchLookupLists(lookupRequest(language));
        if (unreachable)
            *unreachable = replies.Unreachable;
        return applyLookupLists(lists, vorelon, replies, error);
    } catch (const EError &e) {
        return fail(error, e.message());
    }
}

bool StartLookupRefresh(TDMVorelList &lists, TDMVorelon &vorelon)
{
    // Both are copied now, because the module's own values change when another database is opened
    // before the replies arrive.
    const QString databaseId = vorelon.FDatabaseID;
    const QString databasePath = vorelon.FDConnection1.Database();
    TRunningFetch &latest = latestFetch();
    if (latest.Thread && latest.Thread->isRunning() && latest.DatabasePath == databasePath)
        return false;
    // No error is passed: a fault and a refresh that is not due both simply mean that nothing is
    // started.
    const QString language = dueLanguage(vorelon, false, nullptr);
    if (language.isEmpty())
        return false;
    TLookupRequest request;
    try {
        request = lookupRequest(language);
    } catch (const EError &) {
        return false;
    }
    // Shared by the worker and the finished handler, so it lives until both are done. The worker
    // writes it and the handler reads it only after the thread has finished, which is why no lock
    // is needed.
    auto replies = std::make_shared<TLookupReplies>();
    QThread *fetch = QThread::create([replies, request] { *replies = fetchLookupLists(request); });
    latest = {fetch, databasePath};
    // With lists as context object the handler runs in the thread lists belongs to, and is dropped
    // if lists is destroyed first.
    QObject::connect(fetch, &QThread::finished, &lists, [&lists, &vorelon, replies, databaseId, databasePath] {
        // The replies belong to the database they were asked for.
        if (vorelon.FDConnection1.Connected() && vorelon.FDatabaseID == databaseId
            && vorelon.FDConnection1.Database() == databasePath)
            applyLookupLists(lists, vorelon, *replies, nullptr);
    });
    QObject::connect(fetch, &QThread::finished, fetch, &QObject::deleteLater);
    // A program that ends meanwhile gives the requests a moment to finish,
    // not their whole time-out.
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, fetch,
                         [fetch] { fetch->wait(QDeadlineTimer(3000)); });
    // Started only after the connections are made, so the finished signal cannot be missed.
    fetch->start();
    return true;
}

void InstallLookupRefresh(TDMVorelList &lists, TDMVorelon &vorelon)
{
    // The hook keeps references to both modules, so they must exist for as long as it can be
    // called.
    lists.VAPIUpdateLookupData = [&lists, &vorelon](bool AForcedUpdate) {
        if (!AForcedUpdate) {
            StartLookupRefresh(lists, vorelon);
            return;
        }
        QString error;
        bool unreachable = false;
        if (!VAPIUpdateLookupData(lists, vorelon, true, &error, &unreachable) && !unreachable)
            throw EError(QCoreApplication::translate("TDMVorelList",
                                                     "The countries and keywords could not be refreshed from the web service.")
                         + QLatin1Char('\n') + error);
    };
}
