#pragma once

class QWidget;
class TDMVorelList;
class TDMVorelTemp;
class TDMVorelon;
class TfrmVorelCollection;
class TfrmVorelImportDataFromWeb;
class TSettings;

// Shows the downloaded search results and imports the chosen ones into the
// browser's records. A failed import stores nothing, says why and shows the
// results again with their ticks.
class OnlineSearchResults {
public:
    OnlineSearchResults(TfrmVorelImportDataFromWeb &form, TDMVorelTemp &temp, TDMVorelon &vorelon,
                        TDMVorelList &lists, TSettings &settings, QWidget &window);

    void OpenVAPISearchResults(TfrmVorelCollection &browser);

private:
    // True when the import was stored.
    bool importChosen(TfrmVorelCollection &browser);

    TfrmVorelImportDataFromWeb &FForm;
    TDMVorelTemp &FTemp;
    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    TSettings &FSettings;
    QWidget &FWindow;
};
