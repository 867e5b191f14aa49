/*
 * Offers a list of cloud databases as cards and hands back the one picked. The constructor adds
 * one card per database in list order, so a card's row is also the index of its database, and
 * Chosen() relies on that match. The opener reads Chosen() once the dialog has been accepted, by
 * the button or by a double click.
 */
#include "cloudsync/ui/FormVorelSynchroDataWithCloudDatabase.h"

#include "cloudsync/ui/SyncCards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelSynchroDataWithCloudDatabase::TfrmVorelSynchroDataWithCloudDatabase(QList<CloudDatabaseRow> databases,
                                                                             QWidget *parent)
    : QDialog(parent)
    , FDatabases(std::move(databases))
{
    setObjectName(QStringLiteral("frmVorelSynchroDataWithCloudDatabase"));
    setWindowTitle(tr("Select Database"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select Database to Synchronize With"), this));
    FCards = new SyncCards(this);
    FCards->setObjectName(QStringLiteral("tvSynchroDatabases"));
    layout->addWidget(FCards);
    for (const CloudDatabaseRow &database : FDatabases)
        FCards->AddCard({tr("Database Name") + QStringLiteral(": ") + database.DatabaseName, database.Source,
                         tr("Synchro Date") + QStringLiteral(": ") + CardMomentText(database.SynchroDate),
                         tr("Database ID") + QStringLiteral(": ") + database.DatabaseGUID});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSaveExit = new QPushButton(tr("Save and close"), this);
    btnSaveExit->setObjectName(QStringLiteral("btnSaveExit"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSaveExit);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // With no databases there is nothing to accept, so the dialog then offers Cancel alone.
    btnSaveExit->setVisible(!FDatabases.isEmpty());
    // Preselecting the first card means that accepting at once still yields a database.
    if (!FDatabases.isEmpty())
        FCards->setCurrentRow(0);
    connect(btnSaveExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FCards, &QListWidget::itemDoubleClicked, this, [this] {
        if (!FDatabases.isEmpty())
            accept();
    });
}

// With the second of three cards selected the row is 1 and the second database is returned. When
// no card is current the row is -1, and value() then gives a default-built row instead of reading
// outside the list.
CloudDatabaseRow TfrmVorelSynchroDataWithCloudDatabase::Chosen() const
{
    return FDatabases.value(FCards->currentRow());
}
