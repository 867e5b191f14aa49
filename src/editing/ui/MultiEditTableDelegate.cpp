/*
 * Paints and edits table cells according to the kind of their column. columnOf finds the column's
 * description by field name; a cell without one is painted as plain data and cannot be edited. For
 * the others createEditor makes the widget, setEditorData fills it from the model, and
 * setModelData writes back a value only if it differs. Ticks are stored as -1 and 0, and an
 * emptied text or country is written as NULL.
 */
#include "editing/ui/MultiEditTableDelegate.h"

#include "database/DataSetTableModel.h"
#include "framework/ui/OptionalValueEdit.h"
#include "framework/ui/UserValueCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QToolButton>

namespace {

// The fixed country list with its "..." button.
class CountryCellEditor : public QWidget {
public:
    // Copies the countries into the box when the editor is made, names as text and IDs as item
    // data. A missing ID or NAME field leaves just the blank item.
    CountryCellEditor(const CachedDataSet &countries, const std::function<void()> &editCountries, QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cbCountry"));
        MarkUserValues(list);
        // Item 0 carries a null value: choosing it empties the cell, and setEditorData falls back
        // to it.
        list->addItem(QString(), QVariant());
        const int key = countries.FieldIndex(QStringLiteral("ID"));
        const int name = countries.FieldIndex(QStringLiteral("NAME"));
        for (int row = 0; key >= 0 && name >= 0 && row < countries.RecordCount(); ++row)
            list->addItem(countries.ValueAt(row, name).toString(), countries.ValueAt(row, key));
        layout->addWidget(list, 1);
        auto *ellipsis = new QToolButton(this);
        ellipsis->setObjectName(QStringLiteral("btnCountryEllipsis"));
        ellipsis->setText(QStringLiteral("..."));
        layout->addWidget(ellipsis);
        // The view gives focus to the outer widget, so it is passed on to the list for the
        // keyboard to work there.
        setFocusProxy(list);
        // Captures a copy of the callback, since the constructor's reference may not last as long
        // as the button.
        connect(ellipsis, &QToolButton::clicked, this, [editCountries] {
            if (editCountries)
                editCountries();
        });
    }
    QComboBox *list;
};

}

MultiEditTableDelegate::MultiEditTableDelegate(const MultiEditTableEditor &editor, QObject *parent)
    : QStyledItemDelegate(parent), FEditor(editor)
{
}

// Goes by field name, so the result does not depend on the order of the dataset's columns. Another
// type of model, a closed dataset or an unlisted field gives nullptr, which callers must test.
const MultiEditTableColumn *MultiEditTableDelegate::columnOf(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const DataSetTableModel *>(index.model());
    if (!model || !model->DataSet()->Active())
        return nullptr;
    const QString field = model->DataSet()->FieldDef(index.column()).Name;
    for (const MultiEditTableColumn &column : MultiEditTableEditor::Columns())
        if (field == QLatin1String(column.field))
            return &column;
    return nullptr;
}

// Walks the list for the ID when a country cell is painted. NULL, a closed list and an ID that is
// not found give an empty text.
QString MultiEditTableDelegate::countryName(const QVariant &id) const
{
    const CachedDataSet *countries = FEditor.ListOf(QStringLiteral("COU_ID"));
    if (id.isNull() || !countries || !countries->Active())
        return {};
    const int key = countries->FieldIndex(QStringLiteral("ID"));
    const int name = countries->FieldIndex(QStringLiteral("NAME"));
    // Both IDs are compared as whole numbers, so the types held in the two variants need not
    // match.
    for (int row = 0; key >= 0 && name >= 0 && row < countries->RecordCount(); ++row)
        if (countries->ValueAt(row, key).toLongLong() == id.toLongLong())
            return countries->ValueAt(row, name).toString();
    return {};
}

void MultiEditTableDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const MultiEditTableColumn *column = columnOf(index);
    if (!column)
        return;
    // Takes the stored value, not the display text, because the country's ID and the tick's number
    // are needed.
    const QVariant value = index.data(Qt::EditRole);
    if (column->kind == MultiEditTableColumn::CountryList) {
        option->text = countryName(value);
    } else if (column->kind == MultiEditTableColumn::Check) {
        option->text.clear();
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        // Only -1 counts as ticked; NULL reads as 0 and shows unticked.
        option->checkState = value.toInt() == -1 ? Qt::Checked : Qt::Unchecked;
    }
}

QWidget *MultiEditTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    const MultiEditTableColumn *column = columnOf(index);
    // A null editor tells the view that the cell cannot be edited.
    if (!column || column->readOnly)
        return nullptr;
    // A choice in a list is taken without leaving the cell.
    auto *self = const_cast<MultiEditTableDelegate *>(this);
    switch (column->kind) {
    case MultiEditTableColumn::CountryList: {
        const CachedDataSet *countries = FEditor.ListOf(QString::fromLatin1(column->field));
        auto *editor = new CountryCellEditor(*countries, EditCountries, parent);
        // activated comes from the user's choice and not from setCurrentIndex, so filling the
        // editor in setEditorData writes nothing. The commit makes the view call setModelData
        // while the editor stays open.
        connect(editor->list, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
        return editor;
    }
    case MultiEditTableColumn::ValueList: {
        auto *editor = new QComboBox(parent);
        editor->setEditable(true);
        // Typed text is accepted as the cell's value but is not added to the box's items.
        editor->setInsertPolicy(QComboBox::NoInsert);
        editor->lineEdit()->setMaxLength(column->maxLength);
        // The suggestions come from the first field of the list dataset; a closed list leaves a
        // box to type in.
        if (const CachedDataSet *values = FEditor.ListOf(QString::fromLatin1(column->field)); values && values->Active())
            for (int row = 0; row < values->RecordCount(); ++row)
                editor->addItem(values->ValueAt(row, 0).toString());
        connect(editor, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
        return editor;
    }
    case MultiEditTableColumn::Check:
        return new QCheckBox(parent);
    case MultiEditTableColumn::Date:
        return new OptionalValueEdit(OptionalValueEdit::Date, parent);
    case MultiEditTableColumn::Number:
        // A column without a length of its own gets 9.
        return new OptionalValueEdit(OptionalValueEdit::Whole, parent, column->maxLength > 0 ? column->maxLength : 9);
    case MultiEditTableColumn::Picture:
        return nullptr;
    default: {
        // The base class picks the widget by the type of the value, so the length is applied only
        // if that turns out to be a line edit.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && column->maxLength > 0)
            line->setMaxLength(column->maxLength);
        return editor;
    }
    }
}

// The country editor is a plain QWidget subclass without Q_OBJECT, so dynamic_cast finds it where
// qobject_cast could not.
void MultiEditTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *country = dynamic_cast<CountryCellEditor *>(editor)) {
        // NULL goes to the blank item 0, and so does an ID that findData does not find, for which
        // it returns -1.
        const int at = value.isNull() ? 0 : country->list->findData(value.toLongLong());
        country->list->setCurrentIndex(at < 0 ? 0 : at);
    } else if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // Sets the text and not the index, so a value that is missing from the suggestions still
        // shows.
        list->setEditText(value.toString());
    } else if (auto *tick = qobject_cast<QCheckBox *>(editor)) {
        tick->setChecked(value.toInt() == -1);
    } else if (auto *typed = qobject_cast<OptionalValueEdit *>(editor)) {
        typed->SetValue(value);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

// Turns the editor's content into a field value and writes it only if it differs from the stored
// one. The early returns leave the model untouched.
void MultiEditTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    if (auto *country = dynamic_cast<CountryCellEditor *>(editor)) {
        value = country->list->currentData();
    } else if (auto *list = qobject_cast<QComboBox *>(editor)) {
        const QString text = list->currentText().trimmed();
        // Text of blanks alone becomes NULL, and outer blanks are cut: " red " is stored as "red".
        value = text.isEmpty() ? QVariant() : QVariant(text);
    } else if (auto *tick = qobject_cast<QCheckBox *>(editor)) {
        // An empty tick left unticked stays empty.
        if (tick->isChecked() == (index.data(Qt::EditRole).toInt() == -1))
            return;
        value = tick->isChecked() ? -1 : 0;
    } else if (auto *typed = qobject_cast<OptionalValueEdit *>(editor)) {
        const auto written = typed->TypedValue();
        // Without a typed value to take over, the cell keeps what it had.
        if (!written)
            return;
        value = *written;
    } else {
        // Reads the editor's user property, as Qt's own delegate does; for a QLineEdit that is its
        // text.
        value = editor->metaObject()->userProperty().read(editor);
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
            value = QVariant();
    }
    // Two empty values count as equal here, whatever types the two variants have.
    if (value.isNull() && index.data(Qt::EditRole).isNull())
        return;
    // A post of the unchanged value would stamp the record all the same.
    if (!CachedDataSet::ValuesEqual(value, index.data(Qt::EditRole)))
        model->setData(index, value);
}
