/*
 * Runs the results form in a loop until the user cancels it or an import is stored, then tidies
 * the downloaded table and the browser's counters. Each accepted round goes to importChosen, which
 * blocks the window, lets the importer copy rows from the temporary table into the browser's
 * records and reports whether they were committed.
 */
#include "app/ui/OnlineSearchResults.h"

#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataSetFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/FormVorelDlgProgress.h"
#include "online/VAPIResultsImport.h"
#include "online/ui/FormVorelImportDataFromWeb.h"

#include <QApplication>

OnlineSearchResults::OnlineSearchResults(TfrmVorelImportDataFromWeb &form, TDMVorelTemp &temp, TDMVorelon &vorelon,
                                         TDMVorelList &lists, TSettings &settings, QWidget &window)
    : FForm(form), FTemp(temp), FVorelon(vorelon), FLists(lists), FSettings(settings), FWindow(window)
{
}

void OnlineSearchResults::OpenVAPISearchResults(TfrmVorelCollection &browser)
{
    TMemTable &results = FTemp.cdsImportStampData;
    if (!results.Active())
        return;
    // The form filters its own view; a filter left on the table would hide
    // the rows of this download before the form could show them.
    results.SetFiltered(false);
    if (results.IsEmpty())
        return;
    // Stays set through every round; the ways out of the loop all pass the reset at the end.
    browser.FMultiInsert = true;
    for (;;) {
        FForm.FShowAdditionalImages = FTemp.FImportDataFromWebParamsAdditionalImage;
        // A window height of 700 gives 685, one of 200 gives the minimum of 300.
        FForm.resize(FForm.width(), qMax(300, FWindow.height() - 15));
        // Cancelling ends the loop before importChosen is tried; a false from it opens the form
        // again.
        if (FForm.exec() != QDialog::Accepted || importChosen(browser))
            break;
        results.SetFiltered(false);
    }
    // The table keeps its filter when closed: the next download is appended
    // to it.
    results.SetFiltered(false);
    // Closing the table makes the next call return at its Active() test.
    if (!FSettings.KeepVAPISearchResults) {
        results.EmptyDataSet();
        results.Close();
    }
    browser.WriteRecordCountCaption();
    browser.FMultiInsert = false;
}

bool OnlineSearchResults::importChosen(TfrmVorelCollection &browser)
{
    CachedDataSet &records = browser.tabCollectionList;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    browser.MngGridEvents(false);
    records.DisableControls();
    SetDataSetSortIndex(&records, browser.FSortFields, browser.FSortDescFields, true, true);
    TfrmVorelDlgProgress progress(&FWindow);
    progress.labStatus->setText(ResString(rsInsertingRecords));
    // The extra 5 percent leaves room at the end: 200 records give a maximum of 210, so position
    // 200 is not yet a full bar.
    progress.ProgressBar->setMaximum(int(FForm.FInsertedRecordCount * 1.05));
    // Must precede processEvents, which would otherwise deliver user input to the window's
    // controls during the import.
    DisableFormControls(&FWindow, &FWindow);
    progress.show();
    QCoreApplication::processEvents();

    VAPIResultsImport importer(FVorelon, FLists, FTemp.cdsImportStampData, records);
    const VAPIResultsImport::Outcome outcome = importer.Import(
        FForm.FImportFlags, TCatalogCodeMapping::FromSettings(FSettings), FSettings.KeepVAPISearchResults,
        [&progress](int position, const QString &status) {
            progress.labStatus->setText(status);
            progress.ProgressBar->setValue(position);
            // Events are handled at positions 5, 10, 15 and so on, to keep the dialog painted
            // without paying for it at each step.
            if (position % 5 == 0)
                QCoreApplication::processEvents();
        });
    progress.ProgressBar->setValue(progress.ProgressBar->maximum());

    // Undone before the outcome is examined, so a failed import also gives the window back and its
    // error appears without the wait cursor.
    records.EnableControls();
    browser.MngGridEvents(true);
    EnableFormControls(&FWindow, &FWindow);
    progress.hide();
    QApplication::restoreOverrideCursor();
    if (!outcome.Committed) {
        UserPrompt::current().showError(outcome.ErrorText);
        return false;
    }
    // The new rows carry SYNC = 1.
    if (outcome.Inserted > 0 && browser.SetSynchroButton)
        browser.SetSynchroButton(true);
    browser.FRecCount += outcome.Inserted;
    browser.FRecCountView += outcome.Inserted;
    if (outcome.Inserted > 0) {
        browser.RefrestDataSetFilteredBy();
        browser.ManageCumulativeDataSet();
    }
    return true;
}
