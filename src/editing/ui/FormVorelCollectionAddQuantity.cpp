/*
 * Binds a set of labelled editors by column name to one holding row that the caller owns. The
 * binder reaches the row through a callback that reads FDataSet, so the constructor can set up the
 * bindings before there is a row, and SetDataSet supplies it later. Lists behind the combo boxes
 * are opened through the callbacks given to the binder. The expected order is construct,
 * SetDataSet, exec, and then, while the dialog still exists, ConditionText and GumConditionText.
 * Nothing is posted or cancelled here.
 */
#include "editing/ui/FormVorelCollectionAddQuantity.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "editing/ui/FieldBinder.h"
#include "framework/ui/NumberEdit.h"
#include "framework/ui/OptionalValueEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Creates a child widget and gives it its object name. setObjectName stores a QString made from
// the characters, so the name has to stay valid only for the duration of the call.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}

TfrmVorelCollectionAddQuantity::TfrmVorelCollectionAddQuantity(TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FBinder(new FieldBinder([this] { return FDataSet; }, this))
{
    setObjectName(QStringLiteral("frmVorelCollectionAddQuantity"));
    setWindowTitle(tr("Add Quantity"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    layout->addLayout(top);

    // Makes a callback that opens a list only if it is not active yet, so an open list is not
    // refreshed again. The dataset and its owner are captured by reference and must outlive this
    // dialog; the refresh method is held as a member pointer, copied into the callback.
    const auto openList = [](CachedDataSet &list, void (TDMVorelList::*refresh)(bool), TDMVorelList &owner) {
        return [&list, refresh, &owner] {
            if (!list.Active())
                (owner.*refresh)(true);
        };
    };
    dbeCondition = named<QComboBox>(this, "dbeCondition");
    // The binding covers only the key column CON_ID. The text that belongs to the key is fetched
    // by the caller through ConditionText, and the gum condition below works the same way.
    FBinder->KeyList(dbeCondition, QStringLiteral("CON_ID"), &lists.dsCondition, [&lists] { lists.SetDataSetCondition(true); });
    top->addRow(tr("Condition:"), dbeCondition);
    dbeGumCondition = named<QComboBox>(this, "dbeGumCondition");
    FBinder->KeyList(dbeGumCondition, QStringLiteral("GUM_CON_ID"), &lists.dsGumCondition,
                     [&lists] { lists.SetDataSetGumCondition(true); });
    top->addRow(tr("Gum Cond.:"), dbeGumCondition);
    auto *letter = named<QCheckBox>(this, "dbeLetter");
    letter->setText(tr("Letter"));
    FBinder->Check(letter, QStringLiteral("LETTER"), 1, 0);
    top->addRow(letter);
    auto *type = named<QComboBox>(this, "dbeType");
    FBinder->EditableList(type, QStringLiteral("STAMP_TYPE"), 150, &lists.dsType,
                          openList(lists.tabType, &TDMVorelList::SetDataSetType, lists));
    top->addRow(tr("Type:"), type);

    // Adds a captioned box to the dialog and returns the form inside it. Boxes go to the end of
    // the main layout, so the order of the calls is the order on the screen.
    const auto group = [this, layout](const QString &caption) {
        auto *box = new QGroupBox(caption, this);
        auto *form = new QFormLayout(box);
        layout->addWidget(box);
        return form;
    };
    QFormLayout *quantity = group(tr("Quantity"));
    const QList<QPair<const char *, QString>> quantities{{"QUANTITY_HAVE", tr("Have:")},
                                                         {"QUANTITY_WISH", tr("Wish:")},
                                                         {"QUANTITY_TRADE", tr("Trade:")},
                                                         {"QUANTITY_SELL", tr("Sell:")}};
    for (const auto &[field, caption] : quantities) {
        // The object name is "dbe" plus the column, for example dbeQUANTITY_HAVE. The temporary
        // QByteArray lives until the end of this statement, long enough for named() to copy the
        // characters.
        auto *edit = named<QLineEdit>(this, (QByteArray("dbe") + field).constData());
        FBinder->Number(edit, QLatin1String(field), 9);
        quantity->addRow(caption, edit);
    }
    // Adds one money row to the given form, named after its column in the same way as the
    // quantities, so VALUE_SELL becomes dbeVALUE_SELL.
    const auto value = [this](QFormLayout *form, const char *field, const QString &caption) {
        auto *edit = named<NumberEdit>(this, (QByteArray("dbe") + field).constData());
        FBinder->Money(edit, QLatin1String(field));
        form->addRow(caption, edit);
    };
    value(quantity, "VALUE_SELL", tr("Sell Value:"));
    QFormLayout *catalog = group(tr("Catalog"));
    value(catalog, "VALUE_CATALOG", tr("Value:"));
    value(catalog, "VALUE_CATALOG_2", tr("Value 2:"));
    QFormLayout *worth = group(tr("Value"));
    value(worth, "VALUE_PRICE", tr("Price:"));
    value(worth, "VALUE_ESTIMATE_VALUE", tr("Est. Value:"));

    QFormLayout *postmark = group(tr("Postmark"));
    auto *fdc = named<QCheckBox>(this, "dbeFDC");
    fdc->setText(tr("First Day Cover (FDC)"));
    // This column is bound with the pair -1 and 0, while LETTER above uses 1 and 0. The pair
    // belongs to the column, so the two calls cannot share one convention.
    FBinder->Check(fdc, QStringLiteral("FDC"), -1, 0);
    postmark->addRow(fdc);
    auto *mark = named<QComboBox>(this, "dbePostmark");
    FBinder->EditableList(mark, QStringLiteral("POSTMARK"), 150, &lists.dsPostmark,
                          openList(lists.tabPostmark, &TDMVorelList::SetDataSetPostmark, lists));
    postmark->addRow(tr("Postmark:"), mark);
    auto *city = named<QComboBox>(this, "dbePostmarkCity");
    FBinder->EditableList(city, QStringLiteral("POSTMARK_CITY"), 150, &lists.dsPostmarkCity,
                          openList(lists.tabPostmarkCity, &TDMVorelList::SetDataSetPostmarkCity, lists));
    postmark->addRow(tr("City:"), city);
    // Built directly because named() passes only a parent, and this editor's constructor also
    // needs the kind of value.
    auto *date = new OptionalValueEdit(OptionalValueEdit::Date, this);
    date->setObjectName(QStringLiteral("dbePostmarkDate"));
    FBinder->Date(date, QStringLiteral("POSTMARK_DATE"));
    postmark->addRow(tr("Date:"), date);

    QFormLayout *album = group(tr("Album"));
    auto *albumName = named<QComboBox>(this, "dbeAlbum");
    FBinder->EditableList(albumName, QStringLiteral("LOCATION_ALBUM"), 100, &lists.dsAlbum,
                          openList(lists.tabAlbum, &TDMVorelList::SetDataSetAlbum, lists));
    album->addRow(tr("Album:"), albumName);
    auto *page = named<QLineEdit>(this, "dbeAlbumPage");
    FBinder->Text(page, QStringLiteral("LOCATION_ALBUM_PAGE"), 50);
    album->addRow(tr("Page:"), page);
    auto *location = named<QComboBox>(this, "dbeLocation");
    FBinder->EditableList(location, QStringLiteral("LOCATION1"), 100, &lists.dsLocation1,
                          openList(lists.tabLocation1, &TDMVorelList::SetDataSetLocation1, lists));
    album->addRow(tr("Location:"), location);

    auto *note = named<QPlainTextEdit>(this, "dbeNote");
    FBinder->Memo(note, QStringLiteral("NOTE"), 4000);
    auto *noteForm = new QFormLayout;
    noteForm->addRow(tr("Note:"), note);
    layout->addLayout(noteForm);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this, date] {
        // Enter can trigger OK while the cursor is still in an editor. Moving the focus first
        // makes that editor finish its entry, so the refusal asked for next is about the text just
        // typed.
        focusNextChild();
        // A date just refused keeps the dialog open, the word in view.
        if (date->TakeRefusal())
            date->setFocus();
        else
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Points the dialog at the caller's row and fills the editors from it. A null dataset is accepted
// and gives the "Add Quantity" title.
void TfrmVorelCollectionAddQuantity::SetDataSet(CachedDataSet *dataSet)
{
    FDataSet = dataSet;
    // A stored holding opened for a change is not added.
    setWindowTitle(dataSet && dataSet->State() == dsEdit ? tr("Edit Quantity") : tr("Add Quantity"));
    // Must follow the assignment of FDataSet, because the binder asks for the dataset through the
    // callback and would otherwise refresh from the previous one.
    FBinder->Refresh();
    dbeCondition->setFocus();
}

// Reads the box and not the dataset, so it gives what is displayed at the time of the call, and
// works only while the dialog exists.
QString TfrmVorelCollectionAddQuantity::ConditionText() const
{
    return dbeCondition->currentText();
}

QString TfrmVorelCollectionAddQuantity::GumConditionText() const
{
    return dbeGumCondition->currentText();
}
