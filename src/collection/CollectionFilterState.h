#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A plain description of everything the browser's filter controls hold. The
// widgets fill it; the WHERE builder, the filter-active check and "Clear
// Filter" read and change only this, so the same rules serve any form.

// Pseudo rows of the status tree.
constexpr qint64 StatusTreeAll = -1;
constexpr qint64 StatusTreeUndefined = -2;

// Ticked rows of the "View by" list. The "all" and "undefined" rows are flags
// of their own, so a real value that happens to read "all" is still a value.
struct ViewByTicks {
    int dimension = -1;      // item index of the "View by" combo, 0..28; -1 none
    bool all = true;
    bool undefined = false;
    QStringList values;      // the ID texts of the ticked value rows, in list order
};

// Comparison operators of the value and quantity rows, in combo order.
enum class FilterCompare { Equal = 0, Greater = 1, Less = 2, NotEqual = 3 };

struct YearRangeFilter {
    int field = 0;                // 0 year of issue, 1 year of expiry
    std::optional<int> from;
    std::optional<int> to;
};

struct DateFilter {
    int field = 0;                // 0 issue, 1 expiry, 2 postmark, 3 purchase, 4 sale, 5 added, 6 last edit
    std::optional<QDate> date;
};

struct ValueFilter {
    int field = 0;                // the 16 value fields, 0 "Sell Value" .. 15 "Sale Sum (SUM)"
    FilterCompare compare = FilterCompare::Equal;
    std::optional<double> value;
};

struct QuantityFilter {
    int field = 0;                // 0..3 a holding's quantity, 4..7 the record's sums
    FilterCompare compare = FilterCompare::Equal;
    std::optional<qint64> value;
};

// One of the three parameter filters. `field` is the English caption of a row
// of the filter-field catalogue, or a user-named caption ("My list - CAT").
struct ParameterFilter {
    QString field;
    QString text;                 // the text edit (fields typed as text)
    QStringList ticked;           // descriptions ticked in the check list (list fields)
};

// Match modes of the search box: "A%", "%A%", "A".
enum class SearchMode { BeginsWith = 0, Contains = 1, Pattern = 2 };

struct SearchBoxFilter {
    QString text;                 // as the box shows it, placeholder included
    int field = 0;                // 0 all fields, 1..20 one field
    SearchMode mode = SearchMode::BeginsWith;
    bool colnectFromStart = false; // the Colnect number by the start of its digits (statistics page)
};

// The paging boxes: records From + 1 to To of the sorted result.
struct PagingWindow {
    qint64 from = 0;
    qint64 to = 1000;
    bool operator==(const PagingWindow &) const = default;
};

// The filter panel above the grid.
struct CollectionFilterPanel {
    YearRangeFilter year;
    DateFilter date1{0, {}};
    DateFilter date2{1, {}};
    ValueFilter value1{0, FilterCompare::Equal, {}};
    ValueFilter value2{3, FilterCompare::Equal, {}};
    QuantityFilter quantity;
    QList<qint64> statusList;     // status IDs ticked in the panel's status list
    std::array<ParameterFilter, 3> parameters{
        ParameterFilter{QStringLiteral("Country"), {}, {}},
        ParameterFilter{QStringLiteral("Location"), {}, {}},
        ParameterFilter{QStringLiteral("Album"), {}, {}}};
    SearchBoxFilter search;
    PagingWindow window;
};

struct CollectionFilterState {
    QList<qint64> statusTree{StatusTreeAll}; // ticked status-tree IDs; empty while the tree is closed
    ViewByTicks viewBy;
    CollectionFilterPanel panel;
    QString filterString;                    // the last search text that was run
    bool filterBuilderEnabled = true;        // the strip's check box
    bool filterBuilderVisible = false;       // the strip itself
    QString filterBuilderText;               // SQL condition made by the filter builder
    QByteArray filterBuilderLayout;          // the builder's saved criteria
};
