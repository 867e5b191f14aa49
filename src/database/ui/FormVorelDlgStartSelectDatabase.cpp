/*
 * Lets the user choose the interface language and a database before the program goes on. The
 * constructor builds the controls in a fixed starting state, and showEvent fills in the default
 * paths each time the dialog appears. The two radio buttons decide which path is editable and
 * which way btnOKClick takes: create a file and open it, or open an existing one. A failure on
 * either way keeps the dialog up for another try. Leaving by OK or by reject ends in Finish, which
 * turns FbOK into the dialog's result.
 */
#include "FormVorelDlgStartSelectDatabase.h"

#include "database/DataModuleVorelon.h"
#include "database/OpenDatabase.h"
#include "database/VorelDataBaseManagment.h"
#include "database/ui/DatabaseDialogs.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *pathEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QToolButton *browseButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("…"));
    return button;
}

}

TfrmVorelDlgStartSelectDatabase::TfrmVorelDlgStartSelectDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelDlgStartSelectDatabase"));
    // No system buttons: the dialog ends through OK or Close only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    FHeading = new QLabel(this);
    QFont headingFont = FHeading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(16);
    FHeading->setFont(headingFont);

    FLanguageBox = new QGroupBox(this);
    FLanguageCaption = new QLabel(FLanguageBox);
    cbAplicationLanguage = new QComboBox(FLanguageBox);
    cbAplicationLanguage->setObjectName(QStringLiteral("cbAplicationLanguage"));
    // The language number travels as item data, so the order of the list can change freely. Flag
    // images count from 0 and languages from 1: language 3 takes image 2. Without DMTarnel the
    // items simply have no flag.
    for (int language : TDMTarnel::OfferedLanguages()) {
        const QIcon flag = DMTarnel ? DMTarnel->ImageListFlags16.Icon(language - 1) : QIcon();
        cbAplicationLanguage->addItem(flag, TDMTarnel::LanguageName(language), language);
    }
    // This runs before the change signal is connected, so the starting choice neither switches the
    // language nor writes to Settings.
    cbAplicationLanguage->setCurrentIndex(0); // English
    // Touch scrolling drags the list itself; its scroll bar stays out of the way.
    cbAplicationLanguage->view()->setVerticalScrollBarPolicy(
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    auto *languageLayout = new QHBoxLayout(FLanguageBox);
    languageLayout->addWidget(FLanguageCaption);
    languageLayout->addWidget(cbAplicationLanguage, 1);

    FDatabaseBox = new QGroupBox(this);
    rbNewDatabase = new QRadioButton(FDatabaseBox);
    rbOpenDatabase = new QRadioButton(FDatabaseBox);
    rbNewDatabase->setObjectName(QStringLiteral("rbNewDatabase"));
    rbOpenDatabase->setObjectName(QStringLiteral("rbOpenDatabase"));
    dbeNewDatabase = pathEdit(QStringLiteral("dbeNewDatabase"), FDatabaseBox);
    dbeOpenDatabase = pathEdit(QStringLiteral("dbeOpenDatabase"), FDatabaseBox);
    btnBrowseNewDatabase = browseButton(FDatabaseBox);
    btnBrowseOpenDatabase = browseButton(FDatabaseBox);
    // The toggled signal is not connected yet, so the enabled states are set by hand here. They
    // must agree with what rbDatabaseClick sets for a checked rbNewDatabase.
    rbNewDatabase->setChecked(true);
    dbeOpenDatabase->setEnabled(false);
    btnBrowseOpenDatabase->setEnabled(false);
    auto *databaseLayout = new QGridLayout(FDatabaseBox);
    databaseLayout->addWidget(rbNewDatabase, 0, 0, 1, 2);
    databaseLayout->addWidget(dbeNewDatabase, 1, 0);
    databaseLayout->addWidget(btnBrowseNewDatabase, 1, 1);
    databaseLayout->addWidget(rbOpenDatabase, 2, 0, 1, 2);
    databaseLayout->addWidget(dbeOpenDatabase, 3, 0);
    databaseLayout->addWidget(btnBrowseOpenDatabase, 3, 1);

    btnOK = new QPushButton(this);
    btnClose = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FHeading);
    layout->addWidget(FLanguageBox);
    layout->addWidget(FDatabaseBox);
    layout->addLayout(buttons);
    resize(520, 320);

    connect(cbAplicationLanguage, &QComboBox::currentIndexChanged, this,
            &TfrmVorelDlgStartSelectDatabase::cbAplicationLanguageChange);
    // One connection covers both buttons: radio buttons with the same parent exclude each other,
    // so checking rbOpenDatabase unchecks rbNewDatabase and fires this signal too.
    connect(rbNewDatabase, &QRadioButton::toggled, this, &TfrmVorelDlgStartSelectDatabase::rbDatabaseClick);
    connect(btnBrowseNewDatabase, &QToolButton::clicked, this,
            &TfrmVorelDlgStartSelectDatabase::btnBrowseNewDatabaseClick);
    connect(btnBrowseOpenDatabase, &QToolButton::clicked, this,
            &TfrmVorelDlgStartSelectDatabase::btnBrowseOpenDatabaseClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVorelDlgStartSelectDatabase::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmVorelDlgStartSelectDatabase::reject);

    FbOK = false;
    Retranslate();
}

// Reads the item data, not the list index. With no current item the result is 0.
int TfrmVorelDlgStartSelectDatabase::SelectedLanguage() const
{
    return cbAplicationLanguage->currentData().toInt();
}

// Called once by the constructor and again on a language change. A translated caption set only in
// the constructor would stay in the old language.
void TfrmVorelDlgStartSelectDatabase::Retranslate()
{
    setWindowTitle(tr("Welcome to Vorelia 2023"));
    FHeading->setText(tr("Thank you for installing Vorelia 2023"));
    FLanguageBox->setTitle(tr("Choose your Language"));
    FLanguageCaption->setText(tr("Application Language:"));
    FDatabaseBox->setTitle(tr("Database"));
    rbNewDatabase->setText(tr("Create New Database"));
    rbOpenDatabase->setText(tr("Open Existing Database"));
    btnOK->setText(tr("OK"));
    btnClose->setText(tr("Close"));
}

// Qt sends LanguageChange when a translator is installed or removed, which is how the captions
// follow a new language while the dialog is open.
void TfrmVorelDlgStartSelectDatabase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

// Runs at each show, so a path typed before the dialog was hidden is replaced by the default.
void TfrmVorelDlgStartSelectDatabase::showEvent(QShowEvent *event)
{
    const QString defaultFile = DefaultDatabaseFile();
    dbeNewDatabase->setText(defaultFile);
    if (QFileInfo::exists(defaultFile)) {
        // With the default file already there, opening it is the likelier wish. Checking this
        // button also swaps the enabled fields through rbDatabaseClick.
        rbOpenDatabase->setChecked(true);
        dbeOpenDatabase->setText(defaultFile);
    } else {
        // A new database is about to be offered in this folder, so it is made ready first; mkpath
        // also creates missing parents and accepts a folder that exists.
        QDir().mkpath(DefaultDatabaseFolder());
    }
    SetControlHints(this);
    QDialog::showEvent(event);
}

// The choice takes effect at once and is stored in Settings before any database is open. Closing
// the dialog afterwards does not take it back.
void TfrmVorelDlgStartSelectDatabase::cbAplicationLanguageChange()
{
    const int language = SelectedLanguage();
    if (DMTarnel)
        DMTarnel->siLangDispatcher.setActiveLanguage(language);
    Settings.ApplicationLanguage = language;
    SetControlHints(this);
    // Handles the waiting events now, so that pending repaints appear before the handler returns.
    QApplication::processEvents();
}

// Reads the button's state instead of relying on the signal's argument, and gives each path field
// and its browse button the same state.
void TfrmVorelDlgStartSelectDatabase::rbDatabaseClick()
{
    const bool createNew = rbNewDatabase->isChecked();
    dbeNewDatabase->setEnabled(createNew);
    btnBrowseNewDatabase->setEnabled(createNew);
    dbeOpenDatabase->setEnabled(!createNew);
    btnBrowseOpenDatabase->setEnabled(!createNew);
}

void TfrmVorelDlgStartSelectDatabase::btnBrowseNewDatabaseClick()
{
    // Starts in the data module's database folder when there is one; a missing module or a blank
    // path falls back to the default folder.
    const QString folder = DMVorelon && !DMVorelon->FDatabasePath.trimmed().isEmpty() ? DMVorelon->FDatabasePath
                                                                                      : DefaultDatabaseFolder();
    // A save dialog is used because the file need not exist yet. Its overwrite question is turned
    // off: choosing a name here only fills the field and writes nothing.
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), folder, DatabaseFileFilter(), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // The last extension is replaced by ".fdb" and the folder kept: "/data/my.coins.txt" becomes
    // "/data/my.coins.fdb", and "/data/coins" becomes "/data/coins.fdb".
    dbeNewDatabase->setText(info.dir().filePath(info.completeBaseName() + QStringLiteral(".fdb")));
}

void TfrmVorelDlgStartSelectDatabase::btnBrowseOpenDatabaseClick()
{
    const QString folder = DMVorelon && !DMVorelon->FDatabasePath.trimmed().isEmpty() ? DMVorelon->FDatabasePath
                                                                                      : DefaultDatabaseFolder();
    // Cancelling returns an empty path and leaves the field as it was. Unlike the choice of a new
    // file, the extension is not altered.
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), folder, DatabaseFileFilter());
    if (!chosen.isEmpty())
        dbeOpenDatabase->setText(chosen);
}

// False covers a missing data module, a failed creation and a failed opening alike; btnOKClick
// treats them the same. The sample data question comes first because its answer is needed while
// the file is created.
bool TfrmVorelDlgStartSelectDatabase::CreateAndOpen()
{
    if (!DMVorelon)
        return false;
    const QString path = dbeNewDatabase->text().trimmed();
    const bool sampleData = UserPrompt::current().askYesNo(ResString(rsAddASampleDataToTheNewDatabase));
    QString created;
    if (!CreateDatabaseFile(path, sampleData, DMVorelon->FDConnection2, &DMVorelon->FDConnection1, {}, &created))
        return false;
    // Opens the path reported back by the creation, not the text of the field.
    return OpenDatabaseWithDialogs(created, this);
}

// The fallback after a failed opening. Checking the button enables the right fields through
// rbDatabaseClick, while the path that failed stays in dbeOpenDatabase for correction.
void TfrmVorelDlgStartSelectDatabase::SelectCreateNew()
{
    rbNewDatabase->setChecked(true);
    dbeNewDatabase->setText(DefaultDatabaseFile());
}

void TfrmVorelDlgStartSelectDatabase::btnOKClick()
{
    if (rbNewDatabase->isChecked()) {
        if (!CreateAndOpen()) {
            // The dialog stays open with FbOK still false, and the default path replaces the one
            // that failed.
            dbeNewDatabase->setText(DefaultDatabaseFile());
            return;
        }
    } else if (!OpenDatabaseWithDialogs(dbeOpenDatabase->text().trimmed(), this)) {
        SelectCreateNew();
        return;
    }
    // Reached only after one of the two branches has opened a database.
    FollowInterfaceLanguage();
    FbOK = true;
    Finish();
}

// Uses done directly, because calling reject from here would come back to Finish without end.
void TfrmVorelDlgStartSelectDatabase::Finish()
{
    done(FbOK ? QDialog::Accepted : QDialog::Rejected);
}

// Escape arrives here as well as the Close button, since QDialog routes it through this virtual
// method. Clearing FbOK first makes the result Rejected.
void TfrmVorelDlgStartSelectDatabase::reject()
{
    FbOK = false;
    Finish();
}
