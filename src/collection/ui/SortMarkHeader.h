#pragma once

#include <QHash>
#include <QHeaderView>

// A column header that marks every sorted column with the direction of its
// key and, from the second key on, the key's place in the order.
class SortMarkHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SortMarkHeader(QWidget *parent = nullptr);

    struct Mark {
        Qt::SortOrder order = Qt::AscendingOrder;
        int place = 1;   // 1 for the first key
    };
    // The marks by logical column; columns not listed carry none.
    void SetMarks(const QHash<int, Mark> &marks);
    const QHash<int, Mark> &Marks() const { return FMarks; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QHash<int, Mark> FMarks;
};
