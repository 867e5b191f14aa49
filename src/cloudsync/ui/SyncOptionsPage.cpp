/*
 * Edits the export and import options of a synchronisation and shows the list of partner
 * databases. The owner fills the page with SetOptions() and ShowPartners() and reads it back
 * through Options(), CurrentPartner() and the two "don't show" getters. The check boxes hold the
 * state themselves, and linkBoxes() keeps them consistent after each relevant change. Partners are
 * not changed here: the buttons emit signals, and the owner then passes in the new list.
 */
#include "cloudsync/ui/SyncOptionsPage.h"

#include "cloudsync/ui/SyncCards.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QCheckBox *box(QWidget *parent, const char *name, const QString &text)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    return check;
}

QLabel *note(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

}

SyncOptionsPage::SyncOptionsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDatabase"));
    auto *layout = new QVBoxLayout(this);
    auto *exportBox = new QGroupBox(tr("Export Parameters"), this);
    auto *exportLayout = new QVBoxLayout(exportBox);
    chkParDontExport = box(exportBox, "chkParDontExport", tr("Don't export any records"));
    chkParExportAddImages = box(exportBox, "chkParExportAddImages", tr("Export additional images"));
    FAddImagesNote = note(exportBox, tr("This option can drastically slow down synchronization."));
    chkParExportMainImages = box(exportBox, "chkParExportMainImages", tr("Export main images"));
    FMainImagesNote = note(exportBox, tr("Use this option only if you have changed the Colnect's images and you want "
                                         "to synchronize those images. If you are using only the Colnect's images do "
                                         "NOT use this option! This option can drastically slow down the "
                                         "synchronization process and will increase use of cloud storage."));
    // The casts give the list a single element type, which the loop needs because check boxes and
    // labels are different classes. The order here is the order on screen, with each note under
    // its box.
    for (QWidget *widget : {static_cast<QWidget *>(chkParDontExport), static_cast<QWidget *>(chkParExportAddImages),
                            static_cast<QWidget *>(FAddImagesNote), static_cast<QWidget *>(chkParExportMainImages),
                            static_cast<QWidget *>(FMainImagesNote)})
        exportLayout->addWidget(widget);
    layout->addWidget(exportBox);

    auto *importBox = new QGroupBox(tr("Import Parameters"), this);
    auto *importLayout = new QVBoxLayout(importBox);
    chkParDontImport = box(importBox, "chkParDontImport", tr("Don't import any records"));
    importLayout->addWidget(chkParDontImport);
    layout->addWidget(importBox);

    auto *partnerBox = new QGroupBox(tr("Database to synchronize with"), this);
    auto *partnerLayout = new QVBoxLayout(partnerBox);
    FPartnerPanel = partnerBox;
    auto *actions = new QHBoxLayout;
    // Connects the button's click straight to a signal of the page, so the owner hears of it
    // without a slot in between. Capturing by reference is fine because the lambda is used during
    // construction alone.
    const auto action = [&](const char *name, const QString &text, void (SyncOptionsPage::*signal)()) {
        auto *button = new QPushButton(text, partnerBox);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, signal);
        actions->addWidget(button);
    };
    action("btnDatabaseAdd", tr("Add"), &SyncOptionsPage::AddPartner);
    action("btnDatabaseEdit", tr("Edit"), &SyncOptionsPage::EditPartner);
    action("btnDatabaseDelete", tr("Delete"), &SyncOptionsPage::DeletePartner);
    actions->addStretch();
    partnerLayout->addLayout(actions);
    dbeSynchroDatabases = new SyncCards(partnerBox);
    dbeSynchroDatabases->setObjectName(QStringLiteral("dbeSynchroDatabases"));
    partnerLayout->addWidget(dbeSynchroDatabases);
    layout->addWidget(partnerBox, 1);

    chkParDontShowSettings = box(this, "chkParDontShowSettings",
                                 tr("Don't show parameters again (you can change that in Synchronization Settings)"));
    chkParDontShowManuals2 = box(this, "chkParDontShowManuals2", tr("Don't show manuals at the start"));
    layout->addWidget(chkParDontShowSettings);
    layout->addWidget(chkParDontShowManuals2);
    // A hidden box still keeps its state, so a value set through SetOptions() comes back from
    // DontShowManuals() even when the user never sees the box.
    chkParDontShowManuals2->hide();

    // These four boxes affect other controls. The "don't show" boxes stand alone and need no link.
    for (QCheckBox *check : {chkParDontExport, chkParExportAddImages, chkParExportMainImages, chkParDontImport})
        connect(check, &QCheckBox::toggled, this, &SyncOptionsPage::linkBoxes);
    // No box has been toggled yet, so the first enabled states must be set by hand: the image
    // boxes start enabled and their notes greyed out.
    linkBoxes();
}

// Derives the dependent controls from the boxes. Without an export the image boxes are unticked
// and disabled, and unticking "Don't export any records" later enables them again but does not
// bring back their ticks.
void SyncOptionsPage::linkBoxes()
{
    const bool exporting = !chkParDontExport->isChecked();
    for (QCheckBox *image : {chkParExportAddImages, chkParExportMainImages}) {
        // Unticking emits toggled and so calls this method again from within. With both image
        // boxes ticked, the outer call unticks the first, the nested call unticks the second, and
        // the call nested in that finds nothing left to untick, so the recursion ends.
        if (!exporting && image->isChecked())
            image->setChecked(false);
        image->setEnabled(exporting);
    }
    // A note is enabled just while its option is ticked, so the warning stands out when it
    // applies.
    FAddImagesNote->setEnabled(exporting && chkParExportAddImages->isChecked());
    FMainImagesNote->setEnabled(exporting && chkParExportMainImages->isChecked());
    // Disabling the list leaves its selection alone, so CurrentPartner() still returns the same
    // row.
    dbeSynchroDatabases->setEnabled(!chkParDontImport->isChecked());
}

// Options that contradict each other are settled on the way in: if DontExport is set together with
// an image option, ticking the image box triggers linkBoxes(), which unticks it at once, and
// Options() then reports that image option as off.
void SyncOptionsPage::SetOptions(const SyncRunOptions &options, bool dontShowSettings, bool dontShowManuals)
{
    chkParDontExport->setChecked(options.DontExport);
    chkParExportAddImages->setChecked(options.ExportAdditionalImages);
    chkParExportMainImages->setChecked(options.ExportMainImages);
    chkParDontImport->setChecked(options.DontImport);
    chkParDontShowSettings->setChecked(dontShowSettings);
    chkParDontShowManuals2->setChecked(dontShowManuals);
    // setChecked() emits nothing when the state does not change, so this call makes sure the links
    // are up to date in any case.
    linkBoxes();
}

SyncRunOptions SyncOptionsPage::Options() const
{
    // The values are given by position, in a different order from the boxes on screen. They must
    // follow the order SyncRunOptions expects, as a swapped pair would still compile.
    return {chkParDontExport->isChecked(), chkParDontImport->isChecked(), chkParExportMainImages->isChecked(),
            chkParExportAddImages->isChecked()};
}

bool SyncOptionsPage::DontShowSettings() const { return chkParDontShowSettings->isChecked(); }
bool SyncOptionsPage::DontShowManuals() const { return chkParDontShowManuals2->isChecked(); }

void SyncOptionsPage::SetSettingsMode(bool on)
{
    chkParDontShowManuals2->setVisible(on);
}

// Rebuilds the cards in the order of the list, so that CurrentPartner() is an index into the same
// list. The owner has to call this again after changing its partners, or the two drift apart. A
// missing partner is flagged, which colours its card red.
void SyncOptionsPage::ShowPartners(const QList<SyncPartner> &partners, int current)
{
    dbeSynchroDatabases->clear();
    for (const SyncPartner &partner : partners)
        dbeSynchroDatabases->AddCard({tr("Database Name:") + QLatin1Char(' ') + partner.Name,
                                      tr("Source:") + QLatin1Char(' ') + partner.Source,
                                      tr("Last Synchro Date:") + QLatin1Char(' ') + CardMomentText(partner.LastExport),
                                      tr("Last Import Date:") + QLatin1Char(' ') + CardMomentText(partner.LastImport),
                                      tr("Database ID:") + QLatin1Char(' ') + partner.Guid, partner.StatusInfo},
                                     partner.Missing);
    // The wanted row is limited to those that exist: with three partners, 5 selects row 2 and -1
    // selects row 0. This keeps a selection after the last partner was deleted. An empty list is
    // left without one.
    if (!partners.isEmpty())
        dbeSynchroDatabases->setCurrentRow(qBound(0, current, int(partners.size()) - 1));
}

// Gives -1 when no partner is selected, as with an empty list, so callers must check it before
// using it as an index.
int SyncOptionsPage::CurrentPartner() const
{
    return dbeSynchroDatabases->currentRow();
}
