/*
 * Connects the database code to Qt's dialogs in two ways: opening gets a dialog object that lives
 * for one OpenDatabase call, while creation and check reach their file chooser and busy window
 * through globals, which InstallDatabaseDialogs must have filled before a creation can ask for a
 * name.
 */
#include "DatabaseDialogs.h"

#include "database/VorelDataBaseManagment.h"
#include "framework/ui/FormVorelDlgDatabaseNotExists.h"
#include "framework/ui/WidgetBusyIndicator.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>

QString DatabaseFileFilter()
{
    return QCoreApplication::translate("TfrmVorelDlgStartSelectDatabase", "Vorelia Database (*.fdb)");
}

OpenDatabaseDialogs::MissingChoice TWidgetOpenDatabaseDialogs::AskMissingDatabase(const QString &fileName,
                                                                                 const QString &path)
{
    TfrmVorelDlgDatabaseNotExists dialog(FParent);
    dialog.labDatabase->setText(fileName);
    dialog.labPath->setText(path);
    dialog.exec();
    return static_cast<MissingChoice>(dialog.FiType);
}

QString TWidgetOpenDatabaseDialogs::ChooseExistingDatabase(const QString &startFolder)
{
    return QFileDialog::getOpenFileName(FParent, QString(), startFolder, DatabaseFileFilter());
}

bool OpenDatabaseWithDialogs(const QString &path, QWidget *parent)
{
    TWidgetOpenDatabaseDialogs dialogs(parent);
    return OpenDatabase(path, dialogs);
}

void InstallDatabaseDialogs()
{
    ChooseNewDatabaseFile = [](const QString &startFolder) {
        return QFileDialog::getSaveFileName(
            nullptr, QCoreApplication::translate("TfrmVorelDlgStartSelectDatabase", "Create New Database"),
            startFolder, DatabaseFileFilter());
    };
    // Static because the global keeps only its address, which must stay valid after this function
    // returns; a second call stores the same address again.
    static TWidgetBusyIndicator busy;
    DatabaseBusyIndicator = &busy;
}
