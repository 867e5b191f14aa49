#include "collection/ui/CollectionNavigationPanel.h"

#include "collection/StatusTreeModel.h"
#include "collection/ViewByDimensions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

CollectionNavigationPanel::CollectionNavigationPanel(StatusTreeModel *statusModel, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlNavBar"));
    auto *navLayout = new QVBoxLayout(this);
    navLayout->setContentsMargins(2, 2, 2, 2);
    auto *spQuickFilter = new QSplitter(Qt::Vertical, this);
    spQuickFilter->setObjectName(QStringLiteral("spQuickFilter"));
    navLayout->addWidget(spQuickFilter);

    gbViewByList = new QGroupBox(spQuickFilter);
    gbViewByList->setObjectName(QStringLiteral("gbViewByList"));
    auto *viewByLayout = new QVBoxLayout(gbViewByList);
    cbViewBy = new QComboBox(gbViewByList);
    cbViewBy->setObjectName(QStringLiteral("cbViewBy"));
    dbgViewByList = new QListWidget(gbViewByList);
    dbgViewByList->setObjectName(QStringLiteral("dbgViewByList"));
    connect(dbgViewByList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        emit ViewByTicked(item->data(Qt::UserRole).toString());
    });
    viewByLayout->addWidget(cbViewBy);
    viewByLayout->addWidget(dbgViewByList);

    gbViewByStatus = new QGroupBox(spQuickFilter);
    gbViewByStatus->setObjectName(QStringLiteral("gbViewByStatus"));
    gbViewByStatus->setMinimumHeight(logicalDpiY() >= 120 ? 224 : 215);
    auto *statusLayout = new QVBoxLayout(gbViewByStatus);
    dbgViewByStatus = new QTreeView(gbViewByStatus);
    dbgViewByStatus->setObjectName(QStringLiteral("dbgViewByStatus"));
    dbgViewByStatus->setHeaderHidden(true);
    dbgViewByStatus->setModel(statusModel);
    dbgViewByStatus->setItemsExpandable(false);
    dbgViewByStatus->setRootIsDecorated(false);
    statusLayout->addWidget(dbgViewByStatus);
    connect(statusModel, &QAbstractItemModel::modelReset, dbgViewByStatus, &QTreeView::expandAll);
}

void CollectionNavigationPanel::ShowDimensions()
{
    const QSignalBlocker blocker(cbViewBy);
    const int current = cbViewBy->currentIndex();
    cbViewBy->clear();
    for (int dimension = 0; dimension < ViewByDimensionCount; ++dimension)
        cbViewBy->addItem(QCoreApplication::translate("TfrmVorelCollection", ViewByDimensionCaption(dimension)));
    cbViewBy->setCurrentIndex(qMax(0, current));
}

void CollectionNavigationPanel::ShowViewByRows(const QVector<ViewByRow> &rows, int language)
{
    const QListWidgetItem *currentItem = dbgViewByList->currentItem();
    const QString current = currentItem ? currentItem->data(Qt::UserRole).toString() : QString();
    const QSignalBlocker blocker(dbgViewByList);
    dbgViewByList->clear();
    FViewByRows = rows;
    int currentRow = 0;
    for (int i = 0; i < rows.size(); ++i) {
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
    QVector<ViewByRow> rows = FViewByRows;
    for (int i = 0; i < rows.size() && i < dbgViewByList->count(); ++i)
        rows[i].checked = dbgViewByList->item(i)->checkState() == Qt::Checked;
    return rows;
}

void CollectionNavigationPanel::SetViewByChecks(const QVector<ViewByTickRow> &rows)
{
    const QSignalBlocker blocker(dbgViewByList);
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
