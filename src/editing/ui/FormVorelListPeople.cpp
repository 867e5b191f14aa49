/*
 * Holds the people list with its search box, and the dialog for one person. Adding and editing
 * both open that dialog, read it back as a TPerson and give it to the PeopleListEditor. If the
 * editor refuses, the same dialog object is executed again, so its fields still hold what was
 * typed. Searching and deleting go straight to the editor, which shares its list with the grid.
 */
#include "editing/ui/FormVorelListPeople.h"

#include "database/CachedDataSet.h"
#include "editing/ui/PeopleGrid.h"
#include "framework/ui/ControlPasses.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// A memo of at most maxLength characters.
QPlainTextEdit *memo(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // QPlainTextEdit has no length limit of its own, so longer text is cut after each change.
    // setPlainText() emits textChanged again, but the second run stops by itself: 4005 characters
    // are cut to 4000, and 4000 is not greater than the limit.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        if (edit->toPlainText().size() > maxLength)
            edit->setPlainText(edit->toPlainText().left(maxLength));
    });
    return edit;
}

} // namespace

TfrmVorelListPeopleAdd::TfrmVorelListPeopleAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelListPeopleAdd"));
    setWindowTitle(tr("Add Record"));
    // Without a title bar button the dialog is left through OK, Cancel or Escape.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *layout = new QFormLayout(this);
    dbeName = lineEdit(this, "dbeName", 200);
    dbeEmail = lineEdit(this, "dbeEmail", 500);
    dbePhone = lineEdit(this, "dbePhone", 50);
    dbeAddress = memo(this, "dbeAddress", 4000);
    dbeNote = memo(this, "dbeNote", 4000);
    layout->addRow(tr("Name:"), dbeName);
    layout->addRow(tr("Email:"), dbeEmail);
    layout->addRow(tr("Phone:"), dbePhone);
    layout->addRow(tr("Address:"), dbeAddress);
    layout->addRow(tr("Note:"), dbeNote);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // OK closes the dialog only with a name; spaces alone count as empty and send the focus back
    // to the name. The trimming is for this test only, Person() returns the name as typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (dbeName->text().trimmed().isEmpty())
            dbeName->setFocus();
        else
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    SetLabelHints(this);
    SetControlHints(this);
    dbeName->setFocus();
}

// Fills the fields for an edit. It has to run before exec(), and only once, or a second attempt
// would lose the typed changes.
void TfrmVorelListPeopleAdd::SetPerson(const PeopleListEditor::TPerson &person)
{
    dbeName->setText(person.Name);
    dbeEmail->setText(person.Email);
    dbePhone->setText(person.Phone);
    dbeAddress->setPlainText(person.Address);
    dbeNote->setPlainText(person.Note);
}

// The values are matched to the members of TPerson by position: name, email, phone, address, note.
// As all five are strings, swapping two would still compile.
PeopleListEditor::TPerson TfrmVorelListPeopleAdd::Person() const
{
    return {dbeName->text(), dbeEmail->text(), dbePhone->text(), dbeAddress->toPlainText(), dbeNote->toPlainText()};
}

TfrmVorelListPeople::TfrmVorelListPeople(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FEditor(QStringLiteral("frmVorelListPeople"), vorelon, lists)
{
    setObjectName(QStringLiteral("frmVorelListPeople"));
    setWindowTitle(tr("People"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("rbEdit"));
    layout->addWidget(bar);
    const auto action = [this, bar](const char *name, const QString &caption) {
        auto *made = new QAction(caption, this);
        made->setObjectName(QLatin1String(name));
        bar->addAction(made);
        return made;
    };
    acnAdd = action("acnAdd", tr("Add Record"));
    acnEdit = action("acnEdit", tr("Edit Record"));
    acnDelete = action("acnDelete", tr("Delete Record"));
    bar->addSeparator();
    acnClose = action("acnClose", tr("Close"));

    auto *searchBox = new QGroupBox(tr("Search"), this);
    auto *searchLayout = new QHBoxLayout(searchBox);
    dbeFilterString = new QLineEdit(searchBox);
    dbeFilterString->setObjectName(QStringLiteral("dbeFilterString"));
    dbeFilterString->setPlaceholderText(tr("Search Records"));
    btnSearch = new QToolButton(searchBox);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setText(tr("search"));
    btnClear = new QToolButton(searchBox);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setText(tr("clear"));
    searchLayout->addWidget(dbeFilterString);
    searchLayout->addWidget(btnSearch);
    searchLayout->addWidget(btnClear);
    layout->addWidget(searchBox);

    // The note has no column here; it is seen only in the person dialog.
    FGrid = new PeopleGrid(FEditor.List(),
                           {{QStringLiteral("NAME"), tr("Name")},
                            {QStringLiteral("EMAIL"), tr("eMail")},
                            {QStringLiteral("PHONE"), tr("Phone")},
                            {QStringLiteral("ADDRESS"), tr("Address")}},
                           this);
    layout->addWidget(FGrid);
    resize(640, 480);

    connect(acnAdd, &QAction::triggered, this, [this] { addPerson(); });
    connect(acnEdit, &QAction::triggered, this, [this] { editPerson(); });
    // A double click takes the same path as the Edit action, including its check for an empty
    // list.
    connect(FGrid, &ListGrid::RowDoubleClicked, this, [this] { editPerson(); });
    connect(acnDelete, &QAction::triggered, this, [this] { FEditor.Delete(); });
    connect(acnClose, &QAction::triggered, this, &QDialog::reject);
    connect(dbeFilterString, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(btnSearch, &QToolButton::clicked, this, [this] { search(); });
    // Clearing runs a normal search with empty text, so the list is updated at once and not at the
    // next search.
    connect(btnClear, &QToolButton::clicked, this, [this] {
        dbeFilterString->clear();
        search();
    });
    SetLabelHints(this);
    SetControlHints(this);
}

// Common end of Enter, the search button and the clear button. The focus moves to the grid, so the
// keyboard then acts on the records and no longer on the search text.
void TfrmVorelListPeople::search()
{
    FEditor.Search(dbeFilterString->text(), dbeFilterString->placeholderText());
    FGrid->setFocus();
}

void TfrmVorelListPeople::addPerson()
{
    // Created once, outside the loop: each exec() shows the same widgets again with their
    // contents. Cancel ends the loop without adding anything.
    TfrmVorelListPeopleAdd dialog(this);
    while (dialog.exec() == QDialog::Accepted) {
        if (FEditor.Add(dialog.Person()))
            break;
    }
}

void TfrmVorelListPeople::editPerson()
{
    // There is no current person to read when the list is closed or has no rows, for example after
    // a search without a match. Active() is asked first, so a closed list is not queried further.
    if (!FEditor.List().Active() || FEditor.List().IsEmpty())
        return;
    TfrmVorelListPeopleAdd dialog(this);
    // Loaded once before the loop, so after a refused Edit() the dialog shows the typed values and
    // not the stored ones.
    dialog.SetPerson(FEditor.CurrentPerson());
    while (dialog.exec() == QDialog::Accepted) {
        if (FEditor.Edit(dialog.Person()))
            break;
    }
}
