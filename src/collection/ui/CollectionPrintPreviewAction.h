#pragma once

#include <QString>

#include <functional>

class QAction;
class QWidget;

// What the browser's "Print Preview" needs of its form: the clauses of its
// main query, a switch for the data controls of that query, and the report
// form's opener (set by the main window; unset, the action does nothing).
struct TPrintPreviewSteps {
    std::function<QString()> Where;
    std::function<QString()> OrderBy;
    std::function<void(bool enable)> DataControls;
    std::function<void(const QString &where, const QString &orderBy)> *OpenReport = nullptr;
};

// The action acnPrintPreview ("Print Preview", Ctrl+Alt+P) of a browser
// form: the data controls are off while the report form is open and on
// again afterwards, also when it fails.
QAction *CreatePrintPreviewAction(QWidget *form, TPrintPreviewSteps steps);
