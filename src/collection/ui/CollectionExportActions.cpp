/*
 * Creates the export actions of a form and lists the columns a grid shows. A click takes the
 * hand-over from the browser, empties the lists its export does not use and passes the rest to the
 * opener. The steps are held by reference and looked up at each click, so an opener may be set
 * after the actions were created.
 */
#include "collection/ui/CollectionExportActions.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/ui/BrowserActionText.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

// The destructor undoes the two steps in reverse order, also when an exception leaves the handler.
class ModalExport {
public:
    explicit ModalExport(const TExportActionSteps &steps) : FSteps(steps)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (FSteps.ShowModalActive)
            FSteps.ShowModalActive(true);
    }
    ~ModalExport()
    {
        if (FSteps.ShowModalActive)
            FSteps.ShowModalActive(false);
        QApplication::restoreOverrideCursor();
    }

private:
    const TExportActionSteps &FSteps;
};

// open is a pointer to member, so the opener is fetched from steps at the click and not copied
// here. Without fields the hand-over loses MainFields and OrderBy, without details its three
// detail lists.
void AddAction(QWidget *form, const char *name, const char *caption, const TExportActionSteps &steps,
               std::function<void(const TExportHandOver &)> TExportActionSteps::*open, bool fields, bool details)
{
    auto *action = new QAction(form);
    action->setObjectName(QLatin1String(name));
    form->addAction(action);
    new BrowserActionText(action, form, caption, "QObject");
    QObject::connect(action, &QAction::triggered, form, [&steps, open, fields, details] {
        // Tested before anything visible happens: an unset step leaves the download dialog and the
        // cursor alone.
        if (!(steps.*open) || !steps.HandOver)
            return;
        if (steps.HideDownloadDialog)
            steps.HideDownloadDialog();
        // Lives to the end of the handler, so the mark covers the collecting of the hand-over as
        // well as the dialog.
        const ModalExport modal(steps);
        TExportHandOver handOver = steps.HandOver();
        if (!fields) {
            handOver.MainFields.clear();
            handOver.OrderBy.clear();
        }
        if (!details) {
            handOver.Quantities.clear();
            handOver.Purchases.clear();
            handOver.Sales.clear();
        }
        (steps.*open)(handOver);
    });
}

}

void CreateExportActions(QWidget *form, const TExportActionSteps &steps)
{
    AddAction(form, "acnExportDataToTXT", QT_TRANSLATE_NOOP("QObject", "TXT..."), steps, &TExportActionSteps::OpenText, true, true);
    AddAction(form, "acnExportDataToHTML", QT_TRANSLATE_NOOP("QObject", "HTML..."), steps, &TExportActionSteps::OpenHtml, true, false);
    AddAction(form, "acnExportImages", QT_TRANSLATE_NOOP("QObject", "Export Images..."), steps, &TExportActionSteps::OpenImages, false,
              false);
}

QStringList VisibleColumnFields(const QTableView *view)
{
    QStringList fields;
    // No view, a model of another class or a model without a data set gives an empty list.
    const auto *model = view ? qobject_cast<const DataSetTableModel *>(view->model()) : nullptr;
    if (!model || !model->DataSet())
        return fields;
    const QHeaderView *header = view->horizontalHeader();
    // Walks the positions on screen and maps each to its model column: if column 2 was dragged to
    // the front, its field comes first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column) && column < model->DataSet()->FieldCount())
            fields << model->DataSet()->FieldDef(column).Name;
    }
    return fields;
}
