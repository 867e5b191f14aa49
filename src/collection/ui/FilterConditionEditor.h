#pragma once

#include "collection/FilterBuilderCriteria.h"

#include <QFrame>

class QComboBox;
class QVBoxLayout;

// An editor of one AND/OR group of the filter builder: its join, its
// condition rows (field, operator, values) and its subgroups, each a group
// editor of its own.
class FilterConditionEditor : public QFrame {
    Q_OBJECT
public:
    FilterConditionEditor(const QList<FilterBuilderField> &fields, bool nested, QWidget *parent);

    FilterBuilderGroup Group() const;
    void SetGroup(const FilterBuilderGroup &group);
    void Clear();

signals:
    void RemoveRequested();

private:
    QWidget *addCondition(const FilterBuilderCondition &condition);
    FilterConditionEditor *addGroup(const FilterBuilderGroup &group);
    void showOperands(QWidget *row);
    void removeRow(QWidget *row);

    const QList<FilterBuilderField> &FFields;
    QComboBox *FJoin;
    QVBoxLayout *FRows;
};
