/*
 * Implements one trade form that serves both purchases and sales, with a prefix choosing the
 * columns, the object names and the captions. Editors write to the caller's row through the
 * binder, whose Written hook recalculates the sum when quantity or value changes. The caller
 * constructs the dialog, calls SetDataSet, runs it, and then posts or cancels the row. OK is held
 * back while a date has just been refused or the listed editors are blank.
 */
#include "editing/ui/FormVorelCollectionAddTrade.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "collection/TradeSums.h"
#include "editing/ui/FieldBinder.h"
#include "editing/ui/FormVorelListCondition.h"
#include "editing/ui/FormVorelListPeople.h"
#include "framework/ui/NumberEdit.h"
#include "framework/ui/OptionalValueEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TradeDialog::TradeDialog(const QString &prefix, TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FPrefix(prefix), FBinder(new FieldBinder([this] { return FDataSet; }, this))
{
    // Anything other than PURCHASE is treated as a sale for names and captions, while the columns
    // are built from the prefix exactly as given.
    const bool purchase = prefix == QLatin1String("PURCHASE");
    setObjectName(purchase ? QStringLiteral("frmVorelCollectionAddPurchase") : QStringLiteral("frmVorelCollectionAddSale"));
    setWindowTitle(purchase ? tr("Add Purchase") : tr("Add Sale"));
    auto *layout = new QVBoxLayout(this);
    labMultiAdd = new QLabel(this);
    labMultiAdd->setObjectName(QStringLiteral("labMultiAdd"));
    labMultiAdd->hide();
    layout->addWidget(labMultiAdd);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Joins prefix and suffix, so "_DATE" becomes PURCHASE_DATE or SALE_DATE. It refers to the
    // constructor's parameter and is used only here; closures that live longer use the member
    // FPrefix.
    const auto field = [&prefix](const char *suffix) { return prefix + QLatin1String(suffix); };

    auto *date = new OptionalValueEdit(OptionalValueEdit::Date, this);
    date->setObjectName(QStringLiteral("dbeDate"));
    FBinder->Date(date, field("_DATE"));
    form->addRow(tr("Date:"), date);
    FDate = date;
    auto *quantity = new QLineEdit(this);
    quantity->setObjectName(QStringLiteral("dbeQuantity"));
    FBinder->Number(quantity, field("_QUANTITY"), 9);
    form->addRow(tr("Quantity:"), quantity);
    auto *value = new NumberEdit(this);
    value->setObjectName(QStringLiteral("dbeValue"));
    FBinder->Money(value, field("_VALUE"));
    form->addRow(tr("Value:"), value);
    auto *sum = new NumberEdit(this);
    sum->setObjectName(QStringLiteral("dbeSum"));
    // The user cannot type here, because updateSum fills the column from quantity and value.
    sum->setReadOnly(true);
    FBinder->Money(sum, field("_SUM"));
    form->addRow(tr("Sum:"), sum);

    auto *person = new QComboBox(this);
    person->setObjectName(purchase ? QStringLiteral("dbePurchasedFromName") : QStringLiteral("dbeSoldToName"));
    // The column is PEO_ID for both kinds of trade; only the caption and the object name tell
    // buyer from seller.
    FBinder->KeyList(person, QStringLiteral("PEO_ID"), &lists.dsPeople, [&lists] { lists.SetDataSetPeople(true); });
    addListRow(form, purchase ? tr("Purchased From:") : tr("Sold To:"), person, "btnPeople", QStringLiteral("PEO_ID"),
               [this, &vorelon, &lists] {
                   TfrmVorelListPeople editor(vorelon, lists, this);
                   editor.exec();
               });
    auto *condition = new QComboBox(this);
    condition->setObjectName(QStringLiteral("dbeCondition"));
    FBinder->KeyList(condition, QStringLiteral("CON_ID"), &lists.dsCondition, [&lists] { lists.SetDataSetCondition(true); });
    addListRow(form, tr("Condition:"), condition, "btnCondition", QStringLiteral("CON_ID"), [this, &vorelon, &lists] {
        TfrmVorelListCondition editor(vorelon, lists, this);
        editor.exec();
    });
    auto *note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("dbeNote"));
    FBinder->Memo(note, QStringLiteral("NOTE"), 4000);
    form->addRow(tr("Note:"), note);
    // The editors that anyText looks at. The condition box is not among them, so choosing only a
    // condition does not count as an entry.
    FEditors = {date, quantity, value, sum, person, note};

    // Reacts to the two factors only. Writing the sum does not match either name and so cannot
    // start another calculation.
    FBinder->Written = [this](const QString &written) {
        if (written == FPrefix + QStringLiteral("_QUANTITY") || written == FPrefix + QStringLiteral("_VALUE"))
            updateSum();
    };
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this, date] {
        // Takes the focus off the current editor so that it finishes its entry before the date and
        // the texts are checked. This matters when Enter triggers OK from inside a field.
        focusNextChild();
        // A date just refused keeps the dialog open, the word in view.
        if (date->TakeRefusal())
            FDate->setFocus();
        else if (anyText())
            accept();
        else
            FDate->setFocus();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Adds a combo box with a "..." button that opens the editor of the list behind it.
void TradeDialog::addListRow(QFormLayout *form, const QString &caption, QComboBox *box, const char *buttonName,
                             const QString &field, std::function<void()> openEditor)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box, 1);
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(buttonName));
    button->setText(QStringLiteral("..."));
    row->addWidget(button);
    form->addRow(caption, row);
    // Field name and opener are held by value, as the click comes long after this method has
    // returned. The openers passed in run modally, so the refresh follows the closing of the list
    // editor and lets the box pick up what was changed there.
    connect(button, &QToolButton::clicked, this, [this, field, open = std::move(openEditor)] {
        open();
        FBinder->Refresh(field);
    });
}

// The dataset is set before the refresh, because the binder reads FDataSet through its callback.
void TradeDialog::SetDataSet(CachedDataSet *dataSet)
{
    FDataSet = dataSet;
    FBinder->Refresh();
    FDate->setFocus();
}

// Recalculates the sum from the values already in the row, not from the texts on the screen. The
// sum is written straight to the dataset, past the binder, so its box has to be refreshed
// separately. Before SetDataSet there is no row and nothing happens.
void TradeDialog::updateSum()
{
    if (!FDataSet)
        return;
    FDataSet->SetValue(FPrefix + QStringLiteral("_SUM"),
                       TradeSum(FDataSet->Value(FPrefix + QStringLiteral("_QUANTITY")),
                                FDataSet->Value(FPrefix + QStringLiteral("_VALUE"))));
    FBinder->Refresh(FPrefix + QStringLiteral("_SUM"));
}

// Tells whether at least one listed editor holds more than white space. A widget that is none of
// the three types tested leaves the text empty and so does not count.
bool TradeDialog::anyText() const
{
    for (const QWidget *editor : FEditors) {
        QString text;
        if (const auto *line = qobject_cast<const QLineEdit *>(editor))
            text = line->text();
        else if (const auto *box = qobject_cast<const QComboBox *>(editor))
            text = box->currentText();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(editor))
            text = memo->toPlainText();
        if (!text.trimmed().isEmpty())
            return true;
    }
    return false;
}

TfrmVorelCollectionAddPurchase::TfrmVorelCollectionAddPurchase(TDMVorelon &vorelon, TDMVorelList &lists,
                                                               QWidget *parent)
    : TradeDialog(QStringLiteral("PURCHASE"), vorelon, lists, parent)
{
}

// The prefix makes the shared form work on SALE_DATE, SALE_QUANTITY, SALE_VALUE and SALE_SUM.
TfrmVorelCollectionAddSale::TfrmVorelCollectionAddSale(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : TradeDialog(QStringLiteral("SALE"), vorelon, lists, parent)
{
}
