/*
 * Lets the user tick keywords in a list loaded from the database and reports the result.
 * LoadKeywords has to run first: it fills tabKeywords and marks the IDs given to the constructor.
 * The other methods read and change the SELECTED column of that data set, where 1 means ticked.
 * List type 1 has three states, with -1 for undecided and 0 for cleared, while the other types use
 * 0 and 1. Row numbers count the rows currently visible, so they change with the name filter.
 */
#include "KeywordSelection.h"

#include "framework/SqlQuote.h"

namespace {

const QString SelectedField = QStringLiteral("SELECTED");
// Position of keywords that were not given. It has to be larger than any index in the given ID
// list, so that those keywords sort after the ticked ones.
constexpr int UnlistedPosition = 6666;

}

// The IDs are copied, so later changes to the caller's list have no effect here; a null pointer
// counts as an empty list.
TKeywordSelection::TKeywordSelection(TFDConnection &connection, const QStringList *keyStringListID, int listType)
    : FConnection(connection), FKeyStringListID(keyStringListID ? *keyStringListID : QStringList()),
      FListType(listType)
{
}

void TKeywordSelection::LoadKeywords()
{
    tabKeywords.DisableControls();
    tabKeywords.Close();
    tabKeywords.SetUpdateTable(QStringLiteral("VRL_KEYWORDS"));
    tabKeywords.SetKeyField(QStringLiteral("ID"));
    tabKeywords.SetConnection(&FConnection);
    // POS and SELECTED are not columns of the table but constants added to each row, to be changed
    // in memory below.
    tabKeywords.SetSQL(QStringLiteral("SELECT   K.ID,   K.NAME,   CAST(%1 AS INTEGER) AS POS, "
                                      "  CAST(%2 AS INTEGER) AS SELECTED "
                                      "FROM VRL_KEYWORDS K ")
                           .arg(UnlistedPosition)
                           .arg(FListType == 1 ? -1 : 0));
    try {
        tabKeywords.Open();
        for (int i = 0; i < FKeyStringListID.size(); ++i) {
            bool isNumber = false;
            const qint64 id = FKeyStringListID.at(i).trimmed().toLongLong(&isNumber);
            // Text that is no number and IDs of keywords that no longer exist are passed over, and
            // the rest keep their place in the list.
            if (!isNumber || !tabKeywords.Locate(QStringLiteral("ID"), {id}))
                continue;
            tabKeywords.Edit();
            tabKeywords.SetValue(SelectedField, 1);
            // The index in the given list becomes the sort position: for the IDs 9, 4 keyword 9
            // comes first, then 4, then the others by name.
            tabKeywords.SetValue(QStringLiteral("POS"), i);
            tabKeywords.Post();
        }
        tabKeywords.AddIndex(QStringLiteral("SortFields"), {QStringLiteral("POS"), QStringLiteral("NAME")}, {}, true);
        tabKeywords.First();
    } catch (...) {
        // Must match the DisableControls above, or attached views would stay frozen after a failed
        // load.
        tabKeywords.EnableControls();
        throw;
    }
    tabKeywords.EnableControls();
}

int TKeywordSelection::Selected(int row) const
{
    const QVariant value = tabKeywords.ValueAt(row, tabKeywords.FieldIndex(SelectedField));
    return value.isNull() ? -1 : value.toInt();
}

// Moves the current record to the row; record numbers start at 1, rows at 0.
void TKeywordSelection::SetSelected(int row, int value)
{
    tabKeywords.SetRecNo(row + 1);
    tabKeywords.Edit();
    tabKeywords.SetValue(SelectedField, value);
    tabKeywords.Post();
}

void TKeywordSelection::CycleSelected(int row)
{
    const int state = Selected(row);
    // With three states the order is -1, 1, 0 and back to -1. Otherwise anything but 1 becomes
    // ticked.
    if (FListType == 1)
        SetSelected(row, state == -1 ? 1 : (state == 0 ? -1 : 0));
    else
        SetSelected(row, state == 1 ? 0 : 1);
}

// Acts only for list type 1 while FOldStatus is 0. It sets the current row to undecided and then
// resets FOldStatus, so a second call changes nothing.
void TKeywordSelection::TickChangeSettled()
{
    if (FListType != 1 || FOldStatus != 0)
        return;
    const int row = tabKeywords.RecNo() - 1;
    if (row >= 0)
        SetSelected(row, -1);
    FOldStatus = -1;
}

void TKeywordSelection::SetNameFilter(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        tabKeywords.SetFiltered(false);
        tabKeywords.SetFilter(QString());
    } else {
        // Ticked rows stay visible whatever is typed, which SelectedNames relies on: typing "bird"
        // shows the names containing it plus all ticked keywords.
        tabKeywords.SetFilter(QStringLiteral(" ((SELECTED = 1) OR (NAME LIKE %1)) ")
                                  .arg(SqlQuoted(QLatin1Char('%') + trimmed + QLatin1Char('%'))));
        tabKeywords.SetFiltered(true);
    }
    tabKeywords.First();
}

QString TKeywordSelection::SelectedNames() const
{
    // Every filter of this list keeps the ticked rows, so the visible rows hold them all.
    QStringList names;
    const int name = tabKeywords.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < tabKeywords.RecordCount(); ++row)
        if (Selected(row) == 1)
            names << tabKeywords.ValueAt(row, name).toString();
    return names.join(QStringLiteral(", "));
}

TKeywordChoice TKeywordSelection::Choice()
{
    // The caller reads the whole list, as through a filter of its own.
    CachedDataSet &dataSet = tabKeywords;
    const QString filter = dataSet.Filter();
    const bool filtered = dataSet.Filtered();
    const TBookmark current = dataSet.GetBookmark();
    dataSet.DisableControls();
    // Rows hidden by the name filter may hold a cleared state, so the filter is switched off while
    // reading.
    dataSet.SetFiltered(false);
    TKeywordChoice choice;
    const int id = dataSet.FieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        const int state = Selected(row);
        if (state == 1)
            choice.Ticked << dataSet.ValueAt(row, id).toLongLong();
        else if (state == 0 && FListType == 1)
            choice.Cleared << dataSet.ValueAt(row, id).toLongLong();
    }
    // The filter is restored before the bookmark, so that the record is looked up among the rows
    // the user had in view.
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(filtered);
    dataSet.GotoBookmark(current);
    dataSet.EnableControls();
    return choice;
}
