/*
 * Appends the browser's export actions to a button's existing menu, passing over those that are
 * missing or already there, so it can be called again.
 */
#include "app/ui/DataExportMenu.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void AddDataExportActions(QToolButton *exportButton, QWidget *browser)
{
    if (!exportButton || !exportButton->menu() || !browser)
        return;
    QMenu *menu = exportButton->menu();
    for (const char *name : {"acnExportDataToTXT", "acnExportDataToHTML", "acnExportImages"}) {
        auto *action = browser->findChild<QAction *>(QLatin1String(name));
        if (action && !menu->actions().contains(action))
            menu->addAction(action);
    }
}
