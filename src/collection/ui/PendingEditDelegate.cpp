/*
 * Edits the current record in place. createEditor gives a combo box for the country and the pick
 * list columns, an optional-value editor for the types that have one, and the base class's editor
 * otherwise. setModelData compares the editor's value with the field and writes a changed one into
 * the dataset, opening an edit if the dataset is only browsing and leaving the post to others. The
 * country cell shows COU_NAME but refers by COU_ID, so both fields are written. Rows other than
 * the current one go through the model instead.
 */
#include "collection/ui/PendingEditDelegate.h"

#include "collection/CollectionDetailRows.h"
#include "database/CachedDataSet.h"
#include "framework/TarnTypes.h"
#include "framework/ui/OptionalValueEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMetaProperty>

namespace {

const QString Country = QStringLiteral("COU_NAME");

// The table columns that edit through a value list.
bool isListColumn(const QString &field)
{
    static const QStringList fields{
        QStringLiteral("SERIES"),      QStringLiteral("COLOR"),       QStringLiteral("FORMAT"),
        QStringLiteral("EMISSION"),    QStringLiteral("ISSUED_BY"),   QStringLiteral("PRINTING_BY"),
        QStringLiteral("PERFORATION"), QStringLiteral("SIZE"),        QStringLiteral("SHAPE"),
        QStringLiteral("MATERIAL"),    QStringLiteral("PRINTING_TYPE"), QStringLiteral("GROUP_NAME"),
        QStringLiteral("CUSTOM3")};
    return fields.contains(field);
}

QComboBox *newList(QWidget *parent, const char *name)
{
    auto *editor = new QComboBox(parent);
    editor->setObjectName(QLatin1String(name));
    editor->setEditable(true);
    // Enter in an editable combo would otherwise add the typed text to the list.
    editor->setInsertPolicy(QComboBox::NoInsert);
    editor->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return editor;
}

}

PendingEditDelegate::PendingEditDelegate(CachedDataSet &data, TDMVorelList *lists, QObject *parent)
    : OptionalValueDelegate(parent), FLists(lists), FData(data)
{
}

TDMVorelList *PendingEditDelegate::ListsOfView(const QObject *view)
{
    const auto *items = qobject_cast<const QAbstractItemView *>(view);
    // itemDelegate() is the view-wide delegate, not one set for a column, so a column delegate can
    // find the lists through it.
    const auto *own = items ? qobject_cast<const PendingEditDelegate *>(items->itemDelegate()) : nullptr;
    return own ? own->FLists : nullptr;
}

bool PendingEditDelegate::EditsByList(const QModelIndex &index) const
{
    if (!FLists || !FData.Active() || !index.isValid())
        return false;
    const QString field = FData.FieldDef(index.column()).Name;
    return field == Country || isListColumn(field);
}

QWidget *PendingEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const QString field = FData.Active() ? FData.FieldDef(index.column()).Name : QString();
    if (field == Country && !FLists)
        return nullptr;
    if (!FLists || (field != Country && !isListColumn(field))) {
        if (OptionalValueEdit *editor = NewOptionalValueEdit(field, FData.FieldDef(index.column()).Type, parent))
            return editor;
        return OptionalValueDelegate::createEditor(parent, option, index);
    }
    try {
        // This method is const, but commitData is a signal and those are not const here.
        auto *self = const_cast<PendingEditDelegate *>(this);
        if (field == Country) {
            const CachedDataSet *countries = CollectionDetailPickList(*FLists, QStringLiteral("COU_ID"));
            QComboBox *editor = newList(parent, "cbGridCountry");
            // The blank first entry carries a null ID. setModelData relies on it being at position
            // 0, where an emptied box is looked up.
            editor->addItem(QString(), QVariant());
            const int key = countries->FieldIndex(QStringLiteral("ID"));
            const int name = countries->FieldIndex(QStringLiteral("NAME"));
            for (int at = 0; key >= 0 && name >= 0 && at < countries->RecordCount(); ++at)
                editor->addItem(countries->ValueAt(at, name).toString(), countries->ValueAt(at, key));
            // Picking an entry commits at once, without waiting for the editor to lose the focus.
            connect(editor, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
            return editor;
        }
        const CachedDataSet *values = CollectionDetailPickList(*FLists, field);
        QComboBox *editor = newList(parent, "cbGridList");
        const int size = FData.FieldDef(index.column()).Size;
        if (size > 0)
            editor->lineEdit()->setMaxLength(size);
        // Without a list the box stays empty, and a value can still be typed into it.
        for (int at = 0; values && at < values->RecordCount(); ++at)
            editor->addItem(values->ValueAt(at, 0).toString());
        connect(editor, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
        return editor;
    } catch (const EError &) {
        // A list that cannot be read: the value is typed.
        return field == Country ? nullptr : OptionalValueDelegate::createEditor(parent, option, index);
    }
}

void PendingEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Another row than the dataset's current one: the model posts at once.
    if (!FData.Active() || FData.RecNo() != index.row() + 1) {
        // RecNo counts from 1 and rows from 0, so row 4 is the current one when RecNo is 5.
        OptionalValueDelegate::setModelData(editor, model, index);
        return;
    }
    QString field = FData.FieldDef(index.column()).Name;
    QVariant value;
    QVariant countryName;
    if (auto *typed = qobject_cast<OptionalValueEdit *>(editor)) {
        // Nothing typed: nothing written.
        const auto written = typed->TypedValue();
        if (!written)
            return;
        value = *written;
    } else if (auto *countries = qobject_cast<QComboBox *>(editor); countries && field == Country) {
        // Only a country of the list is taken; an emptied box clears it.
        const QString typed = countries->currentText().trimmed();
        // MatchFixedString compares the whole text without regard to case, so "france" finds
        // "France" but "fran" gives -1 and nothing is written.
        const int at = typed.isEmpty() ? 0 : countries->findText(typed, Qt::MatchFixedString);
        if (at < 0)
            return;
        // From here on the key is compared and stored, not the name.
        field = QStringLiteral("COU_ID");
        value = countries->itemData(at);
        if (at > 0)
            countryName = countries->itemText(at);
    } else {
        const QByteArray property = editor->metaObject()->userProperty().name();
        value = editor->property(property.constData());
        if (qobject_cast<QComboBox *>(editor))
            value = value.toString().trimmed();
    }
    const QVariant current = FData.Value(field);
    // Emptied text is stored as NULL, so a column does not mix empty strings with NULL.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        value = QVariant();
    // An unchanged value must return before Edit(), or merely leaving a cell would put the record
    // into edit state. An empty string already stored counts as equal to NULL.
    if (CachedDataSet::ValuesEqual(value, current) || (value.isNull() && current.toString().isEmpty()))
        return;
    // A record already being edited or inserted is left in that state, so several cells share one
    // edit.
    if (FData.State() == dsBrowse)
        FData.Edit();
    FData.SetValue(field, value);
    // The cell shows the chosen name until the post derives it again.
    if (field == QLatin1String("COU_ID"))
        FData.SetValue(Country, countryName);
}
