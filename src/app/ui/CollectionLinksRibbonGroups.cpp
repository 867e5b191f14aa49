/*
 * Adds link buttons to a ribbon tab, each tied to a browser action found by name. Every button
 * goes through addButton, which creates its group on first need, so a group appears only when at
 * least one of its actions exists. Captions are kept as untranslated source texts and translated
 * again by GroupCaption on a language change.
 */
#include "app/ui/CollectionLinksRibbonGroups.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {

// Re-texts a group's caption after a language switch.
class GroupCaption : public QObject {
public:
    // Only the caption's pointer is kept, so it must outlive the group; the callers here pass
    // string literals.
    GroupCaption(TRibbonGroup *group, const char *caption) : QObject(group), FGroup(group), FCaption(caption)
    {
        group->installEventFilter(this);
        Retext();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            Retext();
        return false;
    }

private:
    void Retext() { FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", FCaption)); }
    TRibbonGroup *FGroup;
    const char *FCaption;
};

// The group of that name, made when the tab has none yet.
TRibbonGroup *group(TRibbonTab *tab, const char *name, const char *caption)
{
    // Several buttons share a group name, so the first one creates the group and the later ones
    // find it here.
    if (auto *existing = tab->findChild<TRibbonGroup *>(QString::fromLatin1(name)))
        return existing;
    TRibbonGroup *made = tab->AddGroup(QString::fromLatin1(name), QString());
    new GroupCaption(made, caption);
    return made;
}

// Skips a button whose action is missing or whose name is already in the tab. This makes repeated
// calls harmless and lets a later call add a button whose action has appeared since.
void addButton(TRibbonTab *tab, QWidget *browser, const char *groupName, const char *caption, const char *action,
               const char *button)
{
    auto *bound = browser->findChild<QAction *>(QString::fromLatin1(action));
    if (!bound || tab->findChild<QToolButton *>(QString::fromLatin1(button)))
        return;
    group(tab, groupName, caption)->AddLargeButton(bound)->setObjectName(QString::fromLatin1(button));
}

}

void AddCollectionLinksGroups(TRibbonTab *tab, QWidget *browser)
{
    if (!tab || !browser)
        return;
    addButton(tab, browser, "tbCollColnect", QT_TRANSLATE_NOOP("TfrmVorelMain", "Colnect"), "acnGoToColnect",
              "btnGoToColnect");
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it unchanged; the
    // lookup happens in GroupCaption.
    const char *const online = QT_TRANSLATE_NOOP("TfrmVorelMain", "Online Search");
    addButton(tab, browser, "tbCollOnlineSearch", online, "acnAuctions", "btnCollectionAuctions");
    addButton(tab, browser, "tbCollOnlineSearch", online, "acnQuickOnlineSearchHipStamp", "btnQuickOnlineSearchbidStart");
    addButton(tab, browser, "tbCollOnlineSearch", online, "acnQuickOnlineSearchDelcampe", "btnQuickOnlineSearchDelcampe");
    addButton(tab, browser, "tbCollOnlineSearch", online, "acnQuickOnlineSearchEBay", "btnQuickOnlineSearcheBay");
}
