#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

class TFDConnection;

// The status lists of the records of one page, read with one query of their
// status links and joined here: the comma lists of the system statuses'
// SYS_INDEX and names, and of the coloured statuses' COLOR_INDEX and names.
// A status without a colour (COLOR_INDEX NULL or -1) is in no colour list.
struct RecordStatusLists {
    QString systemIndexes;   // STATUS_ID
    QString systemNames;     // STATUS_NAME
    QString colourIndexes;   // STATUS_CUSTOM
    QString colourNames;     // STATUS_CUSTOM_NAME
};

// The one query of the records' status links (COL_ID, STA_ID).
QString PageStatusLinkStatement(const QList<qint64> &recordIds);

// The same for the records a window statement selects (its first column ID).
QString WindowStatusLinkStatement(const QString &windowIds);

// Records without a link are not in the result.
QHash<qint64, RecordStatusLists> LoadPageStatusLists(TFDConnection &connection, const QList<qint64> &recordIds);
QHash<qint64, RecordStatusLists> LoadWindowStatusLists(TFDConnection &connection, const QString &windowIds,
                                                       const QVariantList &params);
