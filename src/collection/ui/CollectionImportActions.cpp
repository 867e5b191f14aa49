/*
 * Builds the two import actions of a form and runs each chosen import under the same guard. A
 * trigger first stops if its wizard hook is unset or a download is running, then opens the wizard
 * inside a ModalImport scope, and asks for a refresh only after that scope has closed. The hooks
 * are looked up at each trigger, so they may be assigned after the actions exist.
 */
#include "collection/ui/CollectionImportActions.h"

#include "framework/ui/BrowserActionText.h"

#include <QAction>
#include <QWidget>

namespace {

// Sets the modal marks and takes the data controls off for the wizard's
// lifetime; the destructor undoes both, also when the wizard fails.
class ModalImport {
public:
    ModalImport(const TImportActionSteps &steps, bool databaseManage) : FSteps(steps), FDatabaseManage(databaseManage)
    {
        if (FSteps.ShowModalActive)
            FSteps.ShowModalActive(true, FDatabaseManage);
        if (FDatabaseManage && FSteps.DataControls)
            FSteps.DataControls(false);
    }
    ~ModalImport()
    {
        // Undone in reverse: the data controls come back on before the modal mark is cleared.
        if (FDatabaseManage && FSteps.DataControls)
            FSteps.DataControls(true);
        if (FSteps.ShowModalActive)
            FSteps.ShowModalActive(false, FDatabaseManage);
    }

private:
    const TImportActionSteps &FSteps;
    bool FDatabaseManage;
};

// Returns true when the caller must stop, even if no hook is set to bring the download forward; an
// unset DownloadInProgress counts as no download.
bool downloadTakesPrecedence(const TImportActionSteps &steps)
{
    if (!steps.DownloadInProgress || !steps.DownloadInProgress())
        return false;
    if (steps.BringDownloadForward)
        steps.BringDownloadForward();
    return true;
}

QAction *makeAction(QWidget *form, const char *name, const char *caption)
{
    auto *action = new QAction(form);
    action->setObjectName(QLatin1String(name));
    form->addAction(action);
    // The context "QObject" must match the one in the callers' QT_TRANSLATE_NOOP, or the caption
    // finds no translation.
    new BrowserActionText(action, form, caption, "QObject");
    return action;
}

} // namespace

void CreateImportActions(QWidget *form, const TImportActionSteps &steps)
{
    QAction *text = makeAction(form, "acnImportDataFromTXT", QT_TRANSLATE_NOOP("QObject", "From Text File (CSV)"));
    QObject::connect(text, &QAction::triggered, form, [&steps] {
        if (!steps.OpenTextImport || downloadTakesPrecedence(steps))
            return;
        // Declared outside the inner block so the result outlives the modal marks: a refresh with
        // the data controls still off would come too early.
        int stored = 0;
        {
            const ModalImport modal(steps, false);
            stored = steps.OpenTextImport();
        }
        if (stored > 0 && steps.RefreshAfterImport)
            steps.RefreshAfterImport();
    });
    QAction *database = makeAction(form, "acnImportDataFromDatabase", QT_TRANSLATE_NOOP("QObject", "From Vorelia Database"));
    QObject::connect(database, &QAction::triggered, form, [&steps] {
        if (!steps.OpenDatabaseImport || downloadTakesPrecedence(steps))
            return;
        bool needRefresh = false;
        {
            const ModalImport modal(steps, true);
            needRefresh = steps.OpenDatabaseImport();
        }
        if (needRefresh && steps.RefreshAfterImport)
            steps.RefreshAfterImport();
    });
}
