#pragma once

#include <QObject>

#include <functional>

class CachedDataSet;
class QAbstractItemView;
class QAction;
class QListWidget;
class QTableView;
class RecordDetailSets;
class TDMVorelList;

// What the browser hands over to other dialogs from its current record: the
// list editors behind the lookup columns' buttons, the record's web links,
// its pictures in the picture window.
class CollectionHandOvers : public QObject {
    Q_OBJECT
public:
    CollectionHandOvers(CachedDataSet &records, RecordDetailSets &sets, QWidget *browser);

    // Runs an action of the main window by name (its list editors).
    std::function<void(const QString &name)> RunMainAction;

    // The lookup editors' buttons: button 1 opens the list editor.
    void CountryButtonClick(int buttonIndex);
    void PeopleButtonClick(int buttonIndex);
    void ConditionButtonClick(int buttonIndex);
    // Any button of a web-link editor opens the record's link (1 or 2).
    void WebLinkButtonClick(int link);

    // Gives the country and web-link columns of a record table their
    // editor buttons; again after each reopen, as the columns may move.
    void AttachTable(QAbstractItemView *table);
    // Gives the person and condition columns of the purchase or sale grid
    // their lists and list editors' buttons; the lists are read again after
    // an editor ran. lists may be null (no names shown).
    void AttachTradeGrid(QTableView *grid, TDMVorelList *lists);
    // The further pictures' list: a double click shows its picture (the
    // list's menu, with the save action, carries the two show actions).
    void AttachImagesList(QListWidget *images);

    // The record's own picture in high quality ("HQ").
    void btnImageHQClick();

    QAction *acnImageAddShow;
    QAction *acnImageAddShowInHQ;

private:
    void Retranslate();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setTableDelegates(QAbstractItemView *table);
    bool currentImage();
    void acnImageAddShowExecute();
    void acnImageAddShowInHQExecute();

    CachedDataSet &FRecords;
    RecordDetailSets &FSets;
    QWidget *FBrowser;
    QListWidget *FImages = nullptr;
};
