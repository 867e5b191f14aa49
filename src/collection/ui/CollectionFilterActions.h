#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/SavedFilters.h"

#include <QObject>

#include <functional>

class FilterBuilderStrip;
class QAction;
class QWidget;
class QuickFilterPanel;
class TDMVorelList;
class TDMVorelTemp;
class TFDConnection;

// The browser's quick-filter panel, the filter builder and their actions
// ("acnAdvancedSearch" shows or hides the panel's filters,
// "acnFilterBuilder" opens the builder, "acnClearSearch" brings back the
// whole collection). The browser reloads and focuses its grid through the
// hooks.
class CollectionFilterActions : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The main query with a new count, under the loading dialog; false
        // (the error shown) when it failed.
        std::function<bool()> Reload;
        std::function<void()> FocusGrid;
        std::function<void()> ResetPaging;     // the paging window back to its first page
        std::function<void()> FilterCaptionColor;
        std::function<void(bool)> MainFilterActive;
        // A loaded filter's status-tree ticks and "View by" dimension.
        std::function<void(const SavedFilter &)> ShowQuickTicks;
        // Whether the status tree or the "View by" list restricts, and
        // ticking only their "all" rows.
        std::function<bool()> QuickFilterActive;
        std::function<void()> ClearQuickFilterTicks;
    };

    CollectionFilterActions(CollectionFilterState &state, TFDConnection &connection, TDMVorelList &lists,
                            TDMVorelTemp &temp, QWidget *browser, Hooks hooks);

    QuickFilterPanel *Panel() const { return FPanel; }
    FilterBuilderStrip *Strip() const { return FStrip; }
    // Copies the panel's controls into the filter state before a reload.
    void ReadPanel();
    // Refills the panel's status list with the statuses in use.
    void SetStatusFilter();
    // The builder's dialog; OK with a changed condition reloads.
    void acnFilterBuilderExecute();
    // Saving the filter under a name and loading a saved one (SearchFilters.ini).
    void acnFiterSaveExecute();
    void acnFilterLoadExecute();
    // "Clear Filter": the panel, the builder and the quick-filter ticks back
    // to nothing, then one reload; without any filter in force only the
    // panel is reset.
    void acnClearSearchExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void search();
    void closeStrip();

    CollectionFilterState &FState;
    TFDConnection &FConnection;
    TDMVorelList &FLists;
    QWidget *FBrowser;
    Hooks FHooks;
    QuickFilterPanel *FPanel;
    FilterBuilderStrip *FStrip;
    QAction *acnAdvancedSearch;
};
