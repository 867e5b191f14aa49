#include "online/ui/FormVorelUpdateDataFromWebImportFields.h"

#include "database/CachedDataSet.h"
#include "online/UpdateFieldFlags.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelUpdateDataFromWebImportFields::TfrmVorelUpdateDataFromWebImportFields(TMemTable &fields,
                                                                               TUpdateFieldFlags &flags, QWidget *parent)
    : QDialog(parent), FFlags(flags)
{
    setObjectName(QStringLiteral("frmVorelUpdateDataFromWebImportFields"));
    setWindowTitle(tr("Select Fields for Update"));
    dbgList = new QListWidget(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    for (fields.First(); !fields.Eof(); fields.Next()) {
        const QString code = fields.Value(QStringLiteral("ParameterFieldIndex")).toString();
        const bool *flag = FFlags.ByCode(code);
        if (!flag)
            continue;
        auto *item = new QListWidgetItem(fields.Value(QStringLiteral("ParameterName")).toString(), dbgList);
        item->setData(Qt::UserRole, code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(*flag ? Qt::Checked : Qt::Unchecked);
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
    resize(320, 540);
    setMinimumSize(260, 240); // set here, so that the layout does not change it while shown
    dbgList->setFocus();
}

void TfrmVorelUpdateDataFromWebImportFields::store()
{
    for (int row = 0; row < dbgList->count(); ++row) {
        const QListWidgetItem *item = dbgList->item(row);
        if (bool *flag = FFlags.ByCode(item->data(Qt::UserRole).toString()))
            *flag = item->checkState() == Qt::Checked;
    }
}
