/*
 * Lets the user pair each target field with a column of the file. SetMapping fills one table row
 * per target and preselects the column already stored in it; Mapping reads the drop-downs back
 * into a copy of the same targets. Row number and target index are the same thing throughout.
 */
#include "exchange/ui/ImportTextMappingPage.h"

#include "framework/ui/UserValueCombos.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

ImportTextMappingPage::ImportTextMappingPage(QWidget *parent) : QWidget(parent), dbgList(new QTableWidget(this))
{
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setColumnCount(2);
    dbgList->setHorizontalHeaderLabels({tr("Target Field"), tr("Source Field")});
    dbgList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgList->verticalHeader()->hide();
    dbgList->setShowGrid(false);
    // Sorting would move rows away from their targets, and Mapping would then store the choices in
    // the wrong fields.
    dbgList->setSortingEnabled(false);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *intro = new QLabel(tr("You can define the field mappings. Set Source fields to specify the correspondence "
                                "between fields in the Source and fields in the Destination."), this);
    intro->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(dbgList, 1);
}

void ImportTextMappingPage::SetMapping(const QVector<TImportTarget> &targets, const QVector<TImportSourceColumn> &columns)
{
    FTargets = targets;
    FColumns = columns;
    dbgList->clearContents();
    dbgList->setRowCount(int(targets.size()));
    for (int row = 0; row < targets.size(); ++row) {
        auto *caption = new QTableWidgetItem(targets.at(row).Caption);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        dbgList->setItem(row, 0, caption);
        auto *source = new QComboBox(dbgList);
        MarkUserValues(source);
        source->setObjectName(QStringLiteral("cbSource_") + targets.at(row).FieldName);
        // The blank first entry carries -1, the mark for a target without a source column.
        source->addItem(QString(), -1);
        for (const TImportSourceColumn &column : columns)
            source->addItem(column.FieldCaption, column.FieldNumber);
        // findData gives -1 for a column that is not in the list; raising that to 0 selects the
        // blank entry instead of leaving the box without a choice.
        source->setCurrentIndex(std::max(0, source->findData(targets.at(row).SourceColumn)));
        dbgList->setCellWidget(row, 1, source);
    }
    if (!targets.isEmpty())
        dbgList->setCurrentCell(0, 1);
}

// Works on a copy, so the targets kept by the page stay as SetMapping received them. A row without
// a drop-down counts as unmapped.
QVector<TImportTarget> ImportTextMappingPage::Mapping() const
{
    QVector<TImportTarget> targets = FTargets;
    for (int row = 0; row < targets.size(); ++row) {
        const auto *source = qobject_cast<const QComboBox *>(dbgList->cellWidget(row, 1));
        targets[row].SourceColumn = source ? source->currentData().toInt() : -1;
        targets[row].SourceCaption = source ? source->currentText() : QString();
    }
    return targets;
}
