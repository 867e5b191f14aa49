#pragma once

#include "collection/ViewExportOutputs.h"

#include <QObject>

#include <functional>

class QAction;
class QWidget;

// What the view exports and printouts need of the browser.
struct TViewExportSteps {
    std::function<TViewTexts()> ActiveView;
    // The active view's texts as its printout shows them; ActiveView when unset.
    std::function<TViewTexts()> PrintedView;
    // The cumulative grid's texts, its sets opened first when they are not.
    std::function<TViewTexts()> CumulativeView;
    // The grid's painting held back (true) and resumed (false).
    std::function<void(bool suspended)> SuspendGrid;
    // Set by a bulk status change: the next export reloads the records first.
    bool *RefreshMainDataSet = nullptr;
    // Set while an export runs.
    bool *Exporting = nullptr;
    // Reloads the main query with the form's controls disabled.
    std::function<void()> ReloadMain;
    // The main window's writers and printer.
    TViewExportOutputs Outputs;
    // The chosen file, empty when cancelled; a file dialog when unset.
    std::function<QString(const QString &filter, const QString &preset)> AskSaveFileName;
};

// The browser's exports of its active view ("Export to HTML", "Export to
// XML", "Export to Excel (*.xlsx)", "Export to JPG Image", "Export to BMP
// Image") and its printouts ("Print Current View", "Print Cumulative View").
class CollectionViewExportActions : public QObject {
    Q_OBJECT
public:
    CollectionViewExportActions(QWidget *form, TViewExportSteps &steps);

    void Export(TViewFileFormat format);
    void PrintCurrentView();
    void PrintCumulativeView();
    void Retranslate();

protected:
    // The captions follow a language switch of the form.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString askFileName(TViewFileFormat format) const;

    QWidget *FForm;
    TViewExportSteps &FSteps;
    QList<QPair<QAction *, const char *>> FTexts;
};
