#include "collection/ui/CollectionRightPane.h"

#include "collection/RecordDetailSets.h"
#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/PictureFunctions.h"
#include "framework/TarnResourceString.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Text(const char *source)
{
    return QCoreApplication::translate("TfrmVorelCollection", source);
}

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
        const int top = currentIndex() == ImagesTab ? tab.top() - 2 : tab.top();
        painter.drawText(QRect(tab.right() - 3 - width, top, width, tab.height()), Qt::AlignVCenter, QStringLiteral("!"));
    }
};

QImage Placeholder()
{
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
    setTabBar(new ImagesMarkTabBar(this));
}

void DetailsTabWidget::SetImagesMark(bool marked)
{
    FMarked = marked;
    static_cast<ImagesMarkTabBar *>(tabBar())->marked = marked;
    if (count() > ImagesTab)
        setTabText(ImagesTab, marked ? ResString(rsImages) + QStringLiteral("  ") : ResString(rsImages));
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
    vgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    keywordsLayout->addWidget(labAssignedKeywords);
    keywordsLayout->addWidget(dbgStatus, 1);

    dbgImages = new QListWidget(PC1);
    dbgImages->setObjectName(QStringLiteral("dbgImages"));
    dbgImages->setViewMode(QListView::IconMode);
    dbgImages->setIconSize(QSize(100, 100));
    dbgImages->setResizeMode(QListView::Adjust);

    PC1->addTab(vgDetails, QString());
    PC1->addTab(keywordsPage, QString());
    PC1->addTab(dbgImages, QString());
    layout->addWidget(dbeImage);
    layout->addWidget(dblNameYear);
    layout->addWidget(PC1, 1);
    Retranslate();
    Clear();
}

void CollectionRightPane::Retranslate()
{
    PC1->setTabText(DetailsPage, Text("Details"));
    PC1->setTabText(KeywordsPage, Text("Keywords / Status"));
    PC1->SetImagesMark(PC1->ImagesMarked());
}

void CollectionRightPane::ShowRecord(const CachedDataSet &main, const DataSetTableModel *model)
{
    QImage picture;
    if (!main.IsNull(QStringLiteral("IMAGE")))
        LoadPictureFromBlob(main.Value(QStringLiteral("IMAGE")), picture);
    if (picture.isNull())
        picture = Placeholder();
    dbeImage->setPixmap(QPixmap::fromImage(picture.scaled(QSize(PictureHeight * 4 / 3, PictureHeight),
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    dbeImage->setProperty("placeholder", main.IsNull(QStringLiteral("IMAGE")));
    dblNameYear->setText(DetailHeading(main.Value(QStringLiteral("NAME")), main.Value(QStringLiteral("ISSUED_YEAR"))));

    const int row = main.RecNo() - 1;
    QList<QPair<QString, QString>> rows;
    for (int column = 0; row >= 0 && column < model->columnCount(); ++column) {
        if (main.FieldDef(column).IsBlob && !main.FieldDef(column).IsTextBlob)
            continue;
        rows << qMakePair(model->headerData(column, Qt::Horizontal).toString(),
                          model->data(model->index(row, column)).toString());
    }
    vgDetails->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        vgDetails->setItem(i, 0, new QTableWidgetItem(rows.at(i).first));
        vgDetails->setItem(i, 1, new QTableWidgetItem(rows.at(i).second));
    }
}

void CollectionRightPane::ShowKeywords(const QString &names)
{
    labAssignedKeywords->setText(names);
    labAssignedKeywords->setToolTip(names);
}

void CollectionRightPane::ShowStatuses(const CachedDataSet &statusList, const QList<qint64> &ticked)
{
    dbgStatus->clear();
    const int id = statusList.FieldIndex(QStringLiteral("ID"));
    const int name = statusList.FieldIndex(QStringLiteral("NAME"));
    const int group = statusList.FieldIndex(QStringLiteral("GROUP_ID"));
    const int isGroup = statusList.FieldIndex(QStringLiteral("IS_GROUP"));
    QHash<qint64, QTreeWidgetItem *> groups;
    for (int row = 0; row < statusList.RecordCount(); ++row)
        if (statusList.ValueAt(row, isGroup).toInt() == 1) {
            auto *item = new QTreeWidgetItem(dbgStatus, {statusList.ValueAt(row, name).toString()});
            groups.insert(statusList.ValueAt(row, id).toLongLong(), item);
        }
    for (int row = 0; row < statusList.RecordCount(); ++row) {
        if (statusList.ValueAt(row, isGroup).toInt() == 1)
            continue;
        QTreeWidgetItem *parent = groups.value(statusList.ValueAt(row, group).toLongLong());
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dbgStatus);
        const qint64 statusId = statusList.ValueAt(row, id).toLongLong();
        item->setText(0, statusList.ValueAt(row, name).toString());
        item->setData(0, Qt::UserRole, statusId);
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(0, ticked.contains(statusId) ? Qt::Checked : Qt::Unchecked);
    }
    dbgStatus->expandAll();
}

void CollectionRightPane::ShowImages()
{
    dbgImages->clear();
    CachedDataSet &images = FSets.tabImages;
    if (!images.Active())
        return;
    const int field = images.FieldIndex(QStringLiteral("IMAGE"));
    for (int row = 0; field >= 0 && row < images.RecordCount(); ++row) {
        QImage picture;
        LoadPictureFromBlob(images.ValueAt(row, field), picture);
        auto *item = new QListWidgetItem(dbgImages);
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
    ShowKeywords(QString());
    dbgStatus->clear();
    dbgImages->clear();
    PC1->SetImagesMark(false);
}
