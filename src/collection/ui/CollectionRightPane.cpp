/*
 * Builds and fills the side pane that shows one record of the collection: its picture and heading
 * above three tabs with detail rows, keywords with a tree of statuses, and additional images. The
 * pane reads from data sets handed to it and writes nothing back itself; a ticked status is
 * recorded and announced by a signal. The constructor creates the widgets with empty captions,
 * then captions them and puts them into the empty state, so both steps rely on everything before
 * them. The record last shown is remembered by address, which lets the pane redraw it when editing
 * ends, until clearing forgets it.
 */
#include "collection/ui/CollectionRightPane.h"

#include "collection/CollectionDetailRows.h"
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionDetailGrid.h"
#include "collection/ui/CollectionRightPaneDelegate.h"
#include "collection/ui/CollectionRightPaneEditing.h"
#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/DataModuleTarnel.h"
#include "framework/PictureFunctions.h"
#include "framework/PlainHint.h"
#include "framework/TarnResourceString.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QHBoxLayout>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives tr() the translation context TfrmVorelCollection, so the pane's captions are looked up
// there and not under the pane's own class name.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelCollection)
};

// Must match the order in which the constructor adds the tabs, since the mark is painted and
// captioned by this index.
constexpr int ImagesTab = 2;
constexpr int PictureHeight = 160;

// Paints the red "!" at the right end of the "Images" tab.
class ImagesMarkTabBar : public QTabBar {
public:
    explicit ImagesMarkTabBar(QWidget *parent) : QTabBar(parent) {}
    bool marked = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTabBar::paintEvent(event);
        // The base class has already drawn the tabs, so the mark lands on top of them. The count
        // check covers the time before the third tab exists.
        if (!marked || count() <= ImagesTab)
            return;
        QPainter painter(this);
        QFont font(QStringLiteral("Segoe UI"));
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::red);
        const QRect tab = tabRect(ImagesTab);
        const int width = painter.fontMetrics().horizontalAdvance(QLatin1Char('!'));
        // The mark moves up two pixels while its tab is the selected one.
        const int top = currentIndex() == ImagesTab ? tab.top() - 2 : tab.top();
        // The box is just as wide as the glyph and ends a few pixels before the tab's edge: with
        // tab.right() at 200 and a glyph 5 wide it starts at x = 192.
        painter.drawText(QRect(tab.right() - 3 - width, top, width, tab.height()), Qt::AlignVCenter, QStringLiteral("!"));
    }
};

QImage Placeholder()
{
    // Drawn once on first use and then shared; returning the QImage by value copies no pixels. The
    // frame leaves 8 pixels free on each side: drawRect reaches one pixel beyond the rectangle's
    // size, hence -9 and not -8 at the right and bottom.
    static const QImage picture = [] {
        QImage image(120, PictureHeight, QImage::Format_ARGB32);
        image.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter painter(&image);
        painter.setPen(QColor(0xB0, 0xB0, 0xB0));
        painter.drawRect(image.rect().adjusted(8, 8, -9, -9));
        return image;
    }();
    return picture;
}

}

DetailsTabWidget::DetailsTabWidget(QWidget *parent) : QTabWidget(parent)
{
    // Has to happen before the first addTab, as QTabWidget expects. SetImagesMark casts tabBar()
    // back to this type without a check, so no other tab bar may be set later.
    setTabBar(new ImagesMarkTabBar(this));
}

void DetailsTabWidget::SetImagesMark(bool marked)
{
    FMarked = marked;
    static_cast<ImagesMarkTabBar *>(tabBar())->marked = marked;
    // The two trailing spaces widen the tab, so the painted mark has room beside the caption.
    if (count() > ImagesTab)
        setTabText(ImagesTab, marked ? ResString(rsImages) + QStringLiteral("  ") : ResString(rsImages));
    // Changing the flag alone triggers no repaint.
    tabBar()->update();
}

CollectionRightPane::CollectionRightPane(RecordDetailSets &sets, QWidget *parent) : QWidget(parent), FSets(sets)
{
    setObjectName(QStringLiteral("panRightDetail"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    dbeImage = new QLabel(this);
    dbeImage->setObjectName(QStringLiteral("dbeImage"));
    dbeImage->setAlignment(Qt::AlignCenter);
    dbeImage->setMinimumHeight(PictureHeight);
    dblNameYear = new QLabel(this);
    dblNameYear->setObjectName(QStringLiteral("dblNameYear"));
    dblNameYear->setAlignment(Qt::AlignCenter);
    dblNameYear->setWordWrap(true);
    dblNameYear->setTextFormat(Qt::PlainText);
    QFont bold = dblNameYear->font();
    bold.setBold(true);
    dblNameYear->setFont(bold);

    PC1 = new DetailsTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    vgDetails = new QTableWidget(0, 2, PC1);
    vgDetails->setObjectName(QStringLiteral("vgDetails"));
    // The table opens no editor of its own accord; editing is added separately through
    // EnableEditing.
    vgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vgDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    vgDetails->horizontalHeader()->hide();
    vgDetails->verticalHeader()->hide();
    vgDetails->horizontalHeader()->setStretchLastSection(true);

    auto *keywordsPage = new QWidget(PC1);
    auto *keywordsLayout = new QVBoxLayout(keywordsPage);
    keywordsLayout->setContentsMargins(2, 2, 2, 2);
    labAssignedKeywords = new QLabel(keywordsPage);
    labAssignedKeywords->setObjectName(QStringLiteral("labAssignedKeywords"));
    labAssignedKeywords->setWordWrap(true);
    labAssignedKeywords->setTextFormat(Qt::PlainText);
    dbgStatus = new QTreeWidget(keywordsPage);
    dbgStatus->setObjectName(QStringLiteral("dbgStatus"));
    dbgStatus->setHeaderHidden(true);
    btnKeywordsEdit = new QPushButton(keywordsPage);
    btnKeywordsEdit->setObjectName(QStringLiteral("btnKeywordsEdit"));
    auto *keywordsLine = new QHBoxLayout;
    keywordsLine->addWidget(labAssignedKeywords, 1);
    keywordsLine->addWidget(btnKeywordsEdit, 0, Qt::AlignTop);
    keywordsLayout->addLayout(keywordsLine);
    keywordsLayout->addWidget(dbgStatus, 1);
    dbgStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgStatus, &QWidget::customContextMenuRequested, this, &CollectionRightPane::statusMenu);
    acnAddStatus = new QAction(this);
    acnAddStatus->setObjectName(QStringLiteral("acnAddStatus"));
    acnAddGroup = new QAction(this);
    acnAddGroup->setObjectName(QStringLiteral("acnAddGroup"));
    // itemChanged fires for any change of an item, not just for ticks. Group rows carry no id
    // under Qt::UserRole and are skipped here, and ShowStatuses blocks the signal while it fills
    // the tree. FLastTick is filled before the signal goes out, so a receiver can already read
    // which status was ticked and its new state.
    connect(dbgStatus, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        const QVariant id = item->data(0, Qt::UserRole);
        if (!id.isValid())
            return;
        FLastTick = {id.toLongLong(), item->checkState(0) == Qt::Checked ? 1 : 0, item->data(0, Qt::UserRole + 1).toBool(),
                     item->data(0, Qt::UserRole + 2).toString(), item->data(0, Qt::UserRole + 3).toString(),
                     item->text(0)};
        emit StatusTicked();
    });

    dbgImages = new QListWidget(PC1);
    dbgImages->setObjectName(QStringLiteral("dbgImages"));
    dbgImages->setViewMode(QListView::IconMode);
    dbgImages->setIconSize(QSize(100, 100));
    dbgImages->setResizeMode(QListView::Adjust);

    PC1->addTab(vgDetails, QString());
    PC1->addTab(keywordsPage, QString());
    PC1->addTab(dbgImages, QString());
    layout->addWidget(dbeImage);
    btnImageHQ = new QToolButton(this);
    btnImageHQ->setObjectName(QStringLiteral("btnImageHQ"));
    btnImageHQ->setText(QStringLiteral("HQ"));
    auto *heading = new QHBoxLayout;
    heading->addWidget(dblNameYear, 1);
    heading->addWidget(btnImageHQ, 0, Qt::AlignTop);
    layout->addLayout(heading);
    layout->addWidget(PC1, 1);
    // Needs the three tabs in place, because they were added without captions.
    Retranslate();
    Clear();
}

void CollectionRightPane::Retranslate()
{
    PC1->setTabText(DetailsPage, Text::tr("Details"));
    PC1->setTabText(KeywordsPage, Text::tr("Keywords / Status"));
    btnKeywordsEdit->setText(Text::tr("Edit..."));
    // Sets the third tab's caption in the new language while keeping the current mark.
    PC1->SetImagesMark(PC1->ImagesMarked());
    acnAddStatus->setText(ResString(rsAddStatus));
    acnAddGroup->setText(ResString(rsAddGroup));
    captionDetails();
}

void CollectionRightPane::statusMenu(const QPoint &point)
{
    // Groups offer a new group, statuses a new status.
    QTreeWidgetItem *item = dbgStatus->itemAt(point);
    // A right click does not have to move the selection, so the clicked item is made current;
    // CurrentStatusGroup then answers for the place where the menu was opened. A click on empty
    // space leaves the current item as it was and offers a new status.
    if (item)
        dbgStatus->setCurrentItem(item);
    QMenu menu(this);
    menu.setObjectName(item && !item->parent() ? QStringLiteral("bpmStatusGroup") : QStringLiteral("bpmStatusList"));
    menu.addAction(item && !item->parent() ? acnAddGroup : acnAddStatus);
    menu.exec(dbgStatus->viewport()->mapToGlobal(point));
}

// Returns the group's id for a group as well as for a status below it, and 0 when nothing is
// current. Both kinds of item keep the group id under UserRole + 4.
qint64 CollectionRightPane::CurrentStatusGroup() const
{
    const QTreeWidgetItem *item = dbgStatus->currentItem();
    if (!item)
        return 0;
    if (item->parent())
        item = item->parent();
    return item->data(0, Qt::UserRole + 4).toLongLong();
}

void CollectionRightPane::ShowRecord(const CachedDataSet &main, const DataSetTableModel *model)
{
    QImage picture;
    if (!main.IsNull(QStringLiteral("IMAGE")))
        LoadPictureFromBlob(main.Value(QStringLiteral("IMAGE")), picture);
    // Reached with a null picture both when the field is empty and when loading yielded no image.
    if (picture.isNull())
        picture = Placeholder();
    // The box is 213 by 160, as 160 * 4 / 3 is cut to a whole number. A 600 by 400 picture becomes
    // 213 by 142.
    dbeImage->setPixmap(QPixmap::fromImage(picture.scaled(QSize(PictureHeight * 4 / 3, PictureHeight),
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    dbeImage->setProperty("placeholder", main.IsNull(QStringLiteral("IMAGE")));
    dblNameYear->setText(DetailHeading(main.Value(QStringLiteral("NAME")), main.Value(QStringLiteral("ISSUED_YEAR"))));

    // Only the addresses are kept, so the data set and the model must stay alive until the next
    // ShowRecord or Clear.
    FShownData = &main;
    FShownModel = model;
    FillDetailRows(vgDetails, CollectionDetailRows(), main, model);
}

CollectionRightPaneEditing *CollectionRightPane::EnableEditing(CachedDataSet &main, TDMVorelList *lists, bool &flag)
{
    auto *editing = new CollectionRightPaneEditing(vgDetails, main, lists, flag, this);
    // Redraws the record after editing. The checks matter because Clear may have dropped the
    // pointers meanwhile, or the data set may have been closed or emptied.
    editing->Ended = [this] {
        if (FShownData && FShownModel && FShownData->Active() && !FShownData->IsEmpty())
            ShowRecord(*FShownData, FShownModel);
    };
    return editing;
}

void CollectionRightPane::captionDetails()
{
    CaptionDetailRows(vgDetails, CollectionDetailRows());
}

void CollectionRightPane::ShowKeywords(const QString &names)
{
    labAssignedKeywords->setText(names);
    // The label is fixed to plain text, but a tooltip decides for itself whether its text is rich,
    // so the names go through PlainHint first.
    labAssignedKeywords->setToolTip(PlainHint(names));
}

void CollectionRightPane::ShowStatuses(const CachedDataSet &groups, const CachedDataSet &statuses,
                                       const QList<qint64> &ticked)
{
    // Without this, each setCheckState below would reach the itemChanged handler and be announced
    // as a tick by the user. Signals resume when the function returns.
    const QSignalBlocker quiet(dbgStatus);
    // Must be read before clear() removes the current item. If a status was current, its group
    // becomes current after the refill.
    const qint64 currentGroup = CurrentStatusGroup();
    dbgStatus->clear();
    QHash<qint64, QTreeWidgetItem *> groupItems;
    const int groupId = groups.FieldIndex(QStringLiteral("ID"));
    const int groupName = groups.FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < groups.RecordCount(); ++row) {
        auto *item = new QTreeWidgetItem(dbgStatus, {groups.ValueAt(row, groupName).toString()});
        const qint64 id = groups.ValueAt(row, groupId).toLongLong();
        item->setData(0, Qt::UserRole + 4, id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        groupItems.insert(id, item);
        if (id == currentGroup)
            dbgStatus->setCurrentItem(item);
    }
    const auto field = [&statuses](const char *name) { return statuses.FieldIndex(QLatin1String(name)); };
    const int id = field("ID"), name = field("NAME"), group = field("GROUP_ID"), sys = field("SYS"),
              sysIndex = field("SYS_INDEX"), color = field("COLOR_INDEX");
    for (int row = 0; row < statuses.RecordCount(); ++row) {
        // A status whose group is not among the groups gets a null parent here and is placed at
        // the top level instead of being lost.
        QTreeWidgetItem *parent = groupItems.value(statuses.ValueAt(row, group).toLongLong());
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dbgStatus);
        const qint64 statusId = statuses.ValueAt(row, id).toLongLong();
        item->setText(0, statuses.ValueAt(row, name).toString());
        // The tick handler reads these roles back: the id, the system flag, SYS_INDEX and the
        // colour, where a null colour is stored as "-1". The order of the offsets must stay the
        // same in both places.
        item->setData(0, Qt::UserRole, statusId);
        item->setData(0, Qt::UserRole + 1, statuses.ValueAt(row, sys).toInt() == 1);
        item->setData(0, Qt::UserRole + 2, statuses.ValueAt(row, sysIndex).toString());
        item->setData(0, Qt::UserRole + 3, statuses.ValueAt(row, color).isNull() ? QStringLiteral("-1")
                                                                                 : statuses.ValueAt(row, color).toString());
        item->setData(0, Qt::UserRole + 4, statuses.ValueAt(row, group).toLongLong());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, ticked.contains(statusId) ? Qt::Checked : Qt::Unchecked);
    }
    dbgStatus->expandAll();
}

void CollectionRightPane::ShowImages()
{
    // Comes before the Active check, so a closed data set leaves an empty list and not the
    // previous record's images.
    dbgImages->clear();
    CachedDataSet &images = FSets.tabImages;
    if (!images.Active())
        return;
    const int field = images.FieldIndex(QStringLiteral("IMAGE"));
    const int catalogue = images.FieldIndex(QStringLiteral("COLNECT_ADD"));
    for (int row = 0; field >= 0 && row < images.RecordCount(); ++row) {
        QImage picture;
        LoadPictureFromBlob(images.ValueAt(row, field), picture);
        // Each row gets an item even if its picture cannot be loaded, so positions in the list
        // match row numbers in the data set.
        auto *item = new QListWidgetItem(dbgImages);
        // The catalogue's pictures stand out from the user's own.
        if (DMTarnel && catalogue >= 0 && images.ValueAt(row, catalogue).toString() == QLatin1String("1"))
            item->setBackground(DMTarnel->scGridImageAdditionalBlue.Color);
        if (!picture.isNull())
            item->setIcon(QPixmap::fromImage(picture.scaled(dbgImages->iconSize(), Qt::KeepAspectRatio)));
    }
}

void CollectionRightPane::Clear()
{
    dbeImage->setPixmap(QPixmap::fromImage(Placeholder()));
    dbeImage->setProperty("placeholder", true);
    dblNameYear->clear();
    vgDetails->setRowCount(0);
    // With the pointers gone, an edit that ends later redraws nothing.
    FShownData = nullptr;
    FShownModel = nullptr;
    ShowKeywords(QString());
    dbgStatus->clear();
    dbgImages->clear();
    PC1->SetImagesMark(false);
}
