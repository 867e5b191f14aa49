/*
 * Fills a ribbon group with the actions that open the lookup list editors. A local table pairs an
 * object name and a caption with a function that runs one editor and then refreshes whatever
 * depends on it. Triggering an action first checks the database, then marks the main window as
 * showing a modal form, then calls that function. Captions are set apart from the actions, once at
 * the start and again after a language change.
 */
#include "app/ui/LookupDataRibbonGroup.h"

#include "app/ui/FormVorelMain.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "editing/ui/FormVorelCollectionEditDropdownFields.h"
#include "editing/ui/FormVorelDefaultValues.h"
#include "editing/ui/FormVorelListCondition.h"
#include "editing/ui/FormVorelListLookup.h"
#include "editing/ui/FormVorelListPeople.h"
#include "editing/ui/FormVorelListQuantity.h"
#include "editing/ui/FormVorelListStatus.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/RibbonBar.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/FormVorelDlgLoading.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

#include <functional>

namespace {

// Must stay equal to the context literal in the QT_TRANSLATE_NOOP entries below: the translation
// tools collect the captions under that literal, and the run-time lookup uses this one. If they
// differ, the captions stay untranslated.
const char *const Context = "LookupDataRibbonGroup";

// Keeps the captions in the interface language.
class CaptionKeeper : public QObject {
public:
    // The watched widget becomes the parent and so deletes this object. Calling the function at
    // once supplies the first captions, as the actions are created with empty text.
    CaptionKeeper(QWidget *watched, std::function<void()> retranslate)
        : QObject(watched), FRetranslate(std::move(retranslate))
    {
        watched->installEventFilter(this);
        FRetranslate();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            FRetranslate();
        // False lets the watched widget go on to handle the event itself.
        return false;
    }

private:
    std::function<void()> FRetranslate;
};

bool databaseOpen()
{
    // The pointers are tested before the connection is touched, and the editor functions rely on
    // this check when they dereference both data modules.
    return DMVorelon && DMVorelList && DMVorelon->FDConnection1.Connected();
}

void afterListChange(TfrmVorelMain &window)
{
    // The button state is worked out afresh from the current status, so calling this after a
    // cancelled editor does no harm.
    window.SetSynchroButton(window.GetSynchroStatus());
}

// The main window's mark while an editor is shown, cleared also when it fails.
class ModalActive {
public:
    // The mark is a plain flag, not a count: two of these alive for one window would clear it as
    // soon as the first ends.
    explicit ModalActive(TfrmVorelMain &window) : FWindow(window) { FWindow.FShowModalActive = true; }
    ~ModalActive() { FWindow.FShowModalActive = false; }
    // A copy would clear the mark when destroyed, while the editor is still open.
    ModalActive(const ModalActive &) = delete;
    ModalActive &operator=(const ModalActive &) = delete;

private:
    TfrmVorelMain &FWindow;
};

} // namespace

void AddLookupDataEditors(TRibbonGroup *group, TfrmVorelMain &window)
{
    struct TEditor {
        const char *Name;
        const char *Caption;
        std::function<void()> Open;
    };
    // The functions below outlive this call, so they capture this pointer by value. The window has
    // to outlive them, which holds because it is the parent of the actions.
    TfrmVorelMain *main = &window;
    const QList<TEditor> editors{
        {"acnDataCountry", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Country"),
         [main] {
             TfrmVorelListCountry dialog(*DMVorelon, *DMVorelList, main);
             // The views are reloaded only when the dialog was accepted and also reports a rename;
             // the synchro button is updated either way.
             if (dialog.exec() == QDialog::Accepted && dialog.bRename())
                 main->RefreshActiveForm();
             afterListChange(*main);
         }},
        {"acnDataKeywords", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Keywords"),
         [main] {
             TfrmVorelListKeywords dialog(*DMVorelon, *DMVorelList, main);
             if (dialog.exec() == QDialog::Accepted)
                 main->RefreshActiveForm();
             afterListChange(*main);
         }},
        {"acnDataStatus", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Status"),
         [main] {
             // The result is null when no collection form is open. The dialog is told so before it
             // runs, and the status change is then not passed on.
             auto *browser = dynamic_cast<TfrmVorelCollection *>(main->FfrmVorelCollection);
             TfrmVorelListStatus dialog(*DMVorelon, main);
             dialog.SetCheckCustomStatus(browser != nullptr);
             if (dialog.exec() == QDialog::Accepted && browser)
                 browser->StatusListsChanged(dialog.FbShowStatusCustomFields());
             afterListChange(*main);
         }},
        {"acnDataPeople", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "People"),
         [main] {
             TfrmVorelListPeople dialog(*DMVorelon, *DMVorelList, main);
             // The result of exec is not needed, as the synchro button is updated however the
             // dialog closes.
             dialog.exec();
             afterListChange(*main);
         }},
        {"acnDataCondition", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Conditions"),
         [main] {
             TfrmVorelListCondition dialog(*DMVorelon, *DMVorelList, main);
             dialog.exec();
             afterListChange(*main);
         }},
        {"acnDataGumCondition", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Gum Conditions"),
         [main] {
             TfrmVorelListGumCondition dialog(*DMVorelon, *DMVorelList, main);
             dialog.exec();
             afterListChange(*main);
         }},
        {"acnDataQuantites", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Quantities"),
         [main] {
             TfrmVorelListQuantity dialog(*DMVorelon, *DMVorelList, main);
             dialog.exec();
             // The holdings rows follow the kinds.
             main->RefreshActiveForm();
         }},
        {"acnDefaultValues", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Default Values"),
         [main] {
             TfrmVorelDefaultValues dialog(*DMVorelon, *DMVorelList, main);
             dialog.exec();
         }},
        {"acnEditDropdownValues", QT_TRANSLATE_NOOP("LookupDataRibbonGroup", "Edit Drop-Down Values"),
         [main] {
             TfrmVorelCollectionEditDropdownFields dialog(*DMVorelon, main);
             dialog.exec();
             // Without a reported change, the reload below and its busy window are skipped.
             if (!dialog.FbDataSetRefresh())
                 return;
             TfrmVorelDlgLoading busy(main);
             busy.ShowBusy();
             DisableFormControls(main, nullptr);
             // Re-enables the controls on every way out of the function, exceptions included.
             // Declared after the busy window, the guard is destroyed first, so the controls are
             // live again before that window goes.
             const auto enable = qScopeGuard([main] { EnableFormControls(main, nullptr); });
             // The lookup data is reloaded before the views, which would otherwise be rebuilt from
             // the old values.
             DMVorelList->SetDataSetApplicationStart();
             DMVorelList->SetDataSetTagsDoDefault();
             // Both the browser and the statistics page show the renamed values.
             try {
                 if (auto *browser = dynamic_cast<TfrmVorelCollection *>(main->FfrmVorelCollection)) {
                     browser->SetDataSetFilteredBy(true);
                     browser->SetViewByStatusGrid(true);
                     browser->SetDataSetMain(true, -1);
                     main->SetSynchroButton(true);
                 }
                 // The method is called by name through the meta-object system, so it must remain
                 // a slot or invokable method there. Renaming it still compiles, but the call then
                 // fails at run time.
                 if (main->FfrmVorelStatistics)
                     QMetaObject::invokeMethod(main->FfrmVorelStatistics, "SetDataSetStatistics");
             } catch (const EError &error) {
                 UserPrompt::current().showError(error.message());
             }
         }},
    };
    // Raw caption pointers are enough here because string literals last for the whole program.
    QList<QPair<QAction *, const char *>> captions;
    for (const TEditor &editor : editors) {
        auto *action = new QAction(window.style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(), &window);
        action->setObjectName(QLatin1String(editor.Name));
        // The function is copied into the handler because the editor table is gone once this call
        // returns.
        QObject::connect(action, &QAction::triggered, &window, [main, open = editor.Open] {
            // Checked at each trigger rather than once at setup, since the connection can open or
            // close while the ribbon exists.
            if (!databaseOpen())
                return;
            // It needs a name: an unnamed temporary would be destroyed at the end of this
            // statement, before the editor opens.
            const ModalActive modal(*main);
            open();
        });
        // Dropping the first three characters swaps the prefix: acnDataCountry gives
        // btnDataCountry. A new entry needs a three-letter prefix too.
        group->AddSmallButton(action)->setObjectName(QStringLiteral("btn") + QLatin1String(editor.Name).mid(3));
        captions << qMakePair(action, editor.Caption);
    }
    // Not a leak: the group is the parent and deletes the keeper. The list is captured by value,
    // so it survives this call.
    new CaptionKeeper(group, [captions] {
        for (const auto &[action, caption] : captions)
            action->setText(QCoreApplication::translate(Context, caption));
    });
}
