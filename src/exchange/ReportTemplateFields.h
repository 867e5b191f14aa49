#pragma once

#include "exchange/ReportTemplate.h"

#include <QHash>
#include <QSet>
#include <QString>

// The fields a template reads, by dataset alias: those its texts, sums,
// pictures and groups name, and the keys that tie details to their master
// (ID, COL_ID).
QHash<QString, QSet<QString>> ReportTemplateFields(const TReportTemplate &report);
