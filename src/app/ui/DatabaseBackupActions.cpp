// The main window's "Backup" and "Restore" actions.
#include "app/ui/FormVorelMain.h"
#include "framework/TarnResourceString.h"

#include <QAction>
#include <QEvent>
#include <QStyle>

namespace {

// Sets the actions' texts again when the interface language changes.
class BackupActionTexts final : public QObject {
public:
    // Sets the texts at once, so both actions must exist by now. They are held as plain pointers
    // and have to live as long as this object, which the window owns.
    BackupActionTexts(QAction *backup, QAction *restore, QObject *window)
        : QObject(window), FBackup(backup), FRestore(restore)
    {
        retranslate();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on the window alone, so the watched object needs no check.
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        return QObject::eventFilter(watched, event);
    }

private:
    void retranslate()
    {
        FBackup->setText(ResString(rsBackup));
        FRestore->setText(ResString(rsRestore));
    }
    QAction *FBackup;
    QAction *FRestore;
};

}

void TfrmVorelMain::CreateDatabaseBackupActions()
{
    acnDatabaseBackup = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    acnDatabaseBackup->setObjectName(QStringLiteral("acnDatabaseBackup"));
    // Takes the hook's state at this moment, so the hook should be set before the actions are
    // created. The handlers test it again before calling it.
    acnDatabaseBackup->setEnabled(bool(FHooks.BackupRestoreDatabase));
    connect(acnDatabaseBackup, &QAction::triggered, this, &TfrmVorelMain::acnDatabaseBackupExecute);
    acnDatabaseRestore = new QAction(style()->standardIcon(QStyle::SP_BrowserReload), QString(), this);
    acnDatabaseRestore->setObjectName(QStringLiteral("acnDatabaseRestore"));
    acnDatabaseRestore->setEnabled(bool(FHooks.BackupRestoreDatabase));
    connect(acnDatabaseRestore, &QAction::triggered, this, &TfrmVorelMain::acnDatabaseRestoreExecute);
    // Comes last because the helper fills in the texts, left empty above, of both actions.
    new BackupActionTexts(acnDatabaseBackup, acnDatabaseRestore, this);
}

void TfrmVorelMain::acnDatabaseBackupExecute()
{
    // Downloading is asked only when the hook is set; if it reports true, nothing is done.
    if (!FHooks.BackupRestoreDatabase || Downloading(true))
        return;
    // The same hook serves both actions: 1 is passed for a backup, 2 for a restore. Only a true
    // result leads to the follow-up step, which is DatabaseAfterBackup here and DatabaseChanged
    // after a restore.
    if (FHooks.BackupRestoreDatabase(this, 1))
        DatabaseAfterBackup();
}

void TfrmVorelMain::acnDatabaseRestoreExecute()
{
    if (!FHooks.BackupRestoreDatabase || Downloading(true))
        return;
    if (FHooks.BackupRestoreDatabase(this, 2))
        DatabaseChanged();
}
