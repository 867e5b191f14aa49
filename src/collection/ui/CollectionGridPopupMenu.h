#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;
class QMenu;
class QPoint;
class QWidget;

// The context menu of the browser's four record views, "PopupMenuCollectionGrid":
// the groups "Edit", "Purchases and Sales", "View" and "Customization" with
// the browser's actions found by name when the menu opens, so actions added
// later by other parts take their places.
class CollectionGridPopupMenu : public QObject {
    Q_OBJECT
public:
    // sizesEnabled: whether the "Image Size" menu is offered for the view shown.
    CollectionGridPopupMenu(QWidget *browser, const QList<QAbstractItemView *> &views,
                            std::function<bool()> sizesEnabled);

    // The menu as it opens now (the caller shows and deletes it).
    QMenu *Build() const;

private:
    QWidget *FBrowser;
    std::function<bool()> FSizesEnabled;
};
