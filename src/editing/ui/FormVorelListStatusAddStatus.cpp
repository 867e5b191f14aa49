/*
 * Asks for a status's name, group and colour. The group box mirrors a data set that the caller
 * hands over through SetGroupList, and the dialog moves that set's current row as the user picks a
 * group, so the choice is passed on through the shared set and not through a getter. Name and
 * colour are read with getters after OK, which is refused while the name or the group is blank.
 */
#include "editing/ui/FormVorelListStatusAddStatus.h"

#include "database/CachedDataSet.h"
#include "framework/DataModuleTarnel.h"
#include "framework/SharedImages.h"
#include "framework/TarnResourceString.h"
#include "framework/SkinHelpers.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/UserValueCombos.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QIcon TfrmVorelListStatusAddStatus::ColorIcon(int colorIndex)
{
    // The shared image list is used when its module exists; otherwise a plain 16 by 16 square in
    // the status colour stands in for it.
    if (DMTarnel)
        return DMTarnel->ImageListStatusCustomColors.Icon(colorIndex);
    QPixmap mark(16, 16);
    mark.fill(SharedImages::StatusColor(colorIndex));
    return QIcon(mark);
}

TfrmVorelListStatusAddStatus::TfrmVorelListStatusAddStatus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelListStatusAddStatus"));
    auto *layout = new QVBoxLayout(this);
    labGroup = new QLabel(tr("Add to Group:"), this);
    labGroup->setObjectName(QStringLiteral("labGroup"));
    lcbGroup = new QComboBox(this);
    MarkUserValues(lcbGroup);
    lcbGroup->setObjectName(QStringLiteral("lcbGroup"));
    auto *labName = new QLabel(tr("Status Name:"), this);
    dbeName = new QLineEdit(this);
    dbeName->setObjectName(QStringLiteral("dbeName"));
    dbeName->setMaxLength(150);
    auto *labColor = new QLabel(tr("Color:"), this);
    dbeColorIndex = new QComboBox(this);
    dbeColorIndex->setObjectName(QStringLiteral("dbeColorIndex"));
    // Entry 0 carries -1, meaning no colour, so colour 0 sits at entry 1, colour 1 at entry 2 and
    // so on. Code has to go through the item data and not the entry number.
    dbeColorIndex->addItem(QString(), -1);
    for (int c = 0; c < SharedImages::StatusColorCount; ++c)
        dbeColorIndex->addItem(ColorIcon(c), QString::number(c), c);
    btnClearColor = new QPushButton(tr("Clear"), this);
    btnClearColor->setObjectName(QStringLiteral("btnClearColor"));
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(ResString(rsCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    layout->addWidget(labGroup);
    layout->addWidget(lcbGroup);
    layout->addWidget(labName);
    layout->addWidget(dbeName);
    layout->addWidget(labColor);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(dbeColorIndex, 1);
    colorRow->addWidget(btnClearColor);
    layout->addLayout(colorRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    const Qt::ScrollBarPolicy policy =
        GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    for (QComboBox *box : {lcbGroup, dbeColorIndex})
        box->view()->setVerticalScrollBarPolicy(policy);

    connect(btnClearColor, &QPushButton::clicked, this, [this] { SetColorIndex(-1); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmVorelListStatusAddStatus::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The handler ignores index -1, which the box reports when it has no selection, and a group
    // list that is missing or closed.
    connect(lcbGroup, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Choosing a group makes it the group list's current row.
        if (FGroups && index >= 0 && FGroups->Active())
            FGroups->Locate(QStringLiteral("ID"), {lcbGroup->itemData(index)});
    });
}

// Keeps the pointer without taking ownership, so the data set has to outlive the dialog's use of
// it.
void TfrmVorelListStatusAddStatus::SetGroupList(CachedDataSet *groups)
{
    FGroups = groups;
    fillGroups();
}

void TfrmVorelListStatusAddStatus::fillGroups()
{
    // Clearing the box and adding the first entry both change its current index. Unblocked, the
    // handler would locate the first group and move the caller's current row before it is read
    // below.
    const QSignalBlocker quiet(lcbGroup);
    lcbGroup->clear();
    if (!FGroups || !FGroups->Active())
        return;
    const int id = FGroups->FieldIndex(QStringLiteral("ID"));
    const int name = FGroups->FieldIndex(QStringLiteral("NAME"));
    for (int row = 0; row < FGroups->RecordCount(); ++row)
        lcbGroup->addItem(FGroups->ValueAt(row, name).toString(), FGroups->ValueAt(row, id));
    // Record numbers start at 1 and box entries at 0, so record 3 selects entry 2. An empty list
    // leaves the box without a selection.
    lcbGroup->setCurrentIndex(FGroups->IsEmpty() ? -1 : FGroups->RecNo() - 1);
}

QString TfrmVorelListStatusAddStatus::Name() const
{
    return dbeName->text();
}

void TfrmVorelListStatusAddStatus::SetName(const QString &name)
{
    dbeName->setText(name);
}

int TfrmVorelListStatusAddStatus::ColorIndex() const
{
    return dbeColorIndex->currentData().toInt();
}

// A colour that is not offered falls back to entry 0, no colour. The Clear button uses the same
// path with -1.
void TfrmVorelListStatusAddStatus::SetColorIndex(int colorIndex)
{
    const int item = dbeColorIndex->findData(colorIndex);
    dbeColorIndex->setCurrentIndex(item < 0 ? 0 : item);
}

void TfrmVorelListStatusAddStatus::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled again on showing, so that the box preselects the row that is current now, even if the
    // list moved after SetGroupList.
    fillGroups();
    SetControlHints(this);
    dbeName->setFocus();
}

// Accepts when both the name and the group have visible text; otherwise the focus goes to the
// first field that fails and the dialog stays open.
void TfrmVorelListStatusAddStatus::okClicked()
{
    btnOK->setFocus();
    if (dbeName->text().trimmed().isEmpty()) {
        dbeName->setFocus();
        return;
    }
    // This also catches a box without a selection, whose text is empty, as happens when there are
    // no groups.
    if (lcbGroup->currentText().trimmed().isEmpty()) {
        lcbGroup->setFocus();
        return;
    }
    accept();
}
