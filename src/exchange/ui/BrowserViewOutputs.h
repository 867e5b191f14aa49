#pragma once

#include "collection/ViewExportOutputs.h"

class QWidget;

// The browser's view writers and its print preview (shown over parent).
TViewExportOutputs BrowserViewOutputs(QWidget *parent);
