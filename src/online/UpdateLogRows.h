#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class CachedDataSet;
class TDMVorelon;
class TFDConnection;

// The rows of VRL_UPDATE_RECORDS_LOG as the wizard and its log viewer read them.

// The day of the latest update run, or none before the first.
std::optional<QDate> LatestUpdateDate(TFDConnection &connection);
// Opens every log row on the main connection, newest first.
void SetDataSetUpdateLog(TDMVorelon &vorelon, CachedDataSet &log);
// The LOG column's stored bytes as text.
QString UpdateLogText(const QVariant &log);
