/*
 * Declares the page that describes the text file to be imported; its widgets are the only store
 * for the choices.
 */
#pragma once

#include "exchange/ImportTextRun.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

// Page 0 of the text import: the file and how it is written.
class ImportTextParametersPage : public QWidget {
    Q_OBJECT
public:
    explicit ImportTextParametersPage(QWidget *parent = nullptr);
    // Built anew from the widgets on each call.
    TImportTextOptions Options() const;
    QString FileName() const;

    QLineEdit *dbeDestinationFile;
    QToolButton *btnDestinationFile;
    // Semicolon, comma and tab, in this order.
    QRadioButton *rbPar41, *rbPar42, *rbPar43;
    // Double quote, single quote and none; exclusive among themselves.
    QRadioButton *rbPar51, *rbPar52, *rbPar53;
    QCheckBox *chkParFieldNames;
    QSpinBox *dbeParFirstDataRow;
    QLineEdit *dbeParDecimalSeparator;
    QLineEdit *dbeParThousandSeparator;
    QComboBox *dbeParDateFormat;

private:
    void chooseFile();
};
