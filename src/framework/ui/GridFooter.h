#pragma once

#include <QHash>
#include <QWidget>

class QTableView;

// A summary row under a table view: one cell per column, kept under its
// column through resizing, moving, hiding and horizontal scrolling. The
// owner places it below the view and sets the cells' texts.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QTableView *view, QWidget *parent = nullptr);

    // Texts by the model's column; columns without a text stay empty.
    void SetText(int column, const QString &text);
    QString Text(int column) const { return FTexts.value(column); }
    void Clear();
    // Where the column's cell lies in the footer; empty while the column
    // is hidden or scrolled out of sight.
    QRect CellRect(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *FView;
    QHash<int, QString> FTexts;
};
