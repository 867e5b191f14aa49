/*
 * Lists a table's columns in a small tool window and shows or hides a column when its tick
 * changes. ShowFor fills the list for one view and stores each model column number in its item,
 * where the change handler reads it back. A list widget reports every change to an item, including
 * those made by code, so each place that edits items blocks the list's signals first. The view is
 * kept as a plain pointer and must stay alive while the box is in use.
 */
#include "collection/ui/ColumnCustomizationBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

ColumnCustomizationBox::ColumnCustomizationBox(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("ColumnCustomizationBox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    lstColumns = new QListWidget(this);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    layout->addWidget(lstColumns);
    resize(200, 320);
    connect(lstColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!FView)
            return;
        const int column = item->data(Qt::UserRole).toInt();
        FView->setColumnHidden(column, item->checkState() != Qt::Checked);
        emit ColumnToggled();
    });
    retranslate();
}

void ColumnCustomizationBox::ShowFor(QTableView *view, const QList<int> &offered)
{
    FView = view;
    const QSignalBlocker quiet(lstColumns);
    lstColumns->clear();
    QHeaderView *header = view->horizontalHeader();
    QList<int> inOrder = offered;
    // Sorted by position on screen, so the list reads like the table's header even after columns
    // were dragged.
    std::sort(inOrder.begin(), inOrder.end(),
              [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    for (int column : std::as_const(inOrder)) {
        auto *item = new QListWidgetItem(view->model()->headerData(column, Qt::Horizontal).toString(), lstColumns);
        item->setData(Qt::UserRole, column);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(view->isColumnHidden(column) ? Qt::Unchecked : Qt::Checked);
    }
    // Only a hidden box is placed, so an open one stays where the user put it. For a view 1000
    // wide and a box 200 wide, the box starts 800 from the view's left edge.
    if (!isVisible())
        move(view->mapToGlobal(QPoint(view->width() - width(), 0)));
    show();
    raise();
}

void ColumnCustomizationBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ColumnCustomizationBox::closeEvent(QCloseEvent *event)
{
    // hide() does not come through here, so whoever hides the box must update its own state
    // without waiting for Closed.
    QWidget::closeEvent(event);
    emit Closed();
}

void ColumnCustomizationBox::retranslate()
{
    setWindowTitle(tr("Customize"));
    // A hidden box can keep its old captions, because ShowFor rebuilds the list before it is seen
    // again.
    if (FView && isVisible())
        for (int row = 0; row < lstColumns->count(); ++row) {
            QListWidgetItem *item = lstColumns->item(row);
            const QSignalBlocker quiet(lstColumns);
            item->setText(FView->model()->headerData(item->data(Qt::UserRole).toInt(), Qt::Horizontal).toString());
        }
}
