/*
 * Decides by field name how each cell of a holdings grid is drawn and edited. Tick fields get no
 * editor: editorEvent toggles them straight through write(). Fields found in the two tables below
 * get a combo box that createEditor fills, setEditorData positions and setModelData reads back,
 * again through write(), which posts to FRows rather than through the model. All other fields are
 * left to OptionalValueDelegate.
 */
#include "collection/ui/HoldingGridDelegate.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "framework/TarnTypes.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

using ListOpen = void (TDMVorelList::*)(bool);

// A field that shows a name while a second field of the same row holds its key. The member
// pointers name the list's dataset and the method that opens it, so one piece of code serves each
// list.
struct KeyList {
    const char *name;
    const char *key;
    CachedDataSet TDMVorelList::*rows;
    ListOpen open;
};

const KeyList kKeyLists[] = {
    {"CONDITION", "CON_ID", &TDMVorelList::tabCondition, &TDMVorelList::SetDataSetCondition},
    {"GUM_CONDITION", "GUM_CON_ID", &TDMVorelList::tabGumCondition, &TDMVorelList::SetDataSetGumCondition},
};

// A field that stores the text itself, with no key beside it.
struct ValueList {
    const char *field;
    CachedDataSet TDMVorelList::*rows;
    ListOpen open;
};

const ValueList kValueLists[] = {
    {"STAMP_TYPE", &TDMVorelList::tabType, &TDMVorelList::SetDataSetType},
    {"POSTMARK", &TDMVorelList::tabPostmark, &TDMVorelList::SetDataSetPostmark},
    {"POSTMARK_CITY", &TDMVorelList::tabPostmarkCity, &TDMVorelList::SetDataSetPostmarkCity},
    {"LOCATION_ALBUM", &TDMVorelList::tabAlbum, &TDMVorelList::SetDataSetAlbum},
    {"LOCATION1", &TDMVorelList::tabLocation1, &TDMVorelList::SetDataSetLocation1},
};

// The match is exact; null means the field has no keyed list, which is also the answer for the
// empty name that field() can return.
const KeyList *keyList(const QString &field)
{
    for (const KeyList &list : kKeyLists)
        if (field == QLatin1String(list.name))
            return &list;
    return nullptr;
}

const ValueList *valueList(const QString &field)
{
    for (const ValueList &list : kValueLists)
        if (field == QLatin1String(list.field))
            return &list;
    return nullptr;
}

// The stored value of a ticked box; 0 stands for unticked.
int tickedValue(const QString &field)
{
    if (field == QLatin1String("LETTER"))
        return 1;
    if (field == QLatin1String("FDC"))
        return -1;
    return 0;
}

// Opens the list on first use; one that is already active is reused without being read again. An
// EError from opening passes to createEditor, which catches it.
CachedDataSet &opened(TDMVorelList &lists, CachedDataSet TDMVorelList::*rows, ListOpen open)
{
    if (!(lists.*rows).Active())
        (lists.*open)(true);
    return lists.*rows;
}

// The view offers events to the delegate before it checks its edit triggers, so a tick box has to
// check them itself. An option without an item view counts as not editable.
bool editable(const QStyleOptionViewItem &option)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view && view->editTriggers() != QAbstractItemView::NoEditTriggers;
}

}

HoldingGridDelegate::HoldingGridDelegate(CachedDataSet &rows, TDMVorelList *lists, QObject *parent)
    : OptionalValueDelegate(parent), FRows(rows), FLists(lists)
{
}

// Empty while the dataset is closed or when the column lies beyond its fields. An empty name
// matches no tick field and no list, so such cells get the default treatment.
QString HoldingGridDelegate::field(const QModelIndex &index) const
{
    return FRows.Active() && index.column() < FRows.FieldCount() ? FRows.FieldDef(index.column()).Name : QString();
}

// Sets the given fields within one edit and one post, so a key and its name are stored together.
// An EError cancels the edit and gives false.
bool HoldingGridDelegate::write(const QModelIndex &index, const QList<std::pair<QString, QVariant>> &values) const
{
    try {
        // Model rows count from 0 and record numbers from 1.
        FRows.SetRecNo(index.row() + 1);
        bool changed = false;
        for (const auto &[name, value] : values)
            changed = changed || !CachedDataSet::ValuesEqual(FRows.Value(name), value);
        // Equal values count as success without an edit or a post, so closing an editor unchanged
        // leaves the row alone.
        if (!changed)
            return true;
        // A row already being edited or inserted is continued, and the post below includes its
        // earlier changes.
        if (FRows.State() == dsBrowse)
            FRows.Edit();
        for (const auto &[name, value] : values)
            FRows.SetValue(name, value);
        FRows.Post();
        return true;
    } catch (const EError &) {
        FRows.Cancel();
        return false;
    }
}

void HoldingGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Without this the stored 1, -1 or 0 would be drawn as text under the box.
    if (tickedValue(field(index)) != 0)
        option->text.clear();
}

void HoldingGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base draws background and selection first, and the box goes on top.
    QStyledItemDelegate::paint(painter, option, index);
    if (tickedValue(field(index)) == 0)
        return;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem box(option);
    box.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QVariant value = index.data(Qt::EditRole);
    // Any value but 0 shows as ticked, so both 1 and -1 do; null shows as unticked.
    const bool on = !value.isNull() && value.toInt() != 0;
    box.checkState = on ? Qt::Checked : Qt::Unchecked;
    // Both tick states are cleared before one is set, so the style never receives the two
    // together.
    box.state = (box.state & ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off))
                | (on ? QStyle::State_On : QStyle::State_Off);
    // A grid whose cells keep to their upper line has its box there too.
    QRect line = option.rect;
    // With a font height of 16 the box is centred in the top 20 pixels, even if the row is 60
    // high.
    if (option.displayAlignment & Qt::AlignTop)
        line.setHeight(qMin(line.height(), option.fontMetrics.height() + 4));
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &box, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &box, widget));
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, line);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

// Toggles a tick field on a left press or the space bar. Other events on such a cell return false
// and do not reach the base class.
bool HoldingGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    const int ticked = tickedValue(field(index));
    if (ticked == 0)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonPress)
        toggle = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::KeyPress)
        toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    if (!toggle || !editable(option))
        return false;
    const QVariant value = index.data(Qt::EditRole);
    const bool on = !value.isNull() && value.toInt() != 0;
    // An FDC of -1 becomes 0, while 0 or null becomes -1; LETTER switches between 0 and 1 in the
    // same way.
    write(index, {{field(index), on ? 0 : ticked}});
    return true;
}

QWidget *HoldingGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const QString name = field(index);
    // Ticks are changed in editorEvent, so the view must not open an editor over them.
    if (tickedValue(name) != 0)
        return nullptr;
    const KeyList *keys = keyList(name);
    const ValueList *values = valueList(name);
    if (!FLists || (!keys && !values))
        return OptionalValueDelegate::createEditor(parent, option, index);
    // The method is const, but connecting to this object and emitting its commitData signal need a
    // non-const pointer.
    auto *self = const_cast<HoldingGridDelegate *>(this);
    try {
        auto *box = new QComboBox(parent);
        MarkUserValues(box);
        if (keys) {
            box->setObjectName(QStringLiteral("cbHoldingKeyList"));
            const CachedDataSet &rows = opened(*FLists, keys->rows, keys->open);
            const int key = rows.FieldIndex(QStringLiteral("ID"));
            const int text = rows.FieldIndex(QStringLiteral("NAME"));
            // The blank entry at index 0 stands for no choice: setEditorData falls back to it and
            // setModelData stores null for it.
            box->addItem(QString(), QVariant());
            // If the list lacks ID or NAME, only the blank entry is offered.
            for (int row = 0; key >= 0 && text >= 0 && row < rows.RecordCount(); ++row)
                box->addItem(rows.ValueAt(row, text).toString(), rows.ValueAt(row, key));
        } else {
            box->setObjectName(QStringLiteral("cbHoldingValueList"));
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            // Typed text is held to the field's length; a size of 0 sets no limit of its own.
            if (const int size = FRows.FieldDef(index.column()).Size; size > 0)
                box->lineEdit()->setMaxLength(size);
            const CachedDataSet &rows = opened(*FLists, values->rows, values->open);
            for (int row = 0; rows.FieldCount() > 0 && row < rows.RecordCount(); ++row)
                box->addItem(rows.ValueAt(row, 0).toString());
        }
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // filling the editor writes nothing, while a pick is committed at once.
        connect(box, &QComboBox::activated, self, [self, box] { emit self->commitData(box); });
        return box;
    } catch (const EError &) {
        // A list that cannot be read: a name is typed only where no key hangs on it.
        return keys ? nullptr : OptionalValueDelegate::createEditor(parent, option, index);
    }
}

void HoldingGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        OptionalValueDelegate::setEditorData(editor, index);
        return;
    }
    const QString name = field(index);
    const QString text = index.data(Qt::EditRole).toString();
    if (const KeyList *keys = keyList(name)) {
        const QVariant key = FRows.ValueAt(index.row(), FRows.FieldIndex(QLatin1String(keys->key)));
        // The key decides first. If it is null or not in the list, the name is looked up without
        // regard to case: a key of 7 with no entry still finds its row by the stored name.
        int at = key.isNull() ? -1 : box->findData(key.toLongLong());
        if (at < 0)
            at = box->findText(text.trimmed(), Qt::MatchFixedString);
        // With neither found the blank entry is shown.
        box->setCurrentIndex(at < 0 ? 0 : at);
        return;
    }
    box->setCurrentText(text);
}

void HoldingGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        OptionalValueDelegate::setModelData(editor, model, index);
        return;
    }
    const QString name = field(index);
    if (const KeyList *keys = keyList(name)) {
        const int at = box->currentIndex();
        // Index 0 is the blank entry and -1 means no entry; both store null in the key and in the
        // name.
        const bool chosen = at > 0;
        write(index, {{QLatin1String(keys->key), chosen ? box->itemData(at) : QVariant()},
                      {name, chosen ? QVariant(box->itemText(at)) : QVariant()}});
        return;
    }
    const QString text = box->currentText().trimmed();
    // Text of spaces only is stored as null, not as an empty string.
    write(index, {{name, text.isEmpty() ? QVariant() : QVariant(text)}});
}
