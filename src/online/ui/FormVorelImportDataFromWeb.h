#pragma once

#include "online/VAPIImportFlags.h"
#include "online/VAPIResultFilter.h"
#include "online/VAPIResultsSettings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class TDMVorelTemp;
class TSettings;
class VAPIResultsTableModel;

// "Stamp Search": the rows of the last catalogue search, to tick, narrow,
// sort and hand over for import. Created once; each showing resets the
// import flags and reads the section "ImportDataFromWeb", each closing
// writes it. On OK the results are left filtered to the rows to import.
class TfrmVorelImportDataFromWeb : public QDialog {
    Q_OBJECT
public:
    TfrmVorelImportDataFromWeb(TDMVorelTemp &temp, TSettings &settings, QWidget *parent = nullptr);

    bool FShowAdditionalImages = true;
    int FInsertedRecordCount = 0;
    TVAPIImportFlags FImportFlags;

    QToolButton *btnSaveClose;
    QToolButton *btnCancel;
    QToolButton *btnImportFields;
    QToolButton *btnCatalogFieldsMapping;
    QToolButton *btnCheckAll;
    QToolButton *btnUncheckAll;
    QToolButton *btnCheckSelected;
    QToolButton *btnUncheckSelected;
    QToolButton *btnShowOnlyNewRecords;
    QToolButton *btnShowOnlyWithImages;
    QToolButton *btnShowOnlyWithCatalogNo;
    QToolButton *btnShowOnlyWithMichelStanleyCatalogNo;
    QLineEdit *dbeFilterString;
    QComboBox *dbeFilterFields;
    QToolButton *btnSearch;
    QToolButton *btnSearchClear;
    QLabel *labFilterCaption;
    QLabel *labIgnoredField;
    QLabel *labIgnoredFieldList;
    QLabel *labStatus;
    QTableView *dbgList;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void prepareShowing();
    TVAPIResultFilterButtons pressedButtons() const;
    void applyFilter();
    void runSearch();
    void clearSearch();
    void setTicks(bool checked, bool selectedOnly);
    void sortByHeader(int column);
    void applySort();
    void showStatusColumn();
    void refreshStatusText();
    void refreshIgnoredFields();
    void chooseImportFields();
    void saveAndClose();

    TDMVorelTemp &FTemp;
    TSettings &FSettings;
    VAPIResultsTableModel *FModel;
    TVAPIResultsSettings FSort;
    QString FFilterString;
    bool FInCollectionFound = false;
};
