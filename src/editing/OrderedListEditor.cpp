/*
 * Turns one dialog action on a position-ordered list into cached row changes and writes them at
 * once. The constructor picks the dataset for the kind and indexes it by POS, which the
 * OrderedList routines rely on. Add, Insert, Edit and Delete change the cached rows, with fill
 * copying the dialog's values; Move leaves the whole change to OrderedList. They all end in apply,
 * which sends the row and its shifted neighbours to the database together and puts the cursor
 * back.
 */
#include "editing/OrderedListEditor.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetFunctions.h"
#include "framework/GuidFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"

#include <QScopeGuard>

namespace {

const QString kPos = QStringLiteral("POS");
const QString kName = QStringLiteral("NAME");

void indexByPosition(CachedDataSet &list)
{
    list.AddIndex(QStringLiteral("SortFields"), {kPos}, {}, true);
}

} // namespace

OrderedListEditor::OrderedListEditor(TKind kind, const QString &formName, TDMVorelon &vorelon, TDMVorelList &lists)
    : FKind(kind), FFormName(formName), FVorelon(vorelon), FLists(lists)
{
    switch (kind) {
    case TKind::Condition:
        // A shared list that is already open is used as it stands, and the destructor does not
        // close it, because other code may be showing it.
        if (!lists.tabCondition.Active())
            lists.SetDataSetCondition(true);
        FList = &lists.tabCondition;
        break;
    case TKind::GumCondition:
        if (!lists.tabGumCondition.Active())
            lists.SetDataSetGumCondition(true);
        FList = &lists.tabGumCondition;
        break;
    case TKind::QuantityKind:
        FOwnList = std::make_unique<CachedDataSet>(QStringLiteral("tabQuantity"));
        FList = FOwnList.get();
        vorelon.PrepareDataSet(*FList, QStringLiteral("VRL_QUANTITES"), QStringLiteral("VRL_QUANTITES_ID_GEN"),
                               QStringLiteral("SELECT * FROM VRL_QUANTITES"), &vorelon.FDConnection1, false);
        FList->OnNewRecord = [](CachedDataSet &set) { set.SetValue(QStringLiteral("UNIQUE_GUID"), NewGuidText()); };
        FList->BeforePost = [](CachedDataSet &set) { set.SetValue(QStringLiteral("SYNC"), 1); };
        FList->Open();
        break;
    }
    indexByPosition(*FList);
    FList->First();
}

OrderedListEditor::~OrderedListEditor()
{
    // Only the quantity kinds have a list of their own to tear down; for the condition kinds
    // FOwnList is null and the shared list keeps its index and stays open.
    if (FOwnList) {
        ClearDataSetSortIndex(FOwnList.get());
        FOwnList->Close();
    }
}

OrderedListEditor::TRow OrderedListEditor::CurrentRow() const
{
    TRow row;
    if (FList->IsEmpty())
        return row;
    if (FKind != TKind::QuantityKind) {
        row.Name = FList->Value(kName).toString().trimmed();
        return row;
    }
    row.Letter = FList->Value(QStringLiteral("LETTER")).toInt() == 1;
    row.ConditionId = FList->Value(QStringLiteral("CON_ID"));
    row.GumConditionId = FList->Value(QStringLiteral("GUM_CON_ID"));
    return row;
}

// Expects the list to be in insert or edit state already, since it only sets values and leaves the
// posting to the caller.
void OrderedListEditor::fill(const TRow &row, bool editing)
{
    if (FKind != TKind::QuantityKind) {
        // A blank name is skipped rather than stored, so editing "Fine" with a text of spaces
        // keeps "Fine".
        if (!row.Name.trimmed().isEmpty())
            FList->SetValue(kName, row.Name.trimmed());
        return;
    }
    FList->SetValue(QStringLiteral("LETTER"), row.Letter ? 1 : 0);
    const struct {
        const QVariant &Id;
        CachedDataSet &Names;
        const char *IdField;
        const char *NameField;
    } lookups[] = {{row.ConditionId, FLists.tabCondition, "CON_ID", "CONDITION"},
                   {row.GumConditionId, FLists.tabGumCondition, "GUM_CON_ID", "GUM_CONDITION"}};
    for (const auto &lookup : lookups) {
        const QString idField = QLatin1String(lookup.IdField);
        const QString nameField = QLatin1String(lookup.NameField);
        // An edited row still holds the old choice. Clearing both fields first lets a null ID mean
        // "none"; without it the former condition would survive the edit. A new row has nothing to
        // clear.
        if (editing) {
            FList->SetValue(idField, QVariant());
            FList->SetValue(nameField, QVariant());
        }
        if (lookup.Id.isNull() || !lookup.Names.Active())
            continue;
        // The names come from the shared condition lists, so their cursor is put back after the
        // lookup. An ID that is not found leaves both fields as they are at this point, which is
        // empty after an edit.
        const TBookmark kept = lookup.Names.GetBookmark();
        if (lookup.Names.Locate(QStringLiteral("ID"), {lookup.Id})) {
            FList->SetValue(idField, lookup.Names.Value(QStringLiteral("ID")));
            FList->SetValue(nameField, lookup.Names.Value(kName));
        }
        lookup.Names.GotoBookmark(kept);
    }
}

bool OrderedListEditor::apply()
{
    const TBookmark current = FList->GetBookmark();
    const bool saved = FVorelon.ApplyUpdates(FFormName, {FList});
    // The bookmarked row may no longer be there after the apply, for example when a new row was
    // taken back, so the cursor then falls back to the first row.
    if (!FList->GotoBookmark(current))
        FList->First();
    return saved;
}

// Quantity rows hold the name of their condition next to its ID, as fill writes them, so a renamed
// condition has to be carried over to those copies.
void OrderedListEditor::copyNames()
{
    QString error;
    const bool copied = FKind == TKind::Condition ? FLists.UpdateConditionsInQuantities(&error)
                                                  : FLists.UpdateGumConditionsInQuantities(&error);
    if (!copied)
        UserPrompt::current().showError(error);
}

bool OrderedListEditor::Add(const TRow &row)
{
    FList->DisableControls();
    // The guard turns the controls back on however the method is left, including by an exception.
    const auto enable = qScopeGuard([this] { FList->EnableControls(); });
    const int position = OrderedList::AppendPosition(*FList);
    FList->Append();
    FList->SetValue(kPos, position);
    fill(row, false);
    FList->Post();
    return apply();
}

bool OrderedListEditor::Insert(const TRow &row)
{
    if (FList->IsEmpty())
        return false;
    FList->DisableControls();
    const auto enable = qScopeGuard([this] { FList->EnableControls(); });
    // The position is read before the gap is opened, because the current row itself moves down.
    // With rows 1, 2, 3 and the cursor on 2, the last two become 3 and 4 and the new row takes 2.
    const int position = FList->Value(kPos).toInt();
    OrderedList::OpenGap(*FList, position);
    FList->Insert();
    FList->SetValue(kPos, position);
    fill(row, false);
    FList->Post();
    return apply();
}

bool OrderedListEditor::Edit(const TRow &row)
{
    if (FList->IsEmpty())
        return false;
    bool saved = false;
    {
        // The inner block ends the guard early, so the controls are live again before copyNames
        // runs and may show an error.
        FList->DisableControls();
        const auto enable = qScopeGuard([this] { FList->EnableControls(); });
        FList->Edit();
        fill(row, true);
        FList->Post();
        saved = apply();
    }
    if (FKind != TKind::QuantityKind)
        copyNames();
    return saved;
}

bool OrderedListEditor::Delete()
{
    if (FList->IsEmpty())
        return false;
    const int id = FList->Value(QStringLiteral("ID")).toInt();
    // The use check comes before the question, so nobody confirms a deletion that is then refused.
    // Quantity kinds have no such check and go straight to the question.
    if ((FKind == TKind::Condition && FLists.IsConditionUsedInData(id))
        || (FKind == TKind::GumCondition && FLists.IsGumConditionUsedInData(id))) {
        UserPrompt::current().showInformation(ResString(FKind == TKind::Condition ? rsCannotDeleteConditionAlreadyUsed
                                                                                  : rsCannotDeleteGumConditionAlready));
        return false;
    }
    if (!UserPrompt::current().askYesNo(ResString(rsDeleteSelectedRecord)))
        return false;
    FList->DisableControls();
    const auto enable = qScopeGuard([this] { FList->EnableControls(); });
    // Once the row is deleted the cursor stands on another one, so its position is taken first.
    // Deleting 2 from 1, 2, 3, 4 leaves 1, 3, 4, which CloseGap turns into 1, 2, 3.
    const int position = FList->Value(kPos).toInt();
    FList->Delete();
    OrderedList::CloseGap(*FList, position);
    return apply();
}

bool OrderedListEditor::Move(OrderedList::TMoveMode mode)
{
    FList->DisableControls();
    const auto enable = qScopeGuard([this] { FList->EnableControls(); });
    // A row already at its target changes nothing, so there is nothing to apply and the result is
    // false, the same as for a failed write.
    if (!OrderedList::Move(*FList, mode))
        return false;
    return apply();
}
