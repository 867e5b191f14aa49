#include "collection/StatusTreeCount.h"

#include "collection/CollectionFilterState.h"
#include "collection/SqlLiterals.h"

#include <QStringList>

QString StatusTreeCountStatement(const QList<qint64> &ticked)
{
    QStringList ids;
    bool undefined = false;
    for (qint64 id : ticked) {
        if (id == StatusTreeAll)
            return {};
        if (id == StatusTreeUndefined)
            undefined = true;
        else
            ids << SqlInteger(id);
    }
    if (ids.isEmpty() && !undefined)
        return {};
    // Every link names an existing record (foreign key), and the records
    // without a link are the kept count less the records with one.
    const QString linked = QStringLiteral("(SELECT COUNT(DISTINCT COL_ID) FROM VRL_COL_STA_LINK WHERE ")
                           + SqlInList(QStringLiteral("STA_ID"), ids) + QLatin1Char(')');
    const QString unlinked = QStringLiteral("(SELECT REC_COUNT FROM VRL_STATISTICS WHERE ID = 1)"
                                            " - (SELECT COUNT(DISTINCT COL_ID) FROM VRL_COL_STA_LINK)");
    const QString count = ids.isEmpty() ? unlinked : undefined ? linked + QStringLiteral(" + ") + unlinked : linked;
    return QStringLiteral("SELECT ") + count + QStringLiteral(" AS REC_COUNT FROM RDB$DATABASE");
}
