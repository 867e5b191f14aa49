#pragma once

#include "exchange/ExportProfile.h"
#include "exchange/ExportRecordSource.h"

#include <QString>

#include <functional>

// The destination folder with a final "/"; empty stays empty.
QString ExportFolderText(const QString &text);
// Whether an index file name from the box or a profile names a file in the
// destination folder itself: no folder part, not "." or "..".
bool IsPlainExportFileName(const QString &name);

// One run of the HTML export: the index page as chunks (each written with
// CR LF after it), tables of record cells of the picture beside lines of
// caption and value, a table per page of records, and each record's
// picture in the folder's "Images/". Captions, values and picture paths are
// HTML-escaped.
class TExportHtmlRun {
public:
    TExportHtmlRun(TExportRecordSource &source, const TExportCatalogues &catalogues);

    // folder ends with "/" and holds the "Images" folder. Raises EError when
    // a picture cannot be written. Returns the number of records written.
    int Run(const TExportFormState &state, const TExportHtmlOptions &options, const QString &folder,
            const std::function<void(const QString &)> &writeChunk, const std::function<void(int)> &progress = {});

private:
    QString through(const QString &text) const;
    QString captionPart(const QString &field) const;
    QString additionalCell(qint64 recordId, const TExportFieldLists &lists, const QStringList &quantityFields);
    void writePicture(const QString &path, const QByteArray &bytes) const;

    TExportRecordSource &FSource;
    const TExportCatalogues &FCatalogues;
    TExportHtmlOptions FOptions;
};
