#pragma once

#include <QDialog>

#include <functional>

class CachedDataSet;
class FieldBinder;
class QLabel;
class QLineEdit;
class TDMVorelList;
class TDMVorelon;

// The purchase and sale dialogs: one row of the caller's purchases or sales
// edited in place; OK only when some editor shows a text. The sum follows
// the quantity and the value.
class TradeDialog : public QDialog {
    Q_OBJECT
public:
    // prefix "PURCHASE" or "SALE"; vorelon and lists also serve the people
    // and condition editors behind the two list buttons.
    TradeDialog(const QString &prefix, TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent);

    void SetDataSet(CachedDataSet *dataSet);
    // "You have <n> selected records", for the browser's use on several.
    QLabel *labMultiAdd;

private:
    void updateSum();
    bool anyText() const;
    // The box with its ellipsis button that opens a list editor; the box
    // shows the row's value again afterwards.
    void addListRow(class QFormLayout *form, const QString &caption, class QComboBox *box, const char *buttonName,
                    const QString &field, std::function<void()> openEditor);

    QString FPrefix;
    CachedDataSet *FDataSet = nullptr;
    FieldBinder *FBinder;
    QList<QWidget *> FEditors;
    QWidget *FDate;
};

class TfrmVorelCollectionAddPurchase : public TradeDialog {
    Q_OBJECT
public:
    TfrmVorelCollectionAddPurchase(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
};

class TfrmVorelCollectionAddSale : public TradeDialog {
    Q_OBJECT
public:
    TfrmVorelCollectionAddSale(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
};
