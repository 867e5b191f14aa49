/*
 * Offers the filter names saved in a file and lets the user pick one to load or delete. OK and
 * Delete both read the choice through FilterName(), so an empty choice does neither. The caller
 * reads the same method once the dialog is accepted. The file name is kept from construction
 * because deletion needs it later.
 */
#include "collection/ui/FormVorelCollectionFilterLoad.h"

#include "collection/SavedFilters.h"
#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/UserValueCombos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelCollectionFilterLoad::TfrmVorelCollectionFilterLoad(const QString &fileName, QWidget *parent)
    : QDialog(parent), FFileName(fileName)
{
    setObjectName(QStringLiteral("frmVorelCollectionFilterLoad"));
    setWindowTitle(tr("Load Filter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Load filter:"), this));
    cbFilters = new QComboBox(this);
    cbFilters->setObjectName(QStringLiteral("cbFilters"));
    MarkUserValues(cbFilters);
    cbFilters->addItems(SavedFilterNames(fileName));
    layout->addWidget(cbFilters);
    auto *buttons = new QHBoxLayout;
    auto *btnDelete = new QPushButton(tr("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    auto *btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVorelCollectionFilterLoad::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmVorelCollectionFilterLoad::btnDeleteClick);
}

QString TfrmVorelCollectionFilterLoad::FilterName() const
{
    return cbFilters->currentText().trimmed();
}

void TfrmVorelCollectionFilterLoad::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}

void TfrmVorelCollectionFilterLoad::btnOKClick()
{
    // With no saved filters the combo is empty; the dialog then stays open instead of handing an
    // empty name to the caller.
    if (FilterName().isEmpty()) {
        cbFilters->setFocus();
        return;
    }
    accept();
}

void TfrmVorelCollectionFilterLoad::btnDeleteClick()
{
    // The test for an empty name comes first, so the question is asked only when there is
    // something to delete.
    if (FilterName().isEmpty() || !UserPrompt::current().askYesNo(ResString(rsDeleteSelectedFilter)))
        return;
    QString error;
    // A failed deletion leaves the dialog open after the message, so another filter can still be
    // picked.
    if (!DeleteSavedFilter(FFileName, FilterName(), &error)) {
        UserPrompt::current().showError(error);
        return;
    }
    // The combo still lists the deleted name at this point, so the dialog must not stay open or be
    // accepted.
    reject();
}
