/*
 * Leads the text import through parameters, mapping, progress and result. Next on the first page
 * checks the file and reads it to build the mapping; Next on the second runs the import with the
 * mapping as the user left it. The lines read for the mapping are not handed on: the run gets the
 * file name and the options again. Errors of both steps are shown as messages, and a failed run
 * still ends on the result page.
 */
#include "exchange/ui/ImportTextWizard.h"

#include "database/DataModuleVorelon.h"
#include "exchange/ImportTextRun.h"
#include "exchange/ui/ImportProgressPage.h"
#include "exchange/ui/ImportResultPage.h"
#include "exchange/ui/ImportTextMappingPage.h"
#include "exchange/ui/ImportTextParametersPage.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QStackedWidget>

TfrmVorelImportDataFromTXT::TfrmVorelImportDataFromTXT(TDMVorelon &vorelon, QWidget *parent)
    : ImportWizardFrame(parent), pagParameters(new ImportTextParametersPage(this)), pagMapping(new ImportTextMappingPage(this)),
      pagProgress(new ImportProgressPage(this)), pagResult(new ImportResultPage(this)), FVorelon(vorelon)
{
    setObjectName(QStringLiteral("frmVorelImportDataFromTXT"));
    setWindowTitle(tr("Import from Text File"));
    pagProgress->SetCaption(tr("Importing records"));
    // The order of adding fixes the page numbers used below: 0 parameters, 1 mapping, 2 progress,
    // 3 result.
    for (QWidget *page : {static_cast<QWidget *>(pagParameters), static_cast<QWidget *>(pagMapping),
                          static_cast<QWidget *>(pagProgress), static_cast<QWidget *>(pagResult)})
        pgcMain->addWidget(page);
    resize(620, 520);
}

void TfrmVorelImportDataFromTXT::btnNextClick()
{
    // Noted before anything switches pages, so a click that opens the mapping does not go on to
    // run the import.
    const int page = pgcMain->currentIndex();
    if (page == 0) {
        const QString file = pagParameters->FileName();
        if (file.isEmpty())
            return refuse(pagParameters->dbeDestinationFile, ResString(rsPleaseDoNotLeaveTheFieldEmpty));
        if (!QFileInfo(file).isFile())
            return refuse(pagParameters->dbeDestinationFile, ResString(rsTheSpecifiedFileDoesNotExist));
    }
    setButtonsEnabled(false);
    // If the mapping cannot be built or the user declines, the wizard stays on the parameters
    // page.
    if (page == 0 && buildMapping())
        pgcMain->setCurrentIndex(1);
    else if (page == 1)
        runImport();
    setButtonsEnabled(true);
}

// Returns true only once the mapping page is filled; a refusal or an EError leaves that page as it
// was.
bool TfrmVorelImportDataFromTXT::buildMapping()
{
    const TImportTextOptions options = pagParameters->Options();
    try {
        const QVector<TImportTextLine> lines = ReadDelimitedFile(pagParameters->FileName(), options.Delimiter);
        // A stray quote merges lines into one record: the user decides before anything is stored.
        const QString merged = MultiLineRecordsWarning(lines);
        if (!merged.isEmpty() &&
            !UserPrompt::current().askYesNo(merged + QStringLiteral("\n\n") + tr("Import the file as it is read?")))
            return false;
        QVector<TImportTarget> targets = BuildTargetFieldList();
        const QVector<TImportSourceColumn> columns =
            BuildSourceFieldList(ImportCaptionLine(lines, options), options.FirstRowHasNames, options.Qualifier);
        // Must come before SetMapping, which takes the starting choice of each drop-down from the
        // target's SourceColumn.
        MapColumnsAutomatically(targets, columns);
        pagMapping->SetMapping(targets, columns);
        return true;
    } catch (const EError &e) {
        UserPrompt::current().showError(e.message());
        return false;
    }
}

void TfrmVorelImportDataFromTXT::runImport()
{
    pgcMain->setCurrentIndex(2);
    FForcedStop = false;
    FbImporting = true;
    TImportTextRun run(FVorelon, FVorelon.FDConnection2);
    run.OnProgress = [this](int position, int maximum) {
        // Processing events here keeps the window painted and lets a stop request arrive while the
        // run is still busy.
        pagProgress->SetProgress(position, maximum);
        QApplication::processEvents();
    };
    run.StopRequested = [this] { return FForcedStop; };
    TImportResult result;
    try {
        result = run.Run(pagParameters->FileName(), pagParameters->Options(), pagMapping->Mapping());
    } catch (const EError &e) {
        UserPrompt::current().showError(e.message());
        // When Run throws, its own result never arrives, so the failure is entered by hand for the
        // result page.
        result.Outcome = TImportOutcome::Failed;
    }
    // Reached after an EError as well, so the wizard does not stay marked as importing.
    FbImporting = false;
    FiRecApplyCount = result.Stored;
    pagResult->ShowResult(result, result.Stored > 0
                                      ? tr("Stored: data lines %1 to %2 of the file.").arg(result.StoredFrom, result.StoredThrough)
                                      : tr("No records were stored."));
    showResultPage(3);
    QApplication::processEvents();
}
