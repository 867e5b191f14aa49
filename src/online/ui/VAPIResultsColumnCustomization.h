#pragma once

#include <QListWidget>

class QTableView;

// The results table's column customization window: a tick per captioned
// column, shown or hidden at once; the table's layout keeps the choice.
class VAPIResultsColumnCustomization : public QListWidget {
    Q_OBJECT
public:
    VAPIResultsColumnCustomization(QTableView *table, QWidget *parent);

    // Lists the columns in their shown order, ticked when shown.
    void Fill();

signals:
    void Closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QTableView *FTable;
};
