#pragma once

#include "database/OpenDatabase.h"
#include "framework/ui/MessageOnlyBusyIndicator.h"

#include <QPointer>
#include <QWidget>

// The dialogs opening a database asks with: the missing-file dialog, a file
// chooser for existing database files, the one-line status window.
class TWidgetOpenDatabaseDialogs final : public OpenDatabaseDialogs {
public:
    explicit TWidgetOpenDatabaseDialogs(QWidget *parent = nullptr) : FParent(parent) {}

    MissingChoice AskMissingDatabase(const QString &fileName, const QString &path) override;
    QString ChooseExistingDatabase(const QString &startFolder) override;
    BusyIndicator &OpeningIndicator() override { return FBusy; }

private:
    QPointer<QWidget> FParent;
    TMessageOnlyBusyIndicator FBusy;
};

// The file-dialog filter of database files.
QString DatabaseFileFilter();

// Opens a database with the program's dialogs.
bool OpenDatabaseWithDialogs(const QString &path, QWidget *parent = nullptr);

// Gives creating and checking a database their file chooser and busy window.
void InstallDatabaseDialogs();
