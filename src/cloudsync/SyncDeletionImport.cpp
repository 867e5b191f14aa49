/*
 * Turns each line of a deletion file into a fixed list of SQL statements chosen by the table name,
 * all bound to the line's GUID. The statements clear or delete the dependent rows first and the
 * row itself last. Lines are applied one after the other, and a row that is already gone does no
 * harm, as its statements then match nothing.
 */
#include "cloudsync/SyncDeletionImport.h"

#include "cloudsync/SyncFieldRules.h"
#include "cloudsync/SyncFileCodec.h"
#include "database/FDCommand.h"

#include <QHash>

namespace {
// The statements of each accepted table, in order; every "?" is the GUID.
const QHash<QString, QStringList> &cascades()
{
    // The local ID is looked up through the GUID, because the file carries no ID.
    static const QString collection = QStringLiteral("(SELECT ID FROM VRL_COLLECTION WHERE UNIQUE_GUID = ?)");
    auto own = [](const char *table) {
        return QStringLiteral("(SELECT ID FROM %1 WHERE UNIQUE_GUID = ?)").arg(QLatin1String(table));
    };
    auto finalDelete = [](const char *table) {
        return QStringLiteral("DELETE FROM %1 WHERE (UNIQUE_GUID = ?)").arg(QLatin1String(table));
    };
    // The row's own DELETE has to stay last in each list: the statements before it find the ID
    // through that row, and with the row gone they would match nothing and leave the dependents
    // behind. Each statement must hold exactly one "?", as one value is bound. Holdings, links and
    // pictures go with their record, whereas a record only loses its reference to a deleted
    // country.
    static const QHash<QString, QStringList> statements = {
        {QStringLiteral("VRL_COLLECTION"),
         {QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ") + collection,
          QStringLiteral("DELETE FROM VRL_COLLECTION_PURCHASES WHERE COL_ID = ") + collection,
          QStringLiteral("DELETE FROM VRL_COLLECTION_SALES WHERE COL_ID = ") + collection,
          QStringLiteral("DELETE FROM VRL_COL_KEY_LINK WHERE COL_ID = ") + collection,
          QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE COL_ID = ") + collection,
          QStringLiteral("DELETE FROM VRL_IMAGE WHERE COL_ID = ") + collection,
          finalDelete("VRL_COLLECTION")}},
        {QStringLiteral("VRL_COUNTRY"),
         {QStringLiteral("UPDATE VRL_COLLECTION SET COU_ID = NULL, COU_NAME = '' WHERE COU_ID = ") + own("VRL_COUNTRY"),
          finalDelete("VRL_COUNTRY")}},
        {QStringLiteral("VRL_KEYWORDS"),
         {QStringLiteral("DELETE FROM VRL_COL_KEY_LINK WHERE KEY_ID = ") + own("VRL_KEYWORDS"),
          finalDelete("VRL_KEYWORDS")}},
        {QStringLiteral("VRL_STATUS"),
         {QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE STA_ID = ") + own("VRL_STATUS"),
          finalDelete("VRL_STATUS")}},
        {QStringLiteral("VRL_PEOPLE"),
         {QStringLiteral("UPDATE VRL_COLLECTION_PURCHASES SET PEO_ID = NULL WHERE PEO_ID = "
                         "(SELECT ID FROM VRL_PEOPLE WHERE UNIQUE_GUID = ?)"),
          QStringLiteral("UPDATE VRL_COLLECTION_SALES SET PEO_ID = NULL WHERE PEO_ID = "
                         "(SELECT ID FROM VRL_PEOPLE WHERE UNIQUE_GUID = ?)"),
          finalDelete("VRL_PEOPLE")}},
        {QStringLiteral("VRL_CONDITIONS"),
         {QStringLiteral("UPDATE VRL_COLLECTION_QUANTITES SET CON_ID = NULL, CONDITION = '' WHERE CON_ID = ")
              + own("VRL_CONDITIONS"),
          QStringLiteral("DELETE FROM VRL_QUANTITES WHERE CON_ID = ") + own("VRL_CONDITIONS"),
          finalDelete("VRL_CONDITIONS")}},
        {QStringLiteral("VRL_GUM_CONDITIONS"),
         {QStringLiteral("UPDATE VRL_COLLECTION_QUANTITES SET GUM_CON_ID = NULL, GUM_CONDITION = '' WHERE GUM_CON_ID = ")
              + own("VRL_GUM_CONDITIONS"),
          QStringLiteral("DELETE FROM VRL_QUANTITES WHERE GUM_CON_ID = ") + own("VRL_GUM_CONDITIONS"),
          finalDelete("VRL_GUM_CONDITIONS")}},
        {QStringLiteral("VRL_COLLECTION_QUANTITES"), {finalDelete("VRL_COLLECTION_QUANTITES")}},
        {QStringLiteral("VRL_COLLECTION_PURCHASES"), {finalDelete("VRL_COLLECTION_PURCHASES")}},
        {QStringLiteral("VRL_COLLECTION_SALES"), {finalDelete("VRL_COLLECTION_SALES")}},
        {QStringLiteral("VRL_COL_KEY_LINK"), {finalDelete("VRL_COL_KEY_LINK")}},
        {QStringLiteral("VRL_COL_STA_LINK"), {finalDelete("VRL_COL_STA_LINK")}},
        {QStringLiteral("VRL_IMAGE"), {finalDelete("VRL_IMAGE")}},
        {QStringLiteral("VRL_QUANTITES"), {finalDelete("VRL_QUANTITES")}},
    };
    return statements;
}
}

int ImportDeletions(TFDCommand &command, const QStringList &lines, SyncProgress &progress)
{
    int deleted = 0;
    progress.SetMaximum(SyncProgress::LineBar, lines.size());
    progress.SetPosition(SyncProgress::LineBar, 0);
    progress.ProcessEvents();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = SplitSyncText(SyncTrim(lines.at(i)), SyncValueSeparator);
        if (fields.size() >= 2) {
            // The prefix is removed so that a prefixed table name finds the same statements as the
            // plain one.
            const QString table = DecodeField(fields.at(0)).remove(SyncMobilePrefix);
            const QString guid = DecodeField(fields.at(1));
            const auto found = cascades().constFind(table);
            if (found != cascades().constEnd()) {
                // Each statement overwrites the count, so only the last one decides. A record with
                // three purchases ends with 1 and counts as one deletion, and a GUID not present
                // here ends with 0 and is not counted.
                int rows = 0;
                for (const QString &sql : *found)
                    rows = command.Execute(sql, {guid});
                // The last statement deletes the row itself.
                if (rows > 0)
                    ++deleted;
            }
        }
        // Lines that applied nothing move the bar as well.
        progress.Advance(SyncProgress::LineBar, 1);
        progress.ProcessEvents();
    }
    return deleted;
}
