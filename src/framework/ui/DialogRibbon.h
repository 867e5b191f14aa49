#pragma once

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QList>

// The ribbon of an editing dialog: one tab without the backstage and help
// buttons, the dialog's actions as large buttons in its groups.
class DialogRibbon {
public:
    DialogRibbon(QWidget *dialog, const QString &tabCaption);

    // An action of the dialog that runs run when triggered.
    template <typename Run>
    QAction *Action(const char *name, const QString &caption, Run run)
    {
        auto *created = new QAction(caption, FDialog);
        created->setObjectName(QLatin1String(name));
        QObject::connect(created, &QAction::triggered, FDialog, run);
        return created;
    }

    // A group of large buttons, each named after its action ("acnSave" gives "btnSave").
    TRibbonGroup *Group(const char *name, const QString &caption, const QList<QAction *> &actions);

    TRibbonBar *Bar;
    TRibbonTab *Tab;

private:
    QWidget *FDialog;
};
