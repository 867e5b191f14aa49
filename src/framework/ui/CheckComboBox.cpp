/*
 * A combo box whose list holds check boxes and whose closed face shows the ticked values. The item
 * model is the only store of the ticks: readers take a copy through Items, and the Tick methods
 * change such a copy and write it back through SetItems. A refill and a click in the list both end
 * in ticksChanged, which refreshes the display and emits the signal.
 */
#include "framework/ui/CheckComboBox.h"

#include "framework/PlainHint.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStylePainter>

namespace {

constexpr int ShortRole = Qt::UserRole + 1;
constexpr int TagRole = Qt::UserRole + 2;

}

CheckComboBox::CheckComboBox(QWidget *parent) : QComboBox(parent), FModel(new QStandardItemModel(this))
{
    setModel(FModel);
    // Marks the entries as the user's values, which keeps ApplicationLiveTexts from translating
    // them.
    MarkUserValues(this);
    // The filter sits on the viewport of the present view; a view set later would not have it.
    view()->viewport()->installEventFilter(this);
    connect(FModel, &QStandardItemModel::itemChanged, this, [this] {
        // While SetItems rebuilds the list, single item changes are ignored.
        if (!FFilling)
            ticksChanged();
    });
}

QList<CheckListItem> CheckComboBox::Items() const
{
    QList<CheckListItem> items;
    for (int row = 0; row < FModel->rowCount(); ++row) {
        const QStandardItem *item = FModel->item(row);
        items.append({item->text(), item->data(ShortRole).toString(), item->checkState() == Qt::Checked,
                      item->data(TagRole)});
    }
    return items;
}

void CheckComboBox::SetItems(const QList<CheckListItem> &items)
{
    {
        // The inner block ends the guard before ticksChanged runs, so a refill is announced once,
        // and a listener that changes a tick in response is heard.
        const QScopedValueRollback filling(FFilling, true);
        FModel->clear();
        for (const CheckListItem &value : items) {
            auto *item = new QStandardItem(value.description);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setData(value.shortDescription, ShortRole);
            item->setData(value.tag, TagRole);
            item->setCheckState(value.checked ? Qt::Checked : Qt::Unchecked);
            FModel->appendRow(item);
        }
    }
    ticksChanged();
}

void CheckComboBox::ClearItems()
{
    SetItems({});
}

void CheckComboBox::ClearTicks()
{
    // An empty list matches no item, so all are unticked; TicksChanged is emitted even if none was
    // ticked before.
    TickDescriptions({});
}

QStringList CheckComboBox::TickedDescriptions() const
{
    QStringList ticked;
    for (const CheckListItem &item : Items()) {
        if (item.checked)
            ticked << item.description;
    }
    return ticked;
}

QList<QVariant> CheckComboBox::TickedTags() const
{
    QList<QVariant> ticked;
    for (const CheckListItem &item : Items()) {
        if (item.checked)
            ticked << item.tag;
    }
    return ticked;
}

// Replaces the ticks rather than adding to them: items not named lose theirs, names without an
// item are ignored, and items with the same description are ticked together.
void CheckComboBox::TickDescriptions(const QStringList &descriptions)
{
    QList<CheckListItem> items = Items();
    for (CheckListItem &item : items)
        item.checked = descriptions.contains(item.description);
    SetItems(items);
}

void CheckComboBox::TickTags(const QList<QVariant> &tags)
{
    QList<CheckListItem> items = Items();
    for (CheckListItem &item : items)
        item.checked = tags.contains(item.tag);
    SetItems(items);
}

// Joins the short descriptions in list order, so ticked items "A" and "C" give "A, C".
QString CheckComboBox::Text() const
{
    QStringList shown;
    for (const CheckListItem &item : Items()) {
        if (item.checked)
            shown << item.shortDescription;
    }
    return shown.join(QStringLiteral(", "));
}

void CheckComboBox::ticksChanged()
{
    setToolTip(PlainHint(Text()));
    update();
    emit TicksChanged();
}

void CheckComboBox::mousePressEvent(QMouseEvent *event)
{
    // Reset before the base class opens the list, so the release of this same press does not count
    // as a click on a value. Pressed is also emitted before that, while the list is still closed.
    FPressedInList = false;
    emit Pressed();
    QComboBox::mousePressEvent(event);
}

void CheckComboBox::keyPressEvent(QKeyEvent *event)
{
    // These two keys clear the ticks and go no further; OtherKey is emitted only for the rest.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        ClearTicks();
        event->accept();
        return;
    }
    emit OtherKey(event->key());
    QComboBox::keyPressEvent(event);
}

void CheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style would otherwise draw the combo's current row, which has nothing to do with the
    // ticks.
    option.currentText = Text();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool CheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the drop-down ticks or unticks a value and keeps it open.
    // The release of the press that opened the list lands on the list too:
    // only a press made in the list counts.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonPress)
        FPressedInList = true;
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A release beside the rows gives an invalid index and no item, so nothing changes.
        // Setting the state raises itemChanged, which leads to ticksChanged.
        if (QStandardItem *item = FModel->itemFromIndex(index); item && FPressedInList)
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        FPressedInList = false;
        // This filter was installed after the combo's own and runs first; stopping the release
        // here keeps the combo from selecting the row and closing the list.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
