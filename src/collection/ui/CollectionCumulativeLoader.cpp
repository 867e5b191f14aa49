/*
 * Reads the cumulative sums through an asynchronous reader and puts the result into two data sets.
 * Start numbers the request, shows the busy window and hands the reader a job that returns its
 * sums together with that number. answered opens the sets only if the number still equals
 * FRequest, which both Start and Drop raise. FCalculating pairs the busy window with the override
 * cursor, so each of them is set once and undone once.
 */
#include "collection/ui/CollectionCumulativeLoader.h"

#include "collection/CumulativeSums.h"
#include "collection/ui/CollectionLongStep.h"
#include "database/AsyncDatabaseTask.h"
#include "framework/TarnResourceString.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"

#include <QApplication>
#include <QTimer>

namespace {

struct CumulativeAnswer {
    quint64 request = 0;
    CumulativeSumsRead read;
};

}

CollectionCumulativeLoader::CollectionCumulativeLoader(CachedDataSet &groups, CachedDataSet &totals, QWidget *form)
    : QObject(form), FGroups(groups), FTotals(totals), FForm(form), FReader(new AsyncDatabaseTask(this))
{
    FReader->setObjectName(QStringLiteral("cumulativeReader"));
    connect(FReader, &AsyncDatabaseTask::Answered, this, [this](const QVariant &answer) {
        answered(answer.value<CumulativeAnswer>().request, answer);
    });
    connect(FReader, &AsyncDatabaseTask::Failed, this, [this](const QString &message) {
        endCalculating();
        emit Failed(message);
    });
}

CollectionCumulativeLoader::~CollectionCumulativeLoader()
{
    // The override cursor belongs to the application and would stay busy after the loader is gone.
    endCalculating();
}

void CollectionCumulativeLoader::Start(const QString &databasePath, int dimension, const QString &where)
{
    // Counted first: an older answer that arrives while the window paints is dropped.
    const quint64 request = ++FRequest;
    showCalculating();
    FReader->Start(databasePath, [request, dimension, where](TFDConnection &connection) {
        return QVariant::fromValue(CumulativeAnswer{request, ReadCumulativeSums(connection, dimension, where)});
    });
}

void CollectionCumulativeLoader::Drop()
{
    // Outdates an answer that has already left the reader, or that waits in the retry timer of
    // answered.
    ++FRequest;
    FReader->Cancel();
    endCalculating();
    FGroups.Close();
    FTotals.Close();
    emit Shown();
}

bool CollectionCumulativeLoader::Pending() const
{
    return FCalculating;
}

void CollectionCumulativeLoader::answered(quint64 request, const QVariant &answer)
{
    if (request != FRequest)
        return;
    // Not in the middle of a load that lets events through: after it.
    if (CollectionLongStep::Running()) {
        // The retry passes the number check again, so a Start or Drop within the 20 ms still
        // discards this answer.
        QTimer::singleShot(20, this, [this, request, answer] { answered(request, answer); });
        return;
    }
    const CumulativeSumsRead read = answer.value<CumulativeAnswer>().read;
    FGroups.OpenFetched(read.groups);
    FTotals.OpenFetched(read.totals);
    endCalculating();
    emit Shown();
}

void CollectionCumulativeLoader::showCalculating()
{
    // A second Start keeps the open window and adds no second cursor, which the single restore in
    // endCalculating would not remove.
    if (FCalculating)
        return;
    FCalculating = new TfrmVorelDlgLoadingMsgOnly(FForm);
    FCalculating->labStatus->setText(ResString(rsCalculating));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    FCalculating->ShowBusy();
}

void CollectionCumulativeLoader::endCalculating()
{
    if (!FCalculating)
        return;
    // Later: this may run inside the window's own wait for its first paint.
    TfrmVorelDlgLoadingMsgOnly *window = FCalculating;
    // Cleared before the window is touched, so that a nested call stops at the test above and the
    // cursor is restored only once.
    FCalculating.clear();
    window->hide();
    window->deleteLater();
    QApplication::restoreOverrideCursor();
}
