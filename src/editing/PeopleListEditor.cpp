/*
 * Edits the shared people list one action at a time. Add and Edit put the typed person into the
 * current row through fill, Delete removes the row after a use check and a question, and all three
 * finish in apply, which writes the change and restores the cursor. Search reads the same list
 * again with a filter. Because the list is shared, the filter lasts until the next search or until
 * the destructor reads everyone again.
 */
#include "editing/PeopleListEditor.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"

#include <QScopeGuard>

namespace {

// Empty texts are stored as NULL, as a cleared editor leaves them.
QVariant textOrNull(const QString &text)
{
    // Only a text of length zero becomes NULL; spaces are kept as typed.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

PeopleListEditor::PeopleListEditor(const QString &formName, TDMVorelon &vorelon, TDMVorelList &lists)
    : FFormName(formName), FVorelon(vorelon), FLists(lists)
{
    FLists.SetDataSetPeople(true);
    FLists.tabPeople.First();
}

PeopleListEditor::~PeopleListEditor()
{
    // Other users of the shared list would otherwise go on seeing just the people of the last
    // search.
    FLists.SetDataSetPeople(true);
    FLists.SetDataSetPeopleInColl(true);
    FLists.SetDataSetPeoplePurchaseFromInColl(true);
    FLists.SetDataSetPeopleSoldToInColl(true);
}

CachedDataSet &PeopleListEditor::List()
{
    return FLists.tabPeople;
}

PeopleListEditor::TPerson PeopleListEditor::CurrentPerson() const
{
    const CachedDataSet &list = FLists.tabPeople;
    if (!list.Active() || list.IsEmpty())
        return {};
    const auto text = [&list](const char *field) { return list.Value(QLatin1String(field)).toString(); };
    // The values are matched to the members of TPerson by order, so a change to the struct's order
    // has to be made here too. A NULL field reads as an empty text, which fill turns back into
    // NULL.
    return {text("NAME"), text("EMAIL"), text("PHONE"), text("ADDRESS"), text("NOTE")};
}

// Writes all five fields, so a member left empty by the caller clears its column. The row must
// already be in insert or edit state.
void PeopleListEditor::fill(const TPerson &person)
{
    CachedDataSet &list = FLists.tabPeople;
    list.SetValue(QStringLiteral("NAME"), textOrNull(person.Name));
    list.SetValue(QStringLiteral("EMAIL"), textOrNull(person.Email));
    list.SetValue(QStringLiteral("PHONE"), textOrNull(person.Phone));
    list.SetValue(QStringLiteral("ADDRESS"), textOrNull(person.Address));
    list.SetValue(QStringLiteral("NOTE"), textOrNull(person.Note));
}

bool PeopleListEditor::apply()
{
    CachedDataSet &list = FLists.tabPeople;
    const TBookmark current = list.GetBookmark();
    const bool saved = FVorelon.ApplyUpdates(FFormName, {&list});
    // When the bookmarked row is gone after the apply, the first row becomes current.
    if (!list.GotoBookmark(current))
        list.First();
    return saved;
}

bool PeopleListEditor::Add(const TPerson &person)
{
    CachedDataSet &list = FLists.tabPeople;
    if (!list.Active())
        return false;
    list.DisableControls();
    const auto enable = qScopeGuard([&list] { list.EnableControls(); });
    list.Insert();
    fill(person);
    list.Post();
    return apply();
}

bool PeopleListEditor::Edit(const TPerson &person)
{
    CachedDataSet &list = FLists.tabPeople;
    if (!list.Active() || list.IsEmpty())
        return false;
    list.DisableControls();
    const auto enable = qScopeGuard([&list] { list.EnableControls(); });
    list.Edit();
    fill(person);
    list.Post();
    return apply();
}

bool PeopleListEditor::Delete()
{
    CachedDataSet &list = FLists.tabPeople;
    if (!list.Active() || list.IsEmpty())
        return false;
    // The use check reads the current row's ID and comes before the question, so a person who has
    // to stay is never offered for deletion.
    if (FLists.IsPeopleUsedInData(list.Value(QStringLiteral("ID")).toInt())) {
        UserPrompt::current().showInformation(ResString(rsCannotDeletePersonAlreadyUsedData));
        return false;
    }
    if (!UserPrompt::current().askYesNo(ResString(rsDeleteSelectedRecord)))
        return false;
    list.DisableControls();
    const auto enable = qScopeGuard([&list] { list.EnableControls(); });
    list.Delete();
    return apply();
}

void PeopleListEditor::Search(const QString &text, const QString &placeholder)
{
    const QString trimmed = text.trimmed();
    // Trimming only decides whether there is something to search for; the filter keeps the text as
    // typed. Three spaces give an empty filter, while " ann " is passed on with its spaces.
    FFilterString = trimmed.isEmpty() || trimmed == placeholder ? QString() : text;
    FLists.SetDataSetPeople(true, FFilterString);
    FLists.tabPeople.First();
}
