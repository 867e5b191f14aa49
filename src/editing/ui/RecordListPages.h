#pragma once

#include <QWidget>

class DataSetTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class RecordEditor;

// The editor's pages over the lists below the record.

// "Keywords / Status": the linked keywords by name, and the statuses by
// group with their ticks and colour marks.
class RecordKeywordsStatusPage : public QWidget {
    Q_OBJECT
public:
    RecordKeywordsStatusPage(RecordEditor &editor, QWidget *parent = nullptr);
    // Shows the lists as the editor read them.
    void Refresh();

private:
    RecordEditor &FEditor;
    DataSetTableModel *FKeywords;
    QTreeWidget *FStatuses;
    bool FFilling = false;
};

// "Quantities": the holdings list with the status box.
class RecordQuantitiesPage : public QWidget {
    Q_OBJECT
public:
    RecordQuantitiesPage(RecordEditor &editor, QWidget *parent = nullptr);
    QTableView *tvQuantites;
    QCheckBox *chkQuantitesChangeStatuses;

signals:
    void AddRequested();
    void EditRequested();
};

// "Purchases / Sales": both grids, totals and averages.
class RecordTradesPage : public QWidget {
    Q_OBJECT
public:
    RecordTradesPage(RecordEditor &editor, QWidget *parent = nullptr);
    void ShowTotals();
    QTableView *tvPurchased;
    QTableView *tvSales;

signals:
    void AddRequested(bool purchase);
    void EditRequested(bool purchase);

private:
    RecordEditor &FEditor;
    QList<QLineEdit *> FTotals;
};
