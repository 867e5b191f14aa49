#pragma once

#include "collection/ViewTexts.h"
#include "exchange/ReportPage.h"

#include <QList>

// A browser view printed on A4 paper: a table view as a table with its
// captions on top of every page (landscape), a card view as framed cards
// in two columns (portrait). Every record of the texts is on a page; a
// view without records gives one page of captions.
QList<TReportPage> ViewTextPages(const TViewTexts &texts, bool landscape);
