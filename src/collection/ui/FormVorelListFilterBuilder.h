#pragma once

#include "collection/FilterBuilderCriteria.h"
#include "framework/TarnTypes.h"

#include <QDialog>

class FilterConditionEditor;
class TDMVorelList;

// "Filter Builder": AND/OR groups of conditions on the record fields. OK is
// taken only when every condition can be encoded; the browser reads the
// criteria, their SQL and their caption afterwards.
class TfrmVorelListFilterBuilder : public QDialog {
    Q_OBJECT
public:
    // `lists` gets its country list's filter switched off when the dialog goes.
    TfrmVorelListFilterBuilder(TFilterBuilerType AFilterType, TDMVorelList *lists, QWidget *parent);
    ~TfrmVorelListFilterBuilder() override;

    const QList<FilterBuilderField> &Fields() const { return FFields; }
    FilterBuilderGroup Criteria() const;
    void SetCriteria(const FilterBuilderGroup &criteria);
    QString FilterText() const;
    QString FilterCaption() const;

    TFilterBuilerType FFilterType;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOKClick();

    TDMVorelList *FLists;
    QList<FilterBuilderField> FFields;
    FilterConditionEditor *FilterBuilder;
};
