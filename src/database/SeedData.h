#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TFDConnection;

// Readers of the two Resource data files that fill a new database:
// DatabaseInfo.dat (built-in countries and keywords with their names in other
// languages; 6-bit encoded lines) and SampleData.dat (sample records).

QString DatabaseInfoFilePath();
QString SampleDataFilePath();

// The section a decoded DatabaseInfo.dat line opens: 1 "COUNTRY",
// 2 "KEYWORDS", 3 "COUNTRY_LANGUAGE", 4 "KEYWORDS_LANGUAGE" (exact, after
// trimming); -1 for any other line.
int GetDatabaseInfoSection(const QString &line);

// One insert with its values bound, never pasted into the text.
struct BoundStatement {
    QString Sql;
    QVariantList Values;
};

// The insert of one decoded data row of a section (1 to 4). Raises EError for
// a row with too few fields or a number that is not an integer.
BoundStatement InsertDefaultLookupRows(const QString &row, int section);

// Writes the rows of the given sections of a DatabaseInfo.dat file in one
// transaction of the connection; on any failure nothing is written and EError
// names the line. Returns the number of rows written.
int LoadDatabaseInfo(TFDConnection &connection, const QString &filePath,
                     const QList<int> &sections = {1, 2, 3, 4});

// The blocks of a SampleData.dat text that hold a record: each block split at
// ";" into at least 30 items, padded to the 33 values, every value trimmed.
QList<QStringList> ReadSampleRecords(const QByteArray &fileContent);

// The sort twin of a catalogue number: its first run of digits when that run
// has 1 to 9 digits, else NULL.
QVariant CatalogSortValue(const QString &number);

// Loads the sample records of a SampleData.dat file into the database of the
// connection, in one transaction, and sets COUNTRY_COUNT to 8. Does nothing
// when the connection is closed or the file is missing. Raises EError (and
// writes nothing) when a value cannot be converted or a row is refused.
// Returns the number of records written.
int InsertSampleData(TFDConnection &connection, const QString &filePath = SampleDataFilePath());
