/*
 * Asks for a name and accepts it only when it is not empty and, if already taken, confirmed. A
 * click on OK and the Enter key both end in btnOKClick(), which holds these checks, so a new way
 * to confirm must go through it too. The dialog itself saves nothing: the caller reads
 * FilterName() after acceptance.
 */
#include "collection/ui/FormVorelCollectionFilterSave.h"

#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelCollectionFilterSave::TfrmVorelCollectionFilterSave(const QStringList &names, QWidget *parent)
    : QDialog(parent), slFilter(names)
{
    setObjectName(QStringLiteral("frmVorelCollectionFilterSave"));
    setWindowTitle(tr("Save Filter"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Save filter as:"), this));
    cbFilters = new QComboBox(this);
    cbFilters->setObjectName(QStringLiteral("cbFilters"));
    cbFilters->setEditable(true);
    // Without NoInsert, Enter in the editable combo would add the typed text to the list of saved
    // names.
    cbFilters->setInsertPolicy(QComboBox::NoInsert);
    cbFilters->setMaxVisibleItems(15);
    cbFilters->view()->setMinimumWidth(250);
    cbFilters->addItems(names);
    // Adding items to an empty combo selects the first one. Clearing the index leaves the field
    // blank, so a quick OK does not aim at an existing filter.
    cbFilters->setCurrentIndex(-1);
    // The combo holds the focus and hands typed keys to its line edit itself.
    cbFilters->installEventFilter(this);
    cbFilters->lineEdit()->installEventFilter(this);
    layout->addWidget(cbFilters);
    auto *buttons = new QHBoxLayout;
    auto *btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVorelCollectionFilterSave::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmVorelCollectionFilterSave::FilterName() const
{
    return cbFilters->currentText().trimmed();
}

void TfrmVorelCollectionFilterSave::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
    cbFilters->setFocus();
}

// Enter is consumed here so that it does not also reach the dialog's default button and run the
// checks twice. Other keys pass through.
bool TfrmVorelCollectionFilterSave::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cbFilters || watched == cbFilters->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVorelCollectionFilterSave::btnOKClick()
{
    const QString name = FilterName();
    if (name.isEmpty()) {
        cbFilters->setFocus();
        return;
    }
    // Case is ignored: with "Blue" saved, typing "blue" asks as well. Declining keeps the dialog
    // open with the typed name still in place.
    if (slFilter.contains(name, Qt::CaseInsensitive) &&
        !UserPrompt::current().askYesNo(ResString(rsFilterNameAlreadyExistsReplace)))
        return;
    accept();
}
