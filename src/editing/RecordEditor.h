#pragma once

#include "database/CachedDataSet.h"
#include "editing/HoldingsList.h"
#include "editing/KeywordLinks.h"
#include "editing/RecordPictures.h"
#include "editing/RecordSaveRules.h"

#include <QObject>
#include <QString>

#include <functional>

class TDMVorelList;
class TFDConnection;
class TDMVorelon;

// The browser's queries a save asks to recompute the record's sums from.
enum class RecordSums { Holdings, Purchases, Sales };

// The record editor without its widgets: the browser's row it edits in
// place, the lists below the record (keyword links, pictures, statuses,
// holdings, purchases, sales), their unsaved-change flags, and the save that
// writes all of them in one transaction. A failed save keeps every change
// and flag, so that the next save writes them again.
class RecordEditor : public QObject {
    Q_OBJECT
public:
    RecordEditor(TDMVorelon &vorelon, TDMVorelList &lists, QObject *parent = nullptr);

    // The hand-over, set by the browser before showing the editor.
    CachedDataSet *dsCollectionList = nullptr;
    int FiViewBy = 0;
    bool FClone = false;
    QString FSourceID;
    // The "Change statuses depending on quantities" tick.
    bool QuantitesChangeStatuses = false;

    // Results.
    bool FChanged = false;
    bool FCancel = false;
    bool FOK = false;
    bool FFinalKeywordsChanged = false;
    bool FFinalStatusChanged = false;
    bool FFinalQuantitesChanged = false;
    bool FFinalPurchasesChanged = false;
    bool FFinalSalesChanged = false;
    bool FFinalImagesChanged = false;

    // Unsaved changes per list.
    RecordListFlags Unsaved;

    CachedDataSet tabKeywordsAlready{QStringLiteral("tabKeywordsAlready")};
    CachedDataSet tabImages{QStringLiteral("tabImages")};
    CachedDataSet tabStatusGroup{QStringLiteral("tabStatusGroup")};
    CachedDataSet tabStatusList{QStringLiteral("tabStatusList")};
    CachedDataSet tabTemp{QStringLiteral("tabTemp")};
    CachedDataSet tabQuantites{QStringLiteral("tabQuantites")};
    CachedDataSet tabPurchases{QStringLiteral("tabPurchases")};
    CachedDataSet tabSales{QStringLiteral("tabSales")};
    HoldingsList Holdings;
    CachedDataSet &cdsQuantitesShow() { return Holdings.cdsQuantitesShow; }

    QString FormName = QStringLiteral("frmVorelCollectionAddSingle");
    RecordPictures Pictures{[this] { return dsCollectionList; }, tabImages, Unsaved.images, FormName};

    // Before every showing: the result flags False; with startShowing also
    // the unsaved-change flags and the final flags.
    void SetValuesDefault();
    void StartShowing();

    // Reads every list below the current record from the database.
    void OpenRecordDetailSets();

    // Writes the record and its lists (see the class comment); with ask the
    // user is asked first when something changed (with oneByOne only when
    // ConformationEditingOneByOne is on), and No discards the changes.
    // False when the save failed or discarding failed.
    bool SaveRecordEdits(bool ask, bool oneByOne);

    // The editor's actions, as its buttons run them.
    void Save();
    bool SaveAndClose();          // true: the editor may close
    void SaveAndNew();
    enum class Move { First, Prior, Next, Last };
    void Navigate(Move move);
    void CancelEdits();
    // A new row (unless one is being inserted) filled from the record
    // sourceId: its columns but the identity, catalogue link and dates, its
    // keyword links and pictures; nothing is written and no flag set. False
    // (the new row and lists dropped, the error shown) on failure.
    bool CopyFromSourceRecord(const QString &sourceId);
    // "Save and New (Clone)".
    void SaveAndNewClone();
    // "Delete": the record and everything below it, at once and in one
    // transaction (a new row is only dropped). True when the editor should
    // close because no record is left.
    bool DeleteRecord();
    // The close of the window: false refuses it.
    bool CloseRequested();

    // List edits.
    void TickStatus(int statusRow, bool ticked);
    void SetStatusesFromQuantities();
    void DeleteHolding();
    void ChooseKeywords(const QList<KeywordChoice> &chosen);
    void RemoveKeyword();
    void DeleteTrade(CachedDataSet &trade);

    // The main connection the record's lists are read from.
    TFDConnection &Connection() const;

    // The record's ID as the lists are filtered by.
    QVariant RecordId() const;

    // The text the country box shows; unset, the name of COU_ID in the
    // country list.
    std::function<QString()> CountryText;
    // The browser's sums of the record (not built yet: unset does nothing).
    std::function<void(RecordSums)> CalculateDataSetMainSums;
    // After the record was applied, with the state it was posted from.
    std::function<void(TDataSetState)> AfterRecordApplied;
    // The purchase or sale totals need showing again.
    std::function<void()> TotalsChanged;
    // The lists were read again.
    std::function<void()> DetailSetsOpened;

private:
    void prepare(CachedDataSet &dataSet, const QString &table, const QString &sql);
    bool discardEdits();
    void editCurrentRow();
    void cancelRecordRow();
    QString countryText() const;
    bool anyUnsaved() const;
    void postPending(CachedDataSet *&failing);
    void writeStatusLinks();

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
};
