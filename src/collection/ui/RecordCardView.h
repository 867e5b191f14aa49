#pragma once

#include <QListView>
#include <QPersistentModelIndex>

// A card view: one card per record, drawn from the record's whole row.
// Every field of a record lies on its card, so an in-place editor of any
// field finds the card it belongs to, and commits when the current record
// changes, as a table cell's editor does.
class RecordCardView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;
    QRect visualRect(const QModelIndex &index) const override;
    // Opens the in-place editor of a field of a record; false when the
    // field has none (read only, or no editor for it).
    bool EditField(const QModelIndex &field) { return edit(field, AllEditTriggers, nullptr); }
    // The open in-place editor, nullptr when none is open.
    QWidget *FieldEditor() const;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // The field of the current record edited beside the one the view shows by.
    QPersistentModelIndex FEditedField;
};
