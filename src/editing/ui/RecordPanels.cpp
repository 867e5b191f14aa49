/*
 * Builds the panels on which a record's own columns are edited: the main fields on top, the
 * additional details in a grid, and the notes with the web links. Each constructor creates its
 * editors, hands them to the FieldBinder with a column name and, for typed input, a length limit,
 * and then places them beside a caption from LiveTexts. Record values are not kept here; they pass
 * between editor and column through the binder. Pick lists come from TDMVorelList, whose datasets
 * are opened from callbacks given to the binder. After construction the panels only answer for the
 * chosen country, the user-defined captions and the lock on one number field.
 */
#include "editing/ui/RecordPanels.h"

#include "database/DataModuleVorelList.h"
#include "framework/WebLink.h"
#include "editing/ui/FieldBinder.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/LiveTexts.h"
#include "framework/ui/OptionalValueEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <type_traits>

namespace {

using Refresh = void (TDMVorelList::*)(bool);

// The parent owns the new widget through Qt's object tree, so the callers here never delete what
// they get back.
template <typename T>
T *named(QWidget *parent, const QString &name)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// An editable list box over the distinct values of a column, read on first use.
QComboBox *valueList(QWidget *parent, FieldBinder &binder, TDMVorelList &lists, const QString &name,
                     const QString &field, int maxLength, DataSetTableModel &model, CachedDataSet &list,
                     Refresh refresh)
{
    auto *box = named<QComboBox>(parent, name);
    // The callback holds lists and list by reference, so both must outlive the box. The list
    // passed must be the dataset that refresh opens: Active() is tested on it, and a mismatched
    // pair would either skip the read or repeat it.
    binder.EditableList(box, field, maxLength, &model, [&lists, &list, refresh] {
        if (!list.Active())
            (lists.*refresh)(true);
    });
    return box;
}

// A form row whose label follows the language; a single field is its buddy.
template <typename Field>
void captionedRow(QFormLayout *form, LiveTexts *texts, const char *source, Field *field)
{
    // The label takes the form's parent widget as its own, so the layout must already be installed
    // on a widget when a row is added.
    auto *label = texts->New<QLabel>(form->parentWidget(), source);
    // A row may also be a layout, such as an edit with a button beside it. setBuddy() accepts
    // widgets only, so without the compile-time test those calls would not build.
    if constexpr (std::is_base_of_v<QWidget, Field>)
        label->setBuddy(field);
    form->addRow(label, field);
}

// Uses the first letter upper-cased when the edit is left.
void upperFirstOnExit(QLineEdit *edit)
{
    // Runs on Enter or when focus leaves the edit. Only the very first character counts: "red
    // rose" becomes "Red rose", while text with a leading space keeps its letters as typed. The
    // emptiness test also keeps at(0) from reading past the end.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QString text = edit->text();
        if (text.trimmed().isEmpty() || text.at(0).isUpper())
            return;
        edit->setText(text.at(0).toUpper() + text.mid(1));
        // setText() does not emit textEdited, which Qt reserves for user input, so it is raised by
        // hand for listeners that follow typing.
        emit edit->textEdited(edit->text());
    });
}

}

// Rows appear in the order they are added, and the editors are created in that same order, which
// is also Qt's default Tab order. Moving a row therefore moves its place in the Tab sequence too.
RecordTopPanel::RecordTopPanel(FieldBinder &binder, TDMVorelList &lists, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTop"));
    auto *form = new QFormLayout(this);
    auto *texts = new LiveTexts(this);
    const auto row = [form, texts](const char *source, auto *field) { captionedRow(form, texts, source, field); };
    auto *name = named<QLineEdit>(this, QStringLiteral("dbeName"));
    binder.Text(name, QStringLiteral("NAME"), 200);
    upperFirstOnExit(name);
    row(QT_TR_NOOP("Name:"), name);

    FCountry = named<QComboBox>(this, QStringLiteral("dbeCountry"));
    // The record holds the country's key in COU_ID, not its name. Unlike valueList, this callback
    // goes straight to SetDataSetCountry(true) without testing whether the dataset is active.
    binder.KeyList(FCountry, QStringLiteral("COU_ID"), &lists.dsCountry, [&lists] { lists.SetDataSetCountry(true); });
    auto *countryRow = new QHBoxLayout;
    countryRow->addWidget(FCountry, 1);
    auto *countryEditor = named<QToolButton>(this, QStringLiteral("btnCountryList"));
    countryEditor->setText(QStringLiteral("…"));
    countryRow->addWidget(countryEditor);
    row(QT_TR_NOOP("Country:"), countryRow);

    auto *year = named<QLineEdit>(this, QStringLiteral("dbeIssuedYear"));
    // ISSUED_YEAR has a second editor on the additional page, dbeIssuedYear2, with the same limit
    // of 4. A change to the limit belongs in both places.
    binder.Number(year, QStringLiteral("ISSUED_YEAR"), 4);
    row(QT_TR_NOOP("Year of Issue:"), year);
    auto *denomination = named<QLineEdit>(this, QStringLiteral("dbeDenomination"));
    binder.Text(denomination, QStringLiteral("DENOMINATION"), 150);
    row(QT_TR_NOOP("Denomination:"), denomination);
    QComboBox *series = valueList(this, binder, lists, QStringLiteral("dbeSeries"), QStringLiteral("SERIES"), 200,
                                  lists.dsSeries, lists.tabSeries, &TDMVorelList::SetDataSetSeries);
    // lineEdit() is null for a box that is not editable, so this has to follow valueList, which
    // sets the box up through EditableList.
    upperFirstOnExit(series->lineEdit());
    row(QT_TR_NOOP("Series:"), series);
    row(QT_TR_NOOP("Color:"), valueList(this, binder, lists, QStringLiteral("dbeColor"), QStringLiteral("COLOR"), 150,
                                        lists.dsColor, lists.tabColor, &TDMVorelList::SetDataSetColor));
    row(QT_TR_NOOP("Emission:"), valueList(this, binder, lists, QStringLiteral("dbeEmission"), QStringLiteral("EMISSION"),
                                           150, lists.dsEmission, lists.tabEmission, &TDMVorelList::SetDataSetEmission));
    row(QT_TR_NOOP("Format:"), valueList(this, binder, lists, QStringLiteral("dbeFormat"), QStringLiteral("FORMAT"), 150,
                                         lists.dsFormat, lists.tabFormat, &TDMVorelList::SetDataSetFormat));
    row(QT_TR_NOOP("Subformat:"), valueList(this, binder, lists, QStringLiteral("dbeSubformat"), QStringLiteral("SUBFORMAT"),
                                            150, lists.dsSubformat, lists.tabSubformat, &TDMVorelList::SetDataSetSubformat));
    auto *printRun = named<QLineEdit>(this, QStringLiteral("dbePrintRun"));
    binder.Number(printRun, QStringLiteral("PRINT_RUN"), 18);
    row(QT_TR_NOOP("Print Run:"), printRun);
}

// With no entry chosen the index is -1 and the result is empty. The test matters if the box is
// editable, where currentText() returns whatever is typed, even when it belongs to no entry.
QString RecordTopPanel::CountryText() const
{
    return FCountry->currentIndex() < 0 ? QStringLiteral("") : FCountry->currentText();
}

// Fills a grid whose columns work in pairs, label then editor, twelve rows to a pair. The sequence
// of add calls alone decides the positions: "Overprint Type:" lands in row 11 of the first pair,
// "Printing Type:" opens the second at column 2, and "Colnect No.:" opens the third at column 4.
// Inserting a field shifts all that follow.
RecordAdditionalPage::RecordAdditionalPage(FieldBinder &binder, TDMVorelList &lists, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsAdditional"));
    auto *grid = new QGridLayout(this);
    auto *texts = new LiveTexts(this);
    int row = 0;
    int column = 0;
    // Returns the label so that the caller can keep it. A null caption leaves the label blank and
    // unknown to LiveTexts; those labels are collected in FCustomLabels and get their text from
    // SetCustomFieldCaptions.
    const auto add = [&](const char *caption, QWidget *editor) {
        auto *label = new QLabel(this);
        if (caption)
            texts->Text(label, caption);
        label->setBuddy(editor);
        grid->addWidget(label, row, column);
        grid->addWidget(editor, row, column + 1);
        // Moves on to the next pair after row 11: row goes back to 0 and column rises by 2, past
        // both the label and the editor.
        if (++row == 12) {
            row = 0;
            column += 2;
        }
        return label;
    };
    const auto number = [&](const char *name, const char *field, int digits) {
        auto *edit = named<QLineEdit>(this, QLatin1String(name));
        binder.Number(edit, QLatin1String(field), digits);
        return edit;
    };
    const auto text = [&](const char *name, const char *field, int maxLength) {
        auto *edit = named<QLineEdit>(this, QLatin1String(name));
        binder.Text(edit, QLatin1String(field), maxLength);
        return edit;
    };
    const auto date = [&](const char *name, const char *field) {
        // Built directly because its constructor takes the kind of value before the parent, which
        // named() cannot pass.
        auto *edit = new OptionalValueEdit(OptionalValueEdit::Date, this);
        edit->setObjectName(QLatin1String(name));
        binder.Date(edit, QLatin1String(field));
        return edit;
    };
    const auto list = [&](const char *name, const char *field, int maxLength, DataSetTableModel &model,
                          CachedDataSet &values, Refresh refresh) {
        return valueList(this, binder, lists, QLatin1String(name), QLatin1String(field), maxLength, model, values, refresh);
    };
    add(QT_TR_NOOP("Year of Issue:"), number("dbeIssuedYear2", "ISSUED_YEAR", 4));
    add(QT_TR_NOOP("Year of Expiry:"), number("dbeExpiryYear", "EXPIRY_YEAR", 4));
    add(QT_TR_NOOP("Date of Issue:"), date("dbeIssuedDate", "ISSUED_DATE"));
    add(QT_TR_NOOP("Date of Expiry:"), date("dbeExpiryDate", "EXPIRY_DATE"));
    add(QT_TR_NOOP("Issued By:"), list("dbeIssuedBy", "ISSUED_BY", 150, lists.dsIssuedBy, lists.tabIssuedBy, &TDMVorelList::SetDataSetIssuedBy));
    add(QT_TR_NOOP("Perforation:"), list("dbePerforation", "PERFORATION", 150, lists.dsPerforation, lists.tabPerforation,
                                 &TDMVorelList::SetDataSetPerforation));
    add(QT_TR_NOOP("Size:"), list("dbeSize", "SIZE", 50, lists.dsSize, lists.tabSize, &TDMVorelList::SetDataSetSize));
    add(QT_TR_NOOP("Shape:"), list("dbeShape", "SHAPE", 50, lists.dsShape, lists.tabShape, &TDMVorelList::SetDataSetShape));
    add(QT_TR_NOOP("Material:"), list("dbeMaterial", "MATERIAL", 50, lists.dsMaterial, lists.tabMaterial, &TDMVorelList::SetDataSetMaterial));
    auto *watermark = named<QCheckBox>(this, QStringLiteral("dbeWatermarked"));
    texts->Text(watermark, QT_TR_NOOP("Watermark"));
    binder.Check(watermark, QStringLiteral("WATERMARKED"), -1, 0);
    auto *overprint = named<QCheckBox>(this, QStringLiteral("dbeOverprint"));
    texts->Text(overprint, QT_TR_NOOP("Overprint"));
    binder.Check(overprint, QStringLiteral("OVERPRINT"), -1, 0);
    grid->addWidget(watermark, row, column);
    // The tick boxes carry their own text, so they share one row, one in the label cell and one in
    // the editor cell. Here row goes from 9 to 10 without the wrap test in add. This pair must not
    // become the twelfth row, or row would reach 12 unnoticed and the column would run on.
    grid->addWidget(overprint, row++, column + 1);
    add(QT_TR_NOOP("Watermark Type:"), list("dbeWatermarkType", "WATERMARK_TYPE", 100, lists.dsWatermarkType,
                                    lists.tabWatermarkType, &TDMVorelList::SetDataSetWatermarkType));
    add(QT_TR_NOOP("Overprint Type:"), list("dbeOverprintType", "OVERPRINT_TYPE", 100, lists.dsOverprintType,
                                    lists.tabOverprintType, &TDMVorelList::SetDataSetOverprintType));
    add(QT_TR_NOOP("Printing Type:"), list("dbePrintingType", "PRINTING_TYPE", 100, lists.dsPrintingType, lists.tabPrintingType,
                                   &TDMVorelList::SetDataSetPrintingType));
    add(QT_TR_NOOP("Printed By:"), list("dbePrintingBy", "PRINTING_BY", 150, lists.dsPrintingBy, lists.tabPrintingBy,
                                &TDMVorelList::SetDataSetPrintingBy));
    const QList<QPair<const char *, const char *>> catalogues{
        {QT_TR_NOOP("Michel:"), "MICHEL_NUMBER"},      {QT_TR_NOOP("Stanley G.:"), "STANLEY_GIBBONS_NUMBER"},
        {QT_TR_NOOP("Scott:"), "SCOTT_NUMBER"},        {QT_TR_NOOP("Yvert et Tellier:"), "YVERT_ET_TELLIER_NUMBER"},
        {QT_TR_NOOP("AFA:"), "AFA_NUMBER"},            {QT_TR_NOOP("WADP (WNS):"), "WADP_WNS_NUMBER"}};
    // The object name is made from the column, for example "dbeMICHEL_NUMBER". The temporary byte
    // array lives until the whole add call ends, long enough for the name to be copied into a
    // QString.
    for (const auto &[caption, field] : catalogues)
        add(caption, text((QByteArray("dbe") + field).constData(), field, 20));
    // The order in which labels enter FCustomLabels is a contract with SetCustomFieldCaptions,
    // which pairs them by index: both catalogue numbers first, then the three custom fields.
    FCustomLabels << add(nullptr, text("dbeCatalogNumber", "CATALOG_NUMBER", 20));
    FCustomLabels << add(nullptr, text("dbeCatalogNumber2", "CATALOG_NUMBER_2", 20));
    QLineEdit *autoIndex = text("dbeIndexAuto", "INDEX_AUTO_SHOW", 30);
    autoIndex->setReadOnly(true);
    add(QT_TR_NOOP("Auto Index:"), autoIndex);
    add(QT_TR_NOOP("Custom Index:"), text("dbeIndexCustom", "INDEX_CUSTOM", 30));
    FColnectNumber = named<QLineEdit>(this, QStringLiteral("dbeUniqueNumber"));
    binder.Number(FColnectNumber, QStringLiteral("UNIQUE_NUMBER"), 9);
    // The add helper takes a widget, not a layout, so the edit and its button sit in a container.
    // Its margins are zero to keep the edit in line with the other editors in the column.
    auto *colnectRow = new QWidget(this);
    auto *colnectLayout = new QHBoxLayout(colnectRow);
    colnectLayout->setContentsMargins(0, 0, 0, 0);
    colnectLayout->addWidget(FColnectNumber, 1);
    auto *unlock = named<QToolButton>(colnectRow, QStringLiteral("btnUniqueNumberLock"));
    unlock->setText(QStringLiteral("…"));
    connect(unlock, &QToolButton::clicked, this, &RecordAdditionalPage::ToggleColnectNumberLock);
    colnectLayout->addWidget(unlock);
    add(QT_TR_NOOP("Colnect No.:"), colnectRow);
    add(QT_TR_NOOP("Group:"), list("dbeGroupName", "GROUP_NAME", 100, lists.dsGroup, lists.tabGroup, &TDMVorelList::SetDataSetGroupName));
    FCustomLabels << add(nullptr, text("dbeCustom1", "CUSTOM1", 50));
    FCustomLabels << add(nullptr, text("dbeCustom2", "CUSTOM2", 50));
    FCustomLabels << add(nullptr, list("dbeCustom3", "CUSTOM3", 100, lists.dsCustom3, lists.tabCustom3,
                                         &TDMVorelList::SetDataSetCustom3));
    // Registered once all five labels are in FCustomLabels, since the callback captions just those
    // it finds there.
    texts->Add([this] { SetCustomFieldCaptions(); });
    LockColnectNumber();
}

// A name from the settings wins over the translated default once trimmed: " Dealer " gives
// "Dealer:", and a blank name gives "Catalog:" for the first label. Settings are read afresh on
// each call, so calling again picks up renamed fields. The captions list needs at least as many
// entries as FCustomLabels, because at(i) does no fallback.
void RecordAdditionalPage::SetCustomFieldCaptions()
{
    const QList<QPair<QString, QString>> captions{{Settings.RenameCatalog, tr("Catalog")},
                                                  {Settings.RenameCatalog2, tr("Catalog 2")},
                                                  {Settings.RenameCustom1, tr("Custom 1")},
                                                  {Settings.RenameCustom2, tr("Custom 2")},
                                                  {Settings.RenameCustom3, tr("Custom 3")}};
    for (int i = 0; i < FCustomLabels.size(); ++i) {
        const QString own = captions.at(i).first.trimmed();
        FCustomLabels.at(i)->setText((own.isEmpty() ? captions.at(i).second : own) + QLatin1Char(':'));
    }
}

// Safe to repeat, as it sets the state instead of flipping it and shows no message. The
// constructor uses it so that the page starts locked.
void RecordAdditionalPage::LockColnectNumber()
{
    FColnectNumber->setReadOnly(true);
}

// The read-only flag of the edit is itself the lock state, so there is no second flag to keep in
// step. Locking again is silent. Unlocking first shows a notice if a number is present, but the
// notice offers no way to decline: the field opens afterwards in either case.
void RecordAdditionalPage::ToggleColnectNumberLock()
{
    if (!FColnectNumber->isReadOnly()) {
        FColnectNumber->setReadOnly(true);
        return;
    }
    if (!FColnectNumber->text().trimmed().isEmpty())
        UserPrompt::current().showInformation(tr("Changing Colnect No. will affect the link to Colnect page."));
    FColnectNumber->setReadOnly(false);
}

RecordNotesPage::RecordNotesPage(FieldBinder &binder, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsNotesLinks"));
    auto *form = new QFormLayout(this);
    auto *texts = new LiveTexts(this);
    const auto row = [form, texts](const char *source, auto *field) { captionedRow(form, texts, source, field); };
    // The tuples hold plain string pointers, and QT_TR_NOOP only marks the caption for
    // translation. The untranslated source goes to LiveTexts, which needs it to follow a change of
    // language.
    for (const auto &[name, field, source] : {std::tuple{"dbeDescription", "DESCRIPTION", QT_TR_NOOP("Description:")},
                                               std::tuple{"dbeNote", "NOTE", QT_TR_NOOP("Note:")}}) {
        auto *memo = named<QPlainTextEdit>(this, QLatin1String(name));
        binder.Memo(memo, QLatin1String(field), 4000);
        row(source, memo);
    }
    for (const auto &[name, field, source] : {std::tuple{"dbeWebLink1", "WEB_LINK1", QT_TR_NOOP("Web link 1:")},
                                               std::tuple{"dbeWebLink2", "WEB_LINK2", QT_TR_NOOP("Web link 2:")}}) {
        auto *edit = named<QLineEdit>(this, QLatin1String(name));
        binder.Text(edit, QLatin1String(field), 32767);
        auto *open = named<QToolButton>(this, QLatin1String(name) + QStringLiteral("Open"));
        open->setText(QStringLiteral("…"));
        // Works on the text now in the edit, whether or not it has been stored. Blank text does
        // nothing; text for which WebLinkUrl yields no URL brings a warning and is not passed to
        // the desktop.
        connect(open, &QToolButton::clicked, this, [edit] {
            if (edit->text().trimmed().isEmpty())
                return;
            const std::optional<QUrl> url = WebLinkUrl(edit->text());
            if (url)
                QDesktopServices::openUrl(*url);
            else
                UserPrompt::current().showWarning(tr("Only web (http, https) and e-mail (mailto) links are opened."));
        });
        auto *links = new QHBoxLayout;
        links->addWidget(edit, 1);
        links->addWidget(open);
        row(source, links);
    }
}
