/*
 * Replaces one text by another in the ticked fields of a chosen set of records, with a progress
 * display and a way to stop. btnReplaceClick checks the input and packs it into a request;
 * runReplacement has FindAndReplace open the candidates, change them row by row and save them at
 * the end. The run stays on the GUI thread and pumps events now and then, so a click on Close can
 * arrive in the middle of it. FbEditing tells reject() that a run is active, and FForcedStop
 * carries the stop back to the loop.
 */
#include "editing/ui/FormVorelCollectionFindAndReplace.h"

#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Radio buttons with the same parent exclude one another, so the group box passed as parent
// decides which buttons form one choice.
QRadioButton *radio(QWidget *parent, QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    // Without this, Enter in the Find or Replace box could click a button of the dialog.
    made->setAutoDefault(false);
    return made;
}

}

// fieldParameters is kept as a reference and read again at each showing, so it must outlive the
// dialog. The hand-over is copied, so later changes to the caller's object don't reach this one.
TfrmVorelCollectionFindAndReplace::TfrmVorelCollectionFindAndReplace(TDMVorelon &vorelon,
                                                                     const CachedDataSet &fieldParameters,
                                                                     const FindAndReplaceHandOver &handOver,
                                                                     QWidget *parent)
    : QDialog(parent), FEditor(vorelon), FFieldParameters(fieldParameters), FHandOver(handOver)
{
    setObjectName(QStringLiteral("frmVorelCollectionFindAndReplace"));
    setWindowTitle(tr("Find And Replace"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *layout = new QGridLayout(this);
    auto *heading = new QLabel(tr("Replace Parameters"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading, 0, 0, 1, 2);
    auto *note = new QLabel(
        tr("IMPORTANT NOTE: Before use we strongly suggest that you read the manual and create a backup of the current database."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note, 1, 0, 1, 2);

    auto *scopes = new QGroupBox(tr("Records for Replace"), this);
    auto *scopeLayout = new QVBoxLayout(scopes);
    rbPar11 = radio(scopes, scopeLayout, "rbPar11", tr("Main Form Records"));
    rbPar12 = radio(scopes, scopeLayout, "rbPar12", tr("All Records"));
    rbPar13 = radio(scopes, scopeLayout, "rbPar13", tr("Selected Records"));
    layout->addWidget(scopes, 2, 0);
    auto *types = new QGroupBox(tr("Replace Type"), this);
    auto *typeLayout = new QVBoxLayout(types);
    // The captions are patterns in which A stands for the searched text: %A% matches it anywhere,
    // A% at the beginning and %A at the end. btnReplaceClick maps them to Contains, BeginsWith and
    // EndsWith.
    rbPar21 = radio(types, typeLayout, "rbPar21", QStringLiteral("%A%"));
    rbPar22 = radio(types, typeLayout, "rbPar22", QStringLiteral("A%"));
    rbPar23 = radio(types, typeLayout, "rbPar23", QStringLiteral("%A"));
    layout->addWidget(types, 2, 1);

    auto *texts = new QGroupBox(tr("Replace Text"), this);
    auto *textLayout = new QGridLayout(texts);
    textLayout->addWidget(new QLabel(tr("Find:"), texts), 0, 0);
    dbeFind = new QLineEdit(texts);
    dbeFind->setObjectName(QStringLiteral("dbeFind"));
    textLayout->addWidget(dbeFind, 0, 1);
    textLayout->addWidget(new QLabel(tr("Replace:"), texts), 1, 0);
    dbeReplace = new QLineEdit(texts);
    dbeReplace->setObjectName(QStringLiteral("dbeReplace"));
    textLayout->addWidget(dbeReplace, 1, 1);
    layout->addWidget(texts, 3, 0, 1, 2);

    auto *fields = new QGroupBox(tr("Select Fields"), this);
    auto *fieldLayout = new QGridLayout(fields);
    grdFieldList = new QListWidget(fields);
    grdFieldList->setObjectName(QStringLiteral("grdFieldList"));
    grdFieldList->setVerticalScrollBarPolicy(GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff
                                                                                            : Qt::ScrollBarAsNeeded);
    fieldLayout->addWidget(grdFieldList, 0, 0, 1, 3);
    btnSelect = button(fields, "btnSelect", tr("Select All"));
    btnUnselect = button(fields, "btnUnselect", tr("Unselect All"));
    fieldLayout->addWidget(btnSelect, 1, 0);
    fieldLayout->addWidget(btnUnselect, 1, 1);
    layout->addWidget(fields, 4, 0, 1, 2);

    labProgress = new QLabel(tr("Replacing..."), this);
    labProgress->setObjectName(QStringLiteral("labProgress"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    labProgressCount = new QLabel(QStringLiteral("0"), this);
    labProgressCount->setObjectName(QStringLiteral("labProgressCount"));
    auto *progress = new QHBoxLayout;
    progress->addWidget(labProgress);
    progress->addWidget(ProgressBar, 1);
    progress->addWidget(labProgressCount);
    layout->addLayout(progress, 5, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    btnReplace = button(this, "btnReplace", tr("Replace"));
    btnClose = button(this, "btnClose", tr("Close"));
    buttons->addWidget(btnReplace);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons, 6, 0, 1, 2);
    resize(520, 640);

    connect(btnSelect, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(btnUnselect, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(btnReplace, &QPushButton::clicked, this, &TfrmVorelCollectionFindAndReplace::btnReplaceClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmVorelCollectionFindAndReplace::reject);
}

// Every showing starts afresh: flags, scope, type, texts and field ticks from the last use are
// dropped.
void TfrmVorelCollectionFindAndReplace::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FbEditing = false;
    FForcedStop = false;
    rbPar11->setChecked(true);
    rbPar21->setChecked(true);
    // The text is built from the plain caption, not from the button's present text, so repeated
    // showings don't pile up counts. With 120 records the second button reads "All Records (120)".
    const auto counted = [](QRadioButton *button, const QString &caption, qint64 count) {
        button->setText(caption + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    };
    counted(rbPar11, tr("Main Form Records"), FHandOver.FiMainFormItems);
    counted(rbPar12, tr("All Records"), FHandOver.FiAllItems);
    counted(rbPar13, tr("Selected Records"), FHandOver.FiSelectedItems);
    rbPar13->setEnabled(FHandOver.FiSelectedItems != 0);
    dbeFind->clear();
    dbeReplace->clear();
    showProgress(false);
    buildFieldList();
    SetLabelHints(this);
    SetControlHints(this);
}

void TfrmVorelCollectionFindAndReplace::buildFieldList()
{
    grdFieldList->clear();
    const int name = FFieldParameters.FieldIndex(QStringLiteral("ParameterName"));
    const int column = FFieldParameters.FieldIndex(QStringLiteral("ParameterFieldName"));
    // With the parameter set closed or one of its two columns absent, the list stays empty, and
    // btnReplaceClick then refuses to run for lack of a field.
    if (!FFieldParameters.Active() || name < 0 || column < 0)
        return;
    for (int row = 0; row < FFieldParameters.RecordCount(); ++row) {
        auto *item = new QListWidgetItem(FFieldParameters.ValueAt(row, name).toString(), grdFieldList);
        // The user sees the parameter name; the column name travels hidden in the item and is what
        // the request receives.
        item->setData(Qt::UserRole, FFieldParameters.ValueAt(row, column).toString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    grdFieldList->setCurrentRow(0);
}

void TfrmVorelCollectionFindAndReplace::tickAll(bool ticked)
{
    for (int row = 0; row < grdFieldList->count(); ++row)
        grdFieldList->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Replace disappears during a run, so the events pumped there can't start a second run inside the
// first. Close stays visible because it is the way to stop.
void TfrmVorelCollectionFindAndReplace::showProgress(bool shown)
{
    labProgress->setVisible(shown);
    ProgressBar->setVisible(shown);
    labProgressCount->setVisible(shown);
    btnReplace->setVisible(!shown);
}

void TfrmVorelCollectionFindAndReplace::btnReplaceClick()
{
    FindAndReplaceRequest request;
    // Both texts lose their outer spaces, so " red " searches for "red". A blank replacement is
    // refused too, which means this dialog can't be used to delete a text.
    request.find = dbeFind->text().trimmed();
    request.replace = dbeReplace->text().trimmed();
    if (request.find.isEmpty() || request.replace.isEmpty()) {
        UserPrompt::current().showWarning(ResString(rsPleaseDoNotLeaveTheFieldEmpty));
        (request.find.isEmpty() ? dbeFind : dbeReplace)->setFocus();
        return;
    }
    for (int row = 0; row < grdFieldList->count(); ++row)
        if (grdFieldList->item(row)->checkState() == Qt::Checked)
            request.fields << grdFieldList->item(row)->data(Qt::UserRole).toString();
    if (request.fields.isEmpty()) {
        UserPrompt::current().showWarning(ResString(rsNoFieldsSelected));
        return;
    }
    // Main form records are the fallback when neither of the other two buttons is checked; the
    // type below falls back to Contains in the same way.
    request.scope = rbPar12->isChecked()   ? TReplaceScope::AllRecords
                    : rbPar13->isChecked() ? TReplaceScope::SelectedRecords
                                           : TReplaceScope::MainFormRecords;
    request.type = rbPar22->isChecked()   ? TReplaceType::BeginsWith
                   : rbPar23->isChecked() ? TReplaceType::EndsWith
                                          : TReplaceType::Contains;
    // The filter and the selected IDs are passed whatever the scope is; request.scope says which
    // records are meant.
    request.mainFormFilter = FHandOver.FsMainFormFilter;
    request.selectedIds = FHandOver.FstRecSelectedIDs;

    FForcedStop = false;
    FbEditing = true;
    // Runs on every way out, an exception included, so the dialog can't be left in a state where
    // reject() refuses to close it.
    const auto finished = qScopeGuard([this] {
        FbEditing = false;
        showProgress(false);
    });
    labProgress->setText(ResString(rsOpeningDatabase));
    // A range of 0 to 1 at value 0 shows an empty bar; 0 to 0 would make Qt show a busy indicator.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    labProgressCount->setText(QStringLiteral("0"));
    showProgress(true);
    // Paints the opening message before the query blocks the thread. A click on Close handled here
    // already sets FForcedStop, and the loop over the rows then does no work.
    QApplication::processEvents();
    runReplacement(request);
    // The guard fires only after this method's last statement, so the flag must be cleared by hand
    // first. Otherwise reject() would take the run as still active, set FForcedStop again and
    // leave the dialog open.
    FbEditing = false;
    if (FForcedStop)
        reject();
}

void TfrmVorelCollectionFindAndReplace::runReplacement(const FindAndReplaceRequest &request)
{
    try {
        FEditor.OpenCandidates(request);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return;
    }
    const int count = FEditor.CandidateCount();
    if (count == 0) {
        UserPrompt::current().showWarning(ResString(rsNoRecordsForReplaceFound));
        return;
    }
    labProgress->setText(tr("Replacing..."));
    ProgressBar->setRange(0, count);
    // The bar counts rows looked at, while the label counts records changed, so the two numbers
    // may differ.
    for (int row = 0; row < count && !FForcedStop; ++row) {
        FEditor.ReplaceRow(row);
        ProgressBar->setValue(row + 1);
        labProgressCount->setText(QString::number(FEditor.FiRecEditedCount));
        // Events are handled after every fifth row. With 12 candidates that is after rows 5 and
        // 10, so a stop takes effect at the latest a few rows after the click.
        if ((row + 1) % 5 == 0)
            QApplication::processEvents();
    }
    // Candidates were found but none was changed, so there is nothing to save. After a stop the
    // warning is left out and the discard below takes over.
    if (FEditor.FiRecEditedCount == 0 && !FForcedStop) {
        UserPrompt::current().showWarning(ResString(rsNoRecordsForReplaceFound));
        return;
    }
    labProgress->setText(ResString(rsSavingRecords));
    // Besides painting the message, this is the last chance for a waiting click on Close to be
    // noticed before Save.
    QApplication::processEvents();
    // A stop asked for during the run writes nothing.
    if (FForcedStop) {
        FEditor.Discard();
        return;
    }
    // The count is taken before Save, so the message doesn't depend on what saving does to the
    // editor's counter.
    const int edited = FEditor.FiRecEditedCount;
    if (FEditor.Save())
        UserPrompt::current().showInformation(ResString(rsReplacementSuccessfullyFinished) + QStringLiteral(".\n\n")
                                              + QString::number(edited) + QLatin1Char(' ')
                                              + ResString(rsRecordsUpdated) + QLatin1Char('.'));
}

// During a run this only asks for a stop and leaves the dialog open; btnReplaceClick calls it
// again once the run has ended, and that call closes. Escape takes the same path as the Close
// button.
void TfrmVorelCollectionFindAndReplace::reject()
{
    if (FbEditing) {
        FForcedStop = true;
        return;
    }
    FEditor.Close();
    QDialog::reject();
}
