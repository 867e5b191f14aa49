#pragma once

#include <QDialog>

class CachedDataSet;
class FieldBinder;
class QLabel;
class QLineEdit;
class TDMVorelList;

// The purchase and sale dialogs: one row of the caller's purchases or sales
// edited in place; OK only when some editor shows a text. The sum follows
// the quantity and the value.
class TradeDialog : public QDialog {
    Q_OBJECT
public:
    // prefix "PURCHASE" or "SALE".
    TradeDialog(const QString &prefix, TDMVorelList &lists, QWidget *parent);

    void SetDataSet(CachedDataSet *dataSet);
    // "You have <n> selected records", for the browser's use on several.
    QLabel *labMultiAdd;

private:
    void updateSum();
    bool anyText() const;

    QString FPrefix;
    CachedDataSet *FDataSet = nullptr;
    FieldBinder *FBinder;
    QList<QWidget *> FEditors;
    QWidget *FDate;
};

class TfrmVorelCollectionAddPurchase : public TradeDialog {
    Q_OBJECT
public:
    explicit TfrmVorelCollectionAddPurchase(TDMVorelList &lists, QWidget *parent = nullptr);
};

class TfrmVorelCollectionAddSale : public TradeDialog {
    Q_OBJECT
public:
    explicit TfrmVorelCollectionAddSale(TDMVorelList &lists, QWidget *parent = nullptr);
};
