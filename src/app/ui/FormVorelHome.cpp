/*
 * Shows the newest records beside a column of links, database details and a statistics line, and
 * passes clicks to the host's callbacks. The first showEvent starts a short timer whose handler
 * loads everything and sets FFormShow; until then FormActivate does nothing. Later activations go
 * through a second timer, which refreshes the details and reloads the records only when they may
 * have changed. The host's callbacks are tested before use, since they may be unset. Visible texts
 * are kept in FTexts with their English source so that Retranslate can fill them again.
 */
#include "FormVorelHome.h"

#include "app/HomePageData.h"
#include "collection/ui/PictureWindow.h"
#include "database/FDConnection.h"
#include "framework/FileFunctions.h"
#include "framework/PictureFunctions.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/ControlPasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A text that acts as a link: hand cursor, underlined under the mouse.
class THomeLink : public QLabel {
public:
    THomeLink(const char *name, QWidget *parent) : QLabel(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setCursor(Qt::PointingHandCursor);
        QFont font(QStringLiteral("Segoe UI"));
        font.setPixelSize(13);
        setFont(font);
    }
    std::function<void()> Clicked;

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        QFont plain = font();
        plain.setUnderline(false);
        setFont(plain);
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The button has to come up over the label, so a press can be called off by dragging away
        // first. An unset Clicked is skipped, since calling an empty std::function throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Clicked)
            Clicked();
        QLabel::mouseReleaseEvent(event);
    }
};

// Qt stacks override cursors, so each set needs its restore; the destructor does this on early
// returns and exceptions too. Nesting works: tmrFormActiveTimer holds one while LoadLatestAdded
// adds another.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setTextFormat(Qt::PlainText);
    // Stays hidden until ShowDatabaseInfo has a text for it.
    label->hide();
    return label;
}

}

TfrmVorelHome::TfrmVorelHome(TFDConnection &connection, const THomeHost &host, QWidget *parent)
    : QWidget(parent), FConnection(connection), FHost(host)
{
    setObjectName(QStringLiteral("frmVorelHome"));
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    splitter->setChildrenCollapsible(false);
    auto *recent = new QWidget(splitter);
    auto *recentLayout = new QVBoxLayout(recent);
    auto *recentCaption = new QLabel(recent);
    // Only the English source is stored here; the label stays empty until Retranslate runs.
    FTexts << qMakePair(recentCaption, QT_TR_NOOP("Recently Added"));
    recentLayout->addWidget(recentCaption);
    dbgList = new QListWidget(recent);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setViewMode(QListView::ListMode);
    dbgList->setIconSize(QSize(120, 120));
    dbgList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(dbgList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { ShowCardPicture(dbgList->row(item)); });
    recentLayout->addWidget(dbgList, 1);
    splitter->addWidget(recent);
    splitter->addWidget(CreateLinks());
    // Extra width goes to the links, so the list keeps its width when the window grows.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    FNavBarControl = CreateNavPanel();

    // Puts the load off until showEvent has returned to the event loop, so database work doesn't
    // hold up the showing itself.
    tmrFormShow.setInterval(1);
    tmrFormShow.setSingleShot(true);
    connect(&tmrFormShow, &QTimer::timeout, this, &TfrmVorelHome::tmrFormShowTimer);
    tmrFormActive.setInterval(1);
    tmrFormActive.setSingleShot(true);
    connect(&tmrFormActive, &QTimer::timeout, this, &TfrmVorelHome::tmrFormActiveTimer);

    // Set before the connection below, so that filling the box doesn't write the setting back.
    chkShowHomeModule->setChecked(Settings.StartHomeModule);
    // The setting follows at once, so the save at the window's end has it.
    connect(chkShowHomeModule, &QCheckBox::toggled, this, [](bool on) { Settings.StartHomeModule = on; });
    FDatabaseName = FHost.DatabaseName ? FHost.DatabaseName() : QString();
    // Has to follow CreateLinks and CreateNavPanel, which create the labels and fill FTexts.
    Retranslate();
    SetScrollbarMode();
}

// Fills a two-column grid from top to bottom; row is the next free line, and the helpers that add
// a full-width entry advance it themselves.
QWidget *TfrmVorelHome::CreateLinks()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    int row = 0;
    // Keeps the pointer and not a copy of the text, so callers have to pass string literals, which
    // last as long as the program.
    const auto text = [this, panel](const char *english, bool bold = false) {
        auto *label = new QLabel(panel);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            font.setPixelSize(15);
            label->setFont(font);
        }
        FTexts << qMakePair(label, english);
        return label;
    };
    const auto link = [this, panel, &grid, &row](const char *name, const char *english, std::function<void()> run) {
        auto *label = new THomeLink(name, panel);
        label->Clicked = std::move(run);
        FTexts << qMakePair(static_cast<QLabel *>(label), english);
        grid->addWidget(label, row++, 0, 1, 2);
    };
    const auto heading = [&](const char *english) { grid->addWidget(text(english, true), row++, 0, 1, 2); };
    // These three helpers return the click handler for a link. They look at the host's callback at
    // the time of the click, so a link without one simply does nothing.
    const auto mainAction = [this](const char *action) {
        return [this, action] {
            if (FHost.RunMainAction)
                FHost.RunMainAction(QString::fromLatin1(action));
        };
    };
    const auto collection = [this](const char *action) {
        return [this, action] {
            if (FHost.AskCollection)
                FHost.AskCollection(QString::fromLatin1(action));
        };
    };
    const auto group = [this](int index) {
        return [this, index] {
            if (FHost.SetActiveGroup)
                FHost.SetActiveGroup(index);
        };
    };

    heading(QT_TR_NOOP("Vorelia - Quick Links"));
    heading(QT_TR_NOOP("Manage Collections"));
    link("labCollectionBrowse", QT_TR_NOOP("Browse Collections"), group(1));
    link("labCollectionAddSingel", QT_TR_NOOP("Add Single Record"), collection("acnAddSingle"));
    link("labCollectionAddAutomatic", QT_TR_NOOP("Add Records Using Automatic Import"), collection("acnAddWebSearch"));
    link("labCollectionSearchItems", QT_TR_NOOP("Search Records"), collection("acnAdvancedSearch"));
    heading(QT_TR_NOOP("Current Database"));
    labDatabaseName = valueLabel("labDatabaseName", panel);
    labDatabaseSize = valueLabel("labDatabaseSize", panel);
    labLastBackup = valueLabel("labLastBackup", panel);
    // The caption leaves row alone and the value advances it, which puts the two side by side.
    grid->addWidget(text(QT_TR_NOOP("Database Name:")), row, 0);
    grid->addWidget(labDatabaseName, row++, 1);
    grid->addWidget(text(QT_TR_NOOP("Database Size:")), row, 0);
    grid->addWidget(labDatabaseSize, row++, 1);
    grid->addWidget(text(QT_TR_NOOP("Last Backup:")), row, 0);
    grid->addWidget(labLastBackup, row++, 1);
    link("labDatabaseBackup", QT_TR_NOOP("Create Backup ..."), mainAction("acnDatabaseBackup"));
    link("labDatabaseRestore", QT_TR_NOOP("Restore Backup ..."), mainAction("acnDatabaseRestore"));
    heading(QT_TR_NOOP("Statistics"));
    labStatiscticsRecordCount = new QLabel(panel);
    labStatiscticsRecordCount->setObjectName(QStringLiteral("labStatiscticsRecordCount"));
    grid->addWidget(labStatiscticsRecordCount, row++, 0, 1, 2);
    link("labStatisticsBrowse", QT_TR_NOOP("More Statistics"), group(2));
    heading(QT_TR_NOOP("Help"));
    link("labGetHelp", QT_TR_NOOP("Get Help ..."), mainAction("acnHelpFile"));
    link("labOnlineSupport", QT_TR_NOOP("Online Support ..."), mainAction("acnOnlineSupport"));
    link("labAbout", QT_TR_NOOP("About ..."), mainAction("acnAbout"));
    chkShowHomeModule = new QCheckBox(panel);
    chkShowHomeModule->setObjectName(QStringLiteral("chkShowHomeModule"));
    grid->addWidget(chkShowHomeModule, row++, 0, 1, 2);
    // The empty row after the last entry takes the spare height, so the entries stay together at
    // the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

QWidget *TfrmVorelHome::CreateNavPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlNavBar"));
    panel->setProperty("Tag", 1);
    panel->hide();
    auto *layout = new QHBoxLayout(panel);
    auto *title = new QLabel(panel);
    FTexts << qMakePair(title, QT_TR_NOOP("Home"));
    imgbtnNavBar = new THomeLink("imgbtnNavBar", panel);
    static_cast<THomeLink *>(imgbtnNavBar)->Clicked = [this] {
        // Toggling needs both callbacks, one to read the state and one to change it. The arrow is
        // redrawn either way, from what the host then reports.
        if (FHost.SetNavBarCollapsed && FHost.NavBarCollapsed)
            FHost.SetNavBarCollapsed(!FHost.NavBarCollapsed());
        ShowPin();
    };
    layout->addWidget(title, 1);
    layout->addWidget(imgbtnNavBar);
    return panel;
}

void TfrmVorelHome::Retranslate()
{
    for (const auto &[label, english] : FTexts)
        label->setText(tr(english));
    chkShowHomeModule->setText(tr("Always show this page when Vorelia is started"));
    // Composed anew from the statistics last loaded, so a language change needs no query.
    labStatiscticsRecordCount->setText(StatisticsSummary(FStatistics));
}

void TfrmVorelHome::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void TfrmVorelHome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show starts the load. Showing the page again, or while the timer is still
    // waiting, ends here; later refreshes come through FormActivate.
    if (FFormShow || tmrFormShow.isActive())
        return;
    if (FHost.ClearStatusPanels)
        FHost.ClearStatusPanels();
    tmrFormShow.start();
    SetControlHints(this);
}

void TfrmVorelHome::SetScrollbarMode()
{
    const Qt::ScrollBarPolicy policy =
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    dbgList->setVerticalScrollBarPolicy(policy);
}

void TfrmVorelHome::ShowPin()
{
    // A host without this callback counts as not collapsed and gets the left arrow.
    const bool collapsed = FHost.NavBarCollapsed && FHost.NavBarCollapsed();
    imgbtnNavBar->setPixmap(
        style()->standardIcon(collapsed ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft).pixmap(16, 16));
}

void TfrmVorelHome::tmrFormShowTimer()
{
    ShowPin();
    LoadLatestAdded();
    ShowDatabaseInfo();
    ShowStatisticsSummary();
    // Set after the load, so that FormActivate can't start a refresh before the first filling is
    // done.
    FFormShow = true;
}

void TfrmVorelHome::FormActivate(bool AForceRefresh)
{
    if (!FFormShow)
        return;
    FForceRefresh = AForceRefresh;
    if (FHost.ClearStatusPanels)
        FHost.ClearStatusPanels();
    ShowPin();
    chkShowHomeModule->setChecked(Settings.StartHomeModule);
    // Restarting the timer folds activations in quick succession into one refresh, which sees the
    // flag of the latest call.
    tmrFormActive.stop();
    tmrFormActive.start();
}

void TfrmVorelHome::tmrFormActiveTimer()
{
    const WaitCursor cursor;
    // Clears the flag on every way out, the early return without a connection included, so one
    // forced refresh doesn't force the next.
    const auto done = qScopeGuard([this] { FForceRefresh = false; });
    ShowDatabaseInfo();
    ShowStatisticsSummary();
    if (!FConnection.Connected())
        return;
    const QString database = FHost.DatabaseName ? FHost.DatabaseName() : QString();
    // Records added since the last load show up once.
    if (!FLatestOpen || database != FDatabaseName || FForceRefresh || NewestRecordId(FConnection) != FNewestId)
        LoadLatestAdded();
}

// The pane of the newest records widens to its widest entry, up to half the
// page, so that names are not cut; it never narrows what the user set.
void TfrmVorelHome::FitRecentPane()
{
    auto *splitter = findChild<QSplitter *>(QStringLiteral("cxSplitter1"));
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2 || dbgList->count() == 0)
        return;
    const QWidget *pane = splitter->widget(0);
    const QMargins margins = pane->layout()->contentsMargins();
    // Room for the scroll bar is always counted, so the widest name still fits once the bar
    // appears.
    const int wanted = dbgList->sizeHintForColumn(0) + 2 * dbgList->frameWidth()
                       + dbgList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() + margins.right()
                       + dbgList->spacing() * 2;
    const int total = sizes.at(0) + sizes.at(1);
    // With panes of 250 and 750, a wanted width of 420 gives 420 and 580, and a wanted 700 stops
    // at 500. A pane the user has set to 600 stays at 600.
    const int recent = qMax(sizes.at(0), qMin(wanted, total / 2));
    if (recent != sizes.at(0))
        splitter->setSizes({recent, total - recent});
}

void TfrmVorelHome::LoadLatestAdded()
{
    // Leaves before the list is cleared, so without a connection the earlier entries stay.
    if (!FConnection.Connected())
        return;
    const WaitCursor cursor;
    dbgList->clear();
    // The leading colons call the free function; without them the name would mean this method.
    for (const THomeLatestRecord &record : ::LoadLatestAdded(FConnection)) {
        auto *item = new QListWidgetItem(record.NameYear, dbgList);
        QImage picture;
        try {
            LoadPictureFromStream(record.Image, picture);
        } catch (const std::exception &) {
            // A damaged picture leaves the card without one.
        }
        if (!picture.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(picture.scaled(120, 120, Qt::KeepAspectRatio))));
        // ShowCardPicture reads these three roles back by the same offsets, so both places have to
        // change together.
        item->setData(Qt::UserRole, record.Image);
        item->setData(Qt::UserRole + 1, record.UniqueNumber);
        item->setData(Qt::UserRole + 2, record.ImportType);
    }
    FitRecentPane();
    // Remembers what this load was based on, for tmrFormActiveTimer to compare at the next
    // activation.
    FNewestId = NewestRecordId(FConnection);
    FLatestOpen = true;
    ++FLatestLoads;
    FDatabaseName = FHost.DatabaseName ? FHost.DatabaseName() : QString();
}

void TfrmVorelHome::ShowDatabaseInfo()
{
    const QString name = FHost.DatabaseName ? FHost.DatabaseName().trimmed() : QString();
    labDatabaseName->setText(name);
    if (FConnection.Connected()) {
        const QString folder = FHost.DatabasePath ? FHost.DatabasePath() : QString();
        // Folder and name are joined as they are, so the folder has to end with its separator.
        labDatabaseSize->setText(FormatFileSize(GetFileByteSize(folder + name)));
        labLastBackup->setText(LastBackupText(FHost.LastBackup ? FHost.LastBackup() : QVariant()));
    } else {
        labDatabaseSize->clear();
        labLastBackup->setText(LastBackupText(QVariant()));
    }
    for (QLabel *label : {labDatabaseName, labDatabaseSize, labLastBackup})
        label->show();
}

void TfrmVorelHome::ShowStatisticsSummary()
{
    if (!FConnection.Connected())
        return;
    // An empty result leaves the previous summary standing.
    if (const std::optional<THomeStatistics> statistics = LoadStatistics(FConnection)) {
        FStatistics = *statistics;
        labStatiscticsRecordCount->setText(StatisticsSummary(FStatistics));
    }
}

void TfrmVorelHome::ShowCardPicture(int row)
{
    // A row outside the list gives null, and nothing opens.
    QListWidgetItem *item = dbgList->item(row);
    if (!item)
        return;
    const bool highQuality = Settings.AlwaysShowHighQualityImages;
    // The record number and import type go along only when high quality is set; otherwise an empty
    // string and 0 take their place, beside the stored picture.
    ShowPicture(item->data(Qt::UserRole), item->text(), this,
                highQuality ? item->data(Qt::UserRole + 1).toString() : QString(), false,
                highQuality ? item->data(Qt::UserRole + 2).toInt() : 0);
}
