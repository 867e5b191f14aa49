#pragma once

#include "online/VAPIResultsPictureSizes.h"

#include <QStackedWidget>

class QAbstractItemView;
class QListView;
class QTableView;
class QTimer;
class SortMarkHeader;
class TMemTable;
class VAPIResultsCardDelegate;
class VAPIResultsTableModel;

// The three views of the search results over one model: the table with
// pictures, the detail cards and the picture cards, each with its picture
// size, the table's sort marks, tick header and saved layout.
class VAPIResultsViews : public QStackedWidget {
    Q_OBJECT
public:
    VAPIResultsViews(TMemTable &results, VAPIResultsTableModel *model, QWidget *parent);

    QTableView *tvListDetailsPicture;
    QListView *tvListCardDetails;
    QListView *tvListCardPicture;
    SortMarkHeader *Header;
    // Restarted by a click on the tick header; its end runs the tick.
    QTimer *tmrCheckHeader;

    // 0 table, 1 detail cards, 2 picture cards.
    int View() const { return currentIndex(); }
    void SetView(int view);
    QAbstractItemView *ActiveView() const;

    // size 0 to 2; chosen: pressed by the user rather than loaded.
    void SetPictureSize(int view, int size, bool chosen);
    // The size a view stores on closing, and the size button it presses
    // (-1 for none).
    int StoredPictureSize(int view) const;
    int PressedPictureSize(int view) const;

    void ShowStatus(bool shown);
    void ShowAdditionalImages(bool shown);
    // Marks the columns whose sort key is listed, with the direction of
    // their key; keyOf gives a column's key (empty for none).
    void SetSortMarks(const QStringList &sortFields, const QStringList &descFields,
                      const std::function<QString(const QString &field)> &keyOf);
    // Rows (in view) selected in the active view.
    QList<int> SelectedRows() const;
    void FocusRow(int row);

    // The table's layout in a grid layout file; failures are ignored.
    void StoreLayout(const QString &iniFile) const;
    void RestoreLayout(const QString &iniFile);

signals:
    // shift: Shift was held, which adds a sort key.
    void SortColumnClicked(int column, bool shift);
    void HeaderTickRequested();
    // A double click on a record: row in view, and whether it hit the
    // additional picture.
    void PictureRequested(int row, bool additional);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTable();
    QListView *createCards(const char *name, VAPIResultsCardDelegate *delegate);
    QStringList layoutColumns() const;

    TMemTable &FResults;
    VAPIResultsTableModel *FModel;
    VAPIResultsCardDelegate *FCardDetails;
    VAPIResultsCardDelegate *FCardPicture;
    TVAPIViewPictureSize FSizes[3];
    bool FShiftClick = false;
};
