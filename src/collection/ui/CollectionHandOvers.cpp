/*
 * Passes clicks on the browser's link buttons and pictures on to the main actions, the desktop's
 * link handler or the picture window. Table columns get button delegates that are rebuilt on each
 * model reset, and the trade grid's buttons come back to the same click methods. For the images
 * list, currentImage first brings tabImages to the selected row, and the picture methods then read
 * from that record.
 */
#include "collection/ui/CollectionHandOvers.h"

#include "collection/RecordDetailSets.h"
#include "collection/ui/LinkButtonDelegate.h"
#include "collection/ui/PictureWindow.h"
#include "collection/ui/TradeListDelegate.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "database/DataSetTableModel.h"
#include "framework/TarnTypes.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/WebLink.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QListWidget>
#include <QTableView>

namespace {

// Gives an empty string for a closed or empty set, a missing field or a null, so callers can pass
// the result straight on; an absent import type becomes 0 through toInt.
QString text(const CachedDataSet &rows, const char *field)
{
    const QString name = QString::fromLatin1(field);
    if (!rows.Active() || rows.IsEmpty() || !rows.HasField(name) || rows.IsNull(name))
        return {};
    return rows.Value(name).toString().trimmed();
}

}

CollectionHandOvers::CollectionHandOvers(CachedDataSet &records, RecordDetailSets &sets, QWidget *browser)
    : QObject(browser), FRecords(records), FSets(sets), FBrowser(browser)
{
    acnImageAddShow = new QAction(browser);
    acnImageAddShow->setObjectName(QStringLiteral("acnImageAddShow"));
    acnImageAddShowInHQ = new QAction(browser);
    acnImageAddShowInHQ->setObjectName(QStringLiteral("acnImageAddShowInHQ"));
    connect(acnImageAddShow, &QAction::triggered, this, &CollectionHandOvers::acnImageAddShowExecute);
    connect(acnImageAddShowInHQ, &QAction::triggered, this, &CollectionHandOvers::acnImageAddShowInHQExecute);
    Retranslate();
    browser->installEventFilter(this);
}

bool CollectionHandOvers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBrowser && event->type() == QEvent::LanguageChange)
        Retranslate();
    return QObject::eventFilter(watched, event);
}

void CollectionHandOvers::Retranslate()
{
    acnImageAddShow->setText(tr("Show image"));
    acnImageAddShowInHQ->setText(tr("Show image in HQ"));
}

// Button 1 alone runs the action; other indexes do nothing, as does a click before RunMainAction
// is set.
void CollectionHandOvers::CountryButtonClick(int buttonIndex)
{
    if (buttonIndex == 1 && RunMainAction)
        RunMainAction(QStringLiteral("acnDataCountry"));
}

void CollectionHandOvers::PeopleButtonClick(int buttonIndex)
{
    if (buttonIndex == 1 && RunMainAction)
        RunMainAction(QStringLiteral("acnDataPeople"));
}

void CollectionHandOvers::ConditionButtonClick(int buttonIndex)
{
    if (buttonIndex == 1 && RunMainAction)
        RunMainAction(QStringLiteral("acnDataCondition"));
}

void CollectionHandOvers::WebLinkButtonClick(int link)
{
    const QString value = text(FRecords, link == 2 ? "WEB_LINK2" : "WEB_LINK1");
    if (value.isEmpty())
        return;
    // A link from the data opens only as a web or mail address.
    if (const std::optional<QUrl> url = WebLinkUrl(value))
        QDesktopServices::openUrl(*url);
    else
        UserPrompt::current().showWarning(QCoreApplication::translate(
            "RecordNotesPage", "Only web (http, https) and e-mail (mailto) links are opened."));
}

void CollectionHandOvers::AttachTable(QAbstractItemView *table)
{
    setTableDelegates(table);
    // The table needs its model before this call, or later resets go unnoticed. The table is the
    // connection's context, so the handler goes away with it.
    if (QAbstractItemModel *model = table->model())
        connect(model, &QAbstractItemModel::modelReset, table, [this, table] { setTableDelegates(table); });
}

void CollectionHandOvers::setTableDelegates(QAbstractItemView *table)
{
    // With the records closed there are no columns to match yet; the delegates follow on a later
    // reset.
    if (!FRecords.Active())
        return;
    const struct {
        const char *field;
        bool readOnly;
        std::function<void()> clicked;
    } columns[] = {{"COU_NAME", true, [this] { CountryButtonClick(1); }},
                   {"WEB_LINK1", false, [this] { WebLinkButtonClick(1); }},
                   {"WEB_LINK2", false, [this] { WebLinkButtonClick(2); }}};
    // The columns may have moved since the last open.
    for (int index = 0; table->model() && index < table->model()->columnCount(); ++index)
        if (auto *old = qobject_cast<LinkButtonDelegate *>(table->itemDelegateForColumn(index))) {
            // A view does not own its column delegates, so the old one is detached and deleted
            // here, or it would live on as a child of the table. deleteLater lets a delegate that
            // is still handling an event finish first.
            table->setItemDelegateForColumn(index, nullptr);
            old->deleteLater();
        }
    for (const auto &column : columns) {
        const int index = FRecords.FieldIndex(QString::fromLatin1(column.field));
        if (index >= 0)
            table->setItemDelegateForColumn(index,
                                            new LinkButtonDelegate(FRecords, column.readOnly, column.clicked, table));
    }
}

void CollectionHandOvers::AttachTradeGrid(QTableView *grid, TDMVorelList *lists)
{
    // The grid's callbacks carry no button index, so 1 is filled in to pass the check in the click
    // methods.
    AttachTradeListColumns(grid, lists, [this] { PeopleButtonClick(1); }, [this] { ConditionButtonClick(1); });
}

void CollectionHandOvers::AttachImagesList(QListWidget *images)
{
    FImages = images;
    connect(images, &QListWidget::itemDoubleClicked, this, &CollectionHandOvers::acnImageAddShowExecute);
}

// Moves tabImages to the list's current row, from 0-based to 1-based: row 2 becomes record 3.
// Returns false, with the set left where it was, when there is no list, no open or filled set, or
// the row lies outside its records.
bool CollectionHandOvers::currentImage()
{
    CachedDataSet &images = FSets.tabImages;
    if (!FImages || !images.Active() || images.IsEmpty() || FImages->currentRow() < 0
        || FImages->currentRow() >= images.RecordCount())
        return false;
    images.SetRecNo(FImages->currentRow() + 1);
    return true;
}

void CollectionHandOvers::acnImageAddShowExecute()
{
    if (!currentImage())
        return;
    const CachedDataSet &images = FSets.tabImages;
    // A catalogue picture is fetched in high quality only when the user asked for it always.
    const bool highQuality =
        images.Value(QStringLiteral("COLNECT_ADD")).toInt() == 1 && Settings.AlwaysShowHighQualityImages;
    // The number is handed over just for high quality; otherwise an empty string takes its place.
    ShowPicture(images.Value(QStringLiteral("IMAGE")), text(FRecords, "NAME_YEAR"), FBrowser,
                highQuality ? text(FRecords, "UNIQUE_NUMBER") : QString(), true,
                text(FRecords, "STAMP_IMPORT_TYPE").toInt());
}

void CollectionHandOvers::acnImageAddShowInHQExecute()
{
    if (!currentImage())
        return;
    // Unlike the plain action, this hands over the number whatever the setting or COLNECT_ADD
    // says.
    ShowPicture(FSets.tabImages.Value(QStringLiteral("IMAGE")), text(FRecords, "NAME_YEAR"), FBrowser,
                text(FRecords, "UNIQUE_NUMBER"), true, text(FRecords, "STAMP_IMPORT_TYPE").toInt());
}

// Shows the record's own picture from FRecords, so it needs no selected image, unlike the two
// actions above.
void CollectionHandOvers::btnImageHQClick()
{
    if (!FRecords.Active() || FRecords.IsEmpty())
        return;
    ShowPicture(FRecords.Value(QStringLiteral("IMAGE")), text(FRecords, "NAME_YEAR"), FBrowser,
                text(FRecords, "UNIQUE_NUMBER"), false, text(FRecords, "STAMP_IMPORT_TYPE").toInt());
}
