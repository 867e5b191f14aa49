#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/FilterOptions.h"
#include "collection/RenamedFieldCaptions.h"
#include "framework/CheckListItem.h"

#include <QHash>
#include <QWidget>

#include <array>

class CachedDataSet;
class CheckComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TDMVorelList;
class TDMVorelTemp;
struct FilterPanelLook;

// The filter panel above the statistics chart: the search box with its
// field, and the advanced part with year, date, value, quantity, status and
// three parameter criteria. It holds the criteria; the page runs the loads
// it asks for. Without pick lists or a field list the parameter filters
// offer nothing.
class StatisticsFilterPanel : public QWidget {
    Q_OBJECT
public:
    StatisticsFilterPanel(TDMVorelList *lists, TDMVorelTemp *temp, QWidget *parent);

    void ReadPanel(CollectionFilterPanel &panel) const;
    // Shows the criteria; the parameter filters keep their fields.
    void ShowPanel(const CollectionFilterPanel &panel);

    // Refills the three field combos, each without the fields chosen in the
    // other two; blank wishes keep the current fields.
    void SetFilterOptions(const std::array<QString, 3> &wanted = {});
    // The same parameter fields under the names the parameter list has now
    // (it is filled again in the new language after a switch).
    void ShowFilterOptionsAgain();
    // The parameter fields "Country", "Emission" and "Format", their check
    // lists shown.
    void SetDefaultParameterFilters();
    // The renamable search fields under the user's captions.
    void SetCustomFieldName(const RenamedFieldCaptions &renames);
    // The status list's values; ticks stay on the statuses still listed.
    void SetStatusItems(const QList<CheckListItem> &items);
    // Fills the check list of parameter filter `index` (0..2) from its pick
    // list when the list changed since.
    void FillParameterCheckList(int index);

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool expanded);
    void ShowLook(const FilterPanelLook &look);
    void ShowFilterCaption(const QString &caption, const QColor &colour);
    void Retranslate();

signals:
    void SearchRequested();
    // The panel was reset; `reload` when a criterion held a value before.
    void Cleared(bool reload);
    void ExpandedChanged(bool expanded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createAdvancedControls(QWidget *details);
    void parameterFieldChanged(int index);
    void applyParameterFieldChoice(int index, bool focus);
    void setFilterComboHints();
    void clearClicked();
    QList<FilterOption> options() const;
    FilterOption optionOf(int index) const;
    void showSearchText(const QString &text, const QColor &colour);

    TDMVorelList *FLists;
    TDMVorelTemp *FTemp;
    RenamedFieldCaptions FRenames;
    bool FExpanded = false;
    // Every reopen or reset of a pick list counts, so a check list filled
    // from an older state of its list is filled anew.
    QHash<const CachedDataSet *, int> FListGenerations;
    std::array<int, 3> FFilledFrom{-1, -1, -1};
    // The watermark the search box shows, so a language switch can show it anew.
    QString FShownWatermark;

    QToolButton *imgbtnFilter;
    QLineEdit *dbeFilterString;
    QToolButton *btnFilterStringSearch;
    QToolButton *btnFilterStringClear;
    QComboBox *dbeFilterFields;
    QPushButton *btnSearch;
    QPushButton *btnSearchClear;
    QLabel *labFilterCaption;
    QLineEdit *dbeTemp;
    QScrollArea *sbFilterDetails;
    QWidget *panFilterDetails;
    std::array<QComboBox *, 3> cbParFilter;
    std::array<QLineEdit *, 3> dbeFilterParEdit;
    std::array<CheckComboBox *, 3> dbeFilterParCheck;
    QComboBox *cbParFilterYear;
    QLineEdit *dbeFilterParIssuedYearFrom;
    QLineEdit *dbeFilterParIssuedYearTo;
    std::array<QComboBox *, 2> cbParFilterDate;
    std::array<QLineEdit *, 2> dbeFilterParDate;
    std::array<QComboBox *, 2> cbFilterParValue;
    std::array<QComboBox *, 2> dbeFilterParValueType;
    std::array<QLineEdit *, 2> dbeFilterParValue;
    QComboBox *cbFilterParQuantity1;
    QComboBox *dbeFilterParQuantityType1;
    QLineEdit *dbeFilterParQuantity1;
    CheckComboBox *dbeFilterParStatus;
};
