/*
 * Builds the first page of the database import and turns its controls into an options record. The
 * choice between importing all and only new records drives the key field controls through
 * chkParImportClick. The page checks nothing itself: FileName and Options report the state of the
 * widgets at the time of the call, and the wizard judges the file name before it starts a run.
 */
#include "exchange/ui/ImportDatabaseParametersPage.h"

#include "framework/TarnSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names a widget and hands it back with its own type, so that creating and naming fit into one
// member initialiser.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

ImportDatabaseParametersPage::ImportDatabaseParametersPage(QWidget *parent)
    : QWidget(parent), dbeDestinationFile(named(new QLineEdit(this), "dbeDestinationFile")),
      btnDestinationFile(named(new QToolButton(this), "btnDestinationFile")),
      chkParImportAll(named(new QRadioButton(tr("Import all"), this), "chkParImportAll")),
      chkParImportNew(named(new QRadioButton(tr("Import only new"), this), "chkParImportNew")),
      labImport1(named(new QLabel(tr("Key field:"), this), "labImport1")),
      cbKeyField(named(new QComboBox(this), "cbKeyField")),
      labImport2(named(new QLabel(tr("IMPORTANT NOTE: The system will check if the records already exist based on "
                                     "the key field you selected."), this), "labImport2")),
      chkParImportStatuses(named(new QCheckBox(tr("Import statuses"), this), "chkParImportStatuses")),
      chkParImportQuantities(named(new QCheckBox(tr("Import quantities"), this), "chkParImportQuantities")),
      chkParImportPurchases(named(new QCheckBox(tr("Import purchases"), this), "chkParImportPurchases")),
      chkParImportSales(named(new QCheckBox(tr("Import sales"), this), "chkParImportSales"))
{
    btnDestinationFile->setText(QStringLiteral("..."));
    // Options tells the two keys apart by position, so this order must stay: index 1 is the custom
    // index.
    cbKeyField->addItems({tr("Colnect's Number"), tr("Custom Index")});
    labImport2->setWordWrap(true);
    chkParImportAll->setChecked(true);
    for (QCheckBox *box : {chkParImportStatuses, chkParImportQuantities, chkParImportPurchases, chkParImportSales})
        box->setChecked(true);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(dbeDestinationFile, 1);
    fileRow->addWidget(btnDestinationFile);
    auto *data = new QGroupBox(tr("Import Data"), this);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(labImport1);
    keyRow->addWidget(cbKeyField, 1);
    // The layout moves its widgets into the group box. Both radio buttons thus share one parent,
    // which makes them exclude each other.
    auto *dataLayout = new QVBoxLayout(data);
    dataLayout->addWidget(chkParImportAll);
    dataLayout->addWidget(chkParImportNew);
    dataLayout->addLayout(keyRow);
    dataLayout->addWidget(labImport2);
    auto *additional = new QGroupBox(tr("Additional Information"), this);
    auto *additionalLayout = new QVBoxLayout(additional);
    for (QCheckBox *box : {chkParImportStatuses, chkParImportQuantities, chkParImportPurchases, chkParImportSales})
        additionalLayout->addWidget(box);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Import Database: "), this));
    layout->addLayout(fileRow);
    layout->addWidget(data);
    layout->addWidget(additional);
    layout->addStretch();

    // One connection covers both choices, since picking either button toggles this one. Qt updates
    // the partner button before the signal arrives, so the slot can read chkParImportNew in both
    // directions.
    connect(chkParImportAll, &QRadioButton::toggled, this, &ImportDatabaseParametersPage::chkParImportClick);
    connect(btnDestinationFile, &QToolButton::clicked, this, &ImportDatabaseParametersPage::chooseFile);
    // The default was checked before the signal was connected, so the key controls are set once by
    // hand; otherwise they would start enabled under "Import all".
    chkParImportClick();
}

void ImportDatabaseParametersPage::chkParImportClick()
{
    const bool onlyNew = chkParImportNew->isChecked();
    for (QWidget *control : {static_cast<QWidget *>(labImport1), static_cast<QWidget *>(cbKeyField),
                             static_cast<QWidget *>(labImport2)})
        control->setEnabled(onlyNew);
}

// A cancelled dialog returns an empty name and leaves the typed path untouched.
void ImportDatabaseParametersPage::chooseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), Settings.BackupFolder,
                                                      tr("Vorelia Database (*.fdb)"));
    if (!file.isEmpty())
        dbeDestinationFile->setText(file.trimmed());
}

// The field can also be typed into, so blanks around the path are cut here as well; a field of
// blanks alone counts as empty.
QString ImportDatabaseParametersPage::FileName() const
{
    return dbeDestinationFile->text().trimmed();
}

TImportDatabaseOptions ImportDatabaseParametersPage::Options() const
{
    TImportDatabaseOptions options;
    options.OnlyNew = chkParImportNew->isChecked();
    // Filled in even when all records are imported and the drop-down is disabled; it has meaning
    // only together with OnlyNew.
    options.KeyIsCustomIndex = cbKeyField->currentIndex() == 1;
    options.Statuses = chkParImportStatuses->isChecked();
    options.Quantities = chkParImportQuantities->isChecked();
    options.Purchases = chkParImportPurchases->isChecked();
    options.Sales = chkParImportSales->isChecked();
    return options;
}
