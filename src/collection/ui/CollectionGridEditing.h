#pragma once

#include <QList>
#include <QObject>

#include <functional>

class CachedDataSet;
class QAbstractItemView;
class QModelIndex;
class QPoint;

// Double clicks on the record views and their in-place editing: a double
// click on a table cell or a card's field edits it in place (when the setting
// allows), except on the name and year and the picture, which open the record
// editor, and on the statuses, which react to single clicks. The editing ends when the selection moves
// on or the views lose the focus: a pending edit is posted then, and the
// dataset's after-post writes it.
class CollectionGridEditing : public QObject {
    Q_OBJECT
public:
    // views: the two tables first, then the two card views. mainGridEdit is
    // the browser's flag, set while the views edit in place.
    CollectionGridEditing(const QList<QAbstractItemView *> &views, CachedDataSet &data, bool &mainGridEdit,
                          QObject *parent);

    std::function<bool()> DblClickEditsInPlace;
    std::function<void()> OpenRecordEditor;
    // Reports a post that failed.
    std::function<void(const QString &message)> ShowPostError;

    // On: the shown table allows editing; shown cards edit the field double
    // clicked and show the list buttons of the current card, each of which
    // opens its field's list. Off: no view does, the flag clears.
    void SetMainGridEditing(bool on);
    void EndMainGridEditing();

    // Fields whose cells do not edit in place on a double click.
    static bool OpensRecordEditor(const QString &field);
    static bool IsStatusField(const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the list of a current card's field whose button was pressed;
    // returns true when it did.
    bool editButtonPress(QAbstractItemView *view, const QPoint &position);
    // Returns true when the view must not see the double click.
    bool doubleClick(QAbstractItemView *view, const QPoint &position, Qt::KeyboardModifiers modifiers);
    // The model column under a point: a table's cell, a card's row.
    int columnAt(QAbstractItemView *view, const QModelIndex &hit, const QPoint &position) const;
    void focusChanged(QWidget *old, QWidget *now);
    QAbstractItemView *viewOf(const QObject *object) const;

    QList<QAbstractItemView *> FViews;
    CachedDataSet &FData;
    bool &FMainGridEdit;
};
