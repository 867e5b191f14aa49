/*
 * Shows and edits key columns through a lookup list. A delegate asks its list function for the
 * rows whenever it has to turn a key into a name or fill its combo box, and the list is opened on
 * first need. A choice in the box is committed at once through setModelData, while the button runs
 * the list's own editor and then refills the box. AttachTradeListColumns builds one delegate for
 * each of the two key columns and puts them back in place after each model reset.
 */
#include "collection/ui/TradeListDelegate.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "database/DataSetTableModel.h"
#include "framework/TarnTypes.h"
#include "framework/ui/UserValueCombos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace {

// Finds the box by the object name createEditor gives it, so the two names must stay the same.
QComboBox *boxOf(QWidget *editor)
{
    return editor ? editor->findChild<QComboBox *>(QStringLiteral("cbTradeList")) : nullptr;
}

}

TradeListDelegate::TradeListDelegate(std::function<const CachedDataSet *()> list, std::function<void()> clicked,
                                     QObject *parent)
    : QStyledItemDelegate(parent), FList(std::move(list)), FClicked(std::move(clicked))
{
}

// Scans the list for the key on every call. A null or empty value returns before FList is called,
// so empty cells do not open the list; an unknown key shows as empty text.
QString TradeListDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const CachedDataSet *list = value.isNull() || value.toString().isEmpty() ? nullptr : FList();
    if (!list || !list->Active())
        return {};
    const int key = list->FieldIndex(QStringLiteral("ID"));
    const int name = list->FieldIndex(QStringLiteral("NAME"));
    // A missing ID or NAME field gives index -1 and ends the loop before any row is read.
    for (int row = 0; key >= 0 && name >= 0 && row < list->RecordCount(); ++row)
        if (list->ValueAt(row, key).toLongLong() == value.toLongLong())
            return list->ValueAt(row, name).toString();
    return {};
}

// Rebuilds the choices but keeps the chosen key rather than its position, since rows may have been
// added, removed or reordered. A key that is gone falls back to entry 0, the blank one with null
// data.
void TradeListDelegate::fill(QComboBox *box) const
{
    const QVariant chosen = box->currentData();
    box->clear();
    box->addItem(QString(), QVariant());
    if (const CachedDataSet *list = FList(); list && list->Active()) {
        const int key = list->FieldIndex(QStringLiteral("ID"));
        const int name = list->FieldIndex(QStringLiteral("NAME"));
        for (int row = 0; key >= 0 && name >= 0 && row < list->RecordCount(); ++row)
            box->addItem(list->ValueAt(row, name).toString(), list->ValueAt(row, key));
    }
    const int at = chosen.isNull() ? 0 : box->findData(chosen);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

QWidget *TradeListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("TradeListEditor"));
    editor->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *box = new QComboBox(editor);
    MarkUserValues(box);
    box->setObjectName(QStringLiteral("cbTradeList"));
    auto *button = new QToolButton(editor);
    button->setObjectName(QStringLiteral("btnTradeList"));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    // The view gives the focus to the editor widget; the proxy passes it on to the box, so typing
    // works at once.
    editor->setFocusProxy(box);
    fill(box);
    // createEditor is const, but commitData is a non-const signal.
    auto *self = const_cast<TradeListDelegate *>(this);
    // activated comes only from the user's choice, so the setCurrentIndex calls in fill and
    // setEditorData commit nothing.
    connect(box, &QComboBox::activated, self, [self, editor] { emit self->commitData(editor); });
    connect(button, &QToolButton::clicked, self, [self, box = QPointer<QComboBox>(box)] {
        self->FClicked();
        // The list's editor may have closed this cell's editor on its way.
        if (box)
            self->fill(box);
    });
    return editor;
}

void TradeListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (QComboBox *box = boxOf(editor)) {
        const QVariant value = index.data(Qt::EditRole);
        const int at = value.isNull() ? 0 : box->findData(value.toLongLong());
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
}

void TradeListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QComboBox *box = boxOf(editor);
    if (!box)
        return;
    const QVariant chosen = box->currentData();
    const QVariant current = index.data(Qt::EditRole);
    // Both null, or the same number, means nothing changed, and the model is left untouched.
    // Comparing as 64-bit numbers lets an int 5 equal a long long 5.
    if (chosen.isNull() ? current.isNull() : (!current.isNull() && chosen.toLongLong() == current.toLongLong()))
        return;
    model->setData(index, chosen);
}

void AttachTradeListColumns(QTableView *grid, TDMVorelList *lists, std::function<void()> editPeople,
                            std::function<void()> editConditions)
{
    // The grid must already have its model here; with another kind of model nothing is attached.
    auto *model = qobject_cast<DataSetTableModel *>(grid->model());
    if (!model)
        return;
    // An unreadable list leaves the cells empty and the editor without choices.
    const auto reopened = [lists](const std::function<void(TDMVorelList &)> &open) {
        try {
            if (lists)
                open(*lists);
            return true;
        } catch (const EError &) {
            return false;
        }
    };
    // Makes the list function for one data set of the module, named by a member pointer. It opens
    // the set when it is closed and returns null if that fails; the next call then tries again.
    const auto listOf = [lists, reopened](CachedDataSet TDMVorelList::*set, std::function<void(TDMVorelList &)> open) {
        return [lists, reopened, set, open]() -> const CachedDataSet * {
            if (!lists || (!(lists->*set).Active() && !reopened(open)))
                return nullptr;
            return &(lists->*set);
        };
    };
    const std::function<void(TDMVorelList &)> people = [](TDMVorelList &l) { l.SetDataSetPeople(true); };
    const std::function<void(TDMVorelList &)> conditions = [](TDMVorelList &l) { l.SetDataSetCondition(true); };
    // After the list's editor the names and choices are those of the database.
    const auto clicked = [grid, reopened](std::function<void()> editor, std::function<void(TDMVorelList &)> open) {
        return [grid, reopened, editor, open] {
            editor();
            reopened(open);
            grid->viewport()->update();
        };
    };
    // The view does not own its column delegates, so the grid is made their parent and deletes
    // them.
    const QList<QPair<QString, TradeListDelegate *>> columns{
        {QStringLiteral("PEO_ID"),
         new TradeListDelegate(listOf(&TDMVorelList::tabPeople, people), clicked(std::move(editPeople), people), grid)},
        {QStringLiteral("CON_ID"),
         new TradeListDelegate(listOf(&TDMVorelList::tabCondition, conditions),
                               clicked(std::move(editConditions), conditions), grid)}};
    // The columns may have moved since the last open.
    const auto place = [grid, model, columns] {
        // Old placements go first, or a column that held a key before the reset would keep the
        // delegate although another field now stands there.
        for (int index = 0; index < model->columnCount(); ++index)
            if (qobject_cast<TradeListDelegate *>(grid->itemDelegateForColumn(index)))
                grid->setItemDelegateForColumn(index, nullptr);
        for (const auto &[field, delegate] : columns)
            if (const int index = model->DataSet()->FieldIndex(field); index >= 0)
                grid->setItemDelegateForColumn(index, delegate);
    };
    place();
    // The grid is the context object, so the connection ends with it and place is not run on a
    // deleted grid.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, place);
}
