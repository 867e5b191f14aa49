/*
 * Lets the user edit one of two shared lookup tables, countries or keywords, in that table's
 * cache. The constructor picks the table the later calls work on; Add, Remove and Rename check the
 * entry first and change cached rows only if it passes. Save applies the changes in a transaction
 * on FDConnection1 and re-reads the list, while Cancel drops them. As the table outlives the
 * editor, the filter and AfterScroll handler set on it are taken back at the end.
 */
#include "editing/LookupListEditor.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QScopeGuard>

namespace {

const QString kName = QStringLiteral("NAME");
const QString kId = QStringLiteral("ID");
const QString lineBreak = QStringLiteral("\n");

bool isSystemRow(const CachedDataSet &list)
{
    return list.Value(QStringLiteral("SYS")).toInt() == 1;
}

} // namespace

// An open list is taken as it stands, without a re-read. NameChanged is still empty here, so the
// caller gets no name before the next scroll.
LookupListEditor::LookupListEditor(TKind kind, const QString &formName, TDMVorelon &vorelon, TDMVorelList &lists)
    : FKind(kind), FFormName(formName), FVorelon(vorelon), FLists(lists),
      FList(kind == TKind::Country ? &lists.tabCountry : &lists.tabKeywords)
{
    if (!FList->Active())
        reload();
    FList->AfterScroll = [this](CachedDataSet &) { copyCurrentName(); };
}

// The handler captures this, so it must not stay on a list that lives on.
LookupListEditor::~LookupListEditor()
{
    FList->AfterScroll = nullptr;
    FList->SetFiltered(false);
}

void LookupListEditor::copyCurrentName()
{
    if (NameChanged && FList->Active() && !FList->IsEmpty())
        NameChanged(FList->Value(kName).toString());
}

void LookupListEditor::reload()
{
    if (FKind == TKind::Country)
        FLists.SetDataSetCountry(true);
    else
        FLists.SetDataSetKeywords(true);
    SetHideSystem(FHideSystem);
    FList->First();
}

bool LookupListEditor::Add(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!FList->Active() || trimmed.isEmpty())
        return false;
    FList->DisableControls();
    const bool wasFiltered = FList->Filtered();
    const auto restore = qScopeGuard([this, wasFiltered] {
        FList->SetFiltered(wasFiltered);
        FList->EnableControls();
    });
    // Hidden built-in rows count as duplicates too.
    FList->SetFiltered(false);
    if (FList->Locate(kName, {trimmed}, true)) {
        UserPrompt::current().showInformation(ResString(rsDataAlreadyExists));
        return false;
    }
    try {
        FList->Append();
        FList->SetValue(kName, trimmed);
        // SYS 0 lets Rename and Remove accept the row later and keeps it visible when built-in
        // rows are hidden.
        FList->SetValue(QStringLiteral("SYS"), 0);
        FList->Post();
    } catch (const EError &error) {
        // Only this row goes; the other changes and the typed name stay.
        FList->Cancel();
        UserPrompt::current().showError(TDMVorelon::PostErrorText(FFormName, FList->Name(), error.message()));
        return false;
    }
    return true;
}

bool LookupListEditor::Remove()
{
    if (!FList->Active() || FList->IsEmpty())
        return false;
    if (isSystemRow(*FList)) {
        UserPrompt::current().showInformation(ResString(rsYouCannotRemoveSystemRecords));
        return false;
    }
    const int id = FList->Value(kId).toInt();
    const bool used = FKind == TKind::Country ? FLists.IsCountryUsedInData(id) : FLists.IsKeywordUsedInData(id);
    if (used) {
        UserPrompt::current().showInformation(ResString(FKind == TKind::Country ? rsCannotDeleteCountryAlreadyUsedData
                                                                                : rsCannotDeleteKeywordAlreadyUsedData));
        return false;
    }
    if (!UserPrompt::current().askYesNo(
            ResString(FKind == TKind::Country ? rsDeleteSelectedCountry : rsDeleteSelectedKeyword)))
        return false;
    FList->Delete();
    return true;
}

bool LookupListEditor::Rename(const QString &name)
{
    if (!FList->Active() || FList->IsEmpty())
        return false;
    if (isSystemRow(*FList)) {
        UserPrompt::current().showInformation(ResString(rsYouCannotRenameSystemRecords));
        return false;
    }
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QVariant id = FList->Value(kId);
    FList->DisableControls();
    // The searches below move the cursor; with the handler on, NameChanged would send out the
    // names of other rows on the way.
    FList->AfterScroll = nullptr;
    const auto restore = qScopeGuard([this] {
        FList->AfterScroll = [this](CachedDataSet &) { copyCurrentName(); };
        FList->EnableControls();
    });
    // Only the rows shown are compared: a hidden built-in name may be taken.
    if (FList->Locate(kName, {trimmed}, true)) {
        // A match on the row itself means it already has this name, which ends quietly; either way
        // the cursor returns to the row first.
        const bool other = FList->Value(kId) != id;
        FList->Locate(kId, {id});
        if (other)
            UserPrompt::current().showInformation(ResString(rsDataAlreadyExists));
        return false;
    }
    FList->Locate(kId, {id});
    FList->Edit();
    FList->SetValue(kName, trimmed);
    FList->Post();
    // Becomes bRename only once a save succeeds, whereas a keyword's ID is noted at once.
    FRenamePending = true;
    if (FKind == TKind::Keywords)
        slEditRecords << id.toString();
    return true;
}

void LookupListEditor::SetHideSystem(bool hide)
{
    // Kept even while the list is closed, so that the next reload applies it.
    FHideSystem = hide;
    if (!FList->Active())
        return;
    FList->SetFilter(QStringLiteral("(SYS <> 1)"));
    FList->SetFiltered(hide);
}

bool LookupListEditor::Save()
{
    if (!FList->Active())
        return false;
    FList->DisableControls();
    const auto enable = qScopeGuard([this] { FList->EnableControls(); });
    // The error list belongs to the data module, so leftovers of another operation would show up
    // in this save's message.
    FVorelon.FReconcileErrors.clear();
    TFDConnection &connection = FVorelon.FDConnection1;
    bool saved = false;
    try {
        FList->CheckBrowseMode();
        connection.StartTransaction();
        TDMVorelon::ApplyOrRaise(*FList, FFormName);
        connection.Commit();
        // Only after the commit, so a failing commit leaves the changes cached for the handler
        // below to restore.
        FList->CommitUpdates();
        bRename = bRename || FRenamePending;
        FRenamePending = false;
        saved = true;
    } catch (const std::exception &failure) {
        // The failure may have come before the transaction began.
        if (connection.InTransaction())
            connection.Rollback();
        FList->RevertAppliedMarks();
        const auto *error = dynamic_cast<const EError *>(&failure);
        QString text = error ? error->message() : QString::fromLocal8Bit(failure.what());
        // Collected reconcile errors replace the exception's own text.
        if (!FVorelon.FReconcileErrors.isEmpty()) {
            text = ResString(rsErrorAtApplyingData) + lineBreak + ResString(rsForm) + FFormName + lineBreak
                   + FVorelon.FReconcileErrors.join(lineBreak);
        }
        UserPrompt::current().showError(text);
    }
    FVorelon.FReconcileErrors.clear();
    if (FKind == TKind::Country) {
        QString error;
        if (!FLists.UpdateCountryInCollection(&error))
            UserPrompt::current().showError(error);
    }
    // After a failure a re-read would throw away the changes kept for another try.
    if (saved)
        reload();
    return saved;
}

void LookupListEditor::Cancel()
{
    // Undoing the changes may move the cursor, and no name should go out for that; the copy stays
    // off afterwards.
    FList->AfterScroll = nullptr;
    if (!FList->Active())
        return;
    FList->Cancel();
    FList->CancelUpdates();
}
