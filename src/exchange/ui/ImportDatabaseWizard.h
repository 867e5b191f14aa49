#pragma once

#include "exchange/ui/ImportWizardFrame.h"

class ImportDatabaseParametersPage;
class ImportProgressPage;
class ImportResultPage;
class TDMVorelon;

// "Import from Database": parameters, the run, the result.
class TfrmVorelImportDataFromDatabase : public ImportWizardFrame {
    Q_OBJECT
public:
    explicit TfrmVorelImportDataFromDatabase(TDMVorelon &vorelon, QWidget *parent = nullptr);

    // Set once a run began to open the source, read by the browser.
    bool FNeedRefresh = false;

    ImportDatabaseParametersPage *pagParameters;
    ImportProgressPage *pagProgress;
    ImportResultPage *pagResult;

private:
    void btnNextClick() override;
    void runImport();

    TDMVorelon &FVorelon;
};
