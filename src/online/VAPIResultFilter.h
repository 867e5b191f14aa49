#pragma once

#include <QString>

// The filter texts of the search results form over cdsImportStampData.
struct TVAPIResultFilterButtons {
    bool OnlyNew = false;
    bool OnlyWithImages = false;
    bool OnlyWithCatalogNo = false;
    bool OnlyWithMichelOrStanley = false;
};

// Items of the quick search's field choice: 0 all fields, 1-16 one field.
inline constexpr int VAPIQuickSearchFieldCount = 17;

// The shown list's filter: the pressed buttons' parts and, for a search text
// that is not blank, the LIKE tests of the chosen field item, joined by
// " AND "; empty when nothing narrows.
QString VAPIResultFilter(const TVAPIResultFilterButtons &buttons, const QString &searchText, int fieldItem);

// The hand-over of "Save and Close": the ticked rows under the first three
// buttons only.
QString VAPIHandOverFilter(const TVAPIResultFilterButtons &buttons);

// The filter of the country and keyword pick dialogs: the shown text holds
// the typed fragment.
QString VAPIPickListFilter(const QString &text);
