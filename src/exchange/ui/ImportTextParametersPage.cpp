/*
 * Collects how a text file is written: delimiter, text qualifier, header row, first data row,
 * separators and date format. The constructor sets usable defaults, partly from the locale, so a
 * file name is all the user must supply. Options translates the widgets into characters and an
 * enum value on each call, and nothing is stored besides the widgets. The wizard checks the file
 * name; this page only trims it.
 */
#include "exchange/ui/ImportTextParametersPage.h"

#include "framework/TarnSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reduces a separator field to one character: ".," gives '.'. A field that is empty or holds white
// space alone gives a plain blank, and so does the no-break space some locales use for grouping.
QChar firstOrBlank(const QLineEdit *edit)
{
    const QString text = edit->text();
    return text.trimmed().isEmpty() ? QLatin1Char(' ') : text.at(0);
}

// The parent matters: radio buttons exclude each other within one parent, so each set needs its
// own group box.
QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

ImportTextParametersPage::ImportTextParametersPage(QWidget *parent)
    : QWidget(parent), dbeDestinationFile(new QLineEdit(this)), btnDestinationFile(new QToolButton(this)),
      chkParFieldNames(new QCheckBox(tr("First Row Contains Field Names"), this)), dbeParFirstDataRow(new QSpinBox(this)),
      dbeParDecimalSeparator(new QLineEdit(this)), dbeParThousandSeparator(new QLineEdit(this)),
      dbeParDateFormat(new QComboBox(this))
{
    dbeDestinationFile->setObjectName(QStringLiteral("dbeDestinationFile"));
    btnDestinationFile->setObjectName(QStringLiteral("btnDestinationFile"));
    btnDestinationFile->setText(QStringLiteral("..."));
    chkParFieldNames->setObjectName(QStringLiteral("chkParFieldNames"));
    dbeParFirstDataRow->setObjectName(QStringLiteral("dbeParFirstDataRow"));
    dbeParDecimalSeparator->setObjectName(QStringLiteral("dbeParDecimalSeparator"));
    dbeParThousandSeparator->setObjectName(QStringLiteral("dbeParThousandSeparator"));
    dbeParDateFormat->setObjectName(QStringLiteral("dbeParDateFormat"));

    // Delimiters and qualifiers sit in separate boxes; in a shared one, choosing a qualifier would
    // clear the delimiter.
    auto *delimiters = new QGroupBox(tr("Delimeters"), this);
    rbPar41 = radio(delimiters, "rbPar41", tr("Semicolon (;)"));
    rbPar42 = radio(delimiters, "rbPar42", tr("Comma (,)"));
    rbPar43 = radio(delimiters, "rbPar43", tr("Tab"));
    auto *delimiterLayout = new QVBoxLayout(delimiters);
    for (QRadioButton *button : {rbPar41, rbPar42, rbPar43})
        delimiterLayout->addWidget(button);
    auto *qualifiers = new QGroupBox(tr("Text Qualifier"), this);
    rbPar51 = radio(qualifiers, "rbPar51", tr("Double Quote (\")"));
    rbPar52 = radio(qualifiers, "rbPar52", tr("Single Quote (')"));
    rbPar53 = radio(qualifiers, "rbPar53", tr("None"));
    auto *qualifierLayout = new QVBoxLayout(qualifiers);
    for (QRadioButton *button : {rbPar51, rbPar52, rbPar53})
        qualifierLayout->addWidget(button);
    rbPar41->setChecked(true);
    rbPar51->setChecked(true);
    chkParFieldNames->setChecked(true);
    // The spin box keeps the row within these limits, so Options needs no check of its own.
    dbeParFirstDataRow->setRange(0, 1000000);
    dbeParFirstDataRow->setValue(1);
    // The separators start from the default locale: a German one gives "," for decimals and "."
    // for thousands, an English one the reverse.
    const QLocale locale;
    dbeParDecimalSeparator->setText(locale.decimalPoint());
    dbeParThousandSeparator->setText(locale.groupSeparator());
    for (QLineEdit *edit : {dbeParDecimalSeparator, dbeParThousandSeparator})
        edit->setMaximumWidth(40);
    // The entries must keep the order of TImportDateFormat, because Options casts the index
    // straight to that enum.
    dbeParDateFormat->addItems({tr("D.M.YYYY (31.1.2019)"), tr("M.D.YYYY (1.31.2019)"), tr("DD-MM-YYYY (31-01-2019)"),
                                tr("YYYY-MM-DD (2019-01-31)")});
    dbeParDateFormat->setCurrentIndex(0);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(dbeDestinationFile, 1);
    fileRow->addWidget(btnDestinationFile);
    auto *options = new QHBoxLayout;
    options->addWidget(delimiters);
    options->addWidget(qualifiers);
    auto *form = new QFormLayout;
    form->addRow(chkParFieldNames);
    form->addRow(tr("First Data Row:"), dbeParFirstDataRow);
    form->addRow(tr("Decimal Separator:"), dbeParDecimalSeparator);
    form->addRow(tr("Thousand Separator:"), dbeParThousandSeparator);
    form->addRow(tr("Date Format:"), dbeParDateFormat);
    auto *note = new QLabel(tr("The picture column must hold the absolute path of the picture file "
                               "(root folder, all sub-folders and the file name)."), this);
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Import File: "), this));
    layout->addLayout(fileRow);
    layout->addLayout(options);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addStretch();
    connect(btnDestinationFile, &QToolButton::clicked, this, &ImportTextParametersPage::chooseFile);
}

// Only a chosen file replaces the path; cancelling keeps what was there.
void ImportTextParametersPage::chooseFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), Settings.BackupFolder,
                                                      tr("Text File (*.txt *.csv)"));
    if (!file.isEmpty())
        dbeDestinationFile->setText(file.trimmed());
}

QString ImportTextParametersPage::FileName() const
{
    return dbeDestinationFile->text().trimmed();
}

TImportTextOptions ImportTextParametersPage::Options() const
{
    TImportTextOptions options;
    // Semicolon is the fallback when neither comma nor tab is checked.
    options.Delimiter = rbPar42->isChecked() ? QLatin1Char(',') : rbPar43->isChecked() ? QLatin1Char('\t') : QLatin1Char(';');
    // "None" is passed on as a blank, so a blank qualifier stands for text without quotes.
    options.Qualifier = rbPar52->isChecked() ? QLatin1Char('\'') : rbPar53->isChecked() ? QLatin1Char(' ') : QLatin1Char('"');
    options.FirstRowHasNames = chkParFieldNames->isChecked();
    options.FirstDataRow = dbeParFirstDataRow->value();
    // Just one character of each field is used, however much was typed.
    options.DecimalSeparator = firstOrBlank(dbeParDecimalSeparator);
    options.ThousandSeparator = firstOrBlank(dbeParThousandSeparator);
    options.DateFormat = TImportDateFormat(dbeParDateFormat->currentIndex());
    return options;
}
