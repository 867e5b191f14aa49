#include "editing/ui/RecordListPages.h"

#include "database/DataSetTableModel.h"
#include "editing/RecordEditor.h"
#include "editing/TradeSums.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QLayout *row)
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(QLatin1String(name));
    row->addWidget(push);
    return push;
}

QTableView *grid(QWidget *parent, const char *name, CachedDataSet &dataSet, const QStringList &hidden)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    auto *model = new DataSetTableModel(&dataSet, view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [view, model, hidden, &dataSet] {
        for (int column = 0; column < model->columnCount() && column < dataSet.FieldCount(); ++column)
            view->setColumnHidden(column, hidden.contains(dataSet.FieldDef(column).Name));
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [&dataSet](const QModelIndex &current) {
                         if (current.isValid() && dataSet.State() == dsBrowse)
                             dataSet.SetRecNo(current.row() + 1);
                     });
    return view;
}

}

RecordKeywordsStatusPage::RecordKeywordsStatusPage(RecordEditor &editor, QWidget *parent)
    : QWidget(parent), FEditor(editor)
{
    setObjectName(QStringLiteral("tsKeywordsStatus"));
    auto *layout = new QHBoxLayout(this);
    auto *keywordsSide = new QVBoxLayout;
    auto *keywords = new QListView(this);
    keywords->setObjectName(QStringLiteral("tvKeywords"));
    keywords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FKeywords = new DataSetTableModel(&editor.tabKeywordsAlready, keywords);
    keywords->setModel(FKeywords);
    keywordsSide->addWidget(keywords);
    auto *buttons = new QHBoxLayout;
    // Tagging needs the keyword picker, and editing the list its editor:
    // both come later.
    button(this, "btnKeywordsAdd", tr("Tag Keywords"), buttons)->setEnabled(false);
    connect(button(this, "btnKeywordsRemove", tr("Remove Keyword"), buttons), &QPushButton::clicked, this, [this, keywords] {
        if (keywords->currentIndex().isValid())
            FEditor.tabKeywordsAlready.SetRecNo(keywords->currentIndex().row() + 1);
        FEditor.RemoveKeyword();
    });
    button(this, "btnKeywordsEdit", tr("Edit Keywords"), buttons)->setEnabled(false);
    keywordsSide->addLayout(buttons);
    layout->addLayout(keywordsSide, 1);

    FStatuses = new QTreeWidget(this);
    FStatuses->setObjectName(QStringLiteral("tvStatus"));
    FStatuses->setHeaderHidden(true);
    connect(FStatuses, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        const QVariant row = item->data(0, Qt::UserRole);
        if (FFilling || !row.isValid())
            return;
        FEditor.TickStatus(row.toInt(), item->checkState(0) == Qt::Checked);
    });
    layout->addWidget(FStatuses, 1);
}

void RecordKeywordsStatusPage::Refresh()
{
    const int nameColumn = FEditor.tabKeywordsAlready.FieldIndex(QStringLiteral("KEY_NAME"));
    if (auto *view = findChild<QListView *>(QStringLiteral("tvKeywords")); view && nameColumn >= 0)
        view->setModelColumn(nameColumn);

    FFilling = true;
    FStatuses->clear();
    const CachedDataSet &groups = FEditor.tabStatusGroup;
    const CachedDataSet &statuses = FEditor.tabStatusList;
    const auto at = [](const CachedDataSet &set, int row, const char *field) {
        return set.ValueAt(row, set.FieldIndex(QLatin1String(field)));
    };
    for (int group = 0; group < groups.RecordCount(); ++group) {
        auto *groupItem = new QTreeWidgetItem(FStatuses, {at(groups, group, "NAME").toString()});
        for (int row = 0; row < statuses.RecordCount(); ++row) {
            if (!CachedDataSet::ValuesEqual(at(statuses, row, "GROUP_ID"), at(groups, group, "ID")))
                continue;
            auto *item = new QTreeWidgetItem(groupItem, {at(statuses, row, "NAME").toString()});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, at(statuses, row, "CHECKED").toInt() == 1 ? Qt::Checked : Qt::Unchecked);
            item->setData(0, Qt::UserRole, row);
            const int colour = at(statuses, row, "COLOR_INDEX").isNull() ? -1 : at(statuses, row, "COLOR_INDEX").toInt();
            if (colour >= 0)
                item->setData(0, Qt::UserRole + 1, colour);
        }
        if (groupItem->childCount() == 0)
            new QTreeWidgetItem(groupItem, {tr("<No records in this group>")});
    }
    FStatuses->expandAll();
    FFilling = false;
}

RecordQuantitiesPage::RecordQuantitiesPage(RecordEditor &editor, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsQuantities"));
    auto *layout = new QVBoxLayout(this);
    tvQuantites = grid(this, "tvQuantites", editor.cdsQuantitesShow(),
                       {QStringLiteral("ID"), QStringLiteral("POS"), QStringLiteral("CON_ID"), QStringLiteral("GUM_CON_ID"),
                        QStringLiteral("CHANGED")});
    layout->addWidget(tvQuantites);
    auto *buttons = new QHBoxLayout;
    connect(button(this, "btnQuantitesAdd", tr("Add"), buttons), &QPushButton::clicked, this,
            &RecordQuantitiesPage::AddRequested);
    connect(button(this, "btnQuantitesEdit", tr("Edit"), buttons), &QPushButton::clicked, this,
            &RecordQuantitiesPage::EditRequested);
    connect(button(this, "btnQuantitesDelete", tr("Delete"), buttons), &QPushButton::clicked, this,
            [&editor] { editor.DeleteHolding(); });
    chkQuantitesChangeStatuses = new QCheckBox(tr("Change statuses depending on quantities"), this);
    chkQuantitesChangeStatuses->setObjectName(QStringLiteral("chkQuantitesChangeStatuses"));
    connect(chkQuantitesChangeStatuses, &QCheckBox::toggled, this, [&editor](bool on) {
        editor.QuantitesChangeStatuses = on;
        if (on)
            editor.SetStatusesFromQuantities();
    });
    buttons->addStretch();
    buttons->addWidget(chkQuantitesChangeStatuses);
    layout->addLayout(buttons);
}

RecordTradesPage::RecordTradesPage(RecordEditor &editor, QWidget *parent) : QWidget(parent), FEditor(editor)
{
    setObjectName(QStringLiteral("tsPurchasesSales"));
    auto *layout = new QVBoxLayout(this);
    const QStringList hidden{QStringLiteral("ID"), QStringLiteral("UNIQUE_GUID"), QStringLiteral("COL_ID"),
                             QStringLiteral("SYNC")};
    for (bool purchase : {true, false}) {
        CachedDataSet &trade = purchase ? editor.tabPurchases : editor.tabSales;
        QTableView *view = grid(this, purchase ? "tvPurchased" : "tvSales", trade, hidden);
        (purchase ? tvPurchased : tvSales) = view;
        layout->addWidget(view);
        auto *buttons = new QHBoxLayout;
        connect(button(this, purchase ? "btnPurchaseAdd" : "btnSaleAdd", tr("Add"), buttons), &QPushButton::clicked,
                this, [this, purchase] { emit AddRequested(purchase); });
        connect(button(this, purchase ? "btnPurchaseEdit" : "btnSaleEdit", tr("Edit"), buttons), &QPushButton::clicked,
                this, [this, purchase] { emit EditRequested(purchase); });
        connect(button(this, purchase ? "btnPurchaseDelete" : "btnSaleDelete", tr("Delete"), buttons),
                &QPushButton::clicked, this, [this, &trade] { FEditor.DeleteTrade(trade); });
        buttons->addStretch();
        layout->addLayout(buttons);
    }
    auto *totals = new QFormLayout;
    for (const auto &[name, caption] :
         {std::pair{"edtPurchaseSum", tr("Purchase Value (SUM):")}, std::pair{"edtSaleSum", tr("Sale Value (SUM):")},
          std::pair{"edtBalance", tr("SUM:")}, std::pair{"edtPurchaseAverage", tr("Purchase Value:")},
          std::pair{"edtSaleAverage", tr("Sale Value:")}}) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        totals->addRow(caption, edit);
        FTotals << edit;
    }
    layout->addLayout(totals);
}

void RecordTradesPage::ShowTotals()
{
    const TradeTotals totals = ComputeTradeTotals(FEditor.tabPurchases, FEditor.tabSales);
    const double values[] = {totals.purchaseSum, totals.saleSum, totals.balance, totals.purchaseAverage,
                             totals.saleAverage};
    for (int i = 0; i < FTotals.size(); ++i)
        FTotals.at(i)->setText(locale().toString(values[i], 'f', 2));
}
