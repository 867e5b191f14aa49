/*
 * Shows keywords in a grid with a tick column and returns what was ticked, with FSelection holding
 * the data and FModel presenting it to dbgList. A tick goes through the model into FSelection,
 * then TickChanged starts a short timer whose handler settles the change and redraws the label of
 * selected names. A double click on a name changes FSelection directly instead. Since the grid
 * setup asks the model for its columns by field name, the keywords are loaded before it.
 */
#include "FormVorelMultiSelectKeywords.h"

#include "KeywordTickModel.h"
#include "framework/SkinHelpers.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

// The members are built in the order of their declaration, so FSelection exists before FModel
// takes the address of its table, and grpKeywords before dbgList becomes its child.
TfrmVorelMultiSelectKeywords::TfrmVorelMultiSelectKeywords(TFDConnection &connection,
                                                           const QStringList *keyStringListID, int listType,
                                                           QWidget *parent)
    : QDialog(parent), FSelection(connection, keyStringListID, listType), grpKeywords(new QGroupBox(this)),
      dbgList(new QTableView(grpKeywords)), dbeFilter(new QLineEdit(this)), labSelectedKeywords(new QLabel(this)),
      panMultiItems(new QWidget(this)), chkRemoveKeywords(new QCheckBox(panMultiItems)),
      btnOK(new QPushButton(this)), btnCancel(new QPushButton(this)), tmrKeywordsCheck(new QTimer(this)),
      FModel(new KeywordTickModel(FSelection, this)), FFilterCaption(new QLabel(this))
{
    setObjectName(QStringLiteral("frmVorelMultiSelectKeywords"));
    grpKeywords->setObjectName(QStringLiteral("grpKeywords"));
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbeFilter->setObjectName(QStringLiteral("dbeFilter"));
    labSelectedKeywords->setObjectName(QStringLiteral("labSelectedKeywords"));
    panMultiItems->setObjectName(QStringLiteral("panMultiItems"));
    chkRemoveKeywords->setObjectName(QStringLiteral("chkRemoveKeywords"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    tmrKeywordsCheck->setObjectName(QStringLiteral("tmrKeywordsCheck"));

    // An EError raised here leaves the constructor and ends in the catch of CreateListID, so the
    // dialog is not shown.
    FSelection.LoadKeywords();

    dbgList->setModel(FModel);
    dbgList->horizontalHeader()->hide();
    dbgList->verticalHeader()->hide();
    dbgList->setShowGrid(false);
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The other fields stay in the model and are only hidden, so column numbers remain those of
    // the dataset.
    for (int column = 0; column < FModel->columnCount(); ++column)
        dbgList->setColumnHidden(column, column != FModel->SelectedColumn() && column != FModel->NameColumn());
    // Only the visual place changes. If SELECTED is field 2 it is drawn first, yet index.column()
    // still gives 2, which the column comparisons in this class rely on.
    dbgList->horizontalHeader()->moveSection(dbgList->horizontalHeader()->visualIndex(FModel->SelectedColumn()), 0);
    dbgList->horizontalHeader()->setStretchLastSection(true);
    dbgList->setColumnWidth(FModel->SelectedColumn(), 24);
    dbgList->setVerticalScrollBarPolicy(GetScrollbarMode(-1) == TScrollbarMode::Touch ? Qt::ScrollBarAlwaysOff
                                                                                       : Qt::ScrollBarAsNeeded);
    // Mouse presses of an item view arrive at its viewport, so a filter on dbgList itself would
    // miss them.
    dbgList->viewport()->installEventFilter(this);
    connect(dbgList, &QAbstractItemView::doubleClicked, this, &TfrmVorelMultiSelectKeywords::ListDoubleClicked);
    // The selection model belongs to the model set above, so this connection has to follow
    // setModel.
    connect(dbgList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Grid rows count from 0 and record numbers from 1, so row 0 selects record 1. An
                // invalid index, as when nothing is current, leaves the record where it is.
                if (current.isValid())
                    FSelection.tabKeywords.SetRecNo(current.row() + 1);
            });

    dbeFilter->setClearButtonEnabled(true);
    connect(dbeFilter, &QLineEdit::textChanged, this, &TfrmVorelMultiSelectKeywords::FilterChanged);

    // Starting a running timer restarts it, so ticks in quick succession are settled once. The
    // handler runs from the event loop, after the model's setData has returned.
    tmrKeywordsCheck->setSingleShot(true);
    tmrKeywordsCheck->setInterval(1);
    connect(FModel, &KeywordTickModel::TickChanged, tmrKeywordsCheck, qOverload<>(&QTimer::start));
    connect(tmrKeywordsCheck, &QTimer::timeout, this, [this] {
        FSelection.TickChangeSettled();
        RefreshSelectedLabel();
    });

    labSelectedKeywords->setWordWrap(true);
    labSelectedKeywords->setTextFormat(Qt::PlainText);
    // Choice() tests the list type as well, so the hidden box has no effect for a single record.
    panMultiItems->setVisible(listType == 1);

    auto *groupLayout = new QVBoxLayout(grpKeywords);
    groupLayout->addWidget(dbgList);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(FFilterCaption);
    filterRow->addWidget(dbeFilter, 1);
    groupLayout->addLayout(filterRow);
    auto *multiLayout = new QVBoxLayout(panMultiItems);
    multiLayout->setContentsMargins(0, 0, 0, 0);
    multiLayout->addWidget(chkRemoveKeywords);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpKeywords, 1);
    layout->addWidget(labSelectedKeywords);
    layout->addWidget(panMultiItems);
    layout->addLayout(buttons);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(350, 650);
    Retranslate();
    // Done after currentRowChanged is connected, so the dataset moves to its first record together
    // with the grid.
    if (FModel->rowCount() > 0)
        dbgList->setCurrentIndex(FModel->index(0, FModel->NameColumn()));
    // No tick has started the timer yet, so the initial names are put in the label here.
    RefreshSelectedLabel();
}

std::optional<TKeywordChoice> TfrmVorelMultiSelectKeywords::CreateListID(TFDConnection &connection,
                                                                         const QStringList *keyStringListID,
                                                                         int listType, QWidget *parent)
{
    // The dialog lives only inside this block, so the choice is copied out before it is destroyed.
    // The try also covers the constructor, where the keywords are read.
    try {
        TfrmVorelMultiSelectKeywords dialog(connection, keyStringListID, listType, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Choice();
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
        return std::nullopt;
    }
}

TKeywordChoice TfrmVorelMultiSelectKeywords::Choice()
{
    TKeywordChoice choice = FSelection.Choice();
    // The box counts for list type 1 only; any other type gives false.
    choice.RemoveExisting = FSelection.ListType() == 1 && chkRemoveKeywords->isChecked();
    return choice;
}

// Hands the row to RememberOldStatus before the grid itself handles the press, because a filter
// sees the event first. The event is then passed on, so the check box still reacts to it.
bool TfrmVorelMultiSelectKeywords::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex index = dbgList->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        const QString caption = FModel->headerData(index.column(), Qt::Horizontal).toString();
        // The tick column is recognised by its caption, ignoring case. A press below the last row
        // gives an invalid index and is skipped.
        if (index.isValid() && caption.toUpper() == ResString(rsSelected).toUpper())
            FSelection.RememberOldStatus(index.row());
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVorelMultiSelectKeywords::ListDoubleClicked(const QModelIndex &index)
{
    // A double click in the tick column is left to the check box.
    if (index.column() != FModel->NameColumn())
        return;
    FSelection.CycleSelected(index.row());
    // This path bypasses KeywordTickModel::setData and its TickChanged signal, so the label is
    // refreshed directly.
    RefreshSelectedLabel();
}

void TfrmVorelMultiSelectKeywords::FilterChanged(const QString &text)
{
    FSelection.SetNameFilter(text);
    // The filter can change which keyword stands in the first row, so the current row is set anew;
    // with no match there is no row to select.
    if (FModel->rowCount() > 0)
        dbgList->setCurrentIndex(FModel->index(0, FModel->NameColumn()));
}

void TfrmVorelMultiSelectKeywords::RefreshSelectedLabel()
{
    labSelectedKeywords->setText(FSelection.SelectedNames());
}

void TfrmVorelMultiSelectKeywords::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SetControlHints(this);
}

void TfrmVorelMultiSelectKeywords::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends LanguageChange when a translator is installed or removed, so an open dialog changes
    // its texts too.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TfrmVorelMultiSelectKeywords::Retranslate()
{
    setWindowTitle(tr("Keywords"));
    grpKeywords->setTitle(tr("Select Keywords"));
    FFilterCaption->setText(tr("Filter:"));
    chkRemoveKeywords->setText(tr("Remove Existing Keywords"));
    btnOK->setText(tr("OK"));
    btnCancel->setText(tr("Cancel"));
    // eventFilter compares the header with this same resource string; a different caption here
    // would stop it from recognising the tick column.
    FModel->SetCaption(QStringLiteral("SELECTED"), ResString(rsSelected));
}
