#pragma once

#include "collection/CollectionFilterState.h"
#include "collection/QuickFilter.h"
#include "collection/SavedFilters.h"
#include "framework/CheckListItem.h"

#include <QWidget>

#include <array>

class CheckComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDMVorelList;
class TDMVorelTemp;

// A quick-filter panel above the records: the search box with its field,
// three parameter filters whose field the user picks, the year, date, value,
// quantity and status filters in the part that opens, and the buttons; what
// else it holds its place decides (QuickFilterPlace). Its controls are read
// into and shown from a filter state's panel; its owner runs the searches it
// asks for.
class QuickFilterPanel : public QWidget {
    Q_OBJECT
public:
    // The browser's panel. The parameter filters' values come from the pick
    // lists of `lists`, their fields from the filter-parameter list of `temp`.
    QuickFilterPanel(TDMVorelList &lists, TDMVorelTemp &temp, QWidget *parent);
    QuickFilterPanel(TDMVorelList *lists, TDMVorelTemp *temp, QuickFilterPlace place, QWidget *parent);

    void ReadPanel(CollectionFilterPanel &panel) const;
    // Shows the values and the field choices of the year, date, value and
    // quantity rows; the parameter filters keep their fields (SetFilterOptions).
    void ShowPanel(const CollectionFilterPanel &panel);

    // The panel's part of a saved filter, and showing one: fields that are
    // no longer offered keep the combo's current field.
    void FillSavedFilter(SavedFilter &filter) const;
    void ShowSavedFilter(const SavedFilter &filter);

    // Refills the three field combos, each without the fields chosen in the
    // other two; blank wishes keep the current fields.
    void SetFilterOptions(const std::array<QString, 3> &wanted = {});
    // The same parameter fields under the names the parameter list has now
    // (it is filled again in the new language after a switch).
    void ShowFilterOptionsAgain();
    // Fills the check list of parameter filter `index` (0..2) from its pick
    // list when that list changed since the last fill.
    void RefreshFilterParItems(int index);
    // The status list's values; ticks stay on the statuses still listed.
    void SetStatusItems(const QList<CheckListItem> &items);
    // The search fields that the user renamed under their new captions, where
    // the place shows them.
    void SetCustomFieldName();

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool expanded);
    void ShowLook(const FilterPanelLook &look);
    // Where the place has a filter caption.
    void ShowFilterCaption(const QString &caption, const QColor &colour);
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
    void createDetails(QWidget *details);
    void showParameterFields(const std::array<QString, 3> &wanted);
    void fieldChanged(int index);
    // Shows the text edit or the check list that fits the field of parameter
    // filter `index` and clears both.
    void SetParFilterEditor(int index, bool focus);
    void SetFilterComboHints();
    void clearClicked();
    FilterOption optionOf(int index) const;
    void showSearchText(const QString &text, const QColor &colour);
    // After Clear with nothing to reload: the box empty for typing.
    void EmptySearchBoxForTyping();
    std::array<QComboBox *, 9> fieldCombos() const;

    QuickFilter *FFilter;
    bool FExpanded = true;
    bool FShowingPanel = false;
    // The watermark the search box shows, so a language switch can show it anew.
    QString FShownWatermark;

    QLineEdit *dbeFilterString;
    QToolButton *btnFilterStringSearch;
    QToolButton *btnFilterStringClear;
    QComboBox *dbeFilterFields;
    QRadioButton *rbSearchLike1 = nullptr;
    QRadioButton *rbSearchLike2 = nullptr;
    QRadioButton *rbSearchLike3 = nullptr;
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
    QLabel *labFilterParStatus;
    QPushButton *btnSearch;
    QPushButton *btnSearchClear;
    QPushButton *btnFiterSave = nullptr;
    QPushButton *btnFilterLoad = nullptr;
    QLabel *labFilterCaption = nullptr;
    QToolButton *imgbtnFilter;
    QLineEdit *dbeTemp;
    QWidget *FDetails;   // what opens and closes: the details or their scroll area
    QWidget *panFilterDetails;
};
