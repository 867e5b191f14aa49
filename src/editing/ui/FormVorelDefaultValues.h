#pragma once

#include "editing/DefaultValuesStore.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QTabWidget;
class TDMVorelList;

// "Default Values": the values every new record starts with. Each editor
// of the two pages carries its column in the "Hint" property; loading,
// saving and clearing walk over them. Numbers and dates are shown in the
// user's locale and stored in the fixed form; a text that is no number or
// date keeps the dialog open with everything as entered.
class TfrmVorelDefaultValues : public QDialog {
    Q_OBJECT
public:
    TfrmVorelDefaultValues(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);

    // The editor of a column, for callers and tests.
    QWidget *Editor(const QString &column) const;

    QTabWidget *pgcMain;
    QCheckBox *chkUseInAutoImport;
    QAction *acnSave;
    QAction *acnCancel;
    QAction *acnClearAll;

private:
    void build(TDMVorelList &lists);
    void load();
    bool save();
    void clearAll();
    QList<QWidget *> editors() const;

    DefaultValuesStore FStore;
};
