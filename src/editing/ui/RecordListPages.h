#pragma once

#include <QWidget>

class DataSetTableModel;
class DisplayFormatDelegate;
class GridFooter;
class TImageList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class RecordEditor;
class TDMVorelList;
class TDMVorelon;

// The editor's pages over the lists below the record.

// "Keywords / Status": the linked keywords by name, and the statuses by
// group with their ticks and colour marks.
class RecordKeywordsStatusPage : public QWidget {
    Q_OBJECT
public:
    RecordKeywordsStatusPage(RecordEditor &editor, QWidget *parent = nullptr);
    // Shows the lists as the editor read them.
    void Refresh();
    // "Tag Keywords": the keyword dialog, then the links become the choice.
    void TagKeywords();

private:
    static const TImageList &statusMarks();

    RecordEditor &FEditor;
    DataSetTableModel *FKeywords;
    QTreeWidget *FStatuses;
    bool FFilling = false;
};

// "Quantities": the holdings list with the status box.
class RecordQuantitiesPage : public QWidget {
    Q_OBJECT
public:
    RecordQuantitiesPage(RecordEditor &editor, TDMVorelList &lists, QWidget *parent = nullptr);
    QTableView *tvQuantites;
    QCheckBox *chkQuantitesChangeStatuses;
    // Money columns in the display format of the settings.
    void ApplyValueFormats();

signals:
    void AddRequested();
    void EditRequested();
    // The grid's factory layout (1 holdings, 2 purchases, 3 sales).
    void RestoreDefaultsRequested(int grid);

private:
    DisplayFormatDelegate *FMoney;
};

// "Purchases / Sales": both grids, totals and averages.
class RecordTradesPage : public QWidget {
    Q_OBJECT
public:
    RecordTradesPage(RecordEditor &editor, TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
    // The totals, averages and both footers.
    void ShowTotals();
    void ApplyValueFormats();
    QTableView *tvPurchased;
    QTableView *tvSales;

signals:
    void AddRequested(bool purchase);
    void EditRequested(bool purchase);
    void RestoreDefaultsRequested(int grid);

private:
    RecordEditor &FEditor;
    QList<QLineEdit *> FTotals;
    // Money columns of both grids; the sums among them take no typing.
    QList<DisplayFormatDelegate *> FMoney;
    GridFooter *FPurchaseFooter = nullptr;
    GridFooter *FSaleFooter = nullptr;
};
