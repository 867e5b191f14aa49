/*
 * Edits the distinct values of one column across the whole collection. SelectField fixes FColumn
 * and loads the list; Rename and Remove then act on the list's current row. Both send their
 * statement through run, which commits or rolls back, and on success they adjust the list
 * themselves instead of querying again. A commit sets FbDataSetRefresh, which Close reads to
 * decide whether the connection must be reopened.
 */
#include "editing/DropdownValuesEditor.h"

#include "database/DataModuleVorelon.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/TextFunctions.h"
#include "framework/UserPrompt.h"

#include <array>

namespace {

// The query gives whichever column is chosen this one alias, so the list is read the same way for
// all of them.
const QString kValue = QStringLiteral("FIELD_VALUE");
const QString kSeries = QStringLiteral("SERIES");

// The columns of the choices 1 to 16, a fixed list: choices never reach SQL
// as text.
constexpr std::array<const char *, 16> Columns{
    "SERIES", "COLOR",     "FORMAT", "SUBFORMAT", "EMISSION",      "ISSUED_BY",      "PRINTING_BY", "PERFORATION",
    "SIZE",   "SHAPE",     "MATERIAL", "PRINTING_TYPE", "WATERMARK_TYPE", "OVERPRINT_TYPE", "GROUP_NAME", "CUSTOM3"};

} // namespace

DropdownValuesEditor::DropdownValuesEditor(TDMVorelon &vorelon) : FVorelon(vorelon)
{
}

QString DropdownValuesEditor::GetSelectedColumn(int item)
{
    // Choices count from 1 and the array from 0: choice 1 gives SERIES, 16 gives CUSTOM3, while 0
    // and 17 give an empty text.
    if (item < 1 || item > int(Columns.size()))
        return {};
    return QLatin1String(Columns.at(std::size_t(item - 1)));
}

void DropdownValuesEditor::SelectField(int item)
{
    // An empty FColumn is remembered too; it is what makes Rename and Remove do nothing after a
    // choice without a column.
    FColumn = GetSelectedColumn(item);
    tabFieldValues.DisableControls();
    tabFieldValues.Close();
    if (!FColumn.isEmpty()) {
        tabFieldValues.SetConnection(&FVorelon.FDConnection2);
        // The comparison with '' also leaves out NULL, and GROUP BY reduces repeated values to one
        // row each.
        tabFieldValues.SetSQL(QStringLiteral("SELECT %1 AS FIELD_VALUE FROM VRL_COLLECTION WHERE %1 <> ''"
                                             " GROUP BY %1 ORDER BY %1")
                                  .arg(FColumn));
        tabFieldValues.Open();
    }
    tabFieldValues.EnableControls();
}

// Replaces the list's current value by newValue in the records. The sort text is used for SERIES
// only; other columns ignore it.
bool DropdownValuesEditor::run(const QString &newValue, const QString &sortValue)
{
    const QVariant oldValue = tabFieldValues.Value(kValue);
    TFDConnection &connection = FVorelon.FDConnection2;
    try {
        connection.StartTransaction();
        // SERIES_SORT is derived from SERIES, so both change in one statement and cannot drift
        // apart.
        if (FColumn == kSeries)
            connection.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SERIES = ?, SERIES_SORT = ? WHERE SERIES = ?"),
                               {newValue, sortValue, oldValue});
        else
            connection.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET %1 = ? WHERE %1 = ?").arg(FColumn),
                               {newValue, oldValue});
        connection.Commit();
    } catch (const EError &error) {
        // StartTransaction itself may have thrown, and then there is nothing to roll back.
        if (connection.InTransaction())
            connection.Rollback();
        UserPrompt::current().showError(error.message());
        return false;
    }
    FbDataSetRefresh = true;
    return true;
}

DropdownValuesEditor::TResult DropdownValuesEditor::Rename(const QString &newValue)
{
    const QString text = newValue.trimmed();
    if (FColumn.isEmpty() || !tabFieldValues.Active() || tabFieldValues.IsEmpty()
        || text == tabFieldValues.Value(kValue).toString())
        return TResult::Unchanged;
    if (!run(text, FColumn == kSeries ? GetSortName(text) : QString()))
        return TResult::Failed;
    // Only after the commit does the list take the new text, so a failed statement leaves it
    // showing what the records hold.
    tabFieldValues.Edit();
    tabFieldValues.SetValue(kValue, text);
    tabFieldValues.Post();
    return TResult::Saved;
}

DropdownValuesEditor::TResult DropdownValuesEditor::Remove()
{
    if (FColumn.isEmpty() || !tabFieldValues.Active() || tabFieldValues.IsEmpty())
        return TResult::Unchanged;
    if (!UserPrompt::current().askYesNo(ResString(rsRemoveSelectedValue)))
        return TResult::Unchanged;
    // Blanked, not NULL: a null text would be bound as NULL.
    const QString blank = QStringLiteral("");
    // The blank serves as both value and sort text. SelectField's query leaves blanks out, so the
    // removed value does not return on the next read.
    if (!run(blank, blank))
        return TResult::Failed;
    tabFieldValues.Delete();
    return TResult::Saved;
}

// The list is closed before the connection it reads from. The flag is not reset, so it can still
// be read afterwards.
void DropdownValuesEditor::Close()
{
    tabFieldValues.Close();
    if (!FbDataSetRefresh)
        return;
    FVorelon.FDConnection2.Close();
    FVorelon.FDConnection2.Open();
}
