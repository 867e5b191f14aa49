/*
 * Shows a collapsible tree of statuses with tick boxes and tells its owner when a changed
 * selection calls for a reload. Rebuild loads the tree and carries ticks and the current row over
 * from the old one. A tick by the user starts a one-second timer, after which settleTicks applies
 * the check rules, writes the outcome to the model and may emit ReloadNeeded. TickedIds then gives
 * the selection. Whether the box is open is read from its height, not from a flag.
 */
#include "exchange/ui/StatisticsStatusBox.h"

#include "collection/CollectionFilterState.h"
#include "collection/StatusCheckRules.h"
#include "collection/StatusTreeModel.h"
#include "framework/TarnResourceString.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int ClosedHeight = 21;

// 120 logical dots per inch is 125 % scaling on a base of 96. Without a screen the lower height
// applies.
int OpenHeight(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    return screen && screen->logicalDotsPerInch() >= 120 ? 224 : 215;
}

}

StatisticsStatusBox::StatisticsStatusBox(QWidget *parent)
    : QWidget(parent), FModel(new StatusTreeModel(this))
{
    setObjectName(QStringLiteral("grpStatus"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    auto *caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("labStatus"));
    imgbtnStatus = new QToolButton(this);
    imgbtnStatus->setObjectName(QStringLiteral("imgbtnStatus"));
    imgbtnStatus->setAutoRaise(true);
    imgbtnStatus->setFixedHeight(ClosedHeight);
    header->addWidget(caption, 1);
    header->addWidget(imgbtnStatus);
    layout->addLayout(header);
    dbgViewByStatus = new QTreeView(this);
    dbgViewByStatus->setObjectName(QStringLiteral("dbgViewByStatus"));
    dbgViewByStatus->setModel(FModel);
    dbgViewByStatus->header()->hide();
    dbgViewByStatus->setRootIsDecorated(false);
    dbgViewByStatus->setItemsExpandable(false);
    // The splitter may squeeze the tree down to the box's header.
    dbgViewByStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(dbgViewByStatus, 1);

    tmrViewByListStatus.setObjectName(QStringLiteral("tmrViewByListStatus"));
    tmrViewByListStatus.setSingleShot(true);
    tmrViewByListStatus.setInterval(1000);
    connect(&tmrViewByListStatus, &QTimer::timeout, this, &StatisticsStatusBox::settleTicks);
    // Each tick restarts the timer, so several ticks less than a second apart are settled once,
    // with the last ticked id.
    connect(FModel, &StatusTreeModel::TickChanged, this, [this](qint64 id) {
        FLastTicked = id;
        tmrViewByListStatus.start();
    });
    connect(imgbtnStatus, &QToolButton::clicked, this, [this] { setOpen(height() <= ClosedHeight); });
    Retranslate();
    setOpen(true);
}

void StatisticsStatusBox::Retranslate()
{
    findChild<QLabel *>(QStringLiteral("labStatus"))->setText(ResString(rsStatus));
}

// The constructor opened the box before it had a splitter, so the height is applied again here.
// This reaches the splitter only if the box is already its first widget and has a neighbour.
void StatisticsStatusBox::AttachSplitter(QSplitter *splitter)
{
    FSplitter = splitter;
    setOpen(true);
}

void StatisticsStatusBox::setOpen(bool open)
{
    dbgViewByStatus->setVisible(open);
    if (open) {
        // Closing fixes both the minimum and maximum height, so both must be released or the
        // splitter could not resize the box.
        setMinimumHeight(ClosedHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(ClosedHeight);
    }
    const int height = open ? OpenHeight(this) : ClosedHeight;
    if (FSplitter && FSplitter->indexOf(this) == 0 && FSplitter->count() > 1) {
        const QList<int> sizes = FSplitter->sizes();
        // The neighbour gets what is left: sizes 300 and 500 become 215 and 585 on opening. The
        // lower bound leaves it at least 1 pixel when the splitter has no sizes yet.
        const int total = qMax(sizes.value(0) + sizes.value(1), height + 1);
        FSplitter->setSizes({height, total - height});
        FSplitter->handle(1)->setVisible(open);
    } else {
        resize(width(), height);
    }
    showArrow();
}

void StatisticsStatusBox::showArrow()
{
    imgbtnStatus->setIcon(style()->standardIcon(height() <= ClosedHeight ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
}

// Dragging the splitter changes the height without going through setOpen, so the arrow is
// refreshed here too.
void StatisticsStatusBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showArrow();
}

const StatusTreeData &StatisticsStatusBox::Tree() const
{
    return FModel->Tree();
}

// With nothing ticked the result is the "all" entry, so callers never get an empty list.
QList<qint64> StatisticsStatusBox::TickedIds() const
{
    const QList<qint64> ticked = TickedStatusIds(FModel->Tree());
    return ticked.isEmpty() ? QList<qint64>{StatusTreeAll} : ticked;
}

bool StatisticsStatusBox::Rebuild(TFDConnection &connection, int language, bool locate)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const bool open = !FModel->Tree().statuses.isEmpty();
    const QList<qint64> remembered = locate && open ? RememberStatusTicks(FModel->Tree()) : QList<qint64>();
    const StatusTreeStatus *current = FModel->StatusAt(dbgViewByStatus->currentIndex());
    const bool keepRow = locate && current;
    // The id is copied now because SetTree below replaces the tree that the pointer was taken
    // from.
    const qint64 currentId = keepRow ? current->id : 0;
    StatusTreeData tree = LoadStatusTree(connection, language);
    const bool result = RestoreStatusTicks(tree, remembered);
    FModel->SetTree(tree);
    dbgViewByStatus->expandAll();
    // The first status of the first group is the fallback when no row is kept or its id is gone.
    QModelIndex row = FModel->index(0, 0, FModel->index(0, 0));
    for (int g = 0; keepRow && g < FModel->rowCount(); ++g) {
        const QModelIndex group = FModel->index(g, 0);
        for (int r = 0; r < FModel->rowCount(group); ++r)
            if (FModel->StatusAt(FModel->index(r, 0, group))->id == currentId)
                row = FModel->index(r, 0, group);
    }
    dbgViewByStatus->setCurrentIndex(row);
    return result;
}

// Stopping the timer drops a settling still pending from earlier ticks. ReloadNeeded is not
// emitted here.
void StatisticsStatusBox::Reset()
{
    tmrViewByListStatus.stop();
    for (const StatusTreeStatus &status : FModel->Tree().statuses)
        FModel->SetChecked(status.id, status.id == StatusTreeAll);
}

void StatisticsStatusBox::settleTicks()
{
    QVector<StatusTickRow> rows;
    for (const StatusTreeStatus &status : FModel->Tree().statuses)
        rows << StatusTickRow{status.id, status.checked};
    const bool reload = ApplyStatusCheckRules(rows, FLastTicked);
    // The settled ticks go back before the signal, so a slot that calls TickedIds sees them.
    for (const StatusTickRow &row : std::as_const(rows))
        FModel->SetChecked(row.id, row.checked);
    if (reload)
        emit ReloadNeeded();
}
