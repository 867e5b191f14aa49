/*
 * Asks for the name of a status group. The caller sets the texts and, for an edit, the old name
 * before running the dialog, and reads Name() after it was accepted. OK goes through a check that
 * refuses a blank name.
 */
#include "editing/ui/FormVorelListStatusAddGroup.h"

#include "framework/TarnResourceString.h"
#include "framework/ui/ControlPasses.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelListStatusAddGroup::TfrmVorelListStatusAddGroup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelListStatusAddGroup"));
    auto *layout = new QVBoxLayout(this);
    labName = new QLabel(tr("Group Name:"), this);
    labName->setObjectName(QStringLiteral("labName"));
    dbeName = new QLineEdit(this);
    dbeName->setObjectName(QStringLiteral("dbeName"));
    dbeName->setMaxLength(150);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(ResString(rsCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(labName);
    layout->addWidget(dbeName);
    layout->addLayout(buttons);
    // The button is not tied straight to accept: a name such as three spaces trims to nothing, and
    // the dialog then stays open with the name field focused. The trimming serves the check alone,
    // so " A " passes and keeps its spaces.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        btnOK->setFocus();
        if (dbeName->text().trimmed().isEmpty()) {
            dbeName->setFocus();
            return;
        }
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmVorelListStatusAddGroup::Name() const
{
    return dbeName->text();
}

void TfrmVorelListStatusAddGroup::SetName(const QString &name)
{
    dbeName->setText(name);
}

// Runs when the dialog is shown, by which time the caller has set the label and name, and puts the
// cursor in the name field.
void TfrmVorelListStatusAddGroup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SetControlHints(this);
    dbeName->setFocus();
}
