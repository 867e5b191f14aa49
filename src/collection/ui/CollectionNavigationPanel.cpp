/*
 * Shows two filter boxes in a splitter, a tickable list and a status tree, and reports the user's
 * ticks to the owner by row key. Rows are pushed in by the owner and read back with their current
 * ticks; changes made by code are kept from the tick signal. The tree can also be read in the
 * background: each read carries a request number, and only the answer bearing the latest number
 * reaches the model. The user's ticks are carried over from the old tree to the new one.
 */
#include "collection/ui/CollectionNavigationPanel.h"

#include "collection/StatusTreeModel.h"
#include "collection/ViewByDimensions.h"
#include "collection/ui/CollectionLongStep.h"
#include "database/AsyncDatabaseTask.h"
#include "framework/UserPrompt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The tree travels with the number of the request that asked for it, so a late answer can be told
// from the current one.
struct StatusTreeAnswer {
    quint64 request = 0;
    StatusTreeData tree;
};

}

CollectionNavigationPanel::CollectionNavigationPanel(StatusTreeModel *statusModel, QWidget *parent)
    : QWidget(parent), FStatusModel(statusModel)
{
    setObjectName(QStringLiteral("pnlNavBar"));
    auto *navLayout = new QVBoxLayout(this);
    navLayout->setContentsMargins(2, 2, 2, 2);
    auto *header = new QHBoxLayout;
    FHeader = new QLabel(this);
    imgbtnNavBar = new QToolButton(this);
    imgbtnNavBar->setObjectName(QStringLiteral("imgbtnNavBar"));
    imgbtnNavBar->setAutoRaise(true);
    header->addWidget(FHeader, 1);
    header->addWidget(imgbtnNavBar);
    navLayout->addLayout(header);
    ShowNavBarCollapsed(false);
    spQuickFilter = new QSplitter(Qt::Vertical, this);
    spQuickFilter->setObjectName(QStringLiteral("spQuickFilter"));
    navLayout->addWidget(spQuickFilter);

    // Being created with the splitter as parent makes a box one of its panes; the order of
    // creation puts this one on top.
    gbViewByList = new QGroupBox(spQuickFilter);
    gbViewByList->setObjectName(QStringLiteral("gbViewByList"));
    auto *viewByLayout = new QVBoxLayout(gbViewByList);
    cbViewBy = new QComboBox(gbViewByList);
    cbViewBy->setObjectName(QStringLiteral("cbViewBy"));
    dbgViewByList = new QListWidget(gbViewByList);
    dbgViewByList->setObjectName(QStringLiteral("dbgViewByList"));
    // itemChanged also fires when code sets a check state, so methods that fill or tick the list
    // must block its signals.
    connect(dbgViewByList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        emit ViewByTicked(item->data(Qt::UserRole).toString());
    });
    viewByLayout->addWidget(cbViewBy);
    viewByLayout->addWidget(dbgViewByList);

    gbViewByStatus = new QGroupBox(spQuickFilter);
    gbViewByStatus->setObjectName(QStringLiteral("gbViewByStatus"));
    auto *statusLayout = new QVBoxLayout(gbViewByStatus);
    auto *statusHeader = new QHBoxLayout;
    btnStatusCustomize = new QPushButton(gbViewByStatus);
    btnStatusCustomize->setObjectName(QStringLiteral("btnStatusCustomize"));
    imgbtnStatus = new QToolButton(gbViewByStatus);
    imgbtnStatus->setObjectName(QStringLiteral("imgbtnStatus"));
    imgbtnStatus->setAutoRaise(true);
    imgbtnStatus->setFixedSize(18, 18);
    statusHeader->addWidget(btnStatusCustomize);
    statusHeader->addStretch(1);
    statusHeader->addWidget(imgbtnStatus);
    statusLayout->addLayout(statusHeader);
    connect(imgbtnStatus, &QToolButton::pressed, this, [this] { SetStatusExpanded(!FStatusExpanded); });
    dbgViewByStatus = new QTreeView(gbViewByStatus);
    dbgViewByStatus->setObjectName(QStringLiteral("dbgViewByStatus"));
    dbgViewByStatus->setHeaderHidden(true);
    dbgViewByStatus->setModel(statusModel);
    // Together with the undecorated root this leaves the user no way to fold branches; the tree is
    // meant to be seen whole.
    dbgViewByStatus->setItemsExpandable(false);
    dbgViewByStatus->setRootIsDecorated(false);
    statusLayout->addWidget(dbgViewByStatus);
    // A view forgets its expanded branches on a model reset, so they are opened again each time.
    connect(statusModel, &QAbstractItemModel::modelReset, dbgViewByStatus, &QTreeView::expandAll);
    // Must come after both boxes and their widgets exist: it reaches for the splitter's handle 1,
    // the one between the two panes.
    SetStatusExpanded(true);
    retranslate();
}

void CollectionNavigationPanel::SetStatusExpanded(bool expanded)
{
    FStatusExpanded = expanded;
    const int open = logicalDpiY() >= 120 ? 224 : 215;
    // Closed, minimum and maximum are equal and fix the box at 21 pixels. Open, only the minimum
    // holds, so at 96 dpi the box can be dragged to 215 pixels or more.
    gbViewByStatus->setMinimumHeight(expanded ? open : StatusClosedHeight);
    gbViewByStatus->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : StatusClosedHeight);
    dbgViewByStatus->setVisible(expanded);
    btnStatusCustomize->setVisible(expanded);
    // The splitter's bar is there only to size an open box.
    spQuickFilter->handle(1)->setVisible(expanded);
    imgbtnStatus->setIcon(style()->standardIcon(expanded ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
}

void CollectionNavigationPanel::ShowNavBarCollapsed(bool collapsed)
{
    imgbtnNavBar->setIcon(style()->standardIcon(collapsed ? QStyle::SP_TitleBarUnshadeButton
                                                          : QStyle::SP_TitleBarShadeButton));
    imgbtnNavBar->setProperty("pinned", !collapsed);
}

void CollectionNavigationPanel::retranslate()
{
    // The statistics page's panel and the filter builder say the same.
    FHeader->setText(QCoreApplication::translate("TfrmVorelStatistics", "Quick Filter"));
    btnStatusCustomize->setText(QCoreApplication::translate("FilterBuilderStrip", "Customize..."));
}

void CollectionNavigationPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CollectionNavigationPanel::ShowDimensions()
{
    // Clearing and refilling would otherwise report index changes that the user did not make.
    const QSignalBlocker blocker(cbViewBy);
    const int current = cbViewBy->currentIndex();
    cbViewBy->clear();
    for (int dimension = 0; dimension < ViewByDimensionCount; ++dimension)
        cbViewBy->addItem(QCoreApplication::translate("TfrmVorelCollection", ViewByDimensionCaption(dimension)));
    // The index was saved because clear() drops it. On the first fill it is -1, which becomes 0,
    // the first dimension.
    cbViewBy->setCurrentIndex(qMax(0, current));
}

void CollectionNavigationPanel::ShowViewByRows(const QVector<ViewByRow> &rows, int language)
{
    // The key is copied out before clear(), which deletes the items and leaves currentItem
    // dangling.
    const QListWidgetItem *currentItem = dbgViewByList->currentItem();
    const QString current = currentItem ? currentItem->data(Qt::UserRole).toString() : QString();
    const QSignalBlocker blocker(dbgViewByList);
    dbgViewByList->clear();
    // Kept because the items hold only text, key and tick; ViewByRows() needs the full rows back.
    FViewByRows = rows;
    int currentRow = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // Passing the list as parent appends the item, so item i stands for row i. ViewByRows()
        // relies on that.
        auto *item = new QListWidgetItem(ViewByDisplayText(rows.at(i), language), dbgViewByList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(rows.at(i).checked ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, ViewByRowKey(rows.at(i)));
        if (item->data(Qt::UserRole).toString() == current)
            currentRow = i;
    }
    if (!rows.isEmpty())
        dbgViewByList->setCurrentRow(currentRow);
}

QVector<ViewByRow> CollectionNavigationPanel::ViewByRows() const
{
    // Rows and items are paired by position, and only the tick is taken from the list; everything
    // else is as ShowViewByRows got it.
    QVector<ViewByRow> rows = FViewByRows;
    for (int i = 0; i < rows.size() && i < dbgViewByList->count(); ++i)
        rows[i].checked = dbgViewByList->item(i)->checkState() == Qt::Checked;
    return rows;
}

void CollectionNavigationPanel::SetViewByChecks(const QVector<ViewByTickRow> &rows)
{
    const QSignalBlocker blocker(dbgViewByList);
    // Items whose key is not among the rows keep their tick. If a key occurs twice, the later row
    // wins.
    for (int i = 0; i < dbgViewByList->count(); ++i) {
        QListWidgetItem *item = dbgViewByList->item(i);
        for (const ViewByTickRow &row : rows)
            if (row.id == item->data(Qt::UserRole).toString())
                item->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    }
}

QVector<ViewByTickRow> CollectionNavigationPanel::ViewByTickRows() const
{
    QVector<ViewByTickRow> rows;
    for (int i = 0; i < dbgViewByList->count(); ++i) {
        const QListWidgetItem *item = dbgViewByList->item(i);
        rows << ViewByTickRow{item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked};
    }
    return rows;
}

void CollectionNavigationPanel::LoadStatusTreeInBackground(const QString &databasePath, int language)
{
    // Created and connected once, at the first load; connecting at every load would handle each
    // answer several times.
    if (!FStatusTreeReader) {
        FStatusTreeReader = new AsyncDatabaseTask(this);
        FStatusTreeReader->setObjectName(QStringLiteral("statusTreeReader"));
        connect(FStatusTreeReader, &AsyncDatabaseTask::Answered, this, [this](const QVariant &answer) {
            statusTreeRead(answer.value<StatusTreeAnswer>().request, answer);
        });
        connect(FStatusTreeReader, &AsyncDatabaseTask::Failed, this, [this](const QString &message) {
            // The model still holds the old tree after a failed read, so it is made usable again.
            dbgViewByStatus->setEnabled(true);
            UserPrompt::current().showError(message);
        });
    }
    dbgViewByStatus->setEnabled(false);
    // Raising the number outdates earlier reads: if request 1 is still under way when 2 starts,
    // the answer to 1 is dropped on arrival.
    const quint64 request = ++FStatusTreeRequest;
    // The work captures plain values only and touches no widget; its result comes back through
    // Answered.
    FStatusTreeReader->Start(databasePath, [request, language](TFDConnection &connection) {
        return QVariant::fromValue(StatusTreeAnswer{request, LoadStatusTree(connection, language)});
    });
}

void CollectionNavigationPanel::CancelStatusTreeLoad()
{
    // Cancelling the reader alone would not stop an answer that is already waiting in
    // statusTreeRead's timer; the new number does.
    ++FStatusTreeRequest;
    if (FStatusTreeReader)
        FStatusTreeReader->Cancel();
    dbgViewByStatus->setEnabled(true);
}

// Runs once per answer and again from its own timer while a long step lasts. The number is
// compared at every pass, so a cancel or a newer load during the wait still discards the tree.
void CollectionNavigationPanel::statusTreeRead(quint64 request, const QVariant &answer)
{
    if (request != FStatusTreeRequest)
        return;
    // Not in the middle of a load that lets events through: after it.
    if (CollectionLongStep::Running()) {
        QTimer::singleShot(20, this, [this, request, answer] { statusTreeRead(request, answer); });
        return;
    }
    StatusTreeData tree = answer.value<StatusTreeAnswer>().tree;
    // Ticks are taken from the model now, not when the read began, and before SetTree replaces the
    // tree that holds them.
    RestoreStatusTicks(tree, RememberStatusTicks(FStatusModel->Tree()));
    FStatusModel->SetTree(tree);
    dbgViewByStatus->setEnabled(true);
}
