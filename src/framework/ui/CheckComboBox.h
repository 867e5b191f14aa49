#pragma once

#include "framework/CheckListItem.h"

#include <QComboBox>
#include <QList>

class QStandardItemModel;

// A combo whose drop-down is a list of tickable values. The closed combo
// shows the short descriptions of the ticked values, its hint the same text.
// Backspace and Delete untick everything; the owner refills the values when
// the combo is pressed or another key is typed (Pressed, OtherKey).
class CheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget *parent = nullptr);

    QList<CheckListItem> Items() const;
    void SetItems(const QList<CheckListItem> &items);
    // Removes every value.
    void ClearItems();
    void ClearTicks();
    // The descriptions of the ticked values, in list order.
    QStringList TickedDescriptions() const;
    QList<QVariant> TickedTags() const;
    // Ticks exactly the values whose description (or tag) is listed.
    void TickDescriptions(const QStringList &descriptions);
    void TickTags(const QList<QVariant> &tags);
    // What the closed combo shows.
    QString Text() const;

signals:
    void Pressed();
    void OtherKey(int key);
    void TicksChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ticksChanged();
    QStandardItemModel *FModel;
    bool FFilling = false;
    bool FPressedInList = false;
};
