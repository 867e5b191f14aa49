#pragma once

#include <QList>
#include <QWidget>

class BrowserQuantitiesView;
class CachedDataSet;
class DataSetTableModel;
class DisplayFormatDelegate;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolBar;
class RecordDetailSets;
struct TradePaneTotals;

// The bottom pane: "Linked Series", "Quantities", "Purchases", "Sales" of
// the current record and the "Cumulative Overview - Sums" of the filter.
class CollectionBottomPane : public QWidget {
    Q_OBJECT
public:
    CollectionBottomPane(RecordDetailSets &sets, BrowserQuantitiesView &quantities, CachedDataSet &cumulative,
                         CachedDataSet &cumulativeTotal, QWidget *parent = nullptr);

    enum Page { SeriesPage, QuantitiesPage, PurchasesPage, SalesPage, CumulativePage };
    QTabWidget *PC2;
    QTableView *dbgSeries;
    // "Go to Stamp": the record chosen in the series list.
    class QToolButton *btnGotoLinkedStamp;
    QTableView *dbgQuantites;
    QTableView *dbgPurchased;
    QTableView *dbgSales;
    QTableView *dbgCumulative;
    QCheckBox *chkQuantitesHide;
    QCheckBox *chkQuantitesChangeStatuses;
    QComboBox *cbCumulativeBy;
    // The pages' toolbars; the browser adds their actions.
    QToolBar *barQuantites;
    QToolBar *barPurchases;
    QToolBar *barSales;

    // The seven labels from the current linked-series row, or empty.
    void ShowLinkedSeriesDetails(bool clear);
    void ShowTotals(const TradePaneTotals &totals);
    // The grand total's rows from the totals query (closed: empty).
    void ShowCumulativeTotals();
    void SetMoneyFormat(const QString &format);
    void Retranslate();

private:
    QString cumulativeCaption(const QString &field) const;
    void showCumulativeCaptions();
    QWidget *seriesPage();
    QWidget *quantitiesPage();
    QWidget *tradePage(QTableView *&grid, const char *gridName, int totalsSet);
    QWidget *cumulativePage();

    RecordDetailSets &FSets;
    CachedDataSet &FCumulativeTotal;
    DataSetTableModel *FSeriesModel;
    DataSetTableModel *FQuantitiesModel;
    DataSetTableModel *FPurchasesModel;
    DataSetTableModel *FSalesModel;
    DataSetTableModel *FCumulativeModel;
    QList<QLabel *> FSeriesLabels;
    QList<QLineEdit *> FTotals[2];
    QList<QLabel *> FTotalCaptions[2];
    QTableWidget *vgCumulativeTotal;
    DisplayFormatDelegate *FMoneyDelegate;
    // One for each trade grid: a delegate's editor signals reach every view it serves.
    QList<DisplayFormatDelegate *> FTradeMoneyDelegates;
    DisplayFormatDelegate *FQuantityDelegate;
    QString FMoneyFormat;
};
