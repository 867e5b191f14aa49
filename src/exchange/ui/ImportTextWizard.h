#pragma once

#include "exchange/ui/ImportWizardFrame.h"

class ImportProgressPage;
class ImportResultPage;
class ImportTextMappingPage;
class ImportTextParametersPage;
class TDMVorelon;

// "Import from Text File": parameters, mapping, the run, the result.
class TfrmVorelImportDataFromTXT : public ImportWizardFrame {
    Q_OBJECT
public:
    explicit TfrmVorelImportDataFromTXT(TDMVorelon &vorelon, QWidget *parent = nullptr);

    // The records stored by the run, read by the browser.
    int FiRecApplyCount = 0;

    ImportTextParametersPage *pagParameters;
    ImportTextMappingPage *pagMapping;
    ImportProgressPage *pagProgress;
    ImportResultPage *pagResult;

private:
    void btnNextClick() override;
    bool buildMapping();
    void runImport();

    TDMVorelon &FVorelon;
};
