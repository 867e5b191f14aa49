#pragma once

#include "exchange/ReportDataSets.h"
#include "exchange/ReportPageStore.h"
#include "exchange/ReportPainter.h"
#include "exchange/ReportTemplate.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;
class TFDConnection;
class TSettings;
class TReportPreviewWidget;
class TfrmVorelDlgLoading;
class TfrmVorelDlgMsgWithStopButton;

// The report form: the list of templates, the preview of the chosen one on
// the browser's filtered and sorted records, printing and the exports.
class TfrmVorelMainReport : public QDialog {
    Q_OBJECT
public:
    TfrmVorelMainReport(TFDConnection &connection, const TSettings &settings, QWidget *parent = nullptr);
    ~TfrmVorelMainReport() override;

    QString FsMainFormFilter;
    QString FsMainOrderBy;

    void LoadReportList();
    void OpenReportDataSets();

    // How messages reach the user (a message box unless replaced).
    std::function<void(const QString &message)> ShowMessage;

    QAction *acnPreview, *acnCancelPreview, *acnPrint, *acnPrintDialog;
    QAction *acnPageFirst, *acnPagePrev, *acnPageNext, *acnPageLast;
    QAction *acnPageWidth, *acnWholePage, *acn100Percent, *acnZoomIn, *acnZoomOut;
    QAction *acnThumbnails, *acnEditPreview, *acnClose;
    QList<QAction *> ExportActions;
    QList<QAction *> ZoomMenuActions;
    QComboBox *lcbReportList;
    TReportPreviewWidget *frxPreview;
    QLineEdit *edtCurrentPage;
    QLineEdit *edtPageCount;
    QStackedWidget *pnlPreview;

    // The pages of the last preparation.
    const TReportPageStore &Pages() const { return FPages; }
    // The template file of the preview; empty when none was loaded.
    const QString &ReportFilePath() const { return FReportFile; }

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildActions();
    void BuildLayout();
    void StartForm();
    void Preview();
    void PrepareAndShow();
    void ProgressStart();
    void ProgressStop();
    void Print(bool withDialog);
    void Export(int index);
    void EditPreview();
    void ZoomMenu(int tag);
    void UpdateStatus(int current, int count);
    QString CurrentFilePath() const;
    TReportPictureSource Pictures() const;

    TFDConnection &FConnection;
    const TSettings &FSettings;
    TReportDataSets FDataSets;
    TReportTemplate FReport;
    QString FReportFile;
    TReportPageStore FPages;
    QTimer *tmrFormShow;
    QTimer *tmrPreview;
    class LiveTexts *FTexts;
    bool FStarted = false;
    bool FCancel = false;
    bool FbNewReport = false;
    bool FbReportChanged = false;
    TfrmVorelDlgLoading *FfrmVorelDlgLoading = nullptr;
    TfrmVorelDlgMsgWithStopButton *FfrmVorelDlgMsgWithStopButton = nullptr;
};

// Shows the report form modally on the browser's clauses, 35 pixels lower
// and narrower than the main window and centred on it.
void ShowReportForm(TFDConnection &connection, const TSettings &settings, QWidget *mainWindow, const QString &where,
                    const QString &orderBy);
