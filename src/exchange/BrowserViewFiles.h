#pragma once

#include "collection/ViewExportOutputs.h"
#include "exchange/ReportCellGrid.h"

// The browser view's texts as a table: the captions, then the records,
// then the footer.
TReportCellGrid ViewTextsGrid(const TViewTexts &texts);

// The writers of TViewExportOutputs: the table formats through the
// statistics page's view writers, the picture formats as the printed pages.
QString WriteBrowserViewTable(const TViewTexts &texts, TViewFileFormat format, const QString &path);
QString WriteBrowserViewPages(const TViewTexts &texts, TViewFileFormat format, const QString &pattern,
                              const std::function<bool(const QString &path)> &overwrite);
