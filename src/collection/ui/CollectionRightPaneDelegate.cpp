/*
 * Supplies the editors of the details pane's value cells and carries their values between the
 * widget and the current record of FData. A cell holds only a row number under RowRole; rowOf
 * turns it into the row description whose kind picks the editor and whose field names the column.
 * The view calls createEditor, then setEditorData, and setModelData on each commit. Loading reads
 * the record, not the cell's text, and a commit writes the record first and then refreshes the
 * cell. Nothing is posted here: the record stays in edit state until its owner posts or cancels
 * it.
 */
#include "collection/ui/CollectionRightPaneDelegate.h"

#include "collection/CollectionDetailRows.h"
#include "database/CachedDataSet.h"
#include "framework/TarnTypes.h"
#include "framework/ui/OptionalValueEdit.h"
#include "framework/ui/UserValueCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

CollectionRightPaneDelegate::CollectionRightPaneDelegate(CachedDataSet &data, TDMVorelList *lists, QObject *parent,
                                                         const QVector<CollectionDetailRow> &rows)
    : QStyledItemDelegate(parent), FRows(rows), FData(data), FLists(lists)
{
}

// Null when the cell carries no row number or one outside FRows, for example 12 with 12 rows; the
// callers then do nothing. The pointer leads into FRows, which is a reference, so the vector given
// to the constructor must outlive the delegate.
const CollectionDetailRow *CollectionRightPaneDelegate::rowOf(const QModelIndex &index) const
{
    const QVariant row = index.data(RowRole);
    return row.isValid() && row.toInt() >= 0 && row.toInt() < FRows.size() ? &FRows.at(row.toInt()) : nullptr;
}

QWidget *CollectionRightPaneDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                   const QModelIndex &index) const
{
    const CollectionDetailRow *row = rowOf(index);
    // Returning no editor keeps the cell closed. The field is looked up here because FieldDef
    // below needs a valid index.
    if (!row || !row->editable || !FData.Active() || FData.FieldIndex(QLatin1String(row->field)) < 0)
        return nullptr;
    const QString field = QLatin1String(row->field);
    const TFieldDef &def = FData.FieldDef(FData.FieldIndex(field));
    // createEditor is const, but emitting commitData needs a non-const object.
    auto *self = const_cast<CollectionRightPaneDelegate *>(this);
    try {
        switch (row->kind) {
        case CollectionDetailRow::Country: {
            auto *editor = new QComboBox(parent);
            editor->setObjectName(QStringLiteral("cbDetailsCountry"));
            MarkUserValues(editor);
            // The blank entry stays at position 0 with an invalid value: setEditorData selects it
            // for NULL, and choosing it makes setModelData write NULL.
            editor->addItem(QString(), QVariant());
            if (const CachedDataSet *countries = FLists ? CollectionDetailPickList(*FLists, field) : nullptr) {
                const int key = countries->FieldIndex(QStringLiteral("ID"));
                const int name = countries->FieldIndex(QStringLiteral("NAME"));
                for (int at = 0; key >= 0 && name >= 0 && at < countries->RecordCount(); ++at)
                    editor->addItem(countries->ValueAt(at, name).toString(), countries->ValueAt(at, key));
            }
            // activated comes only from a user's choice, so the setCurrentIndex in setEditorData
            // does not commit. The choice reaches the record at once, while the editor stays open.
            connect(editor, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
            return editor;
        }
        case CollectionDetailRow::List: {
            auto *editor = new QComboBox(parent);
            editor->setObjectName(QStringLiteral("cbDetailsList"));
            editor->setEditable(true);
            editor->setInsertPolicy(QComboBox::NoInsert);
            // A size of 0 sets no limit on the typed text.
            if (def.Size > 0)
                editor->lineEdit()->setMaxLength(def.Size);
            if (const CachedDataSet *values = FLists ? CollectionDetailPickList(*FLists, field) : nullptr)
                for (int at = 0; at < values->RecordCount(); ++at)
                    editor->addItem(values->ValueAt(at, 0).toString());
            connect(editor, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
            return editor;
        }
        case CollectionDetailRow::Check:
            return new QCheckBox(parent);
        case CollectionDetailRow::Memo:
            return new QPlainTextEdit(parent);
        case CollectionDetailRow::Plain:
            break;
        }
    } catch (const EError &) {
        // A list that cannot be read leaves the row as it is.
        return nullptr;
    }
    // Plain rows, and kinds the switch does not handle, arrive here. When no typed editor is
    // offered for the field, the row falls through to an ordinary line edit.
    if (OptionalValueEdit *editor = NewOptionalValueEdit(field, def.Type, parent))
        return editor;
    auto *editor = new QLineEdit(parent);
    if (def.Size > 0 && !def.IsBlob)
        editor->setMaxLength(def.Size);
    return editor;
}

void CollectionRightPaneDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const CollectionDetailRow *row = rowOf(index);
    if (!row || !FData.Active())
        return;
    const QVariant value = FData.Value(QLatin1String(row->field));
    // Only the country list is not editable, so isEditable tells the two combo kinds apart here
    // and in setModelData. It is matched by id, not by name: a value of 5 selects the entry whose
    // data is 5.
    if (auto *list = qobject_cast<QComboBox *>(editor); list && !list->isEditable()) {
        const int at = value.isNull() ? 0 : list->findData(value.toLongLong());
        list->setCurrentIndex(at < 0 ? 0 : at);
    } else if (list) {
        list->setEditText(value.toString());
    } else if (auto *tick = qobject_cast<QCheckBox *>(editor)) {
        // Ticked is stored as -1; NULL, 0 and also 1 show as unticked.
        tick->setChecked(value.toInt() == -1);
    } else if (auto *typed = qobject_cast<OptionalValueEdit *>(editor)) {
        typed->SetValue(value);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(value.toString());
    }
}

void CollectionRightPaneDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const CollectionDetailRow *row = rowOf(index);
    if (!row || !FData.Active() || FData.IsEmpty())
        return;
    const QString field = QLatin1String(row->field);
    QVariant value;
    QString shown;
    if (auto *list = qobject_cast<QComboBox *>(editor); list && !list->isEditable()) {
        // The id goes to the record and the name to the cell, so both are kept: value may be 5
        // while shown is the country's name.
        value = list->currentData();
        shown = list->currentText();
    } else if (list) {
        shown = list->currentText().trimmed();
        value = shown;
    } else if (auto *tick = qobject_cast<QCheckBox *>(editor)) {
        // An empty tick left unticked stays empty.
        if (tick->isChecked() == (FData.Value(field).toInt() == -1))
            return;
        // Only a real change gets here: ticking NULL or 0 gives -1, unticking -1 gives 0.
        value = tick->isChecked() ? -1 : 0;
    } else if (auto *typed = qobject_cast<OptionalValueEdit *>(editor)) {
        // Nothing typed: nothing written; emptied: NULL.
        const auto written = typed->TypedValue();
        if (!written)
            return;
        value = *written;
        shown = typed->text();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        // Notes keep their leading and trailing blanks and line breaks, unlike the line edit's
        // text below, which is trimmed.
        value = memo->toPlainText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        value = line->text().trimmed();
    }
    // Cleared text is stored as NULL, not as an empty string.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        value = QVariant();
    // An unchanged value must not put the record into edit state, or merely opening and leaving an
    // editor would cause a post. NULL over an existing empty string counts as unchanged too.
    const QVariant current = FData.Value(field);
    if (CachedDataSet::ValuesEqual(value, current) || (value.isNull() && current.toString().isEmpty()))
        return;
    // A record already being edited or inserted keeps its state, so changes to several cells
    // collect in one post.
    if (FData.State() == dsBrowse)
        FData.Edit();
    FData.SetValue(field, value);
    // The cell is a copy of the record's value and has to be brought up to date separately. Check
    // rows change only their check state; country and typed editors show their own text, because
    // the stored value reads differently.
    if (row->kind == CollectionDetailRow::Check)
        model->setData(index, value.toInt() == -1 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    else
        model->setData(index, row->kind == CollectionDetailRow::Country || qobject_cast<OptionalValueEdit *>(editor)
                                  ? shown
                                  : value.toString());
}
