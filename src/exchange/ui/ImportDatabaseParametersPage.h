/*
 * Declares the page whose widgets hold the import choices until the wizard asks for them.
 */
#pragma once

#include "exchange/ImportDatabaseRun.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// Page 0 of the database import: the source file and what to take of it.
class ImportDatabaseParametersPage : public QWidget {
    Q_OBJECT
public:
    explicit ImportDatabaseParametersPage(QWidget *parent = nullptr);
    TImportDatabaseOptions Options() const;
    // The trimmed path; it may be empty or name no existing file.
    QString FileName() const;

    // Public because the wizard hands this field to refuse when the name is not accepted.
    QLineEdit *dbeDestinationFile;
    QToolButton *btnDestinationFile;
    QRadioButton *chkParImportAll;
    QRadioButton *chkParImportNew;
    QLabel *labImport1;
    QComboBox *cbKeyField;
    QLabel *labImport2;
    QCheckBox *chkParImportStatuses;
    QCheckBox *chkParImportQuantities;
    QCheckBox *chkParImportPurchases;
    QCheckBox *chkParImportSales;

private:
    // Enables the key controls only while "Import only new" is chosen.
    void chkParImportClick();
    void chooseFile();
};
