#pragma once

#include <QStackedWidget>

class CachedDataSet;
class QAbstractItemView;
class SortColumnShading;
class CollectionStatusMarks;
class DisplayFormatDelegate;
class GridFooter;
class DataSetTableModel;
class PictureCellDelegate;
class QAction;
class QListView;
class QTableView;
class RecordCardDelegate;
class TDMVorelList;
class ThumbnailCache;
struct CollectionSettings;

// The four views over the main query (table, table with pictures, details
// cards, picture cards) with one selection, and the ribbon's actions that
// choose the view and the picture size.
class CollectionRecordViews : public QStackedWidget {
    Q_OBJECT
public:
    // lists: the pick lists of the tables' lookup columns (none: typed).
    CollectionRecordViews(CachedDataSet &data, DataSetTableModel *model, ThumbnailCache &thumbnails,
                          CollectionSettings &settings, TDMVorelList *lists, QWidget *parent);

    QTableView *DetailsTable() const { return tvListDetails; }
    QTableView *PictureTable() const { return tvListDetailsPicture; }
    // The table view shown, or none while a card view is.
    QTableView *CurrentTable() const;
    // The two tables, then the two card views.
    QList<QAbstractItemView *> AllViews() const;
    SortColumnShading *Shading(int view) const { return FShading[view]; }
    // The user's layout took the place of the first page's widths.
    void MarkColumnsSized(int view) { FColumnsSized[view] = true; }

    // After the main query opened: which columns show, in which order,
    // with their captions.
    void ConfigureColumns();
    void SizeColumnsToContents();
    void SetSortColumnStyles(const QStringList &sortFields, const QStringList &descFields);
    // The settings' view, picture sizes and grid lines.
    void ApplySettings();
    // The settings' grid lines, indicators and card auto widths.
    void ApplyViewSwitches();
    // The model columns a table view offers (view 0 or 1).
    QList<int> OfferedColumns(int view) const;
    // The header of a table view arranges its designed columns only for a
    // new set of fields; otherwise the kept layout stands.
    QStringList FieldNames() const;
    // Writes the shown view and the picture sizes back into the settings.
    void StoreSettings();
    void Retranslate();
    // The money columns' display format ("" for the default).
    void SetMoneyFormat(const QString &format);
    // The footers' sums over the rows of the page.
    void UpdateFooters();
    GridFooter *Footer(int view) const { return FFooters[view]; }
    // The status marks of the four views.
    CollectionStatusMarks *StatusMarks() const { return FStatusMarks; }

signals:
    // A table view's columns were arranged as designed (view 0 or 1).
    void ColumnsArranged(int view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayoutCards();
    void createViews();
    void createViewActions();
    void applyView(int view);
    void applyPictureSizes();
    void choosePictureSize(int code);
    void showViewButtons();
    void toggleFooter();

    CachedDataSet &FData;
    DataSetTableModel *FModel;
    ThumbnailCache &FThumbnails;
    CollectionSettings &FSettings;
    TDMVorelList *FLists;
    PictureCellDelegate *FPictureDelegate;
    RecordCardDelegate *FCardDetailsDelegate;
    RecordCardDelegate *FCardPictureDelegate;
    QTableView *tvListDetails;
    QTableView *tvListDetailsPicture;
    QListView *tvListCardDetails;
    QListView *tvListCardPicture;

    QAction *acnGridViewDetail;
    QAction *acnGridViewDetailPicture;
    QAction *acnGridViewCardDetailPicture;
    QAction *acnGridViewCardPicture;
    QAction *acnGridPictureSmall;
    QAction *acnGridPictureMedium;
    QAction *acnGridPictureLarge;
    QAction *acnGridShowFooter;
    GridFooter *FFooters[2];
    SortColumnShading *FShading[2];
    DisplayFormatDelegate *FQuantityDelegate;
    DisplayFormatDelegate *FMoneyDelegate;
    // The size pressed while the plain table view is shown: it has no
    // pictures, so the choice sizes nothing and is not stored.
    int FTablePictureSize = 0;
    bool FColumnsSized[2] = {false, false};
    QStringList FArrangedFields[2];
    CollectionStatusMarks *FStatusMarks;
};
