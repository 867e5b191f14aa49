#pragma once

#include "app/SettingsDialogRules.h"
#include "framework/TarnTypes.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFDScript;

// What the settings dialog works on besides the settings object: the main
// window's settings store and reactions, the open forms it pushes changes
// into (null when not open) and the script runner of the main connection.
struct TSettingsDialogHost {
    std::function<void(TUserSettingsAction)> MngUserSettings;
    // Shows a skin on the main window and the open forms without storing it.
    std::function<void(const QString &skinName)> PreviewSkin;
    std::function<void()> CheckForUpdate;
    std::function<void()> RefreshSynchroButton;
    // The lookup lists and the main window follow a new interface language.
    std::function<void()> UpdateLookupLanguage;
    std::function<void()> MainLanguageChanged;
    // Whether the translation file is there (without it a language change
    // shows nothing).
    std::function<bool()> HasTranslationFile;
    QWidget *Home = nullptr;
    QWidget *Browser = nullptr;
    QWidget *Statistics = nullptr;
    QWidget *RecordEditor = nullptr;
    QWidget *SearchResults = nullptr;
    TFDScript *Script = nullptr;
};

// The modal dialog in which the user edits the settings object. The skin and
// the language show at once; Cancel puts both back.
class TfrmVorelSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelSettings(const TSettingsDialogHost &host, QWidget *parent = nullptr);

    enum class TDirection { ToControls, ToSettings };
    void LoadSettingsControls(TDirection direction);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void CreatePages();
    QWidget *CreateGeneralPage();
    QWidget *CreateSortingPage();
    QWidget *CreateDirectoriesPage();
    QWidget *CreateCustomFieldsPage();
    QWidget *CreateAuctionsPage();
    QWidget *CreateOtherPage();
    QLineEdit *FolderField(const QString &name, bool withButton, QWidget *page);
    void Retranslate();

    void FillDisplayFormats();
    void FillViewBy();
    void PreviewSkin(bool stored);
    void ApplyListScrollbarMode(int mode);
    void ApplyOmitWordChanges();
    void ApplyLanguage();
    void SelectLanguage(int language);
    void PushChanges();

    void btnOKClick();
    void btnApplyClick();
    void btnCancelClick();
    void btnDefaultClick();
    void btnSortOmitWordsAddClick();
    void btnSortOmitWordsRemoveClick();
    void dbeCurrencyPropertiesChange();
    void cbAplicationLanguagePropertiesChange();

    TSettingsDialogHost FHost;

    // Snapshot taken when the dialog is made.
    QString FCurrency;
    QString FDisplayFormat;
    int FScrollbarMode = 0;
    QString FRenameCatalog, FRenameCatalog2, FRenameCustom1, FRenameCustom2, FRenameCustom3;
    bool FSynchroDisableNotifications = false;
    int FActiveLanguage = 1;
    bool FLanguageChanged = false;
    // The omit words the records' sort names follow.
    QStringList FAppliedOmitWords;

    QTabWidget *PC1;
    QComboBox *cbAplicationLanguage, *cbSkinName, *dbeDisplayFormat, *cbScrollbarMode, *cbCheckUpdate, *cbViewBy;
    QLineEdit *dbeCurrency, *dbeSortOmitWords;
    QLineEdit *dbeDatabaseFolder, *dbeBackupFolder, *dbeSynchroTempFolder, *dbeUserStuffPath;
    QLineEdit *dbeRenameCatalog, *dbeRenameCatalog2, *dbeRenameCustom1, *dbeRenameCustom2, *dbeRenameCustom3;
    QListWidget *lsSortOmitWords;
    QCheckBox *chkSortName, *chkSortSeries, *chkSortCatalog;
    QCheckBox *chkStartHomeModule, *chkShowStartingTips, *chkConformationEditingOneByOne, *chkConformationDelete,
        *chkConformationCloseApplication, *chkEnableStatusEdit, *chkEnableColumnEdit, *chkSaveVAPISearchParameters,
        *chkKeepVAPISearchResults, *chkSynchroDontShowManuals, *chkSynchroDisableNotifications,
        *chkAlwaysShowHighQualityImages, *chkShowHintsCustomStatuses;
    QButtonGroup *FEBaySites;
    QPushButton *btnDefault, *btnApply, *btnOK, *btnCancel;
};
