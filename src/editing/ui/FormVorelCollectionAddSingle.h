#pragma once

#include "collection/ui/CollectionRecordActions.h"
#include "editing/RecordEditor.h"

#include <QDialog>
#include <QTimer>

class FieldBinder;
class QAction;
class QLabel;
class QTabWidget;
class RecordAdditionalPage;
class RecordImagesPage;
class RecordPictureControl;
class RecordKeywordsStatusPage;
class RecordQuantitiesPage;
class RecordTopPanel;
class RecordTradesPage;
class TDMVorelList;
class TDMVorelon;

// "Stamp Properties": edits the browser's current row and everything below
// it. One instance for the run; the browser hands it the row (Editor's
// hand-over fields) and shows it modally.
class TfrmVorelCollectionAddSingle : public QDialog, public RecordEditorHost {
    Q_OBJECT
public:
    TfrmVorelCollectionAddSingle(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent = nullptr);
    ~TfrmVorelCollectionAddSingle() override;

    RecordEditor Editor;
    QTabWidget *PC1;

    void SetValuesDefault() { Editor.SetValuesDefault(); }
    // The browser's hand-over, the modal showing and the read-back.
    RecordEditorReadBack ShowRecordEditor(const RecordEditorHandOver &handOver) override;
    // The status box's tick, copied in and out by the browser without
    // running its handler.
    void SetQuantitesChangeStatuses(bool ticked);
    bool QuantitesChangeStatuses() const;

    // Grid layouts: 0 store, 1 restore (factory layouts written once per
    // run first), 2 restore one view from the factory file (1 holdings,
    // 2 purchases, 3 sales).
    void ManageDetailGridLayouts(int AAction, int AGrid = 0);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void createActions(class QBoxLayout *layout);
    void showRecord();
    void ShowRecordDates();
    void commitFocusedEdit();
    void editHolding(bool add);
    void editTrade(bool purchase, bool add);
    void ShowPrimaryPicture();
    void showEnlarged(const PictureShowArguments &shown);

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    class LiveTexts *FTexts;
    FieldBinder *FBinder;
    RecordTopPanel *FTop;
    RecordAdditionalPage *FAdditional;
    RecordKeywordsStatusPage *FKeywordsStatus;
    RecordQuantitiesPage *FQuantities;
    RecordTradesPage *FTrades;
    RecordImagesPage *FImages;
    RecordPictureControl *dbeImage;
    QLabel *FRecordAdded;
    QLabel *FRecordLastEdit;
    class QLineEdit *dbeTempEdit;
    QTimer tmrCalculateSum;
    bool FGridFirstRun = true;
};
