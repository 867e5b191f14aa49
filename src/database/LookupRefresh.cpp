#include "LookupRefresh.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/GuidFunctions.h"
#include "framework/HttpTransport.h"
#include "framework/ServerChecks.h"
#include "framework/TarnTypes.h"
#include "framework/VapiFieldDecoding.h"
#include "framework/VapiReplyParsers.h"
#include "framework/WebServiceAddress.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>

#include <limits>

namespace {

const QString englishCode = QStringLiteral("en");

struct TLookupItem {
    int Number = 0;
    QString Name;
};

struct TLookupReply {
    QList<TLookupItem> Countries;
    QList<TLookupItem> Keywords;
};

// Re-enables a dataset's controls however the run ends.
class ControlsDisabled {
public:
    explicit ControlsDisabled(CachedDataSet &dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
    ~ControlsDisabled() { FDataSet.EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    CachedDataSet &FDataSet;
};

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool isBase64(const QString &field)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    return pattern.match(field).hasMatch();
}

// One bracket list of the reply. Rows with fewer than two fields or a blank
// first field are skipped; any other row that does not hold Base64 fields
// and a whole number rejects the list.
bool parseList(const QString &text, QList<TLookupItem> &items, QString *error)
{
    const QString list = text.trimmed();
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
            return fail(error, QStringLiteral("The reply holds a row that is not Base64: %1").arg(row.left(80)));
        const QString numberText = DecodeBase64Text(numberField).trimmed();
        bool ok = false;
        const qlonglong number = numberText.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return fail(error, QStringLiteral("The reply holds an item number that is not a number: %1")
                                   .arg(numberText.left(40)));
        items.append({int(number), DecodeJsonText(DecodeBase64Text(nameField)).trimmed()});
    }
    return true;
}

// The country list, "|", the keyword list.
bool parseReply(const QString &reply, TLookupReply &parsed, QString *error)
{
    const qsizetype bar = reply.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return fail(error, QStringLiteral("The reply is not a lookup list: %1").arg(reply.left(80)));
    try {
        return parseList(reply.left(bar), parsed.Countries, error)
               && parseList(reply.mid(bar + 1), parsed.Keywords, error);
    } catch (const EError &e) {
        return fail(error, e.message());
    }
}

bool requestList(const QString &language, TLookupReply &parsed, QString *error)
{
    QString reply;
    try {
        // The script takes its one value directly after the "?".
        reply = HttpGetText(WebServiceUrl(QStringLiteral("/VAPI/VAPIStampLookupList.php?p1=") + language));
    } catch (const EError &e) {
        return fail(error, e.message());
    }
    return parseReply(reply, parsed, error);
}

bool lookupLanguageFits(const QString &language)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z_-]{1,5}$"));
    return code.match(language).hasMatch();
}

// The English pass over one built-in list.
bool takeEnglishNames(CachedDataSet &builtIn, const QList<TLookupItem> &items, bool englishDatabase)
{
    bool changed = false;
    for (const TLookupItem &item : items) {
        if (builtIn.Locate(QStringLiteral("UNIQUE_NUMBER"), {item.Number})) {
            if (builtIn.Value(QStringLiteral("NAME_EN")).toString() == item.Name)
                continue;
            builtIn.Edit();
            builtIn.SetValue(QStringLiteral("NAME_EN"), item.Name);
            if (englishDatabase)
                builtIn.SetValue(QStringLiteral("NAME"), item.Name);
        } else {
            builtIn.Append();
            builtIn.SetValue(QStringLiteral("UNIQUE_NUMBER"), item.Number);
            builtIn.SetValue(QStringLiteral("NAME"), item.Name);
            builtIn.SetValue(QStringLiteral("NAME_EN"), item.Name);
            builtIn.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText());
        }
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
            translations.SetValue(QStringLiteral("LANGUAGE"), language);
        }
        translations.SetValue(QStringLiteral("NAME"), item.Name);
        translations.Post();
        changed = true;
    }
    return changed;
}

void openTranslations(CachedDataSet &dataSet, TDMVorelon &vorelon, const QString &table, const QString &generator,
                      const QString &language)
{
    dataSet.Close();
    dataSet.SetUpdateTable(table);
    dataSet.SetKeyField(QStringLiteral("ID"));
    dataSet.SetGenerator(generator);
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
    vorelon.FReconcileErrors.clear();
    const bool ownTransaction = !connection.InTransaction();
    try {
        if (ownTransaction)
            connection.StartTransaction();
        for (CachedDataSet *dataSet : dataSets)
            TDMVorelon::ApplyOrRaise(*dataSet, QStringLiteral("DMVorelList"));
        if (ownTransaction)
            connection.Commit();
    } catch (const EError &e) {
        if (ownTransaction && connection.InTransaction())
            connection.Rollback();
        for (CachedDataSet *dataSet : dataSets)
            dataSet->CancelUpdates();
        QStringList lines{e.message()};
        lines += vorelon.FReconcileErrors;
        return fail(error, lines.join(QLatin1Char('\n')));
    }
    for (CachedDataSet *dataSet : dataSets)
        dataSet->CommitUpdates();
    return true;
}

} // namespace

bool VAPIUpdateLookupData(TDMVorelList &lists, TDMVorelon &vorelon, bool AForcedUpdate, QString *error)
{
    CachedDataSet &info = vorelon.tabDatabaseInfo;
    if (!vorelon.FDConnection1.Connected() || !info.Active() || info.IsEmpty())
        return fail(error, QStringLiteral("No database is open."));
    info.First();
    const QVariant lastUpdate = info.Value(QStringLiteral("LOOKUP_LAST_UPDATE"));
    if (!AForcedUpdate && !lastUpdate.isNull() && !(lastUpdate.toDate() < QDate::currentDate()))
        return true;

    QString language = info.Value(QStringLiteral("COLNECT_LOOKUP_LANGUAGE")).toString().trimmed();
    if (language.isEmpty())
        language = englishCode;
    if (!lookupLanguageFits(language))
        return fail(error, QStringLiteral("The database's lookup language \"%1\" is not a language code.").arg(language));
    const bool englishDatabase = language == englishCode;

    if (!IsInternetConnected())
        return fail(error, QStringLiteral("The web service cannot be reached."));
    TLookupReply english;
    TLookupReply translated;
    if (!requestList(englishCode, english, error))
        return false;
    if (!englishDatabase && !requestList(language, translated, error))
        return false;

    CachedDataSet &countries = lists.tabCountrySys;
    CachedDataSet &keywords = lists.tabKeywordsSys;
    const ControlsDisabled countriesDisabled(countries);
    const ControlsDisabled keywordsDisabled(keywords);
    try {
        // A fresh read drops whatever an earlier failed run left cached.
        lists.SetDataSetCountrySys(true);
        lists.SetDataSetKeywordsSys(true);
        bool countriesChanged = takeEnglishNames(countries, english.Countries, englishDatabase);
        bool keywordsChanged = takeEnglishNames(keywords, english.Keywords, englishDatabase);
        if (!englishDatabase) {
            openTranslations(lists.tabTemp, vorelon, QStringLiteral("VRL_COUNTRY_LANGUAGE"),
                             QStringLiteral("VRL_COUNTRY_LANGUAGE_ID_GEN"), language);
            openTranslations(lists.tabTemp2, vorelon, QStringLiteral("VRL_KEYWORDS_LANGUAGE"),
                             QStringLiteral("VRL_KEYWORDS_LANGUAGE_ID_GEN"), language);
            countriesChanged |= takeTranslatedNames(countries, lists.tabTemp, translated.Countries, language);
            keywordsChanged |= takeTranslatedNames(keywords, lists.tabTemp2, translated.Keywords, language);
        }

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
        lists.tabTemp.Close();
        lists.tabTemp2.Close();
        if (!applied)
            return false;
        if (countriesChanged) {
            lists.SetDataSetCountry(true);
            // Record copies that stay stale are mended by the next rename
            // or language change; the refresh itself stands.
            lists.UpdateCountryInCollection();
        }
        if (keywordsChanged)
            lists.SetDataSetKeywords(true);
    } catch (const EError &e) {
        for (CachedDataSet *dataSet : {&countries, &keywords, &lists.tabTemp, &lists.tabTemp2}) {
            if (dataSet->Active())
                dataSet->CancelUpdates();
        }
        lists.tabTemp.Close();
        lists.tabTemp2.Close();
        return fail(error, e.message());
    }
    if (!vorelon.InsertLookupLastUpdate())
        return fail(error, QStringLiteral("The date of the lookup refresh could not be stored."));
    return true;
}

void InstallLookupRefresh(TDMVorelList &lists, TDMVorelon &vorelon)
{
    lists.VAPIUpdateLookupData = [&lists, &vorelon](bool AForcedUpdate) {
        VAPIUpdateLookupData(lists, vorelon, AForcedUpdate);
    };
}
