#pragma once

#include "exchange/ReportPage.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryFile>

#include <memory>

// The prepared pages. They stay in memory up to a size; the pages beyond it
// go to a temporary file and are read back when asked for.
class TReportPageStore {
public:
    static constexpr qint64 DefaultMemoryLimit = 10000000;

    explicit TReportPageStore(qint64 memoryLimit = DefaultMemoryLimit) : FMemoryLimit(memoryLimit) {}

    void Clear();
    void Append(const TReportPage &page);
    int Count() const { return int(FPages.size()); }
    // The page count that pages laid out before it was known show.
    void SetTotalPages(int count) { FTotalPages = count; }
    // An empty page for a number out of range.
    TReportPage Page(int index) const;
    bool UsesFile() const { return FFile != nullptr; }

private:
    struct Stored {
        QByteArray Bytes;     // empty when the page is in the file
        qint64 Offset = 0;
        qint64 Size = 0;
    };
    qint64 FMemoryLimit;
    qint64 FMemoryBytes = 0;
    int FTotalPages = 0;
    QList<Stored> FPages;
    std::unique_ptr<QTemporaryFile> FFile;
};
