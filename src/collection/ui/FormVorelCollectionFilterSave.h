#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// "Save Filter": the name to save the browser's filter under, offering the
// names already saved; an existing name is replaced only when confirmed.
class TfrmVorelCollectionFilterSave : public QDialog {
    Q_OBJECT
public:
    TfrmVorelCollectionFilterSave(const QStringList &names, QWidget *parent);

    // The names saved so far.
    QStringList slFilter;
    QComboBox *cbFilters;
    QString FilterName() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnOKClick();
};
