#pragma once

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"

#include <QObject>
#include <QString>
#include <QStringList>

// In-memory tables that live for the run and belong to no database: the
// rows of a catalogue search, the field catalogues of the import, filter,
// export and find-and-replace dialogs (read in the order of their captions
// in the interface language), the pictures of a synchronisation run, and
// the state the catalogue search dialogs and the search thread hand over.
// One instance, DMVorelTemp.
class TDMVorelTemp : public QObject {
    Q_OBJECT
public:
    explicit TDMVorelTemp(QObject *parent = nullptr);
    ~TDMVorelTemp() override;

    // Gives cdsImportStampData its fields anew and opens it empty.
    void CreateImportStampData();
    // Empties the filter-field catalogue and fills it in the current language.
    void InsertFilterParameters();
    // Refills every field catalogue with captions in the current language;
    // the search results, the pictures and the fields below stay.
    void UpdateLanguage();

    // Search results; a row is unticked when added, and FCheckedCount
    // follows the posts that tick or untick one.
    TMemTable cdsImportStampData{QStringLiteral("cdsImportStampData")};
    DataSetTableModel dsImportStampData{&cdsImportStampData};
    // ParameterName, ParameterFieldIndex (two-digit code).
    TMemTable cdsImportStampFields{QStringLiteral("cdsImportStampFields")};
    // ParameterName, ParameterFieldName, ParameterType (1 typed text, 2 and
    // 4 picked from a list, 3 a date).
    TMemTable cdsFilterParameters{QStringLiteral("cdsFilterParameters")};
    // ParameterName, ParameterFieldName.
    TMemTable cdsExportFieldParametersMain{QStringLiteral("cdsExportFieldParametersMain")};
    TMemTable cdsExportFieldParametersQuantites{QStringLiteral("cdsExportFieldParametersQuantites")};
    TMemTable cdsExportFieldParametersPurchase{QStringLiteral("cdsExportFieldParametersPurchase")};
    TMemTable cdsExportFieldParametersSales{QStringLiteral("cdsExportFieldParametersSales")};
    TMemTable cdsFindAndReplaceFieldParameters{QStringLiteral("cdsFindAndReplaceFieldParameters")};
    // UNIQUE_NUMBER, IMAGE.
    TMemTable cdsSynchroDataImage{QStringLiteral("cdsSynchroDataImage")};

    // Ticked rows of cdsImportStampData; never below 0.
    int FCheckedCount = 0;
    bool FbVAPIResume = false;
    int FiVAPIYearCount = 0;
    int FiVAPIDetailsCount = 0;
    QStringList FstVAPIImportRecordList;
    int FImportDataFromWebType = 0; // 0 stamps, 1 philatelic products
    QString FImportDataFromWebParamsCountry;
    QString FImportDataFromWebParamsKeyword;
    QString FImportDataFromWebParamsYear;
    bool FImportDataFromWebParamsAdditionalImage = true;
    QString FImportDataFromWebParamsPPCountry;
    QString FImportDataFromWebParamsPPKeyword;
    QString FImportDataFromWebParamsPPYear;
    bool FImportDataFromWebParamsPPAdditionalImage = true;

private:
    void fillCatalogues();

    bool FPostedWasChecked = false;
};

// The one scratch module of the run; set while it exists.
extern TDMVorelTemp *DMVorelTemp;
