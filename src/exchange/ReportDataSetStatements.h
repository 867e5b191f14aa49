#pragma once

#include <QString>
#include <QStringList>

// The SQL of the ten report datasets. The browser's WHERE and ORDER BY
// clauses are appended unchanged; every detail keeps only the rows of the
// records the WHERE clause selects.

// The aliases, in the order the datasets open.
const QStringList &ReportDataSetAliases();

// The main dataset: recordColumns is the list of VRL_COLLECTION columns to
// read (the picture is left out and read when drawn).
QString ReportMainStatement(const QStringList &recordColumns, const QString &displayFormat, const QString &where,
                            const QString &orderBy);

// One detail dataset by alias (frDBDatasetQunatities ... frDBDatasetSum);
// an empty text for any other alias.
QString ReportDetailStatement(const QString &alias, const QString &where);
