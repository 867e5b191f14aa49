/*
 * Adds a printing group with one large button to a ribbon tab, bound to the browser's preview
 * action. Nothing is created when that action is missing. The helper object belongs to the group
 * and sets both the caption and the action's text, at once and after each language change.
 */
#include "app/ui/CollectionPrintingRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QToolButton>

namespace {


// Re-texts the group's caption and the browser's action, which the button
// shows, when the interface language changes.
class PrintingGroupTexts : public QObject {
public:
    PrintingGroupTexts(TRibbonGroup *group, QAction *preview) : QObject(group), FGroup(group), FPreview(preview)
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
    // The action is found under the browser and may be deleted before the group. The QPointer then
    // turns null and only the caption is set.
    void Retext()
    {
        FGroup->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Printing"));
        if (FPreview)
            FPreview->setText(QCoreApplication::translate("TfrmVorelMain", "Print Preview"));
    }

    TRibbonGroup *FGroup;
    QPointer<QAction> FPreview;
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
    // The button shows the action itself, so the text set on the action by the helper also appears
    // here.
    group->AddLargeButton(preview)->setObjectName(QStringLiteral("btnPrintPreview"));
    new PrintingGroupTexts(group, preview);
}
