#pragma once

#include "online/VAPISearchCountLists.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDMVorelTemp;
class TSettings;

// "Search Parameters": country, keyword and years of a catalogue search on
// the stamps or the philatelic products tab, each item with its record
// count. On OK the result fields hold the search.
class TfrmVorelImportDataFromWebParams : public QDialog {
    Q_OBJECT
public:
    // updateLookupData: the daily refresh of the built-in countries and
    // keywords, run after the first lists arrived.
    TfrmVorelImportDataFromWebParams(TDMVorelTemp &temp, const TSettings &settings,
                                     std::function<void()> updateLookupData, QWidget *parent = nullptr);

    QString FParCountry;
    QString FParKeywords;
    QString FParIssuedYears;
    bool FParAdditionalImages = true;
    int FStampCount = 0;
    int FImportType = 0;

    struct TTabControls {
        QComboBox *Country;
        QComboBox *Keywords;
        QComboBox *IssuedYear;
        QCheckBox *AdditionalImages;
        QPushButton *SelectYears;
        QToolButton *SelectCountry;
        QToolButton *SelectKeyword;
        QToolButton *ClearCountry;
        QToolButton *ClearKeyword;
        QToolButton *ClearYears;
    };
    TTabControls Tab[2];
    QTabWidget *PC1;
    QPushButton *btnClear;
    QPushButton *btnSearch;
    QPushButton *btnCancel;
    QLabel *labColnect;
    VAPISearchCountLists FLists;

    // Opens "Select Years" on a tab's years; replaced by tests.
    std::function<bool(TMemTable &years, int recordCountAll, int &recordCount, QStringList &ticked)> ChooseYears;

    void LoadSearchCountLists(bool callerIsCountry, bool initial, int tab);
    void AcceptSearchParameters(bool chooseYears, int tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createTab(int tab);
    void loadInitialLists();
    void refill(QComboBox *combo, TMemTable &table);
    VAPISearchCountLists::TChoice choiceOf(int tab) const;
    void changed(int tab, bool callerIsCountry);
    void restoreRemembered();
    void remember(int tab);
    void clearCombo(int tab, QComboBox *combo);
    void pick(int tab, bool country);

    TDMVorelTemp &FTemp;
    const TSettings &FSettings;
    std::function<void()> FUpdateLookupData;
};
