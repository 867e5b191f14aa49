/*
 * Connects the browser's filter actions, the quick filter panel and the filter builder strip to
 * one shared CollectionFilterState. The handlers change that state or the panel and then have the
 * browser reload through a hook, while ReadPanel carries the panel's entries back into the state.
 * Reload, ResetPaging and FocusGrid are called untested and must be set; the other hooks may stay
 * empty. Saving and loading go through the user filter file, with the panel filling in and showing
 * its own part of a saved filter.
 */
#include "collection/ui/CollectionFilterActions.h"

#include "collection/CollectionWhere.h"
#include "collection/FilterBuilderApply.h"
#include "collection/StatusFilterItems.h"
#include "collection/ui/FilterBuilderStrip.h"
#include "collection/ui/FormVorelCollectionFilterLoad.h"
#include "collection/ui/FormVorelCollectionFilterSave.h"
#include "collection/ui/FormVorelListFilterBuilder.h"
#include "collection/ui/QuickFilterPanel.h"

#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QWidget>

CollectionFilterActions::CollectionFilterActions(CollectionFilterState &state, TFDConnection &connection,
                                                 TDMVorelList &lists, TDMVorelTemp &temp, QWidget *browser,
                                                 Hooks hooks)
    : QObject(browser),
      FState(state),
      FConnection(connection),
      FLists(lists),
      FBrowser(browser),
      FHooks(std::move(hooks)),
      FPanel(new QuickFilterPanel(lists, temp, browser)),
      FStrip(new FilterBuilderStrip(browser))
{
    setObjectName(QStringLiteral("CollectionFilterActions"));
    acnAdvancedSearch = new QAction(browser);
    acnAdvancedSearch->setObjectName(QStringLiteral("acnAdvancedSearch"));
    acnAdvancedSearch->setCheckable(true);
    acnAdvancedSearch->setChecked(FPanel->Expanded());
    browser->addAction(acnAdvancedSearch);
    auto *acnFilterBuilder = new QAction(browser);
    acnFilterBuilder->setObjectName(QStringLiteral("acnFilterBuilder"));
    browser->addAction(acnFilterBuilder);
    auto *acnFiterSave = new QAction(browser);
    acnFiterSave->setObjectName(QStringLiteral("acnFiterSave"));
    browser->addAction(acnFiterSave);
    auto *acnClearSearch = new QAction(browser);
    acnClearSearch->setObjectName(QStringLiteral("acnClearSearch"));
    acnClearSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    // Only while the main window is active: the database manager's dialog
    // keeps the same keys for its statement panel.
    acnClearSearch->setShortcutContext(Qt::WindowShortcut);
    browser->addAction(acnClearSearch);
    connect(acnClearSearch, &QAction::triggered, this, &CollectionFilterActions::acnClearSearchExecute);
    auto *acnFilterLoad = new QAction(browser);
    acnFilterLoad->setObjectName(QStringLiteral("acnFilterLoad"));
    browser->addAction(acnFilterLoad);
    // Has to follow the creation of the actions, because it finds them by object name among the
    // browser's children.
    retranslate();
    // Lets eventFilter see the browser's LanguageChange event, which sets the action texts again.
    browser->installEventFilter(this);
    connect(acnFiterSave, &QAction::triggered, this, &CollectionFilterActions::acnFiterSaveExecute);
    connect(acnFilterLoad, &QAction::triggered, this, &CollectionFilterActions::acnFilterLoadExecute);
    // The panel's own save and load requests run through the actions, so both ways end in the same
    // handlers.
    connect(FPanel, &QuickFilterPanel::SaveRequested, acnFiterSave, &QAction::trigger);
    connect(FPanel, &QuickFilterPanel::LoadRequested, acnFilterLoad, &QAction::trigger);

    // Uses triggered, which setChecked does not emit, so the setChecked in the ExpandedChanged
    // handler below does not come back to SetExpanded.
    connect(acnAdvancedSearch, &QAction::triggered, FPanel, &QuickFilterPanel::SetExpanded);
    connect(acnFilterBuilder, &QAction::triggered, this, &CollectionFilterActions::acnFilterBuilderExecute);
    connect(FPanel, &QuickFilterPanel::ExpandedChanged, this, [this](bool expanded) {
        acnAdvancedSearch->setChecked(expanded);
        if (FHooks.FilterCaptionColor)
            FHooks.FilterCaptionColor();
    });
    connect(FPanel, &QuickFilterPanel::SearchRequested, this, &CollectionFilterActions::search);
    // Paging is reset in both cases. Without reload the cleared panel is only taken into the state
    // and the records stay as they are.
    connect(FPanel, &QuickFilterPanel::Cleared, this, [this](bool reload) {
        FHooks.ResetPaging();
        if (reload)
            search();
        else
            ReadPanel();
    });
    connect(FStrip, &FilterBuilderStrip::CustomizeClicked, this, &CollectionFilterActions::acnFilterBuilderExecute);
    connect(FStrip, &FilterBuilderStrip::CloseClicked, this, &CollectionFilterActions::closeStrip);
    connect(FStrip, &FilterBuilderStrip::EnabledChanged, this, [this](bool enabled) {
        FState.filterBuilderEnabled = enabled;
        // With a blank condition the switch has no effect on the records, so only the state keeps
        // it.
        if (!FState.filterBuilderText.trimmed().isEmpty())
            FHooks.Reload();
    });
}

bool CollectionFilterActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBrowser && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

void CollectionFilterActions::retranslate()
{
    // acnAdvancedSort is not created by the constructor; a name that findChild does not find is
    // passed over.
    const QList<std::pair<const char *, QString>> texts{
        {"acnAdvancedSearch", tr("Advanced Filter")}, {"acnFilterBuilder", tr("Filter Builder")},
        {"acnFiterSave", tr("Save")},                 {"acnFilterLoad", tr("Load")},
        {"acnAdvancedSort", tr("Advanced Sort")},     {"acnClearSearch", tr("Clear Filter")}};
    for (const auto &[name, text] : texts) {
        if (auto *action = FBrowser->findChild<QAction *>(QLatin1String(name))) {
            action->setText(text);
            action->setToolTip(text);
        }
    }
}

void CollectionFilterActions::ReadPanel()
{
    // The paging window is kept across the read, so that taking over the panel's entries does not
    // move the page.
    const PagingWindow window = FState.panel.window;
    FPanel->ReadPanel(FState.panel);
    FState.panel.window = window;
    if (FHooks.MainFilterActive)
        FHooks.MainFilterActive(SetMainFilterActive(FState.panel).active);
    FPanel->ShowLook(SetMainFilterActive(FState.panel));
}

void CollectionFilterActions::search()
{
    FHooks.Reload();
    FHooks.FocusGrid();
}

void CollectionFilterActions::closeStrip()
{
    // The result tells whether the records must be loaded again; the strip is emptied either way.
    const bool reload = CloseFilterBuilder(FState);
    FStrip->Clear();
    if (reload)
        FHooks.Reload();
}

void CollectionFilterActions::acnClearSearchExecute()
{
    // Both flags are taken before ClearFilter changes the state they depend on.
    const bool mainFilterActive = SetMainFilterActive(FState.panel).active;
    const bool quickFilterActive = FHooks.QuickFilterActive && FHooks.QuickFilterActive();
    // A page size of 0 or less falls back to 1000.
    const int pageSize = Settings.PageSize > 0 ? Settings.PageSize : 1000;
    const bool reload = ClearFilter(FState, mainFilterActive, quickFilterActive, pageSize);
    // The panel must show the changed state before ReadPanel runs, or its old entries would be
    // read back into the state.
    FPanel->ShowPanel(FState.panel);
    FHooks.ResetPaging();
    // Without a reload only panel and state are matched; the strip and the quick filter ticks are
    // left alone.
    if (!reload) {
        ReadPanel();
        return;
    }
    FStrip->Clear();
    if (quickFilterActive && FHooks.ClearQuickFilterTicks)
        FHooks.ClearQuickFilterTicks();
    FHooks.Reload();
}

void CollectionFilterActions::SetStatusFilter()
{
    try {
        // If the query throws, SetStatusItems is not reached and the panel keeps the items it had.
        FPanel->SetStatusItems(StatusFilterItems(FConnection));
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

void CollectionFilterActions::acnFilterBuilderExecute()
{
    TfrmVorelListFilterBuilder dialog(TFilterBuilerType::fbtMain, &FLists, FBrowser);
    // Starts from the last criteria, so that the strip's customize click continues the earlier
    // condition instead of an empty one.
    dialog.SetCriteria(LastFilterBuilderCriteria(FState));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Without a reload the handler ends here and the strip keeps what it showed.
    const FilterBuilderApplied applied = ApplyFilterBuilder(FState, dialog.Criteria(), dialog.Fields());
    if (!applied.reload)
        return;
    FStrip->ShowCriterion(applied.caption);
    if (FHooks.Reload())
        return;
    // A condition the database still rejects is switched off, so that the
    // records show again; the strip keeps it for another try.
    FState.filterBuilderEnabled = false;
    FStrip->SetTicked(false);
    // This second load runs with the builder condition off; its result is not looked at, so there
    // is no further retry.
    FHooks.Reload();
}

void CollectionFilterActions::acnFiterSaveExecute()
{
    const QString file = Settings.IniUserFilters;
    // The names are read once, before the first try; the dialog object survives the loop and with
    // it the name typed in.
    TfrmVorelCollectionFilterSave dialog(SavedFilterNames(file), FBrowser);
    // A file that cannot be written keeps the dialog, with its name, for another try.
    while (dialog.exec() == QDialog::Accepted) {
        // Built anew on each try, so a failed one leaves no doubled entries in the lists.
        SavedFilter filter;
        for (qint64 id : std::as_const(FState.statusTree)) {
            // The entry for all statuses is left out: with it and two others in the tree, only
            // those two are saved.
            if (id != StatusTreeAll)
                filter.quickStatus << id;
        }
        // A negative dimension is stored as 0.
        filter.viewByItem = qMax(0, FState.viewBy.dimension);
        filter.viewByItems = SavedViewByItems(FState.viewBy, ResString(rsUndefined2));
        FPanel->FillSavedFilter(filter);
        QString error;
        // Success ends the loop; a failure shows the error and opens the dialog again.
        if (SaveFilter(file, dialog.FilterName(), filter, &error))
            return;
        UserPrompt::current().showError(error);
    }
}

void CollectionFilterActions::acnFilterLoadExecute()
{
    const QString file = Settings.IniUserFilters;
    TfrmVorelCollectionFilterLoad dialog(file, FBrowser);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // If the chosen filter cannot be loaded, the current one stays untouched, as nothing has been
    // changed yet.
    const std::optional<SavedFilter> filter = LoadSavedFilter(file, dialog.FilterName());
    if (!filter)
        return;
    // Ticks and panel are both set before search, so that its reload works with the whole saved
    // filter.
    if (FHooks.ShowQuickTicks)
        FHooks.ShowQuickTicks(*filter);
    FPanel->ShowSavedFilter(*filter);
    search();
}
