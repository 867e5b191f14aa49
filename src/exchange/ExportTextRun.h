#pragma once

#include "exchange/ExportProfile.h"
#include "exchange/ExportRecordSource.h"

#include <QString>

#include <functional>

// The destination check of the text export: the trimmed name, with ".txt"
// appended unless it ends in exactly ".txt"; empty when the name is empty
// or only ".txt", which is refused.
QString ExportTextDestination(const QString &text);

// An item of a line: the value between two qualifier characters with every
// qualifier character inside it doubled, or with no qualifier the value
// with its line breaks as blanks, so that a record stays on one line.
QString ExportQualified(const QString &value, QChar qualifier);

QString ExportTextDelimiter(int delimiterChoice);
// The qualifier character; a null character for None.
QChar ExportTextQualifier(int qualifierChoice);

// One run of the text export over the record source: heading lines, then
// per record its line and, with the additional tables, its holding,
// purchase and sale blocks. Only the lines of those rows keep their last
// delimiter. Lines go to writeLine without line ends; progress gets the
// number of records done.
class TExportTextRun {
public:
    TExportTextRun(TExportRecordSource &source, const TExportCatalogues &catalogues);

    // A preview reads the first 15 records; an export the expected total.
    // Returns the number of records written.
    int Run(const TExportFormState &state, const TExportTextOptions &options, bool preview,
            const std::function<void(const QString &)> &writeLine, const std::function<void(int)> &progress = {});

private:
    QString line(const QStringList &items, bool keepLastDelimiter) const;
    QStringList headingItems(const QStringList &fields, const TExportCatalogue &catalogue) const;

    TExportRecordSource &FSource;
    const TExportCatalogues &FCatalogues;
    QString FDelimiter;
    QChar FQualifier;
};
