#include "app/ui/RecordEditRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {


// Re-texts the group's caption when the interface language changes; the
// buttons take their texts from the browser's actions.
class EditGroupTexts : public QObject {
public:
    explicit EditGroupTexts(TRibbonGroup *group) : QObject(group), FGroup(group)
    {
        group->installEventFilter(this);
        FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Edit"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Edit"));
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
    if (!add || !edit)
        return;
    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbEdit"), QString());
    group->AddLargeButton(add)->setObjectName(QStringLiteral("btnAddSingle"));
    group->AddLargeButton(edit)->setObjectName(QStringLiteral("btnEditSingle"));
    for (const char *name : {"acnAddSingleClone", "acnDelete", "acnEditMulti", "acnEditMultiTable",
                             "acnEditMultiQuantites", "acnEditKeywords", "acnEditStatus"})
        if (auto *action = browser->findChild<QAction *>(QLatin1String(name)))
            group->AddLargeButton(action)->setObjectName(QStringLiteral("btn") + QLatin1String(name + 3));
    new EditGroupTexts(group);
}
