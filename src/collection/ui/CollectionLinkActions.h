#pragma once

#include "collection/MarketplaceSearch.h"

#include <QObject>

#include <functional>

class CachedDataSet;
class QAction;
class QWidget;

// The browser's links from its current record to outside sites: the
// catalogue page, the marketplace searches and the online-auction dialog.
class CollectionLinkActions : public QObject {
    Q_OBJECT
public:
    CollectionLinkActions(CachedDataSet &rows, QWidget *browser);

    QAction *acnGoToColnect;
    QAction *acnAuctions;
    // Country and year of issue searched on HipStamp, Delcampe and eBay.
    QAction *acnQuickOnlineSearchHipStamp;
    QAction *acnQuickOnlineSearchDelcampe;
    QAction *acnQuickOnlineSearchEBay;

    // The English name of a country, for sites that search in English; empty
    // when unknown.
    std::function<QString(const QVariant &countryId)> EnglishCountryName;

    // A marketplace search of the current record (kinds as QuickSearchText).
    void QuickOnlineSearch(TMarketplace site, int kind);

private:
    void Retranslate();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void acnGoToColnectExecute();
    void acnAuctionsExecute();

    CachedDataSet &FRows;
    QWidget *FBrowser;
};
