#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/FilterOptions.h"
#include "collection/SavedFilters.h"
#include "framework/CheckListItem.h"

#include <QHash>
#include <QWidget>

#include <array>

class CachedDataSet;
class CheckComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDMVorelList;
class TDMVorelTemp;
struct FilterPanelLook;

// The quick-filter panel above the records: the search box with its field
// and match mode, three parameter filters whose field the user picks, the
// year, date, value, quantity and status filters, and the buttons. Its
// controls are read into and shown from the filter state's panel; the
// browser runs the searches it asks for.
class QuickFilterPanel : public QWidget {
    Q_OBJECT
public:
    // The parameter filters' values come from the pick lists of `lists`,
    // their fields from the filter-parameter list of `temp`.
    QuickFilterPanel(TDMVorelList &lists, TDMVorelTemp &temp, QWidget *parent);

    void ReadPanel(CollectionFilterPanel &panel) const;
    // Shows the values and the field choices of the year, date, value and
    // quantity rows; the parameter filters keep their fields (SetFilterOptions).
    void ShowPanel(const CollectionFilterPanel &panel);

    // The panel's part of a saved filter, and showing one: fields that are
    // no longer offered keep the combo's current field.
    void FillSavedFilter(SavedFilter &filter) const;
    void ShowSavedFilter(const SavedFilter &filter);

    // Refills the three field combos with the wanted captions (empty keeps
    // the current one).
    void SetFilterOptions(const QString &AParFilter1, const QString &AParFilter2, const QString &AParFilter3);
    // The same parameter fields under the names the parameter list has now
    // (it is filled again in the new language after a switch).
    void ShowFilterOptionsAgain();
    // Shows the text edit or the check list that fits the field of parameter
    // filter `index` (0..2) and clears both.
    void SetParFilterEditor(int index, bool focus);
    void SetFilterComboHints();
    // Fills the check list of parameter filter `index` from its pick list
    // when that list changed since the last fill.
    void RefreshFilterParItems(int index);
    // The status list's values; ticks stay on the statuses still listed.
    void SetStatusItems(const QList<CheckListItem> &items);

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool expanded);
    void ShowLook(const FilterPanelLook &look);
    void Retranslate();

signals:
    void SearchRequested();
    // Clear was pressed and the panel is reset; `reload` when a control held
    // a value (else the search box is left empty for typing).
    void Cleared(bool reload);
    void ExpandedChanged(bool expanded);
    void SaveRequested();
    void LoadRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void fieldChanged(int index);
    void clearClicked();
    QList<FilterOption> options() const;
    FilterOption optionOf(int index) const;
    void showSearchText(const QString &text, const QColor &colour);
    // After Clear with nothing to reload: the box empty for typing.
    void EmptySearchBoxForTyping();

    TDMVorelList &FLists;
    TDMVorelTemp &FTemp;
    bool FExpanded = true;
    bool FShowingPanel = false;
    // Every reopen or reset of a pick list counts, so a check list filled
    // from an older state of its list is filled anew.
    QHash<const CachedDataSet *, int> FListGenerations;
    std::array<int, 3> FFilledFrom{-1, -1, -1};
    // The watermark the search box shows, so a language switch can show it anew.
    QString FShownWatermark;

    QLineEdit *dbeFilterString;
    QToolButton *btnFilterStringSearch;
    QToolButton *btnFilterStringClear;
    QComboBox *dbeFilterFields;
    QRadioButton *rbSearchLike1;
    QRadioButton *rbSearchLike2;
    QRadioButton *rbSearchLike3;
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
    QPushButton *btnSearch;
    QPushButton *btnSearchClear;
    QPushButton *btnFiterSave;
    QPushButton *btnFilterLoad;
    QToolButton *imgbtnFilter;
    QLineEdit *dbeTemp;
    QWidget *panFilterDetails;
};
