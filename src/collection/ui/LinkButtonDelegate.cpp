/*
 * Edits a cell in a line with a button at its end that runs the callback given to the constructor.
 * For a read-only column whose pick list is available, that line becomes the edit line of a combo
 * box, and only then can the column be written.
 */
#include "collection/ui/LinkButtonDelegate.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

LinkButtonDelegate::LinkButtonDelegate(CachedDataSet &data, bool readOnly, std::function<void()> clicked,
                                       QObject *parent)
    : PendingEditDelegate(data, ListsOfView(parent), parent), FReadOnly(readOnly), FClicked(std::move(clicked))
{
}

QWidget *LinkButtonDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("LinkButtonEditor"));
    editor->setReadOnly(FReadOnly);
    QAction *button = editor->addAction(editor->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                        QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("LinkButton"));
    // The callback is copied, and the connection ends with the editor.
    connect(button, &QAction::triggered, editor, [clicked = FClicked] { clicked(); });
    // A lookup with a pick list chooses from it; the button stays on its line.
    if (FReadOnly && FLists)
        if (auto *list = qobject_cast<QComboBox *>(PendingEditDelegate::createEditor(parent, option, index))) {
            editor->setReadOnly(false);
            // The combo box takes ownership of the line, so only the box is returned.
            list->setLineEdit(editor);
            return list;
        }
    return editor;
}

void LinkButtonDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A plain read-only line holds nothing to store, so committing it must not touch the record.
    if (!FReadOnly || qobject_cast<QComboBox *>(editor))
        PendingEditDelegate::setModelData(editor, model, index);
}
