/*
 * Leads the user through four pages: account name, lists to import, progress and result.
 * btnNextClick wraps the work of the first two pages in common set-up, error display and clean-up.
 * checkAccount fills FAccount and the list boxes, and importLists later reads both to run the
 * import. FRun is shared with the import and carries the stop flags and record counts. The work
 * runs inside the click handler, so progress callbacks process events to keep the window alive,
 * and stopping is only a flag the running work has to notice.
 */
#include "online/ui/FormVorelImportFromColnectAccount.h"

#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "framework/ServerChecks.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/LeastWindowSize.h"
#include "online/ui/FormVorelMapCatalogCodes.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer, so a widget can be created, named and stored in its member in one
// expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QProgressBar *bar(QWidget *parent, const char *name)
{
    auto *b = named(new QProgressBar(parent), name);
    b->setTextVisible(false);
    return b;
}

// The range is set first because QProgressBar ignores a value outside it: going from 10 to 200
// records, a position of 50 would be dropped if it were set before the range. The label then reads
// 50/200. A total of 0 makes the range 0 to 0, which Qt draws as a busy bar.
void advance(QProgressBar *progress, QLabel *counter, int position, int total)
{
    progress->setRange(0, total);
    progress->setValue(position);
    counter->setText(QString::number(position) + QLatin1Char('/') + QString::number(total));
}

// The first index is the kind, 0 for stamps and 1 for philatelic products; the second is the list.
// The order must match the list numbers used by ColnectListCaption and FAccount.Lists. Should
// ColnectListCount grow, the entries not filled in here would be null.
const char *const ListBoxNames[2][ColnectListCount] = {
    {"chkCollection", "chkWish", "chkSwap", "chkSell"},
    {"chkPPCollection", "chkPPWish", "chkPPSwap", "chkPPSell"},
};

} // namespace

TfrmVorelImportFromColnectAccount::TfrmVorelImportFromColnectAccount(TDMVorelon &vorelon, TDMVorelList &lists,
                                                                     TSettings &settings, TColnectGet get,
                                                                     QWidget *parent)
    : WebWizardFrame(vorelon, parent), FLists(lists), FSettings(settings), FGet(std::move(get))
{
    setObjectName(QStringLiteral("frmVorelImportFromColnectAccount"));
    setWindowTitle(tr("Import from Colnect"));
    // The order of these calls fixes the page numbers 0 to 3 that showPage and btnNextClick rely
    // on.
    PC1->addWidget(createAccountPage());
    PC1->addWidget(createListsPage());
    PC1->addWidget(createImportPage());
    PC1->addWidget(createResultPage());
    addButtonBar();
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    // On the first page Back does nothing, as page -1 does not exist.
    connect(btnBack, &QPushButton::clicked, this, [this] {
        if (PC1->currentIndex() != 0)
            showPage(PC1->currentIndex() - 1);
    });
    dbeColnectUsername->setText(FSettings.ColnectUsername.trimmed());
    showPage(0);
    // A list caption grows with its count and privacy note: the window grows with it.
    KeepLeastWindowSize(this, QSize(520, 400), TLeastSizeKind::Minimum);
}

QWidget *TfrmVorelImportFromColnectAccount::createAccountPage()
{
    auto *page = new QWidget;
    dbeColnectUsername = named(new QLineEdit(page), "dbeColnectUsername");
    dbeColnectUsername->installEventFilter(this);
    labProgress = named(new QLabel(tr("Getting user's information. "), page), "labProgress");
    ProgressBar1 = bar(page, "ProgressBar1");
    // Room for one step per list of both kinds. checkAccount's callback adds 1 at a time.
    ProgressBar1->setRange(0, 2 * ColnectListCount);
    labProgress->hide();
    ProgressBar1->hide();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Colnect Username (Member Login):"), page));
    layout->addWidget(dbeColnectUsername);
    layout->addWidget(labProgress);
    layout->addWidget(ProgressBar1);
    layout->addStretch(1);
    return page;
}

QWidget *TfrmVorelImportFromColnectAccount::createListsPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    for (int kind = 0; kind < 2; ++kind) {
        auto *box = new QGroupBox(page);
        // A reference to the member pointer, so the assignment below fills chkStamps on the first
        // pass and chkPhilatelicProducts on the second.
        QCheckBox *&group = kind == 0 ? chkStamps : chkPhilatelicProducts;
        group = named(new QCheckBox(ResString(kind == 0 ? rsStamps : rsPhilatelicProducts), box),
                      kind == 0 ? "chkStamps" : "chkPhilatelicProducts");
        group->setChecked(true);
        auto *lists = new QVBoxLayout(box);
        lists->addWidget(group);
        for (int list = 0; list < ColnectListCount; ++list) {
            chkLists[kind][list] = named(new QCheckBox(ColnectListCaption(list), box), ListBoxNames[kind][list]);
            chkLists[kind][list]->setChecked(true);
            lists->addWidget(chkLists[kind][list]);
            // Connected after the box has got its first tick, so building the page does not run
            // listTicked.
            connect(chkLists[kind][list], &QCheckBox::toggled, this, [this, kind] { listTicked(kind); });
        }
        // Connected only once the list boxes of this kind exist, because groupTicked walks through
        // all of them and would otherwise meet pointers not yet set.
        connect(group, &QCheckBox::toggled, this, [this, kind] { groupTicked(kind); });
        layout->addWidget(box, 0, kind);
    }
    auto *parameters = new QGroupBox(tr("Import parameters"), page);
    chkParAdditionalImages = named(new QCheckBox(tr("Import Additional Images"), parameters), "chkParAdditionalImages");
    chkParImportStatuses = named(new QCheckBox(tr("Import system statuses (Collection, Wish, Swap, Sell)"), parameters),
                                 "chkParImportStatuses");
    chkParChangeSystemStatuses = named(new QCheckBox(tr("Change system statuses if record already exists"), parameters),
                                       "chkParChangeSystemStatuses");
    btnCatalogFieldsMapping = named(new QPushButton(tr("Additional Catalog Codes..."), parameters), "btnCatalogFieldsMapping");
    for (QCheckBox *box : {chkParAdditionalImages, chkParImportStatuses, chkParChangeSystemStatuses})
        box->setChecked(true);
    auto *choices = new QVBoxLayout(parameters);
    choices->addWidget(chkParAdditionalImages);
    choices->addWidget(chkParImportStatuses);
    choices->addWidget(chkParChangeSystemStatuses);
    choices->addWidget(btnCatalogFieldsMapping);
    connect(btnCatalogFieldsMapping, &QPushButton::clicked, this, [this] {
        // The dialog works on FSettings, the same object importLists reads the mapping from when
        // the import starts.
        TfrmVorelMapCatalogCodes mapping(FSettings, this);
        mapping.exec();
    });
    layout->addWidget(parameters, 1, 0, 1, 2);
    return page;
}

// The upper bar and label follow the list being imported, the lower ones the whole import.
QWidget *TfrmVorelImportFromColnectAccount::createImportPage()
{
    auto *page = new QWidget;
    labPage31 = named(new QLabel(page), "labPage31");
    ProgressBar2 = bar(page, "ProgressBar2");
    labParAA = named(new QLabel(page), "labParAA");
    ProgressBar3 = bar(page, "ProgressBar3");
    labParBB = named(new QLabel(page), "labParBB");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(labPage31);
    layout->addWidget(ProgressBar2);
    layout->addWidget(labParAA);
    layout->addWidget(new QLabel(tr("Importing user's data (Total)"), page));
    layout->addWidget(ProgressBar3);
    layout->addWidget(labParBB);
    layout->addStretch(1);
    return page;
}

// Both labels are written again before the page is shown, by importLists after success or by
// btnNextClick after a stop.
QWidget *TfrmVorelImportFromColnectAccount::createResultPage()
{
    auto *page = new QWidget;
    labPage41 = named(new QLabel(ResString(rsImportSuccessfullyFinished), page), "labPage41");
    labPage42 = named(new QLabel(page), "labPage42");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(labPage41);
    layout->addWidget(labPage42);
    layout->addStretch(1);
    return page;
}

void TfrmVorelImportFromColnectAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dbeColnectUsername->setFocus();
}

bool TfrmVorelImportFromColnectAccount::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeColnectUsername && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (btnNext->isEnabled())
                btnNext->click();
            // Return is swallowed even while Next is disabled; otherwise it would go on to the
            // edit and the dialog, where it could press a default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The titles are only marked for translation in the table and translated when shown. The page must
// be 0 to 3, since the index is not checked.
void TfrmVorelImportFromColnectAccount::showPage(int page)
{
    static const char *titles[] = {QT_TR_NOOP("User's information"), QT_TR_NOOP("Search results"),
                                   QT_TR_NOOP("Importing user's data"), QT_TR_NOOP("Import result")};
    PC1->setCurrentIndex(page);
    labPageTitle->setText(tr(titles[page]));
}

void TfrmVorelImportFromColnectAccount::groupTicked(int kind)
{
    const bool ticked = (kind == 0 ? chkStamps : chkPhilatelicProducts)->isChecked();
    for (QCheckBox *box : chkLists[kind]) {
        // With signals on, clearing the first of four ticked boxes would run listTicked, which
        // would tick the group again because three are still on.
        const QSignalBlocker quiet(box);
        box->setChecked(ticked);
    }
}

// The group is ticked as soon as one of its lists is, so ticking Swap alone ticks it too. Its
// signals are blocked because groupTicked would then tick every other list of the kind as well.
void TfrmVorelImportFromColnectAccount::listTicked(int kind)
{
    bool any = false;
    for (const QCheckBox *box : chkLists[kind])
        any = any || box->isChecked();
    QCheckBox *group = kind == 0 ? chkStamps : chkPhilatelicProducts;
    const QSignalBlocker quiet(group);
    group->setChecked(any);
}

void TfrmVorelImportFromColnectAccount::btnNextClick()
{
    // Asks again for as long as the user chooses Retry. Any other answer leaves before the step
    // has begun, so there is nothing to undo.
    while (!IsCatalogServerAvailable()) {
        if (UserPrompt::current().askOkRetry(ResString(rsColnectsServerTemporarily)) != UserPrompt::Answer::Retry)
            return;
    }
    beginStep();
    // Cancel stays off during the account check; importLists switches it on once the import page
    // is shown.
    btnCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // FRun outlives a single step, so marks left by an earlier one are cleared here. A stop flag
    // still set would otherwise count against the new step.
    FRun.FstDeletedIDs.clear();
    FbDownloading = true;
    FRun.FForcedStop = false;
    FRun.FForcedStopCommitted = false;
    try {
        if (PC1->currentIndex() == 0)
            checkAccount();
        else if (PC1->currentIndex() == 1)
            importLists();
    } catch (const EError &error) {
        // The error ends the work but not this method: the clean-up below still runs, and the user
        // can try again from the page now shown.
        UserPrompt::current().showError(error.message());
    }
    FRun.FstDeletedIDs.clear();
    // A committed stop ends on the result page as well. It reports FiRecApplyCount, whereas a
    // completed import reports FiRecInsertCount.
    if (FRun.FForcedStopCommitted) {
        labPage41->setText(ResString(rsImportCancelled));
        labPage42->setText(QString::number(FRun.FiRecApplyCount) + QLatin1Char(' ') + ResString(rsRecordsInserted));
        showPage(3);
    }
    endStep();
    // Override cursors stack in Qt, so this must pair with the one set above, or the wait cursor
    // would remain.
    QApplication::restoreOverrideCursor();
}

void TfrmVorelImportFromColnectAccount::checkAccount()
{
    if (dbeColnectUsername->text().trimmed().isEmpty()) {
        // A blank name still goes through the common check, but without callbacks and with its
        // outcome ignored. The user stays on this page with the cursor in the name field.
        CheckColnectAccount(dbeColnectUsername->text(), FGet, {}, {}, FAccount);
        dbeColnectUsername->setFocus();
        return;
    }
    // The name is written back in the form ColnectAccountName gives it, so the field shows exactly
    // what is looked up.
    dbeColnectUsername->setText(ColnectAccountName(dbeColnectUsername->text()));
    labProgress->show();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Hides the progress on each way out, also when one of the callbacks or the check itself
    // throws.
    const auto hideProgress = qScopeGuard([this] {
        labProgress->hide();
        ProgressBar1->hide();
    });
    const TColnectAccountOutcome outcome = CheckColnectAccount(
        dbeColnectUsername->text(), FGet,
        [this] {
            // A failure raises and ends the step: without the catalogue's
            // countries and keywords the items would come in without them.
            if (FLists.VAPIUpdateLookupData)
                FLists.VAPIUpdateLookupData(true);
        },
        [this] {
            // The check blocks this handler, so events are processed here to let the bar repaint.
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            QCoreApplication::processEvents();
        },
        FAccount);
    if (outcome == TColnectAccountOutcome::Found) {
        for (int kind = 0; kind < 2; ++kind)
            for (int list = 0; list < ColnectListCount; ++list) {
                const TColnectList &read = FAccount.Lists[kind][list];
                chkLists[kind][list]->setText(ColnectListBoxCaption(list, read.Total, read.Private));
                // Signals stay on here so that listTicked brings the group box in line. Totals of
                // 0, 0, 5 and 0 leave only the third list and the group ticked; four zeros untick
                // the group too.
                chkLists[kind][list]->setChecked(read.Total > 0);
            }
        showPage(1);
    } else if (outcome == TColnectAccountOutcome::Cancelled) {
        FRun.FForcedStop = true;
    }
}

void TfrmVorelImportFromColnectAccount::importLists()
{
    // The ticks are copied before the import starts, so it works from fixed choices while events
    // are being processed.
    TColnectImportChoices choices;
    for (int kind = 0; kind < 2; ++kind)
        for (int list = 0; list < ColnectListCount; ++list)
            choices.Ticked[kind][list] = chkLists[kind][list]->isChecked();
    choices.AdditionalImages = chkParAdditionalImages->isChecked();
    choices.ImportStatuses = chkParImportStatuses->isChecked();
    choices.ChangeSystemStatuses = chkParChangeSystemStatuses->isChecked();
    choices.Mapping = TCatalogCodeMapping::FromSettings(FSettings);
    TColnectImportProgress progress;
    // Each new list sets the upper bar back to 0 of its own total; the lower bar keeps counting
    // across lists.
    progress.ListStarted = [this](const QString &caption, int total) {
        labPage31->setText(caption);
        advance(ProgressBar2, labParAA, 0, total);
    };
    progress.Advanced = [this](int listPosition, int listTotal, int position, int total) {
        advance(ProgressBar2, labParAA, listPosition, listTotal);
        advance(ProgressBar3, labParBB, position, total);
    };
    // Lets the window repaint and a click on Cancel arrive while the import is running.
    progress.ProcessEvents = [] { QCoreApplication::processEvents(); };
    ColnectAccountImport import(FVorelon, FLists, FRun, FGet, progress);
    bool pageShown = false;
    // The page and Cancel come only once there is something to import.
    const auto started = [&] {
        if (pageShown)
            return;
        pageShown = true;
        showPage(2);
        btnCancel->setEnabled(true);
        QCoreApplication::processEvents();
    };
    // The import gets a copy, so FAccount keeps what checkAccount read and the step can be run
    // again from it.
    TColnectAccountLists account = FAccount;
    // Ticked lists of 120 and 30 items give 150, shown as 0/150. If nothing is ticked or the
    // ticked lists are empty, the total is 0 and the progress page is not opened, though Import is
    // still called.
    int total = 0;
    for (int kind = 0; kind < 2; ++kind)
        for (int list = 0; list < ColnectListCount; ++list)
            if (choices.Ticked[kind][list])
                total += account.Lists[kind][list].Total;
    if (total > 0) {
        started();
        advance(ProgressBar3, labParBB, 0, total);
    }
    // Leaves the success texts unset. After a committed stop btnNextClick shows the result page
    // with the cancelled message instead.
    if (!import.Import(account, choices) || FRun.FForcedStopCommitted)
        return;
    // Fills both bars to the end even if the last reported positions fell short of the totals.
    ProgressBar2->setValue(ProgressBar2->maximum());
    ProgressBar3->setValue(ProgressBar3->maximum());
    labPage41->setText(ResString(rsImportSuccessfullyFinished));
    labPage42->setText(QString::number(FRun.FiRecInsertCount) + QLatin1Char(' ') + ResString(rsRecordsInserted));
    showPage(3);
}

// Interrupts nothing by itself: the running work has to look at the flag. btnNextClick clears it
// when the next step starts.
void TfrmVorelImportFromColnectAccount::requestStop()
{
    FRun.FForcedStop = true;
}

// Goes by the apply count, the figure shown after a cancelled import, so records written before a
// stop count too.
bool TfrmVorelImportFromColnectAccount::wroteRecords() const
{
    return FRun.FiRecApplyCount > 0;
}
