#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTableView;
class QWidget;

// What the browser hands to an export dialog before it is shown.
struct TExportHandOver {
    int MainFormItems = 0;   // records of the current filter
    int AllItems = 0;        // records of the collection
    int SelectedItems = 0;   // selected records of the active view
    QString Where;           // empty, or " WHERE ..."
    QString OrderBy;         // empty, or " ORDER BY ..."
    QStringList ItemIds;     // the selected records' IDs; the current one for a single selection
    QStringList MainFields;  // visible columns (rows) of the active view, in view order
    QStringList Quantities, Purchases, Sales; // visible columns of the detail grids
    QStringList SortFields;  // the active view's sorted columns
};

// The browser's export actions. HandOver is the browser's; the dialogs'
// openers come from the main window (unset, the action does nothing).
struct TExportActionSteps {
    std::function<TExportHandOver()> HandOver;
    std::function<void()> HideDownloadDialog;
    std::function<void(bool active)> ShowModalActive;
    std::function<void(const TExportHandOver &)> OpenText;
    std::function<void(const TExportHandOver &)> OpenHtml;
    std::function<void(const TExportHandOver &)> OpenImages;
};

// acnExportDataToTXT ("TXT..."), acnExportDataToHTML ("HTML...") and
// acnExportImages ("Export Images..."). The modal mark and the hourglass
// last while the dialog is open, also when it fails. steps must live as
// long as the form.
void CreateExportActions(QWidget *form, const TExportActionSteps &steps);

// The field names of a grid's visible columns in display order.
QStringList VisibleColumnFields(const QTableView *view);
