#include "collection/ui/LinkButtonDelegate.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

LinkButtonDelegate::LinkButtonDelegate(CachedDataSet &data, bool readOnly, std::function<void()> clicked,
                                       QObject *parent)
    : PendingEditDelegate(data, parent), FReadOnly(readOnly), FClicked(std::move(clicked))
{
}

QWidget *LinkButtonDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("LinkButtonEditor"));
    editor->setReadOnly(FReadOnly);
    QAction *button = editor->addAction(editor->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                        QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("LinkButton"));
    connect(button, &QAction::triggered, editor, [clicked = FClicked] { clicked(); });
    return editor;
}

void LinkButtonDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (!FReadOnly)
        PendingEditDelegate::setModelData(editor, model, index);
}
