/*
 * Builds the ribbon group for editing records from actions that the browser already owns, looked
 * up by object name. AddRecordEditGroup creates the group, and AddToRecordEditGroup later finds it
 * by the name tbEdit, so it has an effect only after the first has run. A small event filter
 * object owned by the group keeps the caption translated.
 */
#include "app/ui/RecordEditRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace {


// Re-texts the group's caption when the interface language changes; the
// buttons take their texts from the browser's actions.
class EditGroupTexts : public QObject {
public:
    explicit EditGroupTexts(TRibbonGroup *group) : QObject(group), FGroup(group)
    {
        // The group is both parent and watched object, so the filter lives exactly as long as what
        // it watches.
        group->installEventFilter(this);
        FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Edit"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Edit"));
        // False lets the event go on to the group itself.
        return false;
    }

private:
    TRibbonGroup *FGroup;
};

}

void AddRecordEditGroup(TRibbonTab *tab, QWidget *browser)
{
    if (!tab || !browser || tab->findChild<TRibbonGroup *>(QStringLiteral("tbEdit")))
        return;
    auto *add = browser->findChild<QAction *>(QStringLiteral("acnAddSingle"));
    auto *edit = browser->findChild<QAction *>(QStringLiteral("acnEditSingle"));
    // Both main actions are required before anything is added, so a browser without them leaves no
    // empty group behind.
    if (!add || !edit)
        return;
    // Names with no matching action are skipped, so a drop-down lists just what the browser
    // offers, in the order given.
    const auto actions = [browser](std::initializer_list<const char *> names) {
        QList<QAction *> found;
        for (const char *name : names)
            if (auto *action = browser->findChild<QAction *>(QLatin1String(name)))
                found << action;
        return found;
    };
    // Four buttons; the commands that go with one sit in its drop-down, so
    // the group stays open on a common screen.
    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbEdit"), QString());
    group->AddSplitButton(add, actions({"acnAddSingle", "acnAddSingleClone"}))->setObjectName(QStringLiteral("btnAddSingle"));
    group->AddSplitButton(edit, actions({"acnEditSingle", "acnEditKeywords", "acnEditStatus", "acnEditMulti",
                                          "acnEditMultiTable", "acnEditMultiQuantites"}))
        ->setObjectName(QStringLiteral("btnEditSingle"));
    // Optional, unlike the two above: without the action the group simply has no such button.
    if (auto *remove = browser->findChild<QAction *>(QStringLiteral("acnDelete")))
        group->AddLargeButton(remove)->setObjectName(QStringLiteral("btnDelete"));
    new EditGroupTexts(group);
}

void AddToRecordEditGroup(TRibbonTab *tab, QAction *action, const char *buttonName)
{
    TRibbonGroup *group = tab ? tab->findChild<TRibbonGroup *>(QStringLiteral("tbEdit")) : nullptr;
    if (!group)
        return;
    auto *web = group->findChild<QToolButton *>(QStringLiteral("btnAddWebSearch"));
    // The button alone is not enough; without a menu to extend, the action falls through to a
    // large button named buttonName.
    if (web && web->menu()) {
        web->menu()->addAction(action);
        return;
    }
    group->AddLargeButton(action)->setObjectName(QLatin1String(buttonName));
}
