#pragma once

#include "editing/MultiEditFields.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CachedDataSet;
class DataSetTableModel;
class QCheckBox;
class QGridLayout;
class QWidget;
class TDMVorelList;

// The editors of a bulk editor with their apply ticks, one pair per field
// code: built from the code table, read and cleared by code. A list editor
// opens its pick list when it is pressed or typed in while the list is
// closed (`openOnEnter`: also when it is entered).
class MultiEditControls : public QObject {
    Q_OBJECT
public:
    // spinNumbers: whole numbers and money as spin boxes starting at 0 (the
    // quantity editor), else as line edits that may stay empty.
    MultiEditControls(TDMVorelList &lists, bool spinNumbers, QObject *parent);

    // Adds the field's tick, label and editor at row of grid (three columns
    // from firstColumn), the editor parented to page.
    void Add(const MultiEditField &field, const QString &label, QWidget *page, QGridLayout *grid, int row,
             int firstColumn = 0, bool openOnEnter = false);

    QWidget *Editor(int code) const { return FEditors.value(code); }
    QCheckBox *Tick(int code) const { return FTicks.value(code); }
    const QList<MultiEditField> &Fields() const { return FFields; }

    // The shown text, trimmed; a chosen country's name.
    QString EditorText(int code) const;
    // What GetEditValue gives: dates "yyyy-mm-dd" (the typed text when it is
    // no date), numbers with ".", the country's ID; empty when blank.
    QString EditValue(int code) const;
    void ClearEditor(int code);

    // After the user changed an editor's value.
    std::function<void(int code)> ValueChanged;
    // While false, changes are not reported (start values).
    bool Reporting = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createEditor(const MultiEditField &field, QWidget *page);
    void report(int code);
    struct ListSource {
        CachedDataSet *dataSet = nullptr;
        DataSetTableModel *model = nullptr;
        void (TDMVorelList::*open)(bool) = nullptr;
        QString column;
        bool openOnEnter = false;
    };
    ListSource listOf(const QString &column) const;
    void openList(QWidget *editor);

    TDMVorelList &FLists;
    bool FSpinNumbers;
    QString FMoneyFormat; // values show in the currency format
    QList<MultiEditField> FFields;
    QHash<int, QWidget *> FEditors;
    QHash<int, QCheckBox *> FTicks;
    QHash<QWidget *, ListSource> FListSources;
};
