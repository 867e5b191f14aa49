#include "online/ui/FormVorelImportDataFromWebImportFields.h"

#include "database/CachedDataSet.h"
#include "online/VAPIImportFlags.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString imageCode = QStringLiteral("23");
}

TfrmVorelImportDataFromWebImportFields::TfrmVorelImportDataFromWebImportFields(TMemTable &fields,
                                                                               TVAPIImportFlags &flags, QWidget *parent)
    : QDialog(parent), FFlags(flags)
{
    setObjectName(QStringLiteral("frmVorelImportDataFromWebImportFields"));
    setWindowTitle(tr("Select Fields for Import"));
    dbgList = new QListWidget(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    for (fields.First(); !fields.Eof(); fields.Next()) {
        const QString code = fields.Value(QStringLiteral("ParameterFieldIndex")).toString();
        if (code == imageCode)
            continue;
        auto *item = new QListWidgetItem(fields.Value(QStringLiteral("ParameterName")).toString(), dbgList);
        item->setData(Qt::UserRole, code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool *flag = FFlags.ByCode(code);
        item->setCheckState(flag && *flag ? Qt::Checked : Qt::Unchecked);
    }
    dbgList->sortItems(Qt::AscendingOrder);
    dbgList->setCurrentRow(0);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbgList, 1);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 520);
    dbgList->setFocus();
}

void TfrmVorelImportDataFromWebImportFields::store()
{
    for (int row = 0; row < dbgList->count(); ++row) {
        const QListWidgetItem *item = dbgList->item(row);
        if (bool *flag = FFlags.ByCode(item->data(Qt::UserRole).toString()))
            *flag = item->checkState() == Qt::Checked;
    }
}
