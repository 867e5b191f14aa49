#pragma once

#include "collection/CollectionFilterState.h"
#include "exchange/StatisticsDataSet.h"
#include "exchange/ViewExport.h"
#include "framework/ui/TarnTDI.h"

#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class TFDConnection;
class TSettings;
class TStatisticsChart;
class TStatisticsTableView;

// The statistics page: the records that pass its filter summarised by one
// "View by" dimension, as a chart ("Diagram") and as a banded table with
// footer sums ("Cumulative Overview").
class TfrmVorelStatistics : public TTarnTDIChildForm {
    Q_OBJECT
    Q_PROPERTY(QWidget *FNavBarControl MEMBER FNavBarControl)
    Q_PROPERTY(QObject *FNavBar MEMBER FNavBar)
public:
    TfrmVorelStatistics(TFDConnection &connection, TSettings &settings, QWidget *parent = nullptr);
    ~TfrmVorelStatistics() override;

    Q_INVOKABLE void FormActivate(bool AForceRefresh);
    Q_INVOKABLE void SetScrollbarMode() {}
    // Reloads the rows for the current dimension and filter.
    Q_INVOKABLE void SetDataSetStatistics();
    void SetCurrencyFormat();

    QWidget *FNavBarControl = nullptr;
    QObject *FNavBar = nullptr;
    QWidget *pnlNavBarControl() const { return pnlNavBar; }
    // Asked before a view export writes over nothing; tests answer it.
    std::function<QString(const QString &filter, const QString &fileName)> AskSaveFileName;

    QAction *acnViewBar, *acnViewColumn, *acnViewLine, *acnViewPie, *acnClearFilter, *acnPrintPreview,
        *acnExportViewXLSX, *acnExportViewXML, *acnExportViewHTML;

protected:
    void FormShow() override;

private:
    void CreateControls();
    void CreateActions();
    void RunBehindLoading(const std::function<void()> &work);
    void SetViewByLayout();
    void SetChartSeries();
    void ShowTable();
    void SetDiagram(int diagram);
    void ManageGeneralSettings(bool load);
    void ClearFilter();
    void ExportView(TViewExportFormat format);
    void PrintPreview();

    TFDConnection &FConnection;
    TSettings &FSettings;
    TStatisticsDataSet FData;
    CollectionFilterState FFilter;
    QString FDatabaseName;
    QString FLastExportName;
    bool FFormShow = false;

    QPointer<QWidget> pnlNavBar;
    QComboBox *cbViewBy, *cbViewByValue, *cbViewByPeopleValue, *parItemsPerPage, *parSortBy;
    QCheckBox *parShowUndefined;
    QLineEdit *edtSearch;
    QTabWidget *PC1;
    TStatisticsChart *tvStatisticsChart;
    TStatisticsTableView *dbgStatisticsDetailsTable;
};
