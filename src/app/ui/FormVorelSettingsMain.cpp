/*
 * Builds the settings dialog in code and moves values between the global Settings and the
 * controls, both ways through LoadSettingsControls. The constructor creates the pages first, takes
 * a snapshot of values that other forms depend on, and then fills the controls. Skin and language
 * take effect while the dialog is open, whereas Apply and OK copy the controls to Settings and
 * have the host save them. OK also compares Settings with the snapshot and tells the open forms
 * what changed; Cancel brings back the stored skin and the language active at opening. Other parts
 * of the program are reached through FHost, whose functions may be unset.
 */
#include "FormVorelSettingsMain.h"

#include "app/OmitWordList.h"
#include "app/ui/ModuleForm.h"
#include "collection/ViewByDimensions.h"
#include "database/DataModuleVorelTemp.h"
#include "framework/DataModuleTarnel.h"
#include "framework/DisplayFormat.h"
#include "framework/SkinController.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The first column is both the radio button's object name and the value stored in
// Settings.OnlineAuctionEBay, so renaming an entry loses a user's saved choice. The second column
// is only marked for translation here; tr() looks it up when the text is shown, under the same
// context name as the class.
const char *const EBaySites[][2] = {
    {"chkebay_com", QT_TRANSLATE_NOOP("TfrmVorelSettings", "United States")},
    {"chkebay_co_uk", QT_TRANSLATE_NOOP("TfrmVorelSettings", "United Kingdom")},
    {"chkebay_de", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Germany")},
    {"chkebay_at", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Austria")},
    {"chkebay_ch", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Switzerland")},
    {"chkebay_fr", QT_TRANSLATE_NOOP("TfrmVorelSettings", "France")},
    {"chkebay_it", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Italy")},
    {"chkebay_nl", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Netherlands")},
    {"chkebay_es", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Spain")},
    {"chkebay_com_au", QT_TRANSLATE_NOOP("TfrmVorelSettings", "Australia")},
    {"chkebay_in", QT_TRANSLATE_NOOP("TfrmVorelSettings", "India")},
};

// The parent owns the returned control, here and in the two helpers below, so nobody deletes it by
// hand.
QComboBox *combo(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QCheckBox *check(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// Selects the entry whose attached data equals the value. findData gives -1 for a value that no
// entry carries and qMax turns that into the first entry: the scrollbar list holds 0, 2 and 3, so
// a stored 1 shows "Classic".
void selectData(QComboBox *box, int value)
{
    box->setCurrentIndex(qMax(0, box->findData(value)));
}

// The busy message of a long step, the hourglass with it.
struct BusyMessage {
    // The cursor is pushed here and popped in the destructor, so the hourglass ends on every way
    // out of the scope. Qt keeps override cursors on a stack, which is why each push needs exactly
    // one pop.
    explicit BusyMessage(QWidget *parent, int message) : window(parent)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The text goes in before the window is shown, so it never appears without its message.
        window.StatusLabel()->setText(ResString(message));
        window.ShowBusy();
    }
    ~BusyMessage() { QApplication::restoreOverrideCursor(); }
    TfrmVorelDlgLoadingMsgOnly window;
};

}

// The pages must exist before anything else runs, because both calls at the end write to their
// controls. FHost is set in the initialiser list for the same reason: handlers connected while the
// pages are built use it.
TfrmVorelSettings::TfrmVorelSettings(const TSettingsDialogHost &host, QWidget *parent)
    : QDialog(parent), FHost(host)
{
    setObjectName(QStringLiteral("frmVorelSettings"));
    setWindowTitle(tr("Settings"));
    CreatePages();

    // The values as they were when the dialog was made. PushChanges compares against them at OK,
    // and Apply leaves them alone, so a change already stored with Apply still counts as a change
    // when OK follows.
    FCurrency = Settings.Currency;
    FDisplayFormat = Settings.DisplayFormatShow;
    FScrollbarMode = Settings.ScrollbarMode;
    FRenameCatalog = Settings.RenameCatalog;
    FRenameCatalog2 = Settings.RenameCatalog2;
    FRenameCustom1 = Settings.RenameCustom1;
    FRenameCustom2 = Settings.RenameCustom2;
    FRenameCustom3 = Settings.RenameCustom3;
    FSynchroDisableNotifications = Settings.SynchroDisableNotifications;
    // Baseline for the records' sort words; ApplyOmitWordChanges moves it forward after each
    // comparison. An unset list counts as empty.
    FAppliedOmitWords = Settings.SortOmitWord.value_or(QStringList());
    // The language really in use, which Cancel returns to. The stored setting serves only when
    // there is no DMTarnel to ask.
    FActiveLanguage = DMTarnel ? DMTarnel->siLangDispatcher.activeLanguage() : Settings.ApplicationLanguage;

    // Called directly because LoadSettingsControls blocks the scrollbar list's signal, so filling
    // the controls would not set the policy of the dialog's own lists.
    ApplyListScrollbarMode(Settings.ScrollbarMode);
    LoadSettingsControls(TDirection::ToControls);
}

void TfrmVorelSettings::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}

// ---- the designed form -----------------------------------------------------

void TfrmVorelSettings::CreatePages()
{
    auto *layout = new QVBoxLayout(this);
    PC1 = new QTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    // Every page's tab stays in sight: longer tab texts widen the dialog.
    PC1->setUsesScrollButtons(false);
    // The tab order is relied on elsewhere: Retranslate names the tabs by position and finds the
    // General, Sorting, Directories and Custom Fields pages as widgets 0 to 3. Inserting or moving
    // a page means changing both places.
    PC1->addTab(CreateGeneralPage(), tr("General"));
    PC1->addTab(CreateSortingPage(), tr("Sorting"));
    PC1->addTab(CreateDirectoriesPage(), tr("Directories"));
    PC1->addTab(CreateCustomFieldsPage(), tr("Custom Fields"));
    PC1->addTab(CreateAuctionsPage(), tr("Online Auctions"));
    PC1->addTab(CreateOtherPage(), tr("Other"));
    PC1->setCurrentIndex(0);
    layout->addWidget(PC1, 1);

    auto *buttons = new QHBoxLayout;
    // Takes the member pointer by reference, so one call creates the button and fills the field
    // that the connections below use.
    const auto button = [this, buttons](QPushButton *&target, const char *name, const QString &caption) {
        target = new QPushButton(caption, this);
        target->setObjectName(QString::fromLatin1(name));
        // QDialog lets Enter press an auto-default button. Without this, Enter in a text field,
        // such as the one for omit words, could trigger one of these buttons.
        target->setAutoDefault(false);
        buttons->addWidget(target);
    };
    button(btnDefault, "btnDefault", tr("Restore Defaults"));
    buttons->addStretch(1);
    button(btnApply, "btnApply", tr("Apply"));
    button(btnOK, "btnOK", tr("OK"));
    button(btnCancel, "btnCancel", tr("Cancel"));
    layout->addLayout(buttons);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmVorelSettings::btnDefaultClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmVorelSettings::btnApplyClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVorelSettings::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmVorelSettings::btnCancelClick);
}

// The page is created without a parent and becomes owned by the tab widget when CreatePages adds
// it. Each fixed list attaches the setting's value to its entry as data, so loading and saving do
// not depend on the entry's position or translated text.
QWidget *TfrmVorelSettings::CreateGeneralPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    cbAplicationLanguage = combo("cbAplicationLanguage", page);
    for (int language : TDMTarnel::OfferedLanguages()) {
        // Languages count from 1 and the flag images from 0, so language 1 takes image 0 and
        // language 3 takes image 2.
        const QIcon flag = DMTarnel ? DMTarnel->ImageListFlags16.Icon(language - 1) : QIcon();
        cbAplicationLanguage->addItem(flag, TDMTarnel::LanguageName(language), language);
    }
    form->addRow(tr("Application Language:"), cbAplicationLanguage);
    cbSkinName = combo("cbSkinName", page);
    cbSkinName->addItems(TSkinController::SkinNames());
    form->addRow(tr("Color Scheme:"), cbSkinName);
    dbeCurrency = edit("dbeCurrency", page);
    form->addRow(tr("Currency:"), dbeCurrency);
    dbeDisplayFormat = combo("dbeDisplayFormat", page);
    form->addRow(tr("Display format:"), dbeDisplayFormat);
    cbScrollbarMode = combo("cbScrollbarMode", page);
    // The attached values skip 1, so an entry's position and its value differ: "Touch" is at index
    // 1 but stores 2. Read this list with currentData, not currentIndex.
    cbScrollbarMode->addItem(tr("Classic"), 0);
    cbScrollbarMode->addItem(tr("Touch"), 2);
    cbScrollbarMode->addItem(tr("Hybrid"), 3);
    form->addRow(tr("Scrollbar Mode:"), cbScrollbarMode);
    cbCheckUpdate = combo("cbCheckUpdate", page);
    cbCheckUpdate->addItem(tr("Always"), 1);
    cbCheckUpdate->addItem(tr("Once a week"), 2);
    cbCheckUpdate->addItem(tr("Once a month"), 3);
    cbCheckUpdate->addItem(tr("Never"), 4);
    auto *btnCheckForUpdate = new QPushButton(tr("Check for Upgrade..."), page);
    btnCheckForUpdate->setObjectName(QStringLiteral("btnCheckForUpdate"));
    btnCheckForUpdate->setAutoDefault(false);
    auto *updateRow = new QHBoxLayout;
    updateRow->addWidget(cbCheckUpdate, 1);
    updateRow->addWidget(btnCheckForUpdate);
    form->addRow(tr("Automatically Check for Upgrade:"), updateRow);

    // An unset host function leaves the button without effect.
    connect(btnCheckForUpdate, &QPushButton::clicked, this, [this] {
        if (FHost.CheckForUpdate)
            FHost.CheckForUpdate();
    });
    // Connected after the lists are filled. Adding the first item to an empty combo box moves its
    // index from -1 to 0 and emits currentIndexChanged, which would run handlers that use controls
    // of pages not built yet, such as cbViewBy and lsSortOmitWords.
    connect(dbeCurrency, &QLineEdit::textChanged, this, &TfrmVorelSettings::dbeCurrencyPropertiesChange);
    connect(cbSkinName, &QComboBox::currentIndexChanged, this, [this] { PreviewSkin(false); });
    connect(cbScrollbarMode, &QComboBox::currentIndexChanged, this,
            [this] { ApplyListScrollbarMode(cbScrollbarMode->currentData().toInt()); });
    connect(cbAplicationLanguage, &QComboBox::currentIndexChanged, this,
            &TfrmVorelSettings::cbAplicationLanguagePropertiesChange);
    return page;
}

QWidget *TfrmVorelSettings::CreateSortingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    chkSortName = check("chkSortName", tr("Name"), page);
    chkSortSeries = check("chkSortSeries", tr("Series"), page);
    layout->addWidget(chkSortName);
    layout->addWidget(chkSortSeries);
    layout->addWidget(new QLabel(tr("Omit the following words when sorting:"), page));
    auto *row = new QHBoxLayout;
    dbeSortOmitWords = edit("dbeSortOmitWords", page);
    auto *add = new QPushButton(tr("Add"), page);
    add->setObjectName(QStringLiteral("btnSortOmitWordsAdd"));
    auto *remove = new QPushButton(tr("Remove"), page);
    remove->setObjectName(QStringLiteral("btnSortOmitWordsRemove"));
    add->setAutoDefault(false);
    remove->setAutoDefault(false);
    row->addWidget(dbeSortOmitWords, 1);
    row->addWidget(add);
    row->addWidget(remove);
    layout->addLayout(row);
    lsSortOmitWords = new QListWidget(page);
    lsSortOmitWords->setObjectName(QStringLiteral("lsSortOmitWords"));
    layout->addWidget(lsSortOmitWords, 1);
    chkSortCatalog = check("chkSortCatalog", tr("Sort Catalog Codes as Numbers"), page);
    layout->addWidget(chkSortCatalog);
    connect(add, &QPushButton::clicked, this, &TfrmVorelSettings::btnSortOmitWordsAddClick);
    connect(remove, &QPushButton::clicked, this, &TfrmVorelSettings::btnSortOmitWordsRemoveClick);
    return page;
}

// Makes a path field in one of two forms: an editable one with a folder icon inside that opens the
// folder chooser, or a read-only one for a path that is merely shown.
QLineEdit *TfrmVorelSettings::FolderField(const QString &name, bool withButton, QWidget *page)
{
    auto *field = new QLineEdit(page);
    field->setObjectName(name);
    if (!withButton) {
        field->setReadOnly(true);
        return field;
    }
    QAction *browse = field->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    connect(browse, &QAction::triggered, this, [this, field] {
        // The chooser starts in the folder now in the field and returns an empty string when
        // cancelled, in which case the field keeps its text. A chosen folder gets a closing slash
        // unless it has one: "/data/stamps" becomes "/data/stamps/", while the root "/" stays as
        // it is.
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), field->text());
        if (!folder.isEmpty())
            field->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    });
    return field;
}

QWidget *TfrmVorelSettings::CreateDirectoriesPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    dbeDatabaseFolder = FolderField(QStringLiteral("dbeDatabaseFolder"), true, page);
    dbeBackupFolder = FolderField(QStringLiteral("dbeBackupFolder"), true, page);
    dbeSynchroTempFolder = FolderField(QStringLiteral("dbeSynchroTempFolder"), true, page);
    // The settings folder is for display only; LoadSettingsControls fills this field but does not
    // copy it back.
    dbeUserStuffPath = FolderField(QStringLiteral("dbeUserStuffPath"), false, page);
    form->addRow(tr("Database Folder:"), dbeDatabaseFolder);
    form->addRow(tr("Backup Folder:"), dbeBackupFolder);
    form->addRow(tr("Temp Folder:"), dbeSynchroTempFolder);
    form->addRow(tr("Settings Folder:"), dbeUserStuffPath);
    return page;
}

QWidget *TfrmVorelSettings::CreateCustomFieldsPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    dbeRenameCatalog = edit("dbeRenameCatalog", page);
    dbeRenameCatalog2 = edit("dbeRenameCatalog2", page);
    dbeRenameCustom1 = edit("dbeRenameCustom1", page);
    dbeRenameCustom2 = edit("dbeRenameCustom2", page);
    dbeRenameCustom3 = edit("dbeRenameCustom3", page);
    form->addRow(tr("Catalog ="), dbeRenameCatalog);
    form->addRow(tr("Catalog 2 ="), dbeRenameCatalog2);
    form->addRow(tr("Custom 1 ="), dbeRenameCustom1);
    form->addRow(tr("Custom 2 ="), dbeRenameCustom2);
    form->addRow(tr("Custom 3 ="), dbeRenameCustom3);
    return page;
}

QWidget *TfrmVorelSettings::CreateAuctionsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // A button group is exclusive by default, so picking one site clears the former one.
    // LoadSettingsControls has to lift that for a moment while it loads.
    FEBaySites = new QButtonGroup(page);
    for (const auto &site : EBaySites) {
        auto *option = new QRadioButton(tr(site[1]), page);
        option->setObjectName(QString::fromLatin1(site[0]));
        FEBaySites->addButton(option);
        layout->addWidget(option);
    }
    layout->addStretch(1);
    return page;
}

QWidget *TfrmVorelSettings::CreateOtherPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // Puts controls in a titled box. Adding them to the box's layout also makes the box their
    // parent, in place of the page, and setGroupTitle depends on that to find the box from one of
    // its members.
    const auto group = [page, layout](const QString &caption, const QList<QWidget *> &controls) {
        auto *box = new QGroupBox(caption, page);
        auto *inner = new QVBoxLayout(box);
        for (QWidget *control : controls)
            inner->addWidget(control);
        layout->addWidget(box);
    };
    chkStartHomeModule = check("chkStartHomeModule", tr("Always show Home module"), page);
    chkShowStartingTips = check("chkShowStartingTips", tr("Always show starting tips"), page);
    group(tr("Start"), {chkStartHomeModule, chkShowStartingTips});
    chkConformationEditingOneByOne = check("chkConformationEditingOneByOne", tr("Editing one by one"), page);
    chkConformationDelete = check("chkConformationDelete", tr("Delete"), page);
    chkConformationCloseApplication = check("chkConformationCloseApplication", tr("Close application"), page);
    group(tr("Ask for confirmation"),
          {chkConformationEditingOneByOne, chkConformationDelete, chkConformationCloseApplication});
    chkEnableStatusEdit = check("chkEnableStatusEdit", tr("Enable status editing"), page);
    chkEnableColumnEdit = check("chkEnableColumnEdit", tr("Enable column editing"), page);
    group(tr("Editing in table view"), {chkEnableStatusEdit, chkEnableColumnEdit});
    chkSaveVAPISearchParameters = check("chkSaveVAPISearchParameters", tr("Save search parameters"), page);
    chkKeepVAPISearchResults = check("chkKeepVAPISearchResults", tr("Keep search results"), page);
    group(tr("Add Stamps Automatically"), {chkSaveVAPISearchParameters, chkKeepVAPISearchResults});
    chkSynchroDontShowManuals = check("chkSynchroDontShowManuals", tr("Don't show manuals"), page);
    chkSynchroDisableNotifications = check("chkSynchroDisableNotifications", tr("Disable notifications"), page);
    group(tr("Synchronize Data with Cloud"), {chkSynchroDontShowManuals, chkSynchroDisableNotifications});
    cbViewBy = combo("cbViewBy", page);
    FillViewBy();
    // The label has no field of its own. Retranslate finds it as the label inside the parent box
    // of cbViewBy, so a second label in this group would make that search ambiguous.
    group(tr("Quick Filter"), {new QLabel(tr("Select default View By parameter"), page), cbViewBy});
    chkAlwaysShowHighQualityImages =
        check("chkAlwaysShowHighQualityImages", tr("Always show high quality images"), page);
    group(tr("Images"), {chkAlwaysShowHighQualityImages});
    chkShowHintsCustomStatuses = check("chkShowHintsCustomStatuses", tr("Show hints of custom statuses"), page);
    group(tr("Other"), {chkShowHintsCustomStatuses});
    layout->addStretch(1);
    return page;
}

// The item's index is the dimension's number, which is what the setting stores and what
// ViewByCustom3 addresses, so the list must stay unsorted and without gaps. The captions are
// translated under the collection form's context, not this dialog's.
void TfrmVorelSettings::FillViewBy()
{
    for (int dimension = 0; dimension < ViewByDimensionCount; ++dimension)
        cbViewBy->addItem(QCoreApplication::translate("TfrmVorelCollection", ViewByDimensionCaption(dimension)));
}

// ---- language switch while open -----------------------------------------------

namespace {

// The captions of a form page's rows, top to bottom.
void setRowLabels(QWidget *page, const QStringList &captions)
{
    // The labels were created by addRow from plain text and have no fields, so they are found by
    // row. The loop stops at the shorter of rows and captions, and a page with another kind of
    // layout is left alone.
    auto *form = qobject_cast<QFormLayout *>(page->layout());
    for (int row = 0; form && row < form->rowCount() && row < captions.size(); ++row)
        if (QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole))
            if (auto *label = qobject_cast<QLabel *>(item->widget()))
                label->setText(captions[row]);
}

// Reaches the box through a control inside it, because the boxes made in CreateOtherPage are not
// kept in fields. Does nothing when the control's parent is not a group box.
void setGroupTitle(QWidget *member, const QString &title)
{
    if (auto *group = qobject_cast<QGroupBox *>(member->parentWidget()))
        group->setTitle(title);
}

}

void TfrmVorelSettings::changeEvent(QEvent *event)
{
    // Qt sends this event when the installed translators change, so the dialog can switch language
    // while it is open.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

// Sets new texts on the existing controls and does not rebuild the pages, so typed text, ticks and
// selections that are not stored yet survive a language switch. A caption added in a Create method
// needs its counterpart here.
void TfrmVorelSettings::Retranslate()
{
    setWindowTitle(tr("Settings"));
    const QString tabs[] = {tr("General"),       tr("Sorting"),         tr("Directories"),
                            tr("Custom Fields"), tr("Online Auctions"), tr("Other")};
    // The array is indexed by tab position and must have an entry for each page, in the order
    // CreatePages adds them.
    for (int i = 0; i < PC1->count(); ++i)
        PC1->setTabText(i, tabs[i]);
    btnDefault->setText(tr("Restore Defaults"));
    btnApply->setText(tr("Apply"));
    btnOK->setText(tr("OK"));
    btnCancel->setText(tr("Cancel"));

    setRowLabels(PC1->widget(0), {tr("Application Language:"), tr("Color Scheme:"), tr("Currency:"),
                                  tr("Display format:"), tr("Scrollbar Mode:"), tr("Automatically Check for Upgrade:")});
    // Matched by position, not by the attached values: index 1 is "Touch" although its value is 2.
    // Changing the item texts leaves the attached values untouched.
    const QString scrollbars[] = {tr("Classic"), tr("Touch"), tr("Hybrid")};
    for (int i = 0; i < cbScrollbarMode->count(); ++i)
        cbScrollbarMode->setItemText(i, scrollbars[i]);
    const QString updates[] = {tr("Always"), tr("Once a week"), tr("Once a month"), tr("Never")};
    for (int i = 0; i < cbCheckUpdate->count(); ++i)
        cbCheckUpdate->setItemText(i, updates[i]);
    // This button and the two of the omit words are local variables where they are created, so
    // their object names are the way back to them. The result is used unchecked; a changed name
    // must be changed here too.
    findChild<QPushButton *>(QStringLiteral("btnCheckForUpdate"))->setText(tr("Check for Upgrade..."));

    chkSortName->setText(tr("Name"));
    chkSortSeries->setText(tr("Series"));
    // Relies on this label being the only one on the Sorting page.
    PC1->widget(1)->findChild<QLabel *>()->setText(tr("Omit the following words when sorting:"));
    findChild<QPushButton *>(QStringLiteral("btnSortOmitWordsAdd"))->setText(tr("Add"));
    findChild<QPushButton *>(QStringLiteral("btnSortOmitWordsRemove"))->setText(tr("Remove"));
    chkSortCatalog->setText(tr("Sort Catalog Codes as Numbers"));

    setRowLabels(PC1->widget(2), {tr("Database Folder:"), tr("Backup Folder:"), tr("Temp Folder:"),
                                  tr("Settings Folder:")});
    setRowLabels(PC1->widget(3), {tr("Catalog ="), tr("Catalog 2 ="), tr("Custom 1 ="), tr("Custom 2 ="),
                                  tr("Custom 3 =")});
    // Starts again from the untranslated text in the table, so switching between several languages
    // does not build on an earlier translation.
    for (const auto &site : EBaySites)
        if (QAbstractButton *option = findChild<QRadioButton *>(QLatin1String(site[0])))
            option->setText(tr(site[1]));

    chkStartHomeModule->setText(tr("Always show Home module"));
    chkShowStartingTips->setText(tr("Always show starting tips"));
    setGroupTitle(chkStartHomeModule, tr("Start"));
    chkConformationEditingOneByOne->setText(tr("Editing one by one"));
    chkConformationDelete->setText(tr("Delete"));
    chkConformationCloseApplication->setText(tr("Close application"));
    setGroupTitle(chkConformationDelete, tr("Ask for confirmation"));
    chkEnableStatusEdit->setText(tr("Enable status editing"));
    chkEnableColumnEdit->setText(tr("Enable column editing"));
    setGroupTitle(chkEnableStatusEdit, tr("Editing in table view"));
    chkSaveVAPISearchParameters->setText(tr("Save search parameters"));
    chkKeepVAPISearchResults->setText(tr("Keep search results"));
    setGroupTitle(chkSaveVAPISearchParameters, tr("Add Stamps Automatically"));
    chkSynchroDontShowManuals->setText(tr("Don't show manuals"));
    chkSynchroDisableNotifications->setText(tr("Disable notifications"));
    setGroupTitle(chkSynchroDontShowManuals, tr("Synchronize Data with Cloud"));
    cbViewBy->parentWidget()->findChild<QLabel *>()->setText(tr("Select default View By parameter"));
    setGroupTitle(cbViewBy, tr("Quick Filter"));
    for (int dimension = 0; dimension < cbViewBy->count(); ++dimension)
        cbViewBy->setItemText(dimension,
                              QCoreApplication::translate("TfrmVorelCollection", ViewByDimensionCaption(dimension)));
    // A renamed "Custom 3" keeps the user's caption.
    const QString custom3 = dbeRenameCustom3->text().trimmed();
    cbViewBy->setItemText(ViewByCustom3, custom3.isEmpty() ? ResString(rsCustom3) : custom3);
    chkAlwaysShowHighQualityImages->setText(tr("Always show high quality images"));
    setGroupTitle(chkAlwaysShowHighQualityImages, tr("Images"));
    chkShowHintsCustomStatuses->setText(tr("Show hints of custom statuses"));
    setGroupTitle(chkShowHintsCustomStatuses, tr("Other"));
}

// ---- settings and controls -------------------------------------------------------

void TfrmVorelSettings::LoadSettingsControls(TDirection direction)
{
    // Saving copies every editable control and returns before the loading half. It starts no work
    // on records or forms; the button handlers do that afterwards from the new Settings.
    if (direction == TDirection::ToSettings) {
        Settings.ApplicationLanguage = cbAplicationLanguage->currentData().toInt();
        Settings.Currency = dbeCurrency->text();
        // Both the position and the format string are kept: the position selects the entry again
        // on loading, and the string is what PushChanges compares to see whether the forms need
        // the new format.
        Settings.DisplayFormatIndex = dbeDisplayFormat->currentIndex();
        Settings.DisplayFormatShow = dbeDisplayFormat->currentData().toString();
        Settings.SkinName = cbSkinName->currentText();
        // Derived from the name just stored, so it must follow that line or it would belong to the
        // previous skin.
        Settings.SkinStyle = SkinStyleOf(Settings.SkinName);
        Settings.ScrollbarMode = cbScrollbarMode->currentData().toInt();
        Settings.CheckUpdate = cbCheckUpdate->currentData().toInt();
        Settings.SortName = chkSortName->isChecked();
        Settings.SortSeries = chkSortSeries->isChecked();
        Settings.SortCatalogNoAsInteger = chkSortCatalog->isChecked();
        QStringList words;
        for (int i = 0; i < lsSortOmitWords->count(); ++i)
            words << lsSortOmitWords->item(i)->text();
        Settings.SortOmitWord = words;
        Settings.DatabaseFolder = dbeDatabaseFolder->text();
        Settings.BackupFolder = dbeBackupFolder->text();
        Settings.SynchroTempFolder = dbeSynchroTempFolder->text();
        // Trimmed, so a field with nothing but blanks counts as no custom caption.
        Settings.RenameCatalog = dbeRenameCatalog->text().trimmed();
        Settings.RenameCatalog2 = dbeRenameCatalog2->text().trimmed();
        Settings.RenameCustom1 = dbeRenameCustom1->text().trimmed();
        Settings.RenameCustom2 = dbeRenameCustom2->text().trimmed();
        Settings.RenameCustom3 = dbeRenameCustom3->text().trimmed();
        Settings.OnlineAuctionEBay = FEBaySites->checkedButton() ? FEBaySites->checkedButton()->objectName() : QString();
        Settings.StartHomeModule = chkStartHomeModule->isChecked();
        Settings.ShowStartingTips = chkShowStartingTips->isChecked();
        Settings.ConformationEditingOneByOne = chkConformationEditingOneByOne->isChecked();
        Settings.ConformationDelete = chkConformationDelete->isChecked();
        Settings.ConformationCloseApplication = chkConformationCloseApplication->isChecked();
        Settings.MainDataStatusEdit = chkEnableStatusEdit->isChecked();
        Settings.MainDataSetDblClickTableEdit = chkEnableColumnEdit->isChecked();
        Settings.SaveVAPISearchParameters = chkSaveVAPISearchParameters->isChecked();
        Settings.KeepVAPISearchResults = chkKeepVAPISearchResults->isChecked();
        Settings.SynchroDontShowManual = chkSynchroDontShowManuals->isChecked();
        Settings.SynchroDisableNotifications = chkSynchroDisableNotifications->isChecked();
        Settings.QuickFilterViewByDefaultParamters = cbViewBy->currentIndex();
        Settings.AlwaysShowHighQualityImages = chkAlwaysShowHighQualityImages->isChecked();
        Settings.ShowHintsCustomStatuses = chkShowHintsCustomStatuses->isChecked();
        // Comes last, when all fields above are copied; saving earlier would write a mixture of
        // old and new values.
        if (FHost.MngUserSettings)
            FHost.MngUserSettings(gaSave);
        return;
    }

    // Loading must not look like the user choosing. Without these, setting the lists would preview
    // a skin, change the scrollbar policy and switch the language. Callers that want those effects
    // ask for them after this method returns.
    const QSignalBlocker skin(cbSkinName), scrollbars(cbScrollbarMode), language(cbAplicationLanguage),
        currency(dbeCurrency);
    // The currency goes first because the display formats are built from its text. Its change
    // signal is blocked, hence the direct call, and the index can be set only once the list is
    // filled.
    dbeCurrency->setText(Settings.Currency);
    FillDisplayFormats();
    dbeDisplayFormat->setCurrentIndex(qBound(0, Settings.DisplayFormatIndex, dbeDisplayFormat->count() - 1));
    // A stored skin name that is not in the list gives -1 and shows the first skin instead.
    cbSkinName->setCurrentIndex(qMax(0, cbSkinName->findText(Settings.SkinName)));
    selectData(cbScrollbarMode, Settings.ScrollbarMode);
    selectData(cbCheckUpdate, Settings.CheckUpdate);
    chkSortName->setChecked(Settings.SortName);
    chkSortSeries->setChecked(Settings.SortSeries);
    chkSortCatalog->setChecked(Settings.SortCatalogNoAsInteger);
    lsSortOmitWords->clear();
    lsSortOmitWords->addItems(Settings.SortOmitWord.value_or(QStringList()));
    dbeDatabaseFolder->setText(Settings.DatabaseFolder);
    dbeBackupFolder->setText(Settings.BackupFolder);
    dbeSynchroTempFolder->setText(Settings.SynchroTempFolder);
    dbeUserStuffPath->setText(Settings.UserStuffPath);
    cbViewBy->setCurrentIndex(qBound(0, Settings.QuickFilterViewByDefaultParamters, cbViewBy->count() - 1));
    dbeRenameCatalog->setText(Settings.RenameCatalog);
    dbeRenameCatalog2->setText(Settings.RenameCatalog2);
    dbeRenameCustom1->setText(Settings.RenameCustom1);
    dbeRenameCustom2->setText(Settings.RenameCustom2);
    dbeRenameCustom3->setText(Settings.RenameCustom3);
    const QString custom3 = Settings.RenameCustom3.trimmed();
    // FillViewBy gave this entry its standard caption; the user's own one replaces it, and when
    // that is blank the standard text returns.
    cbViewBy->setItemText(ViewByCustom3, custom3.isEmpty() ? ResString(rsCustom3) : custom3);
    // In an exclusive group the checked button cannot be unchecked by setChecked(false). With the
    // rule lifted, the loop can clear the old site even when the stored name matches none of them.
    FEBaySites->setExclusive(false);
    for (QAbstractButton *option : FEBaySites->buttons())
        option->setChecked(option->objectName() == Settings.OnlineAuctionEBay);
    FEBaySites->setExclusive(true);
    chkStartHomeModule->setChecked(Settings.StartHomeModule);
    chkShowStartingTips->setChecked(Settings.ShowStartingTips);
    chkConformationEditingOneByOne->setChecked(Settings.ConformationEditingOneByOne);
    chkConformationDelete->setChecked(Settings.ConformationDelete);
    chkConformationCloseApplication->setChecked(Settings.ConformationCloseApplication);
    chkEnableStatusEdit->setChecked(Settings.MainDataStatusEdit);
    chkEnableColumnEdit->setChecked(Settings.MainDataSetDblClickTableEdit);
    chkSaveVAPISearchParameters->setChecked(Settings.SaveVAPISearchParameters);
    chkKeepVAPISearchResults->setChecked(Settings.KeepVAPISearchResults);
    chkSynchroDontShowManuals->setChecked(Settings.SynchroDontShowManual);
    chkSynchroDisableNotifications->setChecked(Settings.SynchroDisableNotifications);
    chkAlwaysShowHighQualityImages->setChecked(Settings.AlwaysShowHighQualityImages);
    chkShowHintsCustomStatuses->setChecked(Settings.ShowHintsCustomStatuses);
    // A language that is not offered shows the first entry (English).
    const int offered = cbAplicationLanguage->findData(Settings.ApplicationLanguage);
    cbAplicationLanguage->setCurrentIndex(qMax(0, offered));
}

void TfrmVorelSettings::FillDisplayFormats()
{
    // Each entry shows money as that format writes it; the format itself is
    // what the setting keeps. Two amounts tell the nine formats apart.
    dbeDisplayFormat->clear();
    const QLocale locale = dbeDisplayFormat->locale();
    for (const QString &format : DisplayFormatsFor(dbeCurrency->text()))
        dbeDisplayFormat->addItem(FormatDisplayValue(1234.5, format, locale) + QStringLiteral("  /  ")
                                      + FormatDisplayValue(0.125, format, locale),
                                  format);
}

void TfrmVorelSettings::dbeCurrencyPropertiesChange()
{
    // Keeps the choice by position, because the format strings themselves are rebuilt from the
    // currency text and the old one may no longer be found. The third format stays the third under
    // the new currency.
    const int index = dbeDisplayFormat->currentIndex();
    FillDisplayFormats();
    dbeDisplayFormat->setCurrentIndex(index);
}

// With stored set, shows the skin in Settings, otherwise the one selected in the list. Neither way
// writes to Settings. The host changes the skin before the browser form is told to renew its
// colours.
void TfrmVorelSettings::PreviewSkin(bool stored)
{
    const QString skin = stored ? Settings.SkinName : cbSkinName->currentText();
    if (FHost.PreviewSkin)
        FHost.PreviewSkin(skin);
    ModuleForm::Call(FHost.Browser, "SetFormColorStyle");
}

// Affects the lists inside this dialog; the program's other forms get a changed mode from
// PushChanges at OK.
void TfrmVorelSettings::ApplyListScrollbarMode(int mode)
{
    const Qt::ScrollBarPolicy policy =
        GetScrollbarMode(mode) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    for (QComboBox *box : {cbAplicationLanguage, cbSkinName, cbScrollbarMode, cbCheckUpdate, cbViewBy})
        box->view()->setVerticalScrollBarPolicy(policy);
    lsSortOmitWords->setVerticalScrollBarPolicy(policy);
}

// ---- omit words ---------------------------------------------------------------------

void TfrmVorelSettings::btnSortOmitWordsAddClick()
{
    const QString word = dbeSortOmitWords->text().trimmed();
    if (!word.isEmpty()) {
        // MatchFixedString compares whole texts without regard to case, so with "The" in the list,
        // "the" is refused as a duplicate.
        if (!lsSortOmitWords->findItems(word, Qt::MatchFixedString).isEmpty()) {
            UserPrompt::current().showInformation(ResString(rsThisWordAlreadyExists));
        } else {
            lsSortOmitWords->addItem(word);
        }
    }
    // Runs whether the word was added, refused or blank. The text is left selected, so typing the
    // next word replaces it.
    if (dbeSortOmitWords->isEnabled()) {
        dbeSortOmitWords->setFocus();
        dbeSortOmitWords->selectAll();
    }
    // Selects the last row, which is the new word after an addition. With an empty list this is
    // row -1, meaning no selection.
    lsSortOmitWords->setCurrentRow(lsSortOmitWords->count() - 1);
}

void TfrmVorelSettings::btnSortOmitWordsRemoveClick()
{
    // Deleting a QListWidgetItem also takes it out of its list. With no current row the pointer is
    // null and the delete does nothing. The records stay as they are until the list is in force.
    QListWidgetItem *item = lsSortOmitWords->currentItem();
    delete item;
}

// Shared by Apply, OK and Cancel. It compares the words last handled with those in Settings and
// passes on the difference, so it must run after the controls have been stored.
void TfrmVorelSettings::ApplyOmitWordChanges()
{
    // The records follow the list in force, whatever way it got there.
    const QStringList inForce = Settings.SortOmitWord.value_or(QStringList());
    const TOmitWordChanges changes = DiffOmitWords(FAppliedOmitWords, inForce);
    // Moved forward at once, so pressing OK after Apply with no edit in between compares the list
    // with itself and does not repeat the work on the records.
    FAppliedOmitWords = inForce;
    if (changes.IsEmpty() || !FHost.Script)
        return;
    // Made after the early return, so no message flashes up when there is nothing to do. The call
    // below needs its leading "::", since the plain name would find this method and not the
    // function that updates the records.
    BusyMessage busy(this, rsUpdatingRecords);
    ::ApplyOmitWordChanges(*FHost.Script, changes);
}

// ---- language ---------------------------------------------------------------------

void TfrmVorelSettings::cbAplicationLanguagePropertiesChange()
{
    ApplyLanguage();
}

void TfrmVorelSettings::SelectLanguage(int language)
{
    // Only moves the selection; with the signal let through, ApplyLanguage would run from here and
    // then again from the caller.
    const QSignalBlocker quiet(cbAplicationLanguage);
    cbAplicationLanguage->setCurrentIndex(qMax(0, cbAplicationLanguage->findData(language)));
}

// Switches the running program to the language selected in the list, without storing it. Callers
// must set the list first.
void TfrmVorelSettings::ApplyLanguage()
{
    // Needs the language dispatcher, and stops when the host reports no translation file. An unset
    // host function does not stop the switch.
    if (!DMTarnel || (FHost.HasTranslationFile && !FHost.HasTranslationFile()))
        return;
    BusyMessage busy(this, rsTranslating);
    // Tells btnOKClick to pass the change on to the other forms. It marks that a switch was
    // carried out, not that the language ended up different, so going to another language and back
    // sets it too.
    FLanguageChanged = true;
    // The re-texting of the lists must not count as the user's choices.
    const QSignalBlocker skin(cbSkinName), scrollbars(cbScrollbarMode), language(cbAplicationLanguage);
    // The positions are noted before the switch and put back after it, so the choices hold even if
    // renewing the texts moves a selection.
    const int skinIndex = cbSkinName->currentIndex();
    const int scrollbarIndex = cbScrollbarMode->currentIndex();
    const int viewByIndex = cbViewBy->currentIndex();
    DMTarnel->siLangDispatcher.setActiveLanguage(cbAplicationLanguage->currentData().toInt());
    // The same message once more, now looked up in the new language.
    busy.window.StatusLabel()->setText(ResString(rsTranslating));
    if (DMVorelTemp)
        DMVorelTemp->InsertFilterParameters();
    cbSkinName->setCurrentIndex(skinIndex);
    cbScrollbarMode->setCurrentIndex(scrollbarIndex);
    cbViewBy->setItemText(ViewByCustom3, dbeRenameCustom3->text().trimmed().isEmpty()
                                             ? ResString(rsCustom3)
                                             : dbeRenameCustom3->text().trimmed());
    cbViewBy->setCurrentIndex(viewByIndex);
}

// ---- buttons ---------------------------------------------------------------------

void TfrmVorelSettings::btnApplyClick()
{
    // Stores the values and updates the records but leaves the other forms alone; they are told
    // when OK is pressed.
    LoadSettingsControls(TDirection::ToSettings);
    ApplyOmitWordChanges();
}

// The order matters: PushChanges and the omit words read Settings, so the controls are stored
// first. The dialog is hidden before the forms change language and accept() ends it last.
void TfrmVorelSettings::btnOKClick()
{
    LoadSettingsControls(TDirection::ToSettings);
    ApplyOmitWordChanges();
    PushChanges();
    hide();
    if (FLanguageChanged) {
        // The lookup lists are handled before the forms hear of the new language, so the forms do
        // not react while those lists still wait for their turn.
        if (FHost.UpdateLookupLanguage)
            FHost.UpdateLookupLanguage();
        ModuleForm::Call(FHost.Browser, "LanguageChanged");
        ModuleForm::Call(FHost.Statistics, "LanguageChanged");
        if (FHost.MainLanguageChanged)
            FHost.MainLanguageChanged();
    }
    accept();
}

// Compares Settings with the constructor's snapshot and calls on the forms just for the groups
// that differ. The form methods are named by strings, so the compiler does not notice when one of
// them is renamed.
void TfrmVorelSettings::PushChanges()
{
    // Either one alone is enough, as the currency text and the chosen format both shape how
    // amounts are written.
    if (Settings.Currency != FCurrency || Settings.DisplayFormatShow != FDisplayFormat) {
        ModuleForm::Call(FHost.Browser, "SetCurrencyFormat");
        ModuleForm::Call(FHost.Statistics, "SetCurrencyFormat");
    }
    if (Settings.ScrollbarMode != FScrollbarMode) {
        for (QWidget *form : {FHost.Home, FHost.Browser, FHost.Statistics, FHost.RecordEditor, FHost.SearchResults})
            ModuleForm::SetScrollbarMode(form);
    }
    // The Home page has a tick box for the same setting. It is brought in line on every OK,
    // changed or not.
    if (FHost.Home) {
        if (auto *showHome = FHost.Home->findChild<QCheckBox *>(QStringLiteral("chkShowHomeModule")))
            showHome->setChecked(chkStartHomeModule->isChecked());
    }
    // One changed caption renews all five, since SetCustomFieldName is a single call for the form.
    const bool captionsChanged = Settings.RenameCatalog != FRenameCatalog || Settings.RenameCatalog2 != FRenameCatalog2
                                 || Settings.RenameCustom1 != FRenameCustom1
                                 || Settings.RenameCustom2 != FRenameCustom2
                                 || Settings.RenameCustom3 != FRenameCustom3;
    if (captionsChanged) {
        for (QWidget *form : {FHost.Browser, FHost.Statistics}) {
            if (!form)
                continue;
            // The chosen "View by" dimension stays chosen under its new caption.
            auto *viewBy = form->findChild<QComboBox *>(QStringLiteral("cbViewBy"));
            // Noted before the captions are renewed, with -1 standing for a form that has no such
            // list.
            const int chosen = viewBy ? viewBy->currentIndex() : -1;
            ModuleForm::Call(form, "SetCustomFieldName");
            if (viewBy && viewBy->currentIndex() != chosen) {
                // The user's choice has not changed, so the form must not receive a change signal
                // for putting it back.
                const QSignalBlocker quiet(viewBy);
                viewBy->setCurrentIndex(chosen);
            }
        }
    }
    if (Settings.SynchroDisableNotifications != FSynchroDisableNotifications && FHost.RefreshSynchroButton)
        FHost.RefreshSynchroButton();
}

void TfrmVorelSettings::btnCancelClick()
{
    // Goes back to the skin in Settings. If "A" was stored and "B" merely previewed, "A" returns;
    // if "B" was stored with Apply in the meantime, "B" stays.
    PreviewSkin(true);
    // Defaults restored before stay in force, and so do their words.
    ApplyOmitWordChanges();
    // Compares the language in use, not the list's selection, so nothing is translated when no
    // switch took place.
    if (DMTarnel && DMTarnel->siLangDispatcher.activeLanguage() != FActiveLanguage) {
        hide();
        // ApplyLanguage reads the list, so the old language has to be selected there first. The
        // dialog is already hidden and its texts change back out of sight.
        SelectLanguage(FActiveLanguage);
        ApplyLanguage();
        ModuleForm::Call(FHost.Browser, "LanguageChanged");
    }
    reject();
}

void TfrmVorelSettings::btnDefaultClick()
{
    // Resets Settings itself, not just the controls, so the defaults are in force even before OK
    // or Apply.
    if (FHost.MngUserSettings)
        FHost.MngUserSettings(gaDefault);
    LoadSettingsControls(TDirection::ToControls);
    // Loading the controls blocked the signals of the skin and language lists, so both effects are
    // started by hand here, after the lists show the defaults.
    PreviewSkin(false);
    ApplyLanguage();
    SetControlHints(this);
}
