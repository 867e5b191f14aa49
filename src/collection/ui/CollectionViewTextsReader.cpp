#include "collection/ui/CollectionViewTextsReader.h"

#include "collection/CollectionColumns.h"
#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/ui/GridFooter.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The status columns draw marks; their texts are the names behind them.
const QHash<QString, QString> &StatusNameFields()
{
    static const QHash<QString, QString> fields{{QStringLiteral("STATUS_NAME"), QStringLiteral("STATUS_NAME")},
                                                {QStringLiteral("STATUS_CUSTOM"), QStringLiteral("STATUS_CUSTOM_NAME")}};
    return fields;
}

QString shownText(const QAbstractItemView *view, const CachedDataSet &data, int row, int column, bool table)
{
    const QString field = data.FieldDef(column).Name;
    const auto status = StatusNameFields().constFind(field);
    if (const int names = status == StatusNameFields().constEnd() ? -1 : data.FieldIndex(*status); names >= 0)
        return ViewStatusText(data.ValueAt(row, names).toString());
    const QModelIndex index = view->model()->index(row, column);
    const QVariant value = index.data(Qt::DisplayRole);
    if (const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view->itemDelegateForIndex(index));
        table && delegate && !value.isNull())
        return delegate->displayText(value, view->locale());
    return value.toString();
}

bool isPicture(const CachedDataSet &data, int column)
{
    return data.FieldDef(column).IsBlob && !data.FieldDef(column).IsTextBlob;
}

}

TViewTexts ReadViewTexts(const QAbstractItemView *view, const QStringList &cardFields, const GridFooter *footer)
{
    TViewTexts texts;
    const auto *model = view ? qobject_cast<const DataSetTableModel *>(view->model()) : nullptr;
    if (!model || !model->DataSet())
        return texts;
    const CachedDataSet &data = *model->DataSet();
    const auto *table = qobject_cast<const QTableView *>(view);
    QList<int> columns;
    if (table) {
        const QHeaderView *header = table->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!header->isSectionHidden(column) && column < data.FieldCount() && !isPicture(data, column))
                columns << column;
        }
    } else {
        texts.Cards = true;
        for (const QString &field : cardFields)
            if (const int column = data.FieldIndex(field); column >= 0 && !isPicture(data, column))
                columns << column;
    }
    for (int column : std::as_const(columns))
        texts.Captions << (table ? model->headerData(column, Qt::Horizontal).toString()
                                 : CollectionColumnCaption(data.FieldDef(column).Name));
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList values;
        for (int column : std::as_const(columns))
            values << shownText(view, data, row, column, table);
        texts.Rows << values;
    }
    if (table && footer && footer->isVisibleTo(footer->parentWidget()))
        for (int column : std::as_const(columns))
            texts.Footer << footer->Text(column);
    return texts;
}
