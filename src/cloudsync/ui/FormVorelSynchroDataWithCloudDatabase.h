#pragma once

#include "cloudsync/CloudFileList.h"

#include <QDialog>

class SyncCards;
class QPushButton;

// "Select Database": the cloud databases to choose a partner from.
class TfrmVorelSynchroDataWithCloudDatabase : public QDialog {
    Q_OBJECT
public:
    TfrmVorelSynchroDataWithCloudDatabase(QList<CloudDatabaseRow> databases, QWidget *parent = nullptr);
    // The chosen database after OK.
    CloudDatabaseRow Chosen() const;

private:
    QList<CloudDatabaseRow> FDatabases;
    SyncCards *FCards;
    QPushButton *btnSaveExit;
};
