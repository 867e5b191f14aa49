/*
 * Lets the user build a filter from groups of conditions and hands it back as criteria, SQL and
 * caption. The conditions live in the FilterConditionEditor; this dialog keeps no copy, and its
 * getters work on the editor's present state. The field list made in the constructor is shared by
 * the editor, the check, the SQL and the caption, so they all agree on the fields. SetCriteria
 * loads an existing filter before the dialog is shown.
 */
#include "collection/ui/FormVorelListFilterBuilder.h"

#include "collection/FilterBuilderCaption.h"
#include "collection/FilterBuilderSql.h"
#include "collection/ui/FilterConditionEditor.h"
#include "database/DataModuleVorelList.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The fields are built from the renamed captions in Settings at this moment; a later renaming
// shows only in a new dialog.
TfrmVorelListFilterBuilder::TfrmVorelListFilterBuilder(TFilterBuilerType AFilterType, TDMVorelList *lists,
                                                       QWidget *parent)
    : QDialog(parent),
      FFilterType(AFilterType),
      FLists(lists),
      FFields(FilterBuilderFields({Settings.RenameCatalog, Settings.RenameCatalog2, Settings.RenameCustom1,
                                   Settings.RenameCustom2, Settings.RenameCustom3}))
{
    setObjectName(QStringLiteral("frmVorelListFilterBuilder"));
    setWindowTitle(tr("Filter Builder"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(526, 446);
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    // Lets the editor fill the scroll area's width and grow with its conditions.
    scroll->setWidgetResizable(true);
    FilterBuilder = new FilterConditionEditor(FFields, false, scroll);
    scroll->setWidget(FilterBuilder);
    layout->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    auto *btnClear = new QPushButton(tr("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    auto *btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnClear, &QPushButton::clicked, FilterBuilder, &FilterConditionEditor::Clear);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVorelListFilterBuilder::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Done in the destructor so that it happens however the dialog was closed. The lists are not owned
// and, unless null, must outlive the dialog.
TfrmVorelListFilterBuilder::~TfrmVorelListFilterBuilder()
{
    if (FLists)
        FLists->tabCountry.SetFiltered(false);
}

void TfrmVorelListFilterBuilder::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}

// After Cancel this still returns the edited conditions, so callers should look at the dialog's
// result first.
FilterBuilderGroup TfrmVorelListFilterBuilder::Criteria() const
{
    return FilterBuilder->Group();
}

void TfrmVorelListFilterBuilder::SetCriteria(const FilterBuilderGroup &criteria)
{
    FilterBuilder->SetGroup(criteria);
}

// Does not check the criteria itself; that happens in btnOKClick.
QString TfrmVorelListFilterBuilder::FilterText() const
{
    return FilterBuilderSql(Criteria(), FFields);
}

QString TfrmVorelListFilterBuilder::FilterCaption() const
{
    return FilterBuilderCaption(Criteria(), FFields);
}

void TfrmVorelListFilterBuilder::btnOKClick()
{
    // An empty text means that there is no problem. Otherwise the warning is shown and the dialog
    // stays open with the conditions as entered.
    const QString problem = FilterBuilderProblem(Criteria(), FFields);
    if (!problem.isEmpty()) {
        UserPrompt::current().showWarning(problem);
        return;
    }
    accept();
}
