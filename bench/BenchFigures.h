#pragma once

#include "database/FDConnection.h"
#include "framework/TarnTypes.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <algorithm>

// What the benches share: the median of their runs and the plain floor they
// are measured against.

inline double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The floor: prepare, execute and read every value of every row.
inline int PlainRead(QSqlDatabase db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!PrepareWithValues(query, sql, params) || !query.exec())
        throw EError(SqlErrorText(query.lastError()));
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            (void)query.value(i);
        ++rows;
    }
    return rows;
}
