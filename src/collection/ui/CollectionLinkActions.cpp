/*
 * Turns the current record's fields into web addresses or into the input of the auction dialog.
 * The constructor creates the actions and ties them to the record set: each move to another record
 * decides anew whether the catalogue link is enabled, while the searches and the dialog check for
 * a record when they run. Field access goes through one helper that yields an empty string for
 * whatever is absent, so the handlers need no checks of their own for single fields.
 */
#include "CollectionLinkActions.h"

#include "collection/ui/FormVorelDlgOnlineAuctions.h"
#include "database/CachedDataSet.h"
#include "framework/DataModuleTarnel.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QWidget>

namespace {

// A field the query lacks and a NULL both give an empty string. Without the NULL test an absent
// number would arrive as "0" and pass the later isEmpty checks as a real one.
QString text(const CachedDataSet &rows, const char *field)
{
    const QString name = QString::fromLatin1(field);
    // Through the driver a NULL number reads as "0".
    return rows.HasField(name) && !rows.IsNull(name) ? rows.Value(name).toString().trimmed() : QString();
}

}

CollectionLinkActions::CollectionLinkActions(CachedDataSet &rows, QWidget *browser)
    : QObject(browser), FRows(rows), FBrowser(browser)
{
    const auto action = [browser](const char *name) {
        auto *result = new QAction(browser);
        result->setObjectName(QString::fromLatin1(name));
        return result;
    };
    acnGoToColnect = action("acnGoToColnect");
    acnGoToColnect->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_C));
    // Off until the first CurrentChanged finds a record with a number.
    acnGoToColnect->setEnabled(false);
    acnAuctions = action("acnAuctions");
    // The lambda passed to connect copies site, as it outlives this constructor; action is
    // captured by reference because siteSearch itself is only called here.
    const auto siteSearch = [this, &action](const char *name, TMarketplace site) {
        QAction *search = action(name);
        connect(search, &QAction::triggered, this, [this, site] { QuickOnlineSearch(site, 2); });
        return search;
    };
    acnQuickOnlineSearchHipStamp = siteSearch("acnQuickOnlineSearchHipStamp", TMarketplace::HipStamp);
    acnQuickOnlineSearchDelcampe = siteSearch("acnQuickOnlineSearchDelcampe", TMarketplace::Delcampe);
    acnQuickOnlineSearchEBay = siteSearch("acnQuickOnlineSearchEBay", TMarketplace::EBay);
    connect(acnGoToColnect, &QAction::triggered, this, &CollectionLinkActions::acnGoToColnectExecute);
    connect(acnAuctions, &QAction::triggered, this, &CollectionLinkActions::acnAuctionsExecute);
    // The catalogue link is there for records that have a catalogue number.
    connect(&FRows, &CachedDataSet::CurrentChanged, this, [this] {
        acnGoToColnect->setEnabled(FRows.Active() && !FRows.IsEmpty() && !text(FRows, "UNIQUE_NUMBER").isEmpty());
    });
    Retranslate();
    // A plain QObject gets no LanguageChange of its own, so the browser's events are watched for
    // it.
    browser->installEventFilter(this);
}

bool CollectionLinkActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBrowser && event->type() == QEvent::LanguageChange)
        Retranslate();
    // The event is only observed; the base class lets it go on to the browser.
    return QObject::eventFilter(watched, event);
}

void CollectionLinkActions::Retranslate()
{
    acnGoToColnect->setText(tr("Go to Colnect"));
    acnAuctions->setText(tr("Auctions"));
    acnQuickOnlineSearchHipStamp->setText(tr("HipStamp"));
    acnQuickOnlineSearchDelcampe->setText(tr("Delcampe"));
    acnQuickOnlineSearchEBay->setText(tr("eBay"));
}

void CollectionLinkActions::acnGoToColnectExecute()
{
    // An absent STAMP_IMPORT_TYPE is passed as 0, since toInt of an empty string gives 0.
    const QUrl url = FRows.Active() && !FRows.IsEmpty()
                         ? ColnectItemUrl(text(FRows, "UNIQUE_NUMBER"), text(FRows, "STAMP_IMPORT_TYPE").toInt())
                         : QUrl();
    // With no link to open the action goes grey, and stays so until CurrentChanged checks the next
    // record.
    if (url.isEmpty()) {
        acnGoToColnect->setEnabled(false);
        return;
    }
    QDesktopServices::openUrl(url);
}

void CollectionLinkActions::QuickOnlineSearch(TMarketplace site, int kind)
{
    if (!FRows.Active() || FRows.IsEmpty())
        return;
    QString country = text(FRows, "COU_NAME");
    // Without the data module the language counts as English, so the record's own country name is
    // used.
    const bool english = !DMTarnel || DMTarnel->siLangDispatcher.activeLanguage() == 1;
    // Only HipStamp and Delcampe get the English name; eBay is searched with the name as the
    // record has it.
    if (!english && (site == TMarketplace::HipStamp || site == TMarketplace::Delcampe) && EnglishCountryName) {
        const QString name = EnglishCountryName(FRows.Value(QStringLiteral("COU_ID")));
        // A blank answer keeps the record's own country name instead of dropping the country from
        // the search.
        if (!name.trimmed().isEmpty())
            country = name.trimmed();
    }
    const QString search = QuickSearchText(
        kind, {country, text(FRows, "SERIES"), text(FRows, "ISSUED_YEAR"), text(FRows, "MICHEL_NUMBER")});
    const QUrl url = MarketplaceSearchUrl(site, search);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

void CollectionLinkActions::acnAuctionsExecute()
{
    if (!FRows.Active() || FRows.IsEmpty())
        return;
    // The fields have to be filled before exec, which blocks until the dialog is closed.
    TfrmVorelDlgOnlineAuctions dialog(FBrowser);
    dialog.FCountry = text(FRows, "COU_NAME");
    dialog.FYear = text(FRows, "ISSUED_YEAR");
    dialog.FMichelNo = text(FRows, "MICHEL_NUMBER");
    dialog.FStanleyNo = text(FRows, "STANLEY_GIBBONS_NUMBER");
    dialog.FScottNo = text(FRows, "SCOTT_NUMBER");
    dialog.FYvertTellierNo = text(FRows, "YVERT_ET_TELLIER_NUMBER");
    dialog.FAFANo = text(FRows, "AFA_NUMBER");
    dialog.FWADPNo = text(FRows, "WADP_WNS_NUMBER");
    dialog.FCatalogNo = text(FRows, "CATALOG_NUMBER");
    dialog.FCatalog2No = text(FRows, "CATALOG_NUMBER_2");
    dialog.exec();
}
