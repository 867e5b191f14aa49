#pragma once

#include <QDialog>

class QComboBox;

// "Load Filter": picks a saved filter; "Delete" removes the chosen one after
// confirmation and closes as cancelled, so that nothing is loaded.
class TfrmVorelCollectionFilterLoad : public QDialog {
    Q_OBJECT
public:
    // Deleting writes `fileName`.
    TfrmVorelCollectionFilterLoad(const QString &fileName, QWidget *parent);

    QComboBox *cbFilters;
    QString FilterName() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOKClick();
    void btnDeleteClick();

    QString FFileName;
};
