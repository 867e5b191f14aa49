/*
 * Builds the download run, the results form and the ribbon action and joins them by callbacks, so
 * the run needs no knowledge of the browser. A trigger goes to addWebSearch, which tries a
 * download under way, then kept results, then the web guard and the parameter dialog, and starts a
 * run only after all of these. The callbacks hold plain pointers to browser and run, which must be
 * alive whenever one is called.
 */
#include "app/ui/OnlineSearchSetup.h"

#include "framework/ui/BrowserActionText.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/OnlineSearchResults.h"
#include "app/ui/OnlineSearchRun.h"
#include "framework/ui/RibbonBar.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "online/CatalogueHomePage.h"
#include "online/VAPISearchStartData.h"
#include "online/WebActionGuards.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/FormVorelImportDataFromWebParams.h"

#include <QAction>
#include <QKeySequence>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

#include <memory>

namespace {

// "Add Stamps Automatically": brings a running download forward, opens
// kept results, or asks for a new search and starts it.
void addWebSearch(TfrmVorelMain &window, OnlineSearchRun &run)
{
    // Active() without a dialog means that just the panel shows, as after a download that ended in
    // the background. The callback does the same as a click on the panel's button.
    TfrmVorelDlgDownload *dialog = run.Dialog();
    if (DownloadGuard(dialog, dialog && dialog->isVisible(), run.Active() && !dialog, [&run] { run.btnVAPISearchShowClick(); }))
        return;
    const TMemTable &results = DMVorelTemp->cdsImportStampData;
    // Checked before WebGuard, so kept results open without it.
    if (Settings.KeepVAPISearchResults && results.Active() && !results.IsEmpty()) {
        run.OpenVAPISearchResults();
        return;
    }
    if (!WebGuard())
        return;
    TfrmVorelImportDataFromWebParams parameters(*DMVorelTemp, Settings, [] {
        if (DMVorelList && DMVorelList->VAPIUpdateLookupData)
            DMVorelList->VAPIUpdateLookupData(false);
    }, &window);
    if (parameters.exec() != QDialog::Accepted)
        return;
    // The worker is built from these fields inside StartWithDialog, so they must be filled before
    // that call.
    run.FVAPICountry = parameters.FParCountry;
    run.FVAPIKeywords = parameters.FParKeywords;
    run.FVAPIIssuedYears = parameters.FParIssuedYears;
    run.FVAPIAdditionalImages = parameters.FParAdditionalImages;
    run.FVAPIStampCount = parameters.FStampCount;
    run.FVAPIImportType = parameters.FImportType;
    DMVorelTemp->FImportDataFromWebType = parameters.FImportType;
    run.StartWithDialog();
}

}

void SetUpOnlineSearch(TfrmVorelMain &window, TRibbonTab *tab, QWidget *browserWidget)
{
    auto *browser = qobject_cast<TfrmVorelCollection *>(browserWidget);
    QWidget *panelHost = window.findChild<QWidget *>(QStringLiteral("panVAPIProgress"));
    // The run names itself in its constructor, so a second call finds it here and returns instead
    // of adding another run and action.
    if (!DMVorelTemp || !DMVorelon || !DMVorelList || !browser || !panelHost
        || window.findChild<OnlineSearchRun *>(QStringLiteral("OnlineSearchRun")))
        return;
    // The braces bind references to the window's two pointers, which the run then updates
    // directly. The lambda reads the data modules when a run starts, not now, so they must still
    // exist then.
    auto *run = new OnlineSearchRun(window, *panelHost, {window.FfrmVorelDlgDownload, window.FVAPISearchThread},
                                    *DMVorelTemp, [](int expected) {
                                        return GatherVAPISearchStartData(expected, Settings, *DMVorelList,
                                                                         DMVorelon->FDConnection1, *DMVorelTemp);
                                    });
    auto *form = qobject_cast<TfrmVorelImportDataFromWeb *>(window.FfrmVorelImportDataFromWeb);
    // A form the window already holds is used again; a new one becomes the window's child and is
    // stored there.
    if (!form) {
        form = new TfrmVorelImportDataFromWeb(*DMVorelTemp, Settings, &window);
        window.FfrmVorelImportDataFromWeb = form;
    }
    // Shared because std::function needs a copyable callable. After this function returns, the
    // callback is what keeps the object alive.
    auto results = std::make_shared<OnlineSearchResults>(*form, *DMVorelTemp, *DMVorelon, *DMVorelList, Settings, window);
    run->OpenVAPISearchResults = [results, browser] { results->OpenVAPISearchResults(*browser); };
    run->OpenCatalogueHomePage = [] { ::OpenCatalogueHomePage(Settings.IniGeneralUserSettings); };

    auto *action = new QAction(browser);
    action->setObjectName(QStringLiteral("acnAddWebSearch"));
    new BrowserActionText(action, browser, QT_TRANSLATE_NOOP("TfrmVorelCollection", "Add Stamps Automatically"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    action->setShortcutContext(Qt::WindowShortcut);
    // Attaches the shortcut to the browser, so it works even when no ribbon group is found below.
    browser->addAction(action);
    // With the run as context object, the connection ends when the run is destroyed.
    QObject::connect(action, &QAction::triggered, run, [&window, run] { addWebSearch(window, *run); });
    if (TRibbonGroup *group = tab ? tab->findChild<TRibbonGroup *>(QStringLiteral("tbEdit")) : nullptr)
        group->AddSplitButton(action, {action})->setObjectName(QStringLiteral("btnAddWebSearch"));

    // The imports give way to a running download the same way.
    browser->FImportSteps.DownloadInProgress = [run] { return run->Dialog() || run->Active(); };
    // Same test as at the start of addWebSearch, with the dialog looked up at each call because
    // the run replaces and frees it.
    browser->FImportSteps.BringDownloadForward = [run] {
        TfrmVorelDlgDownload *dialog = run->Dialog();
        DownloadGuard(dialog, dialog && dialog->isVisible(), run->Active() && !dialog, [run] { run->btnVAPISearchShowClick(); });
    };
}
