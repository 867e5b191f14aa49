/*
 * Builds a one-tab ribbon for a dialog and fills its groups with buttons made from the dialog's
 * actions.
 */
#include "framework/ui/DialogRibbon.h"

#include <QToolButton>

DialogRibbon::DialogRibbon(QWidget *dialog, const QString &tabCaption) : Bar(new TRibbonBar(dialog)), FDialog(dialog)
{
    Bar->setObjectName(QStringLiteral("dxRibbon1"));
    Bar->ApplicationButton->hide();
    Bar->HelpButton->hide();
    Tab = Bar->AddTab(QStringLiteral("rtEdit"), tabCaption);
}

TRibbonGroup *DialogRibbon::Group(const char *name, const QString &caption, const QList<QAction *> &actions)
{
    TRibbonGroup *created = Tab->AddGroup(QLatin1String(name), caption);
    // The first three characters of the action's name are cut off whatever they are, so names need
    // a three-letter prefix.
    for (QAction *each : actions)
        created->AddLargeButton(each)->setObjectName(QStringLiteral("btn") + each->objectName().mid(3));
    return created;
}
