/*
 * Extends the ribbon's existing view group with a split button for printing and a menu of view
 * exports. It depends on the "tbView" group having been added to the tab before. Entries are the
 * browser's own actions, found by name, so only the menu button's own caption needs the language
 * helper.
 */
#include "app/ui/CollectionViewExportButtons.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

namespace {

// Re-texts the menu button's own caption when the interface language changes.
class ExportViewText : public QObject {
public:
    explicit ExportViewText(QToolButton *button) : QObject(button), FButton(button)
    {
        button->installEventFilter(this);
        Retext();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FButton && event->type() == QEvent::LanguageChange)
            Retext();
        return false;
    }

private:
    void Retext() { FButton->setText(QCoreApplication::translate("TfrmVorelMain", "Export View")); }

    QToolButton *FButton;
};

}

void AddCollectionViewExportButtons(TRibbonTab *tab, QWidget *browser)
{
    auto *group = tab && browser ? tab->findChild<TRibbonGroup *>(QStringLiteral("tbView")) : nullptr;
    // A group that already holds the export menu button is taken as done.
    if (!group || group->findChild<QToolButton *>(QStringLiteral("dxBarSubItem1")))
        return;
    const auto action = [browser](const char *name) { return browser->findChild<QAction *>(QLatin1String(name)); };
    QAction *print = action("acnPrintCurrentView");
    QAction *cumulative = action("acnPrintCurrentViewCumulative");
    // The split button needs both actions; with just one of them it is left out.
    if (print && cumulative)
        group->AddSplitButton(print, {print, cumulative})->setObjectName(QStringLiteral("btnPrintCurrentView"));
    QList<QAction *> exports;
    // The order of the names is the order in the menu, and missing actions are passed over: with
    // only the XLSX and HTML actions present, the menu has two entries.
    for (const char *name : {"acnExportViewXLSX", "acnExportViewXML", "acnExportViewHTML", "acnExportViewJPG",
                             "acnExportViewBMP"})
        if (QAction *found = action(name))
            exports << found;
    if (exports.isEmpty())
        return;
    QToolButton *menu = group->AddMenuButton(QString(), exports);
    menu->setObjectName(QStringLiteral("dxBarSubItem1"));
    new ExportViewText(menu);
}
