/*
 * Builds a fresh context menu for each request on a record view. The table in Groups names the
 * actions per section; Build looks them up under the browser by object name, drops what it does
 * not find and adds the image size submenu. The constructor's handler shows the result and lets it
 * delete itself on closing.
 */
#include "collection/ui/CollectionGridPopupMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

QString Text(const char *source)
{
    return QCoreApplication::translate("TfrmVorelCollection", source);
}

// An empty action list marks the "View" group, whose content Build makes itself.
struct Group {
    const char *caption;
    QList<const char *> actions;
};

// The captions are just marked for translation here and translated in Build, so a language change
// shows in the next menu although the list is built once.
const QList<Group> &Groups()
{
    static const QList<Group> groups{
        {QT_TRANSLATE_NOOP("TfrmVorelCollection", "Edit"),
         {"acnAddWebSearch", "acnAddSingle", "acnAddSingleClone", "acnEditSingle", "acnEditKeywords", "acnEditStatus",
          "acnEditMulti", "acnEditMultiTable", "acnEditMultiQuantites", "acnDelete"}},
        {QT_TRANSLATE_NOOP("TfrmVorelCollection", "Purchases and Sales"), {"acnPurchaseAddMulti", "acnSaleAddMulti"}},
        {QT_TRANSLATE_NOOP("TfrmVorelCollection", "View"), {}},
        {QT_TRANSLATE_NOOP("TfrmVorelCollection", "Customization"),
         {"acnGridViewColumnCustomization", "acnShowGridLines", "acnShowIndicator", "acnGridShowFooter", "acnAutoWidth",
          "acnGridRestoreDefaults"}}};
    return groups;
}

}

CollectionGridPopupMenu::CollectionGridPopupMenu(QWidget *browser, const QList<QAbstractItemView *> &views,
                                                 std::function<bool()> sizesEnabled)
    : QObject(browser), FBrowser(browser), FSizesEnabled(std::move(sizesEnabled))
{
    for (QAbstractItemView *view : views) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            QMenu *menu = Build();
            // popup returns at once, so the menu has to outlive the handler; without the attribute
            // closed menus would pile up under the browser.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(view->viewport()->mapToGlobal(at));
        });
    }
}

QMenu *CollectionGridPopupMenu::Build() const
{
    auto *menu = new QMenu(FBrowser);
    menu->setObjectName(QStringLiteral("PopupMenuCollectionGrid"));
    const auto find = [this](const char *name) { return FBrowser->findChild<QAction *>(QLatin1String(name)); };
    for (const Group &group : Groups()) {
        QList<QAction *> actions;
        for (const char *name : group.actions)
            if (QAction *action = find(name))
                actions << action;
        const bool view = group.actions.isEmpty();
        // A group with none of its actions present gets no heading.
        if (!view && actions.isEmpty())
            continue;
        menu->addSection(Text(group.caption));
        if (!view) {
            menu->addActions(actions);
            continue;
        }
        QMenu *sizes = menu->addMenu(Text(QT_TRANSLATE_NOOP("TfrmVorelCollection", "Image Size")));
        sizes->setObjectName(QStringLiteral("btnSubCollectionPictureSize"));
        for (const char *name : {"acnGridPictureSmall", "acnGridPictureMedium", "acnGridPictureLarge"})
            if (QAction *action = find(name))
                sizes->addAction(action);
        // Asked at every build, so the submenu follows the view shown at that moment.
        sizes->setEnabled(FSizesEnabled());
    }
    return menu;
}
