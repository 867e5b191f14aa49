#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The version-110 schema of a collection file, kept as data so that creating
// a file, checking a file and comparing an upgraded file all use one source.
namespace DatabaseSchema {

constexpr int SchemaVersion = 110;
constexpr int PageSize = 16384;

struct Column {
    QString name;
    QString type;             // engine type without character set, e.g. "VARCHAR(150)"
    bool text = false;        // UTF8 with the collation UNICODE_CI
    bool notNull = false;     // NOT NULL in a new file
    QString defaultValue;     // DEFAULT in a new file ("0", "'NOW'"), empty for none
    bool notNullWhenAdded = false;
    bool defaultWhenAdded = false;
};

struct Index {
    QString name;
    QStringList columns;
    bool descending = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QString generator;
    QString idTrigger;
    int idTriggerPosition = 0;
    QList<Index> indexes;
    bool synchronised = false;
};

struct ForeignKey {
    QString name;
    QString table;
    QString column;
    QString referencedTable;
};

// The 25 tables in the order a new file creates them.
const QList<Table> &Tables();
const Table *FindTable(const QString &name);
// The 14 tables that carry UNIQUE_GUID and SYNC, in trigger order.
QStringList SynchronisedTables();
const QList<ForeignKey> &ForeignKeys();

// A column name as the DDL writes it (NAME and SIZE quoted).
QString ColumnIdentifier(const QString &column);
// The column as a CREATE TABLE line of a new file.
QString ColumnDefinition(const Column &column);
// The type text handed to the check when the column is missing.
QString ColumnTypeWhenAdded(const Column &column);

// Statements without terminators. Trigger statements hold their own ";".
QString CreateTableStatement(const Table &table);
QString PrimaryKeyStatement(const Table &table);
QStringList IndexStatements(const Table &table);
QString IndexStatement(const Table &table, const Index &index);
QString GeneratorStatement(const Table &table);
QString IdTriggerStatement(const Table &table);
QString DeleteLogTriggerName(const QString &table);
QString DeleteLogTriggerStatement(const QString &table);
QStringList RecordCountTriggerStatements();
QString ForeignKeyStatement(const ForeignKey &key);

// Everything one table needs, as creation builds it: the table, its key, its
// indexes, its generator and its BI_ trigger.
QStringList TableStatements(const Table &table);
// The triggers that hang on a table: record counts for VRL_COLLECTION and
// the delete log of a synchronised table.
QStringList TableTriggerStatements(const Table &table);

// The schema of a new file after CREATE DATABASE and before any row: every
// table in order, the record-count triggers, the delete-log triggers.
// The foreign keys come after the default rows (ForeignKeyStatements).
QStringList SchemaStatements();
QStringList ForeignKeyStatements();

// True for a statement whose body needs another terminator in a script.
bool IsCompoundStatement(const QString &statement);
// The statements as a script text with SET TERM around compound statements.
QString ScriptText(const QStringList &statements);

}
