#pragma once

#include "collection/CustomStatusList.h"
#include "collection/StatusMarkGeometry.h"

#include <QSize>
#include <QStyledItemDelegate>
#include <QVector>

class PendingEditDelegate;
class QAbstractItemView;
class ThumbnailCache;

// Draws a record picture, fitted into the cell, from the model's raw blob
// (edit role). Decoding goes through the shared thumbnail cache.
class PictureCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PictureCellDelegate(ThumbnailCache &cache, QObject *parent = nullptr);
    // The column of the record key the cache files pictures under.
    void SetKeyColumn(int column) { FKeyColumn = column; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ThumbnailCache &FCache;
    int FKeyColumn = 0;
};

// A record as a card in the list views: a picture row of the configured
// width and line count above the record's text lines (details cards), or
// above its name and year only (picture cards).
class RecordCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RecordCardDelegate(ThumbnailCache &cache, bool details, QObject *parent = nullptr);

    // The picture row: its width, and height in text lines.
    void SetPictureRow(int width, int lines);
    int PictureLines() const { return FLines; }
    int PictureWidth() const { return FPictureWidth; }
    // The card border (the grid lines of a card view).
    void SetBorder(bool shown) { FBorder = shown; }
    // With auto width the cards share a view of this width in full; 0 keeps
    // their designed width.
    void SetAutoWidth(int viewWidth) { FAutoWidth = viewWidth; }
    // The model columns shown under the picture, with their captions.
    void SetColumns(const QList<QPair<int, QString>> &columns) { FColumns = columns; }
    void SetPictureColumn(int column) { FPictureColumn = column; }
    void SetCaptionColumn(int column) { FCaptionColumn = column; }
    void SetKeyColumn(int column) { FKeyColumn = column; }

    // The status rows: the marks of STATUS_ID in the "Status" row (for
    // details cards the row of column statusRow among the text rows), and
    // with showCustom a "Status (Custom)" row of the custom marks.
    void SetStatusColumns(int statusRow, int statusIds, int statusCustom);
    void SetCustomStatuses(const QVector<CustomStatus> *statuses) { FCustomStatuses = statuses; }
    void SetShowCustom(bool show) { FShowCustom = show; }
    bool ShowsCustom() const { return FShowCustom; }
    // The cell of a status row in a card's rectangle, as the marks' geometry
    // takes it; an empty rectangle when the card has no such row.
    StatusCell StatusRowCell(const QRect &itemRect, const QFontMetrics &metrics, bool custom) const;
    StatusView MarksView() const { return FDetails ? StatusView::CardDetails : StatusView::CardPicture; }
    // The model column of a card's row under a point: a text row's column,
    // the picture column over the picture, the status columns over the
    // status rows; -1 elsewhere.
    int ColumnAt(const QRect &itemRect, const QFontMetrics &metrics, const QPoint &point) const;

    // The fields of a card edit in place through this delegate, in the
    // value part of their rows.
    void SetEditing(PendingEditDelegate *editing);
    // While the cards edit in place, the current card shows the buttons of
    // its fields that pick from a list.
    void SetEditButtons(bool shown) { FEditButtons = shown; }
    bool EditButtons() const { return FEditButtons; }
    // The model column whose edit button lies under a point of a card of
    // the view, -1 elsewhere, on other cards than the current one, or while
    // the buttons are hidden.
    int EditButtonAt(const QAbstractItemView &view, const QModelIndex &card, const QPoint &point) const;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int lineHeight(const QStyleOptionViewItem &option) const;
    int lineHeight(const QFontMetrics &metrics) const;
    int cardWidth() const;
    int captionWidth(const QRect &card) const;
    // Where each row of a card lies: the text rows in FColumns order (the
    // status row among them), then the status and custom rows.
    struct CardRows {
        QVector<QRect> text;
        QRect status;
        QRect custom;
    };
    CardRows layoutRows(const QRect &card, const QFontMetrics &metrics) const;
    void paintStatusRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                        const QRect &card, const QRect &row, bool custom) const;
    // Whether the field has a list button (shown only while the buttons are).
    bool showsEditButton(const QModelIndex &field) const;
    // The button at the right end of a text row's value.
    static QRect editButtonRect(const QRect &card, const QRect &row);
    void paintEditButton(QPainter *painter, const QStyleOptionViewItem &option, const QRect &button) const;

    ThumbnailCache &FCache;
    bool FDetails;
    bool FBorder = true;
    int FAutoWidth = 0;
    int FPictureWidth = 100;
    int FLines = 8;
    int FPictureColumn = -1;
    int FCaptionColumn = -1;
    int FKeyColumn = 0;
    QList<QPair<int, QString>> FColumns;
    int FStatusRow = -1;
    int FStatusIds = -1;
    int FStatusCustom = -1;
    bool FShowCustom = false;
    const QVector<CustomStatus> *FCustomStatuses = nullptr;
    PendingEditDelegate *FEditing = nullptr;
    bool FEditButtons = false;
};

// Shows numbers by a display format (see FormatDisplayValue). A cell is
// edited by the view's own delegate, so a money column opens the editor and
// keeps the rules of every other cell of its grid.
class DisplayFormatDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DisplayFormatDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    void SetFormat(const QString &format) { FFormat = format; }
    const QString &Format() const { return FFormat; }
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    // The view's delegate of its rows, when it is another one.
    QAbstractItemDelegate *editing(const QWidget *viewport) const;

    QString FFormat;
};
