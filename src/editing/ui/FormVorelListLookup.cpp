/*
 * Lays out the dialog shared by the country and keyword editors and passes its buttons on to a
 * LookupListEditor. Names flow both ways: the edit's text goes into Add and Rename, and the editor
 * puts a name into the edit through NameChanged. The dialog ends either in a successful Save()
 * followed by accept(), or in reject(), which calls Cancel() on the editor first. The two
 * subclasses only choose the kind, object name and title.
 */
#include "editing/ui/FormVorelListLookup.h"

#include "database/CachedDataSet.h"
#include "editing/ui/ListGrid.h"
#include "framework/ui/ControlPasses.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormVorelListLookup::FormVorelListLookup(LookupListEditor::TKind kind, const QString &objectName,
                                         TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FEditor(kind, objectName, vorelon, lists)
{
    setObjectName(objectName);
    // Takes the close button off the title bar, leaving the dialog's own buttons and the Escape
    // key as ways out.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    const bool country = kind == LookupListEditor::TKind::Country;
    auto *layout = new QGridLayout(this);

    auto *toAdd = new QGroupBox(country ? tr("Country to Add") : tr("Keyword to Add"), this);
    auto *toAddLayout = new QVBoxLayout(toAdd);
    dbeName = new QLineEdit(toAdd);
    dbeName->setObjectName(QStringLiteral("dbeName"));
    dbeName->setMaxLength(150);
    toAddLayout->addWidget(dbeName);
    toAddLayout->addStretch();
    layout->addWidget(toAdd, 0, 0);

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *made = new QPushButton(caption, this);
        made->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default, so Enter in the name edit would also press
        // one of them. With this off on each button, Enter does only what returnPressed is
        // connected to.
        made->setAutoDefault(false);
        buttons->addWidget(made);
        return made;
    };
    btnAdd = button("btnAdd", tr("&Add >>"));
    btnRemove = button("btnRemove", tr("<< &Remove"));
    btnRename = button("btnRename", tr("< Rename >"));
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1);

    auto *available = new QGroupBox(tr("Currently Available"), this);
    auto *availableLayout = new QVBoxLayout(available);
    // The one column has an empty caption, so the header is hidden below.
    FGrid = new ListGrid(QStringLiteral("grdList"), FEditor.List(), {{QStringLiteral("NAME"), QString()}}, available);
    FGrid->horizontalHeader()->hide();
    availableLayout->addWidget(FGrid);
    layout->addWidget(available, 0, 2);

    chkSystemItems = new QCheckBox(tr("Don't show system records"), this);
    chkSystemItems->setObjectName(QStringLiteral("chkSystemItems"));
    layout->addWidget(chkSystemItems, 1, 0, 1, 2);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    btnSave = new QPushButton(tr("Save and close"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAutoDefault(false);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    closing->addWidget(btnSave);
    closing->addWidget(btnCancel);
    layout->addLayout(closing, 1, 2);
    resize(526, 446);

    // The callback captures this; it lives in FEditor, a member, and so goes away with the dialog.
    FEditor.NameChanged = [this](const QString &name) { dbeName->setText(name); };
    // Enter clicks the button instead of calling Add() directly, so both take the same path and a
    // disabled button would block both.
    connect(dbeName, &QLineEdit::returnPressed, btnAdd, &QPushButton::click);
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        FEditor.Add(dbeName->text());
        // Runs whatever Add() returned: the name stays in the edit, selected, ready to be
        // corrected or typed over.
        focusName();
    });
    connect(btnRemove, &QPushButton::clicked, this, [this] { FEditor.Remove(); });
    connect(btnRename, &QPushButton::clicked, this, [this] {
        FEditor.Rename(dbeName->text());
        focusName();
    });
    connect(chkSystemItems, &QCheckBox::toggled, this, [this](bool hide) { FEditor.SetHideSystem(hide); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (FEditor.Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &FormVorelListLookup::reject);
}

// Makes the first record current before the grid is asked to show the current one. The focus is
// set last, once the dialog is being shown.
void FormVorelListLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FEditor.List().First();
    FGrid->ShowCurrent();
    SetLabelHints(this);
    SetControlHints(this);
    focusName();
}

// Selecting the whole text lets the next typed name replace the old one.
void FormVorelListLookup::focusName()
{
    dbeName->setFocus();
    dbeName->selectAll();
}

// Overridden because Escape calls reject() as the Cancel button does; both must reach
// FEditor.Cancel() before the dialog closes. A successful save goes through accept() and does not
// come here.
void FormVorelListLookup::reject()
{
    FEditor.Cancel();
    QDialog::reject();
}

TfrmVorelListCountry::TfrmVorelListCountry(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : FormVorelListLookup(LookupListEditor::TKind::Country, QStringLiteral("frmVorelListCountry"), vorelon, lists,
                          parent)
{
    setWindowTitle(tr("Country"));
}

TfrmVorelListKeywords::TfrmVorelListKeywords(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : FormVorelListLookup(LookupListEditor::TKind::Keywords, QStringLiteral("frmVorelListKeywords"), vorelon, lists,
                          parent)
{
    setWindowTitle(tr("Keywords"));
}
