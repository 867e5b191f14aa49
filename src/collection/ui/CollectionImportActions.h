#pragma once

#include <functional>

class QAction;
class QWidget;

// What the browser's import actions need of the browser and the main window.
// Every hook may be unset; the form keeps the steps, and the main window
// fills in its part after creating the form.
struct TImportActionSteps {
    // A catalogue download running in the background: the imports then only
    // bring its window forward.
    std::function<bool()> DownloadInProgress;
    std::function<void()> BringDownloadForward;
    // The main window's note that a modal database operation is open (for the
    // database import also the database-management mark), set while a
    // wizard is shown and cleared in every case.
    std::function<void(bool active, bool databaseManage)> ShowModalActive;
    // The data controls of the browser's main query.
    std::function<void(bool enable)> DataControls;
    // The wizards, set by the main window: the text import returns the
    // records it stored, the database import whether the lists need a refresh.
    std::function<int()> OpenTextImport;
    std::function<bool()> OpenDatabaseImport;
    // After a text import that stored records and after a database import:
    // start-up lists, the active tab (its "View by" list, status counts and
    // records), the synchronisation button.
    std::function<void()> RefreshAfterImport;
};

// The actions acnImportDataFromTXT ("From Text File (CSV)") and
// acnImportDataFromDatabase ("From Vorelia Database") of a browser form.
// steps must live as long as the form.
void CreateImportActions(QWidget *form, const TImportActionSteps &steps);
