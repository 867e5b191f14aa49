// The statistics page's quick filter: status tree, status list, parameter
// fields, captions and the clearing of it all.
#include "exchange/ui/FormVorelStatistics.h"

#include "collection/ui/QuickFilterPanel.h"
#include "database/FDConnection.h"
#include "exchange/StatisticsQuickFilter.h"
#include "exchange/StatisticsSql.h"
#include "exchange/ui/StatisticsStatusBox.h"
#include "framework/TarnSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QSignalBlocker>

// Without a connection there is nothing to read, so the tree stays as it is and the call still
// reports true.
bool TfrmVorelStatistics::SetViewByStatusGrid(bool ALocate)
{
    if (!FConnection.Connected())
        return true;
    return grpStatus->Rebuild(FConnection, FSettings.ApplicationLanguage, ALocate);
}

void TfrmVorelStatistics::FillStatusCheckList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every way out, also when reading the items throws.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    panFilter->SetStatusItems(StatisticsStatusCheckItems(FConnection));
}

void TfrmVorelStatistics::SetFilterOptions()
{
    panFilter->SetFilterOptions();
}

void TfrmVorelStatistics::SetCustomFieldName()
{
    panFilter->SetCustomFieldName();
    // The parameter filters' fields under the new captions; the chosen fields stay chosen.
    panFilter->ShowFilterOptionsAgain();
    // The enum value serves as the item's index, so the drop-down must list its entries in the
    // order of TStatisticsDimension.
    constexpr int Custom3 = int(TStatisticsDimension::Custom3);
    // Renaming the entry must not reach the handlers of cbViewBy as if the user had picked another
    // view.
    const QSignalBlocker quiet(cbViewBy);
    cbViewBy->setItemText(Custom3, FSettings.RenameCustom3.trimmed().isEmpty() ? tr("Custom 3")
                                                                                : FSettings.RenameCustom3.trimmed());
}

void TfrmVorelStatistics::LanguageChanged()
{
    RunBehindLoading([this] {
        ResetQuickFilter();
        SetDataSetStatistics();
        FillStatusCheckList();
    });
}

void TfrmVorelStatistics::SetMainFilterActive()
{
    CollectionFilterPanel panel;
    panFilter->ReadPanel(panel);
    const FilterPanelLook look = StatisticsFilterLook(panel);
    FMainFilterActive = look.active;
    panFilter->ShowLook(look);
}

void TfrmVorelStatistics::SetFilterCaption()
{
    const QString caption = StatisticsStatusCaption(grpStatus->Tree());
    FQuickFilterActive = !caption.isEmpty();
    FFilterCaption = caption;
    SetFilterCaptionColor();
}

void TfrmVorelStatistics::SetFilterCaptionColor()
{
    panFilter->ShowFilterCaption(FFilterCaption,
                                 StatisticsFilterCaptionColour(FMainFilterActive, panFilter->Expanded()));
}

// Clears the panel by a round trip: read it, reset the values, show them. SetMainFilterActive then
// reads the cleared panel again, so FMainFilterActive matches what is on screen.
void TfrmVorelStatistics::ResetQuickFilter()
{
    panFilter->ShowFilterOptionsAgain();
    CollectionFilterPanel panel;
    panFilter->ReadPanel(panel);
    ResetStatisticsQuickFilter(panel);
    panFilter->ShowPanel(panel);
    SetMainFilterActive();
}

// With neither filter active the data is left alone and only the panel is reset, which spares a
// reload.
void TfrmVorelStatistics::ClearFilter()
{
    if (!FMainFilterActive && !FQuickFilterActive) {
        ResetQuickFilter();
        return;
    }
    RunBehindLoading([this] {
        grpStatus->Reset();
        ResetQuickFilter();
        SetDataSetStatistics();
        // Comes last because the caption is read from the tree reset above, and its colour from
        // the FMainFilterActive that ResetQuickFilter has just updated.
        SetFilterCaption();
    });
}

// Without a reload only the active flag and the panel's look are brought up to date.
void TfrmVorelStatistics::ClearSearch(bool reload)
{
    if (reload)
        RunBehindLoading([this] { SetDataSetStatistics(); });
    else
        SetMainFilterActive();
}
