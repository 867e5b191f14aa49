#include "app/ui/CollectionPrintingRibbonGroup.h"

#include "app/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {

const char *const Context = "TfrmVorelMain";

// Re-texts the group's caption when the interface language changes; the
// button takes its text from the browser's action.
class PrintingGroupTexts : public QObject {
public:
    explicit PrintingGroupTexts(TRibbonGroup *group) : QObject(group), FGroup(group)
    {
        group->installEventFilter(this);
        FGroup->SetCaption(QCoreApplication::translate(Context, "Printing"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            FGroup->SetCaption(QCoreApplication::translate(Context, "Printing"));
        return false;
    }

private:
    TRibbonGroup *FGroup;
};

}

void AddCollectionPrintingGroup(TRibbonTab *tab, QWidget *browser)
{
    if (!tab || !browser || tab->findChild<TRibbonGroup *>(QStringLiteral("tbCollPrinting")))
        return;
    auto *preview = browser->findChild<QAction *>(QStringLiteral("acnPrintPreview"));
    if (!preview)
        return;
    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbCollPrinting"), QString());
    group->AddLargeButton(preview)->setObjectName(QStringLiteral("btnPrintPreview"));
    new PrintingGroupTexts(group);
}
