#pragma once

#include <QList>
#include <QObject>
#include <QString>

class HeaderLayoutKeeper;

// The browser's grid layouts in the grid layout files: each view under its
// own name, the factory file holding the designed layouts of this run, the
// user file the user's. A view's layout is known once its columns are
// arranged, so the files are read and written per view from then on.
class CollectionGridLayouts : public QObject {
    Q_OBJECT
public:
    // Layout kinds of mode 2.
    enum Kind { MainView = 0, QuantitiesView = 1, PurchasesView = 2, SalesView = 3 };

    CollectionGridLayouts(QString userFile, QString factoryFile, QObject *parent);

    // The views by their layout name; the keeper owns nothing.
    void AddView(const QString &name, HeaderLayoutKeeper *keeper);
    // Mode 0: the layouts into the user file. Mode 1: from now on each view,
    // once arranged, writes its designed layout to the factory file and takes
    // the user's. Mode 2: the kind's view (for MainView the view named
    // activeView) and the cumulative view from the factory file. Errors of
    // the files are swallowed.
    void ManageGridLayouts(int mode, int kind, const QString &activeView = QString());
    // A view's columns were arranged as designed; true when the user's
    // layout took their place.
    bool Arranged(const QString &name);

private:
    struct View {
        QString name;
        HeaderLayoutKeeper *keeper;
        bool arranged = false;
    };
    View *find(const QString &name);
    bool restoreFrom(const QString &file, View &view);
    // The designed layout into the factory file, then the user's; true when
    // the user's was applied.
    bool load(View &view);

    QString FUserFile;
    QString FFactoryFile;
    QList<View> FViews;
    bool FLoadOnArrange = false;
};
