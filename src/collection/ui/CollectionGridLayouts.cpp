/*
 * Moves column layouts between the header keepers and two layout files. A view takes part once
 * Arranged has been called for it; after mode 1 that first call also runs load, which saves the
 * designed layout and then applies the user's. Mode 2 later reads the designed layouts back.
 */
#include "collection/ui/CollectionGridLayouts.h"

#include "collection/ui/HeaderLayoutKeeper.h"
#include "framework/GridLayoutStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

const QString CumulativeView = QStringLiteral("tvCumulative");

}

CollectionGridLayouts::CollectionGridLayouts(QString userFile, QString factoryFile, QObject *parent)
    : QObject(parent), FUserFile(std::move(userFile)), FFactoryFile(std::move(factoryFile))
{
}

void CollectionGridLayouts::AddView(const QString &name, HeaderLayoutKeeper *keeper)
{
    FViews.append({name, keeper});
}

CollectionGridLayouts::View *CollectionGridLayouts::find(const QString &name)
{
    for (View &view : FViews)
        if (view.name == name)
            return &view;
    return nullptr;
}

bool CollectionGridLayouts::restoreFrom(const QString &file, View &view)
{
    const QStringList columns = view.keeper->CurrentColumns();
    const auto state = GridLayoutStore::Restore(file, view.name, columns);
    if (state)
        view.keeper->Apply(*state, columns);
    return state.has_value();
}

void CollectionGridLayouts::ManageGridLayouts(int mode, int kind, const QString &activeView)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so the pair nested in load leaves this wait cursor in place.
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    if (mode == 0) {
        for (const View &view : std::as_const(FViews))
            if (view.arranged && !view.keeper->Current().isEmpty())
                GridLayoutStore::Store(FUserFile, view.name, view.keeper->CurrentColumns(), view.keeper->Current());
    } else if (mode == 1) {
        FLoadOnArrange = true;
        for (View &view : FViews)
            if (view.arranged)
                load(view);
    } else if (mode == 2) {
        static const QString byKind[] = {QString(), QStringLiteral("tvQuantites"), QStringLiteral("tvPurchased"),
                                         QStringLiteral("tvSales")};
        // Kind 2 gives "tvPurchased"; a kind outside 0 to 3 gives an empty name, so that just the
        // cumulative view is restored.
        const QString name = kind == MainView ? activeView : kind > 0 && kind <= SalesView ? byKind[kind] : QString();
        for (const QString &each : {name, CumulativeView})
            if (View *view = find(each); view && view->arranged)
                restoreFrom(FFactoryFile, *view);
    }
}

bool CollectionGridLayouts::Arranged(const QString &name)
{
    View *view = find(name);
    if (!view)
        return false;
    // The mark is set even before mode 1, whose loop then picks the view up. A repeated call does
    // not load again, so the user's current layout is not written over the designed one.
    const bool first = !view->arranged;
    view->arranged = true;
    return FLoadOnArrange && first && load(*view);
}

bool CollectionGridLayouts::load(View &view)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The designed layout must be stored before the user's is applied, because afterwards the
    // keeper reports the changed one.
    GridLayoutStore::Store(FFactoryFile, view.name, view.keeper->CurrentColumns(), view.keeper->Current());
    return restoreFrom(FUserFile, view);
}
