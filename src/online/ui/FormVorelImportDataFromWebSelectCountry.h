#pragma once

#include <QDialog>

class DataSetTableModel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TMemTable;

// "Select Country": the caller's country list in a grid to search and pick
// from. It moves the caller's own rows; on OK the chosen row is current.
// "Select Keyword" is its twin over the keyword list.
class TfrmVorelImportDataFromWebSelectCountry : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelImportDataFromWebSelectCountry(TMemTable &list, QWidget *parent = nullptr);

    QString FFilterString;
    // The shown text to stand on when the dialog opens.
    QString FCountryLocate;

    QTableView *dbgList;
    QLineEdit *dbeFilterString;
    QToolButton *btnFilterApply;
    QToolButton *btnFilterClear;
    QPushButton *btnSearch;
    QPushButton *btnCancel;

    // After closing: the shown text of the row chosen, empty when none.
    QString FSelectedText;

public slots:
    void done(int result) override;

protected:
    TfrmVorelImportDataFromWebSelectCountry(TMemTable &list, const QString &title, const QString &caption,
                                            const QString &watermark, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFilter();
    void clearFilter();
    void removeFilterKeepingRow();
    void choose();
    QString currentText() const;
    // The grid's current row follows the list's.
    void focusCurrentRow();

    TMemTable &FList;
    DataSetTableModel *FModel;
    QString FWatermark;
};

class TfrmVorelImportDataFromWebSelectKeyword : public TfrmVorelImportDataFromWebSelectCountry {
    Q_OBJECT
public:
    explicit TfrmVorelImportDataFromWebSelectKeyword(TMemTable &list, QWidget *parent = nullptr);
};
