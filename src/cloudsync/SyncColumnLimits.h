#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class TFDConnection;

// What each column of the synchronised tables can hold, read from the
// database's catalogue once per import, so that a partner's value is
// checked before it is written: one value the engine refuses would fail
// the apply of the whole file, at every run again.
class SyncColumnLimits {
public:
    void Load(TFDConnection &connection, const QStringList &tables);

    // The value as the column stores it. A text longer than the column is
    // cut to its length, and cutTo then says that length (else 0). A number
    // the column cannot hold, or a text that is no number for a numeric
    // column, raises ESyncValueRefused: the engine would wrap it or fail.
    QVariant Fitted(const QString &table, const QString &column, const QVariant &value, int &cutTo) const;

private:
    enum class Kind { Other, Text, SmallInt, Integer, BigInt, Float, Double };
    struct Limit {
        Kind kind = Kind::Other;
        int length = 0;
    };
    QHash<QString, QHash<QString, Limit>> FLimits; // by table, then column
};
