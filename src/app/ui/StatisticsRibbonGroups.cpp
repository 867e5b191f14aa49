/*
 * Fills a ribbon tab with three groups whose buttons are bound to the statistics page's actions,
 * found by object name. The groups are created with empty captions; a helper object owned by the
 * tab holds each group with its untranslated caption and sets the translated text at once and
 * after every language change. The page's actions must exist before the call.
 */
#include "app/ui/StatisticsRibbonGroups.h"

#include "framework/ui/RibbonBar.h"
#include "framework/ui/RibbonKeyTips.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {

// Has to equal the context given to QT_TRANSLATE_NOOP below, or the captions would not be found in
// the translations.
const char *const Context = "TfrmVorelMain";

// Caption is the source text, not the translation, so it can be looked up again for each new
// language. The pointer refers to a string literal and needs no owner.
struct GroupCaption {
    TRibbonGroup *Group;
    const char *Caption;
};

// Re-texts the groups' captions when the interface language changes; the
// buttons take their texts from the page's actions.
class StatisticsGroupTexts : public QObject {
public:
    StatisticsGroupTexts(QObject *owner, QList<GroupCaption> groups) : QObject(owner), FGroups(std::move(groups))
    {
        for (const GroupCaption &group : FGroups)
            group.Group->installEventFilter(this);
        Retext();
    }

    // The watched object is not checked, as the filter is installed on these groups alone. Each
    // group that receives the event causes all three captions to be set again, which gives the
    // same result each time.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            Retext();
        return false;
    }

private:
    void Retext()
    {
        for (const GroupCaption &group : FGroups)
            group.Group->SetCaption(QCoreApplication::translate(Context, group.Caption));
    }

    QList<GroupCaption> FGroups;
};

}

void AddStatisticsGroups(TRibbonTab *tab, QWidget *statistics)
{
    // The first group's name stands for all three, since they are added together.
    if (!tab || !statistics || tab->findChild<TRibbonGroup *>(QStringLiteral("tbStatView")))
        return;
    const auto action = [statistics](const char *name) {
        return statistics->findChild<QAction *>(QLatin1String(name));
    };
    // One action serves as the sign that the page has its actions; the others are looked up below
    // without a test, so the page has to create them as a set.
    if (!action("acnViewBar"))
        return;
    TRibbonGroup *view = tab->AddGroup(QStringLiteral("tbStatView"), QString());
    // Each row holds the action's name, the button's object name and the key tip, so the first row
    // gives btnStatisticsViewBar the tip V1. Row order is button order.
    const char *const diagrams[][3] = {{"acnViewBar", "btnStatisticsViewBar", "V1"},
                                       {"acnViewColumn", "btnStatisticsViewColumn", "V2"},
                                       {"acnViewLine", "btnStatisticsViewLine", "V3"},
                                       {"acnViewPie", "btnStatisticsViewPie", "V4"}};
    for (const auto &diagram : diagrams) {
        QToolButton *button = view->AddLargeButton(action(diagram[0]));
        button->setObjectName(QLatin1String(diagram[1]));
        TRibbonKeyTips::SetKeyTip(button, QLatin1String(diagram[2]));
    }
    TRibbonGroup *search = tab->AddGroup(QStringLiteral("tbStatSearch"), QString());
    QToolButton *advanced = search->AddLargeButton(action("acnAdvancedFilter"));
    advanced->setObjectName(QStringLiteral("btnStatisticsAdvancedFilter"));
    TRibbonKeyTips::SetKeyTip(advanced, QStringLiteral("1"));
    QToolButton *clear = search->AddLargeButton(action("acnClearFilter"));
    clear->setObjectName(QStringLiteral("btnStatisticsClearFilter"));
    TRibbonKeyTips::SetKeyTip(clear, QStringLiteral("2"));
    search->AddLargeButton(action("acnPrintPreview"))->setObjectName(QStringLiteral("btnStatisticsPrintPreview"));
    TRibbonGroup *exports = tab->AddGroup(QStringLiteral("tbStatExport"), QString());
    for (const char *name : {"acnExportViewXLSX", "acnExportViewXML", "acnExportViewHTML"})
        exports->AddSmallButton(action(name));
    // The macro only marks the texts for the translation tools; the lookup happens in Retext.
    new StatisticsGroupTexts(tab, {{view, QT_TRANSLATE_NOOP("TfrmVorelMain", "View")},
                                 {search, QT_TRANSLATE_NOOP("TfrmVorelMain", "Search")},
                                 {exports, QT_TRANSLATE_NOOP("TfrmVorelMain", "Export")}});
}
