#pragma once

#include <QList>
#include <QStringList>

class TFDConnection;

// What writing the developer's sample-data file did.
struct SampleDataExported {
    bool created = false;    // the file could be created
    int written = 0;
    QStringList leftOut;     // names of records whose texts the reader would split
};

// Writes the records (by ID, in order) to folder + "/SampleData.dat" in the
// format the sample-data loader reads: each record's 32 values one a line,
// each followed by ";", then its picture in Base64 lines of 76 characters
// (an empty line without one) and the line "-----"; lines end in CR LF.
// A record with ";" or a line break in one of its texts is left out.
SampleDataExported ExportSampleData(TFDConnection &connection, const QList<qint64> &ids, const QString &folder);
