#pragma once

#include "collection/ViewTexts.h"

#include <QString>

#include <functional>

enum class TViewFileFormat { Html, Xml, Xlsx, Jpeg, Bmp };

// The writers and the printer a browser view's exports use; the main window
// gives them (unset, the export does nothing). Each writer returns an empty
// text, or the reason the file could not be written.
struct TViewExportOutputs {
    std::function<QString(const TViewTexts &texts, TViewFileFormat format, const QString &path)> WriteTable;
    // One picture per printed page under pattern ("%d" is the page index);
    // an existing file is overwritten only when overwrite(path) says so.
    std::function<QString(const TViewTexts &texts, TViewFileFormat format, const QString &pattern,
                          const std::function<bool(const QString &path)> &overwrite)>
        WritePages;
    // The print preview of the texts' pages.
    std::function<void(const TViewTexts &texts, bool landscape)> Preview;
};
