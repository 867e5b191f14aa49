/*
 * Asks the database whether rows carry the SYNC mark, without changing them. The record check is
 * one query over the collection and its linked tables; the lookup check runs up to six separate
 * counts.
 */
#include "SynchroStatus.h"

#include "database/FDConnection.h"

bool HasPendingRecordChanges(TFDConnection &connection, bool withAdditionalImages)
{
    // One matching record is enough for a yes, so FIRST 1 ends the search there.
    QString sql = QStringLiteral(
        "SELECT FIRST 1 SKIP 0   COL.ID FROM   VRL_COLLECTION COL WHERE     (COL.SYNC = 1) OR     "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COL_STA_LINK WHERE SYNC = 1)) OR     "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COL_KEY_LINK WHERE SYNC = 1)) OR     "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_QUANTITES WHERE SYNC = 1)) OR     "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_PURCHASES WHERE SYNC = 1)) OR     "
        "(COL.ID IN (SELECT COL_ID FROM VRL_COLLECTION_SALES WHERE SYNC = 1)) ");
    // The condition so far is a plain chain of OR terms, so another can be appended; an AND here
    // would bind to the last term alone.
    if (withAdditionalImages)
        sql += QStringLiteral(" OR (COL.ID IN (SELECT COL_ID FROM VRL_IMAGE WHERE SYNC = 1)) ");
    return !connection.ExecSQLScalar(sql).isNull();
}

bool HasPendingLookupChanges(TFDConnection &connection)
{
    // COALESCE makes a row with a null SYS count as not built-in; a bare SYS <> 1 would be unknown
    // for it and drop the row.
    static const char *const queries[] = {
        "SELECT COUNT(*) FROM VRL_COUNTRY WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1",
        "SELECT COUNT(*) FROM VRL_KEYWORDS WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1",
        "SELECT COUNT(*) FROM VRL_STATUS WHERE SYNC = 1 AND COALESCE(SYS, 0) <> 1",
        "SELECT COUNT(*) FROM VRL_CONDITIONS WHERE SYNC = 1",
        "SELECT COUNT(*) FROM VRL_GUM_CONDITIONS WHERE SYNC = 1",
        "SELECT COUNT(*) FROM VRL_PEOPLE WHERE SYNC = 1",
    };
    for (const char *sql : queries) {
        if (connection.ExecSQLScalar(QString::fromLatin1(sql)).toLongLong() > 0)
            return true;
    }
    return false;
}
