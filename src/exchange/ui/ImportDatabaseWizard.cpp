/*
 * Leads the database import from the parameters over the progress page to the result. The file
 * name is checked first, then the import runs within the click itself, and its callbacks process
 * events so that the window stays alive. FForcedStop is cleared at the start and polled by the
 * run, which is how a stop request gets through.
 */
#include "exchange/ui/ImportDatabaseWizard.h"

#include "database/DataModuleVorelon.h"
#include "exchange/ImportDatabaseRun.h"
#include "exchange/ui/ImportDatabaseParametersPage.h"
#include "exchange/ui/ImportProgressPage.h"
#include "exchange/ui/ImportResultPage.h"
#include "framework/TarnResourceString.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QStackedWidget>

TfrmVorelImportDataFromDatabase::TfrmVorelImportDataFromDatabase(TDMVorelon &vorelon, QWidget *parent)
    : ImportWizardFrame(parent), pagParameters(new ImportDatabaseParametersPage(this)),
      pagProgress(new ImportProgressPage(this)), pagResult(new ImportResultPage(this)), FVorelon(vorelon)
{
    setObjectName(QStringLiteral("frmVorelImportDataFromDatabase"));
    setWindowTitle(tr("Import from Database"));
    // The order of adding gives the page numbers that runImport relies on: 1 for progress, 2 for
    // the result.
    for (QWidget *page : {static_cast<QWidget *>(pagParameters), static_cast<QWidget *>(pagProgress),
                          static_cast<QWidget *>(pagResult)})
        pgcMain->addWidget(page);
    resize(560, 460);
}

void TfrmVorelImportDataFromDatabase::btnNextClick()
{
    const QString file = pagParameters->FileName();
    // Tested before the file check, as an empty name would otherwise be reported as a missing
    // file.
    if (file.isEmpty())
        return refuse(pagParameters->dbeDestinationFile, ResString(rsPleaseDoNotLeaveTheFieldEmpty));
    if (!QFileInfo(file).isFile())
        return refuse(pagParameters->dbeDestinationFile, ResString(rsTheSpecifiedFileDoesNotExist));
    if (IsSameDatabaseFile(file, FVorelon.FDatabasePath + FVorelon.FDatabaseName))
        return refuse(pagParameters->dbeDestinationFile, ResString(rsYouCanNotImportTheSameDatabase));
    // Events are processed during the run, so a second click on Next could start another import
    // inside the first.
    setButtonsEnabled(false);
    runImport();
    setButtonsEnabled(true);
}

void TfrmVorelImportDataFromDatabase::runImport()
{
    pgcMain->setCurrentIndex(1);
    FForcedStop = false;
    FbImporting = true;
    // Set before the outcome is known, so a failed or cancelled run asks for a refresh too.
    FNeedRefresh = true;
    TImportDatabaseRun run(FVorelon);
    run.OnCaption = [this](const QString &caption) {
        pagProgress->SetCaption(caption);
        QApplication::processEvents();
    };
    run.OnProgress = [this](int position, int maximum) {
        pagProgress->SetProgress(position, maximum);
        QApplication::processEvents();
    };
    run.StopRequested = [this] { return FForcedStop; };
    const TImportResult result = run.Run(pagParameters->FileName(), pagParameters->Options());
    FbImporting = false;
    pagResult->ShowResult(result, result.Stored > 0
                                      ? tr("Stored: the source records up to ID %1.").arg(result.StoredThrough)
                                      : tr("No records were stored."));
    showResultPage(2);
    QApplication::processEvents();
}
