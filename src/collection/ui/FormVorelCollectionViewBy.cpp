// The tab's quick filter: the "View by" list, its ticks and the caption of
// the status and "View by" restrictions.
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/CollectionFilterActions.h"
#include "collection/ui/QuickFilterPanel.h"

#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "collection/StatusCheckRules.h"
#include "collection/StatusTreeModel.h"
#include "collection/ViewByDimensions.h"
#include "collection/ViewByList.h"
#include "collection/ui/CollectionLongStep.h"
#include "collection/ui/CollectionNavigationPanel.h"
#include "collection/ui/CollectionPagingBar.h"
#include "database/AsyncDatabaseTask.h"
#include "database/DataModuleVorelon.h"
#include "database/FDConnection.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

// Runs once ticking has paused. ApplyViewByCheckRules settles the ticks, given the row ticked
// last, and says whether the records have to be read again. The settled ticks go back to the list
// even when no reload follows, so the list shows what the rules decided.
void TfrmVorelCollection::viewByTickTimer()
{
    tmrViewByList.stop();
    QVector<ViewByTickRow> rows = pnlNavBar->ViewByTickRows();
    const bool reload = ApplyViewByCheckRules(rows, FLastTickedViewBy, ViewByAllKey());
    pnlNavBar->SetViewByChecks(rows);
    if (!reload)
        return;
    // Read again only now, after SetViewByChecks, so that the filter state gets the settled ticks
    // and not the raw ones.
    const QVector<ViewByRow> list = pnlNavBar->ViewByRows();
    FFilterState.viewBy = TicksOfViewByList(list, GetViewByIndex());
    // The ticked values' counts are the number of matches while nothing
    // else restricts.
    qint64 count = -1;
    // A count of -1 means unknown and makes the first argument of SetDataSetMain true. Two ticked
    // values with 12 and 5 records give SetDataSetMain(false, 17) instead.
    if (ViewByCountsAddUp(GetViewByIndex()) && !FFilterState.viewBy.all && !FFilterState.viewBy.undefined &&
        onlyQuickFilterRestricts()) {
        count = 0;
        // Ticked rows with another sort value add nothing to the sum.
        for (const ViewByRow &row : list)
            if (row.checked && row.sort == 1)
                count += row.count;
    }
    // A failed load is shown and the method goes on, so the caption still follows the ticks in the
    // list.
    try {
        CollectionLongStep step(this);
        SetDataSetMain(count < 0, count);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
    // The caption says what restricts the records, and "Clear Filter" and
    // "Go to Stamp" know from it that the list does.
    SetFilterCaption();
    pnlNavBar->dbgViewByList->setFocus();
}

void TfrmVorelCollection::dimensionChanged()
{
    if (!FFormShow)
        return;
    // The new list starts with "all" ticked: the records change only when
    // values of the old dimension restricted them.
    const bool reload = ViewByTicksRestrict(pnlNavBar->ViewByRows());
    // A tick still waiting for the timer belongs to the old list and must not be applied to the
    // new one. The need for a reload was read before this, because SetDataSetFilteredBy(false)
    // replaces the rows at once.
    tmrViewByList.stop();
    try {
        CollectionLongStep step(this);
        SetDataSetFilteredBy(false);
        if (reload)
            SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Builds the WHERE text from a copy of the filter state in which "View by" and the status tree are
// set to "all"; an empty text means that no other filter is left. The statuses can be left out
// because the values are themselves read for the ticked statuses.
bool TfrmVorelCollection::onlyQuickFilterRestricts()
{
    CollectionFilterState others = FFilterState;
    others.viewBy = ViewByTicks{};
    others.statusTree = {StatusTreeAll};
    return BuildCollectionWhere(others, SqlParameterLookup(FConnection)).trimmed().isEmpty();
}

// A tree without statuses counts as "all", the same as a ticked "all" entry.
QList<qint64> TfrmVorelCollection::tickedStatuses() const
{
    return FStatusModel->Tree().statuses.isEmpty() ? QList<qint64>{StatusTreeAll} : TickedStatusIds(FStatusModel->Tree());
}

// A combo box without a selection reports -1; it is taken as the first dimension, 0.
int TfrmVorelCollection::GetViewByIndex() const
{
    return qMax(0, pnlNavBar->cbViewBy->currentIndex());
}

namespace {

// What a background read of the "View by" values hands back, with the
// request it answers.
struct ViewByValuesAnswer {
    quint64 request = 0;
    int dimension = 0;
    // True when the ticks of the list shown so far are to be carried into the new one.
    bool locate = false;
    QVector<ViewByRow> values;
    QElapsedTimer requested;
};

// A null carry builds the list with no ticks to take over; otherwise the result's ticksFound tells
// whether the carried ticks still exist among the values.
ViewByList buildViewByList(const QVector<ViewByRow> &values, const ViewByTicks *carry)
{
    return BuildViewByList(values, carry, ResString(rsAll2), QLatin1Char('(') + ResString(rsAll) + QLatin1Char(')'),
                           ResString(rsUndefined2), QLatin1Char('(') + ResString(rsUndefined) + QLatin1Char(')'));
}

}

// Starts a background read of the dimension's values; viewByValuesRead takes the answer. With
// ALocate false a short list with "all" ticked is shown at once and the filter state follows it,
// so the caller can load records without waiting. With ALocate true the old rows stay, because
// their ticks are picked up when the answer arrives.
void TfrmVorelCollection::SetDataSetFilteredBy(bool ALocate)
{
    if (!FConnection.Connected())
        return;
    if (!FViewByReader) {
        FViewByReader = new AsyncDatabaseTask(this);
        connect(FViewByReader, &AsyncDatabaseTask::Answered, this, &TfrmVorelCollection::viewByValuesRead);
        // After a failure viewByValuesRead does not run, so the list has to be enabled again here.
        connect(FViewByReader, &AsyncDatabaseTask::Failed, this, [this](const QString &message) {
            pnlNavBar->dbgViewByList->setEnabled(true);
            UserPrompt::current().showError(message);
        });
    }
    // The rows are about to be replaced, so no ticks are taken until the answer or the failure
    // arrives.
    pnlNavBar->dbgViewByList->setEnabled(false);
    if (pnlNavBar->cbViewBy->currentIndex() < 0) {
        // Choosing the default entry must not signal a change of dimension from within this read.
        const QSignalBlocker blocker(pnlNavBar->cbViewBy);
        pnlNavBar->cbViewBy->setCurrentIndex(0);
    }
    const int dimension = GetViewByIndex();
    if (!ALocate) {
        // Only "all" is ticked in the new list: the records need not wait for its values.
        const ViewByList list = buildViewByList({}, nullptr);
        pnlNavBar->ShowViewByRows(list.rows, Settings.ApplicationLanguage);
        pnlNavBar->dbgViewByList->setCurrentRow(0);
        FFilterState.viewBy = TicksOfViewByList(list.rows, dimension);
        SetFilterCaption();
    }
    // Taken here and copied into the task, so that the background work does not touch the status
    // model or the controls.
    const QList<qint64> statuses = tickedStatuses();
    QElapsedTimer requested;
    requested.start();
    // Each read gets the next number. If read 8 starts before read 7 has answered, the answer to 7
    // no longer matches FViewByRequest and is dropped.
    const quint64 request = ++FViewByRequest;
    FViewByReader->Start(FConnection.Database(),
                         [request, dimension, ALocate, statuses, requested](TFDConnection &connection) {
                             return QVariant::fromValue(ViewByValuesAnswer{
                                 request, dimension, ALocate, ReadViewByValues(connection, dimension, statuses),
                                 requested});
                         });
}

void TfrmVorelCollection::viewByValuesRead(const QVariant &answer)
{
    const ViewByValuesAnswer read = answer.value<ViewByValuesAnswer>();
    if (read.request != FViewByRequest)
        return;   // a newer list was asked for while this one waited
    // Not in the middle of a load that lets events through: after it.
    if (CollectionLongStep::Running()) {
        // The retry passes the request check again, so an answer that became outdated while
        // waiting is still dropped.
        QTimer::singleShot(20, this, [this, answer] { viewByValuesRead(answer); });
        return;
    }
    if (read.dimension == ViewByCountry && DMVorelon)
        StoreCountryCount(*DMVorelon, objectName(), int(read.values.size()));
    // The ticks must be taken before ShowViewByRows replaces the rows. Ticks set aside in
    // FViewByCarry win over them, but only for the same dimension.
    ViewByTicks previous = TicksOfViewByList(pnlNavBar->ViewByRows(), read.dimension);
    if (FViewByCarry && FViewByCarry->dimension == read.dimension)
        previous = *FViewByCarry;
    // Cleared even when the dimension did not match, so that carried ticks serve one answer at
    // most.
    FViewByCarry.reset();
    const ViewByList list = buildViewByList(read.values, read.locate ? &previous : nullptr);
    pnlNavBar->ShowViewByRows(list.rows, Settings.ApplicationLanguage);
    if (!read.locate)
        pnlNavBar->dbgViewByList->setCurrentRow(0);
    // Taken from the new list and not from the previous ticks, so a value that has disappeared
    // stops restricting the records.
    FFilterState.viewBy = TicksOfViewByList(list.rows, read.dimension);
    SetFilterCaption();
    pnlNavBar->dbgViewByList->setEnabled(true);
    if (Settings.IsDebugged)
        qInfo().noquote() << QStringLiteral("SetDataSetFilteredBy: %1").arg(read.requested.elapsed());
    if (list.ticksFound)
        return;
    // The records were read under ticks that no longer exist.
    try {
        CollectionLongStep step(this);
        SetDataSetMain(true, -1);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Reads the values again and keeps the ticks. Only errors in starting the read are caught here;
// those of the read itself go to the Failed handler.
void TfrmVorelCollection::RefrestDataSetFilteredBy()
{
    try {
        SetDataSetFilteredBy(true);
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}

// Joins both restrictions: ticked statuses A and B give the status label with ": A, B", then "; "
// and the "View by" part if there is one. An empty caption means that the quick filter is off.
void TfrmVorelCollection::SetFilterCaption()
{
    const StatusTreeData &tree = FStatusModel->Tree();
    QStringList statuses;
    for (const StatusTreeStatus &status : tree.statuses) {
        if (!status.checked)
            continue;
        // A ticked "all" lifts the status restriction, so the names gathered before it are dropped
        // as well.
        if (status.id == StatusTreeAll) {
            statuses.clear();
            break;
        }
        statuses << (status.id == StatusTreeUndefined ? ResString(rsUndefined2) : status.name);
    }
    const QString statusPart =
        statuses.isEmpty() ? QString() : ResString(rsStatus) + QStringLiteral(": ") + statuses.join(QStringLiteral(", "));
    const QString viewByPart =
        ViewByCaptionPart(pnlNavBar->ViewByRows(), pnlNavBar->cbViewBy->currentText(), ResString(rsUndefined2));
    QString caption = statusPart.trimmed();
    if (!caption.isEmpty() && !viewByPart.isEmpty())
        caption += QStringLiteral("; ");
    caption += viewByPart.trimmed();
    FQuickFilterActive = !caption.isEmpty();
    panFilter->ShowFilterCaption(caption, caption.isEmpty() ? QString() : viewByPart);
    // Must come after ShowFilterCaption, since the label asks the panel whether a caption is
    // shown.
    SetFilterActiveLabel();
    SetFilterCaptionColor();
}

void TfrmVorelCollection::SetFilterCaptionColor()
{
    // FFilterActions may still be null, in which case the main filter alone decides the colour.
    panFilter->SetFilterCaptionRed(FMainFilterActive || (FFilterActions && FFilterActions->Panel()->Expanded()));
}

void TfrmVorelCollection::SetFilterActiveLabel()
{
    panFilter->ShowFilterActive(FMainFilterActive || panFilter->FilterCaptionShown());
}

// Leaves only "all" ticked in the status tree and the "View by" list, and brings filter state and
// caption in line. It reads no records; that is left to the caller.
void TfrmVorelCollection::ResetViewByChecks()
{
    for (const StatusTreeStatus &status : FStatusModel->Tree().statuses)
        FStatusModel->SetChecked(status.id, status.id == StatusTreeAll);
    QVector<ViewByTickRow> rows = pnlNavBar->ViewByTickRows();
    for (ViewByTickRow &row : rows)
        row.checked = row.id == ViewByAllKey();
    pnlNavBar->SetViewByChecks(rows);
    FFilterState.viewBy = TicksOfViewByList(pnlNavBar->ViewByRows(), GetViewByIndex());
    FFilterState.statusTree = {StatusTreeAll};
    SetFilterCaption();
}
