#pragma once

#include <QString>
#include <QStringList>

class TFDConnection;

// The values the search box looks through, kept by triggers in a narrow
// table of their own (one row per record) as the engine's capitals in plain
// bytes, so that a search that matches inside catalogue numbers tests two
// short byte strings per record instead of folding twenty texts of the whole
// record. Each kept text is its fields, each preceded by Separator(): a
// field that begins with a text makes its kept text contain the separator
// followed by that text; a record whose texts are too long keeps NULL in
// both. Beside them the record's name, indexed with the record ID, so that a
// search in the default order walks the kept rows alone. The kept texts only
// narrow the records down; the search's own conditions decide which are shown.
namespace KeptSearchTexts {

const QString &TableName();

// The character before every kept field (never part of a typed search).
QChar Separator();

// The SQL that makes `text` (a literal) the bytes a kept text holds for it.
QString KeptBytes(const QString &literal);

// The kept copy of the records' sort column.
const QString &NameColumn();

// The kept columns: the text fields the search matches from their start,
// and the numbers it matches anywhere.
const QString &FromStartColumn();
const QString &AnywhereColumn();

// The table, its trigger and the fill, for a new file.
QStringList SchemaStatements();

// What a file made before the kept texts lacks: `fill` makes and fills the
// table; `triggers` is run only once the fill succeeded, so that a failed
// fill is tried again at the next open.
struct Missing {
    QStringList fill;
    QStringList triggers;
    bool isEmpty() const { return fill.isEmpty() && triggers.isEmpty(); }
};
Missing MissingStatements(TFDConnection &connection);

}
