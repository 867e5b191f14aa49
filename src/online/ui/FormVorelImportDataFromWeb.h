#pragma once

#include "online/VAPIImportFlags.h"
#include "online/VAPIResultFilter.h"
#include "online/VAPIResultsSettings.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TDMVorelTemp;
class TSettings;
class VAPIResultsTableModel;
class VAPIResultsColumnCustomization;
class VAPIResultsViews;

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
    QToolButton *btnGridViewDetailPicture;
    QToolButton *btnGridViewCardDetailPicture;
    QToolButton *btnGridViewCardPicture;
    QToolButton *btnGridPictureSmall;
    QToolButton *btnGridPictureMedium;
    QToolButton *btnGridPictureLarge;
    QToolButton *btnGridViewColumnCustomization;
    QAction *acnGridRestoreDefaults;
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
    QFrame *panFilter;
    QLabel *labFilterCaption;
    QLabel *labIgnoredField;
    QLabel *labIgnoredFieldList;
    QLabel *labStatus;
    QProgressBar *ProgressBar;
    VAPIResultsViews *dbgList;
    VAPIResultsColumnCustomization *ColumnCustomization;

    // Opens the picture dialog for a result; replaced by tests.
    std::function<void(const QVariant &picture, const QString &caption, const QString &uniqueNumber, bool additional)>
        ShowPicture;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QLayout *createViewButtons();
    void prepareShowing();
    TVAPIResultFilterButtons pressedButtons() const;
    // searchText: the quick-search text that takes part, as the box holds it.
    void applyFilter(const QString &searchText);
    void runSearch(const QString &searchText);
    void clearSearch();
    void setTicks(bool checked, bool selectedOnly);
    void headerTick();
    void chooseView(int view);
    void choosePictureSize(int size);
    void showSizeButtons();
    void restoreDefaults();
    void showPictureOf(int row, bool additional);
    void sortByHeader(int column, bool shift);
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
    // A quick-search text took part in the filter last built.
    bool FMainFilterActive = false;
    bool FInCollectionFound = false;
    // The factory layout is the form as built, taken at its first showing.
    bool FFactoryLayoutStored = false;
};
