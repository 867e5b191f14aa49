#pragma once

#include "editing/ui/ListGrid.h"

// The people list's grid: under each row's cells the person's note as a
// grey preview line across the row.
class PeopleGrid : public ListGrid {
    Q_OBJECT
public:
    PeopleGrid(CachedDataSet &people, const QList<QPair<QString, QString>> &columns, QWidget *parent);

    // The note of a visible row on one line (line breaks as blanks).
    QString NotePreview(int row) const;

protected:
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    CachedDataSet &FPeople;
};
