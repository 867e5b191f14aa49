/*
 * Appends the browser's import actions to a button's existing menu in the order listed, so an
 * action must already exist under its name when this runs.
 */
#include "app/ui/DataImportMenu.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

void AddDataImportActions(QToolButton *importButton, QWidget *browser)
{
    if (!importButton || !importButton->menu() || !browser)
        return;
    QMenu *menu = importButton->menu();
    for (const char *name : {"acnImportDataFromTXT", "acnImportDataFromDatabase", "acnImportFromColnectAccount"}) {
        auto *action = browser->findChild<QAction *>(QLatin1String(name));
        if (action && !menu->actions().contains(action))
            menu->addAction(action);
    }
}
