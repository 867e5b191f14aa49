#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One accepted row of a catalogue search page, decoded on the worker: the
// values by results column (unset columns are absent) and the picture bytes.
struct TVAPISearchRow {
    QVector<QPair<QString, QVariant>> Values;
    QByteArray Image;
    QByteArray ImageAdd;

    QVariant Value(const QString &column) const;
    void Set(const QString &column, const QVariant &value);
};

// What decoding looks up, copied from the database before a run.
struct TVAPISearchLookups {
    QHash<QString, QPair<int, QString>> Countries; // UNIQUE_NUMBER -> (ID, NAME)
    QHash<QString, QString> Keywords;              // UNIQUE_NUMBER -> NAME
    QSet<QString> LocalNumbers;                    // UNIQUE_NUMBER of the collection's records
    QStringList OmitWords;
};

// 0 stamps, 1 philatelic products.
inline constexpr int VAPIImportTypeStamps = 0;
inline constexpr int VAPIImportTypeProducts = 1;

// The fewest fields a reply row of the kind must have to be decoded.
int VAPIMinimumFieldCount(int importType);

// Decodes a row that has at least VAPIMinimumFieldCount fields. A print run
// that is no whole number and picture bytes that are no picture leave their
// field unset instead of failing the run.
TVAPISearchRow DecodeVAPISearchRow(const QStringList &fields, int importType, const TVAPISearchLookups &lookups);

// The sort key of a catalogue number: its first run of digits when it has
// one to nine digits, otherwise -1.
qint64 CatalogNumberSortKey(const QString &number);
