#pragma once

#include <QObject>

#include <functional>

class CachedDataSet;
class QTableView;

// In-place editing of one of the bottom grids: read-only until a row's cell
// is double-clicked (without Shift or Ctrl), then editing until a post (its
// after-post ends it) or until the grid is left, which posts a pending edit.
class DetailGridEditing : public QObject {
    Q_OBJECT
public:
    // flag: the browser's flag of the grid, set while it edits.
    DetailGridEditing(QTableView *grid, CachedDataSet &data, bool &flag, QObject *parent);

    // After a double click switched the editing on.
    std::function<void()> Started;
    std::function<void(const QString &message)> ShowPostError;

    void SetEditing(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *old, QWidget *now);
    bool inside(const QObject *object) const;
    void leave();

    QTableView *FGrid;
    CachedDataSet &FData;
    bool &FFlag;
};
