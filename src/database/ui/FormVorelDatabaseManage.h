#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TDMVorelon;
class TDatabaseMaintenance;

// "Manage Database": change to or remove a known database, open or create
// one, check, back up as a ZIP archive, restore, shrink; Ctrl+Alt+X shows
// the debug panel. The flags say what changed, for the main window.
class TfrmVorelDatabaseManage : public QDialog {
    Q_OBJECT
public:
    // The file choosers (start folder in, chosen path out, empty when
    // cancelled); file dialogs unless replaced.
    struct TChoosers {
        std::function<QString(const QString &start)> BackupFolder;
        std::function<QString(const QString &start)> BackupFile;
        std::function<QString(const QString &start)> ExistingDatabase;
        std::function<QString(const QString &start)> NewDatabase;
    };

    TfrmVorelDatabaseManage(TDMVorelon &vorelon, TDatabaseMaintenance &maintenance, QWidget *parent = nullptr);

    TChoosers FChoosers;
    bool bDatabaseChange = false;
    bool bDatabaseListChange = false;
    bool bDatabaseRestore = false;
    bool bDatabaseBackup = false;
    bool bDatabaseChecked = false;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *createMainPanel();
    QWidget *createProgressPanel();
    QWidget *createDebugPanel();
    void retranslate();
    void fillDatabaseList();
    void refreshLabels();
    void afterOpened();
    void startProgress(const QString &title, bool showBar);
    void log(const QString &line);
    void endProgress();
    void btnChangeClick();
    void btnRemoveClick();
    void btnOpenClick();
    void btnCreateClick();
    void btnCheckClick();
    void btnBackupClick();
    void btnRestoreClick();
    void btnShrinkClick();
    void btnRunClick();

    TDMVorelon &FVorelon;
    TDatabaseMaintenance &FMaintenance;
    QStackedWidget *FPanels;
    QWidget *panMain;
    QWidget *panProgress;
    QWidget *panDebug;
    QAction *acnShowDebug;
    QLabel *FTexts[16] = {};
    QLabel *labDatabaseName;
    QLabel *labDatabasePath;
    QLabel *labDatabaseID;
    QComboBox *cbDatabaseList;
    QPushButton *btnRemove;
    QPushButton *btnChange;
    QPushButton *btnOpen;
    QPushButton *btnCreate;
    QPushButton *btnCheck;
    QPushButton *btnBackup;
    QPushButton *btnRestore;
    QPushButton *btnShrink;
    QLabel *labProgressTitle;
    QProgressBar *pbProgress;
    QPlainTextEdit *memLog;
    QPlainTextEdit *memDebug;
    QPushButton *btnRun;
    QPushButton *btnClose;
};
