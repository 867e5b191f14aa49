#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TMemTable;

// "Select Years": the years of a search, each with its record count, and
// the running total of the ticked ones.
class TfrmVorelImportDataFromWebDownloadOptions : public QDialog {
    Q_OBJECT
public:
    // years: the tab's year list; recordCountAll: the count of the search.
    TfrmVorelImportDataFromWebDownloadOptions(TMemTable &years, int recordCountAll, QWidget *parent = nullptr);

    // The ticked items' texts in list order.
    QStringList TickedItems() const;

    int FRecordCount = 0;
    const int FRecordCountAll;
    QListWidget *lbYears;
    QLabel *labSelRec;
    QPushButton *btnSelectAll;
    QPushButton *btnClearAll;
    QPushButton *btnSearch;
    QPushButton *btnCancel;

private:
    void setAll(bool ticked);
    void refreshLabel();
    void search();
};
