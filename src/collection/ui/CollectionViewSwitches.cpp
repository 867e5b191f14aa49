/*
 * Keeps the settings, the views and the checked state of the switch actions in step. A per-view
 * toggle flips the stored setting of the current view, lets the views apply it, and calls
 * SetButtons, which sets the actions from the settings rather than from the click. View indexes 0
 * and 1 are tables and 2 and 3 are cards, and much of the code turns on that split. ApplySettings
 * goes the other way and brings panes and views to the stored state. Views and settings are held
 * by reference and must outlive this object.
 */
#include "collection/ui/CollectionViewSwitches.h"

#include "collection/CollectionSettings.h"
#include "collection/ui/CollectionRecordViews.h"
#include "collection/ui/ColumnCustomizationBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QSplitter>
#include <QTableView>

namespace {

// Gives this code a tr() in the TfrmVorelCollection context. The tr() of CollectionViewSwitches
// would search under that class's own name instead.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(TfrmVorelCollection)
};

// The bottom pane's heights when closed to its tabs and when open.
const int BottomClosedHeight = 26;
const int BottomOpenHeight = 211;

}

CollectionViewSwitches::CollectionViewSwitches(CollectionRecordViews &views, CollectionSettings &settings,
                                               QWidget *rightPane, QWidget *bottomPane, QWidget *browser)
    : QObject(browser), FViews(views), FSettings(settings), FRightPane(rightPane), FBottomPane(bottomPane),
      FBrowser(browser)
{
    // The browser owns the actions, and the object name lets other code find them with findChild,
    // as SetButtons does for the footer action.
    const auto action = [browser](const char *name, bool checkable) {
        auto *created = new QAction(browser);
        created->setObjectName(QLatin1String(name));
        created->setCheckable(checkable);
        browser->addAction(created);
        return created;
    };
    acnShowGridLines = action("acnShowGridLines", true);
    acnShowIndicator = action("acnShowIndicator", true);
    acnAutoWidth = action("acnAutoWidth", true);
    acnGridViewColumnCustomization = action("acnGridViewColumnCustomization", true);
    acnShowDetail = action("acnShowDetail", true);
    acnShowDetailsBottom = action("acnShowDetailsBottom", true);
    acnGridRestoreDefaults = action("acnGridRestoreDefaults", false);
    // triggered comes from a user's click or trigger(), not from setChecked(). That is why
    // SetButtons and showBottomPane can set the ticks without running these handlers again.
    connect(acnShowGridLines, &QAction::triggered, this, &CollectionViewSwitches::toggleGridLines);
    connect(acnShowIndicator, &QAction::triggered, this, &CollectionViewSwitches::toggleIndicator);
    connect(acnAutoWidth, &QAction::triggered, this, &CollectionViewSwitches::toggleAutoWidth);
    connect(acnGridViewColumnCustomization, &QAction::triggered, this,
            &CollectionViewSwitches::toggleColumnCustomization);
    connect(acnShowDetail, &QAction::triggered, this, [this](bool shown) {
        FSettings.details = shown;
        FRightPane->setVisible(shown);
    });
    // The signal is sent here and not in showBottomPane, so ApplySettings can restore the pane
    // without announcing a toggle.
    connect(acnShowDetailsBottom, &QAction::triggered, this, [this](bool open) {
        showBottomPane(open);
        emit BottomPaneToggled(open);
    });
    // The row indicator's corner button opens the quick column customization.
    for (int view = 0; view < 2; ++view) {
        QTableView *table = view == 0 ? FViews.DetailsTable() : FViews.PictureTable();
        if (auto *corner = table->findChild<QAbstractButton *>()) {
            // By default the corner button of a QTableView selects all cells. Dropping its
            // connections to the table removes that before the new click is attached.
            disconnect(corner, nullptr, table, nullptr);
            connect(corner, &QAbstractButton::clicked, this, [this] {
                // The corner only opens the box. When the action is already checked, triggering it
                // would close the box again.
                if (!acnGridViewColumnCustomization->isChecked())
                    acnGridViewColumnCustomization->trigger();
            });
        }
    }
    Retranslate();
}

// Covers the panes and the views only; the ticks that depend on the current view are set by
// SetButtons.
void CollectionViewSwitches::ApplySettings()
{
    FRightPane->setVisible(FSettings.details);
    acnShowDetail->setChecked(FSettings.details);
    showBottomPane(FSettings.detailsBottom);
    FViews.ApplyViewSwitches();
}

void CollectionViewSwitches::showBottomPane(bool open)
{
    FSettings.detailsBottom = open;
    acnShowDetailsBottom->setChecked(open);
    // The maximum height keeps a closed pane from being dragged open in the splitter; opening
    // lifts the limit.
    FBottomPane->setMaximumHeight(open ? QWIDGETSIZE_MAX : BottomClosedHeight);
    if (auto *splitter = qobject_cast<QSplitter *>(FBottomPane->parentWidget())) {
        const int height = open ? BottomOpenHeight : BottomClosedHeight;
        int total = 0;
        for (int size : splitter->sizes())
            total += size;
        // With a total of 800, opening gives 589 and 211, and closing gives 774 and 26. A total no
        // larger than the wanted height, such as the zero before the first layout, is left alone
        // because nothing would remain for the upper part. The two sizes assume that the bottom
        // pane is the second of two.
        if (total > height)
            splitter->setSizes({total - height, height});
    }
}

void CollectionViewSwitches::toggleGridLines()
{
    const int view = FViews.currentIndex();
    FSettings.gridLines[view] = !FSettings.gridLines[view];
    FViews.ApplyViewSwitches();
    // No ribbon is passed: its picture-size button depends only on which view is active, and that
    // has not changed.
    SetButtons(0, nullptr);
}

void CollectionViewSwitches::toggleIndicator()
{
    const int view = FViews.currentIndex();
    // Only the two table views have an indicator setting. On a card view nothing is flipped, and
    // SetButtons takes the tick of the click off again.
    if (view < 2) {
        FSettings.indicator[view] = !FSettings.indicator[view];
        FViews.ApplyViewSwitches();
    }
    SetButtons(0, nullptr);
}

void CollectionViewSwitches::toggleAutoWidth()
{
    const int view = FViews.currentIndex();
    // Each card view has its own flag. On a table view neither changes, and SetButtons clears the
    // tick.
    if (view == 2)
        FSettings.card1AutoWidth = !FSettings.card1AutoWidth;
    else if (view == 3)
        FSettings.card2AutoWidth = !FSettings.card2AutoWidth;
    FViews.ApplyViewSwitches();
    SetButtons(0, nullptr);
}

void CollectionViewSwitches::toggleColumnCustomization()
{
    QTableView *table = FViews.CurrentTable();
    // A box that is visible for another table does not count as open; it is pointed at the current
    // table instead of being hidden.
    const bool open = FColumnBox && FColumnBox->isVisible() && FColumnBox->View() == table;
    if (open || !table) {
        if (FColumnBox)
            FColumnBox->hide();
        // The click has already flipped the action's tick, so every path sets it outright to match
        // the box.
        acnGridViewColumnCustomization->setChecked(false);
        return;
    }
    if (!FColumnBox) {
        // Made on first use and then reused; the browser owns it. Closed reports a real close
        // only, since hide() raises no close event, so the code that hides the box has to clear
        // the tick itself.
        FColumnBox = new ColumnCustomizationBox(FBrowser);
        connect(FColumnBox, &ColumnCustomizationBox::Closed, this,
                [this] { acnGridViewColumnCustomization->setChecked(false); });
    }
    FColumnBox->ShowFor(table, FViews.OfferedColumns(FViews.currentIndex()));
    acnGridViewColumnCustomization->setChecked(true);
}

void CollectionViewSwitches::SetButtons(int ARefreshType, QObject *ribbon)
{
    // Any refresh type other than -1 and 0 leaves the buttons as they are.
    if (ARefreshType != -1 && ARefreshType != 0)
        return;
    const int view = FViews.currentIndex();
    const bool table = view < 2;
    if (ribbon)
        if (auto *sizes = ribbon->findChild<QWidget *>(QStringLiteral("btnSubCollectionPictureSize")))
            sizes->setEnabled(view != 0);
    acnShowGridLines->setEnabled(true);
    acnShowGridLines->setChecked(FSettings.gridLines[view]);
    acnAutoWidth->setEnabled(!table);
    // View 2 reads card1AutoWidth and view 3 card2AutoWidth; for 0 and 1 the expression ends as
    // false.
    acnAutoWidth->setChecked(view == 2 ? FSettings.card1AutoWidth : view == 3 && FSettings.card2AutoWidth);
    acnShowIndicator->setEnabled(table);
    // The table test comes first so that indicator is not indexed with a card view's 2 or 3.
    acnShowIndicator->setChecked(table && FSettings.indicator[view]);
    // This action is made elsewhere, so it is looked up by name and may be absent. A card view
    // clears its tick, and going back to a table enables it without ticking it.
    if (auto *footer = FBrowser->findChild<QAction *>(QStringLiteral("acnGridShowFooter"))) {
        footer->setEnabled(table);
        if (!table)
            footer->setChecked(false);
    }
    // The box belongs to a table view; another view closes it.
    if (FColumnBox && FColumnBox->isVisible() && FColumnBox->View() != FViews.CurrentTable()) {
        FColumnBox->hide();
        acnGridViewColumnCustomization->setChecked(false);
    }
    acnGridViewColumnCustomization->setEnabled(table);
}

void CollectionViewSwitches::Retranslate()
{
    acnShowGridLines->setText(Text::tr("Show Grid Lines"));
    acnShowIndicator->setText(Text::tr("Show Indicator"));
    acnAutoWidth->setText(Text::tr("Auto Width"));
    acnGridViewColumnCustomization->setText(Text::tr("Column Customization"));
    acnShowDetail->setText(Text::tr("Show Detail"));
    acnShowDetailsBottom->setText(Text::tr("Show Bottom Details"));
    acnGridRestoreDefaults->setText(Text::tr("Restore Defaults"));
}
