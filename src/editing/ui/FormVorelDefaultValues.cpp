/*
 * Builds a two-page dialog of column editors and moves their texts to and from a
 * DefaultValuesStore. The constructor runs build() before load(), because load() finds its targets
 * by walking the widgets that build() has tagged with dynamic properties for column and value
 * kind. save() walks the same widgets, turns each into a stored text and hands the whole set to
 * the store in one call, so a value that does not read stops the save before anything is written.
 * The value lists, except the countries, are read when their box is first used.
 */
#include "editing/ui/FormVorelDefaultValues.h"

#include "database/CachedDataSet.h"
#include "database/DataModuleVorelList.h"
#include "framework/DateFunctions.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/UserValueCombos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The column an editor stands for. editors() takes the widgets under pgcMain that have this
// property, so a field placed without it would be neither loaded, saved nor cleared.
const char *const kHint = "Hint";
// How an editor's text is read: as typed, as a whole number, as a date.
const char *const kKind = "ValueKind";
// A box whose value must be one of its list.
const char *const kFixedList = "FixedList";
enum TValueKind { Plain, Number, Date };

// The text of a plain, number or date editor in the stored form; false when
// it does not read.
bool storedText(const QString &shown, int kind, QString &stored)
{
    const QString text = shown.trimmed();
    // Set before any check, so plain text returns trimmed. An empty number or date is valid too
    // and is stored as empty text.
    stored = text;
    if (text.isEmpty() || kind == Plain)
        return true;
    if (kind == Number) {
        bool ok = false;
        // Read by the default locale: where the comma groups thousands, "1,500" gives 1500. "12.5"
        // is no whole number and returns false.
        const qlonglong value = QLocale().toLongLong(text, &ok);
        if (ok)
            stored = DefaultValuesStore::NumberText(value);
        return ok;
    }
    // The locale's short format with a long year is tried first and wins when both readings are
    // possible; a date typed in the stored form is taken as well.
    QDate date = QLocale().toDate(text, ShortDateFormatLongYear());
    if (!date.isValid())
        date = DefaultValuesStore::DateFromText(text);
    if (date.isValid())
        stored = DefaultValuesStore::DateText(date);
    return date.isValid();
}

// The way back from storedText(). A stored text that does not read as its kind is returned as it
// is, so the user sees what is stored instead of a zero or an empty field.
QString shownText(const QString &stored, int kind)
{
    if (kind == Number) {
        bool ok = false;
        const qlonglong value = stored.trimmed().toLongLong(&ok);
        return ok ? QLocale().toString(value) : stored;
    }
    if (kind == Date) {
        const QDate date = DefaultValuesStore::DateFromText(stored);
        return date.isValid() ? QLocale().toString(date, ShortDateFormatLongYear()) : stored;
    }
    return stored;
}

// Caption of a field that can be renamed in the settings. The setting gets a colon added: " Shelf
// " becomes "Shelf:". A blank setting keeps the caption, which brings its own colon.
QString renamed(const QString &setting, const QString &caption)
{
    return setting.trimmed().isEmpty() ? caption : setting.trimmed() + QLatin1Char(':');
}

// Opens a value list the first time its box is entered or clicked, keeping
// the text the box showed.
class OpenOnDemand : public QObject {
public:
    // The box is the parent and deletes this filter along with itself. The list is held by
    // reference and must outlive the box.
    OpenOnDemand(QComboBox *box, CachedDataSet &list, const QString &column, std::function<void()> open)
        : QObject(box), FBox(box), FList(list), FColumn(column), FOpen(std::move(open))
    {
        box->installEventFilter(this);
    }

    // Fills the box before it handles its first focus, mouse press or key. Returning false passes
    // the event on, so the same click can already open the filled list.
    bool eventFilter(QObject *, QEvent *event) override
    {
        const auto type = event->type();
        if ((type == QEvent::FocusIn || type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && !FFilled)
            fill();
        return false;
    }

    void Fill()
    {
        if (!FFilled)
            fill();
    }

    void fill()
    {
        // Set before the list is opened, so events that arrive while FOpen() or addItem() runs do
        // not start a second fill. It stays set even when the list yields nothing.
        FFilled = true;
        // The first item added to an empty box becomes the current one and replaces the edit text,
        // so the text is kept here and put back at the end.
        const QString shown = FBox->currentText();
        if (!FList.Active())
            FOpen();
        const int field = FList.FieldIndex(FColumn);
        // With a negative field index the loop ends at once and the box keeps the items it has.
        for (int row = 0; field >= 0 && row < FList.RecordCount(); ++row) {
            const QString value = FList.ValueAt(row, field).toString();
            // Compared with case, so "Red" and "red" both get an item, while a second "Red" is
            // left out.
            if (FBox->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                FBox->addItem(value);
        }
        FBox->setCurrentText(shown);
    }

private:
    QComboBox *FBox;
    CachedDataSet &FList;
    QString FColumn;
    std::function<void()> FOpen;
    bool FFilled = false;
};

} // namespace

TfrmVorelDefaultValues::TfrmVorelDefaultValues(TDMVorelon &vorelon, TDMVorelList &lists, QWidget *parent)
    : QDialog(parent), FStore(QStringLiteral("frmVorelDefaultValues"), vorelon)
{
    setObjectName(QStringLiteral("frmVorelDefaultValues"));
    setWindowTitle(tr("Default Values"));
    build(lists);
    load();
    SetLabelHints(this);
    SetControlHints(this);
}

void TfrmVorelDefaultValues::build(TDMVorelList &lists)
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("rbEdit"));
    layout->addWidget(bar);
    acnSave = bar->addAction(tr("Save and Close"));
    acnSave->setObjectName(QStringLiteral("acnSave"));
    acnCancel = bar->addAction(tr("Cancel and Close"));
    acnCancel->setObjectName(QStringLiteral("acnCancel"));
    acnClearAll = bar->addAction(tr("Clear All"));
    acnClearAll->setObjectName(QStringLiteral("acnClearAll"));

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    layout->addWidget(pgcMain);
    // The form the next fields go to. newPage() replaces it and place() reads it through a
    // reference, so a field lands on the page opened last, and newPage() has to run before the
    // first field.
    QFormLayout *page = nullptr;
    const auto newPage = [this, &page](const QString &caption) {
        auto *scroll = new QScrollArea(pgcMain);
        scroll->setWidgetResizable(true);
        auto *inner = new QWidget(scroll);
        page = new QFormLayout(inner);
        scroll->setWidget(inner);
        pgcMain->addTab(scroll, caption);
    };
    // Tags the editor for the later walks and adds its row. An empty caption gives a row without a
    // label, as check boxes carry their own text.
    const auto place = [&page](QWidget *editor, const char *column, const QString &caption, int kind = Plain) {
        editor->setObjectName(QStringLiteral("dbe") + QLatin1String(column));
        editor->setProperty(kHint, QLatin1String(column));
        editor->setProperty(kKind, kind);
        if (caption.isEmpty())
            page->addRow(editor);
        else
            page->addRow(caption, editor);
    };
    const auto text = [&](const char *column, const QString &caption, int maxLength, int kind = Plain) {
        auto *edit = new QLineEdit;
        edit->setMaxLength(maxLength);
        place(edit, column, caption, kind);
    };
    // An editable box for a column with a value list. The list and the member function that opens
    // it have to belong together, since fill() opens through one and reads the other.
    const auto lookup = [&](const char *column, const QString &caption, CachedDataSet &list,
                            void (TDMVorelList::*open)(bool), bool freeText, int maxLength) {
        auto *box = new QComboBox;
        box->setEditable(true);
        box->lineEdit()->setMaxLength(maxLength);
        // By default, Enter in an editable box adds the typed text to its items. In a fixed list
        // that would make a wrong value pass the check in save().
        if (!freeText)
            box->setInsertPolicy(QComboBox::NoInsert);
        box->setProperty(kFixedList, !freeText);
        // This lambda keeps a reference to lists for the life of the box, so lists must outlive
        // the dialog. The helpers around it run only inside build().
        new OpenOnDemand(box, list, QLatin1String(column), [&lists, open] { (lists.*open)(true); });
        place(box, column, caption);
    };
    const auto memo = [&](const char *column, const QString &caption) {
        auto *edit = new QPlainTextEdit;
        edit->setMaximumHeight(80);
        place(edit, column, caption);
    };
    const auto check = [&](const char *column, const QString &caption) {
        place(new QCheckBox(caption), column, QString());
    };

    newPage(tr("General"));
    text("NAME", tr("Name:"), 200);
    // The one box that is not editable: it stores the ID behind the shown name, and the walks
    // recognise it by isEditable().
    auto *country = new QComboBox;
    MarkUserValues(country);
    // Index 0 is the blank choice and has to stay first: load() and clearAll() select it by
    // number, and save() turns its missing data into empty text.
    country->addItem(QString(), QVariant());
    // Opened now and not on demand, as load() can select a stored ID only among items that are
    // already there.
    if (!lists.tabCountry.Active())
        lists.SetDataSetCountry(true);
    for (int row = 0; row < lists.tabCountry.RecordCount(); ++row)
        country->addItem(lists.tabCountry.ValueAt(row, lists.tabCountry.FieldIndex(QStringLiteral("NAME"))).toString(),
                         lists.tabCountry.ValueAt(row, lists.tabCountry.FieldIndex(QStringLiteral("ID"))));
    place(country, "COU_ID", tr("Country:"));
    text("DENOMINATION", tr("Denomination:"), 150);
    lookup("SERIES", tr("Series:"), lists.tabSeries, &TDMVorelList::SetDataSetSeries, true, 200);
    lookup("COLOR", tr("Color:"), lists.tabColor, &TDMVorelList::SetDataSetColor, true, 150);
    lookup("EMISSION", tr("Emission:"), lists.tabEmission, &TDMVorelList::SetDataSetEmission, true, 150);
    lookup("FORMAT", tr("Format:"), lists.tabFormat, &TDMVorelList::SetDataSetFormat, true, 150);
    lookup("SUBFORMAT", tr("Subformat:"), lists.tabSubformat, &TDMVorelList::SetDataSetSubformat, true, 150);
    text("PRINT_RUN", tr("Print Run:"), 18, Number);
    text("ISSUED_YEAR", tr("Year of Issue:"), 4, Number);
    text("EXPIRY_YEAR", tr("Year of Expiry:"), 4, Number);
    text("ISSUED_DATE", tr("Date of Issue:"), 10, Date);
    text("EXPIRY_DATE", tr("Date of Expiry:"), 10, Date);
    lookup("ISSUED_BY", tr("Issued By:"), lists.tabIssuedBy, &TDMVorelList::SetDataSetIssuedBy, true, 150);
    lookup("PRINTING_BY", tr("Printed By:"), lists.tabPrintingBy, &TDMVorelList::SetDataSetPrintingBy, true, 150);
    // The one box bound to its list; the other value lists also take new text.
    lookup("PERFORATION", tr("Perforation:"), lists.tabPerforation, &TDMVorelList::SetDataSetPerforation, false, 150);
    lookup("SIZE", tr("Size:"), lists.tabSize, &TDMVorelList::SetDataSetSize, true, 50);
    lookup("SHAPE", tr("Shape:"), lists.tabShape, &TDMVorelList::SetDataSetShape, true, 50);
    lookup("MATERIAL", tr("Material:"), lists.tabMaterial, &TDMVorelList::SetDataSetMaterial, true, 50);
    lookup("PRINTING_TYPE", tr("Printing Type:"), lists.tabPrintingType, &TDMVorelList::SetDataSetPrintingType, true, 100);
    lookup("WATERMARK_TYPE", tr("Watermark Type:"), lists.tabWatermarkType, &TDMVorelList::SetDataSetWatermarkType, true, 100);
    lookup("OVERPRINT_TYPE", tr("Overprint Type:"), lists.tabOverprintType, &TDMVorelList::SetDataSetOverprintType, true, 100);
    check("WATERMARKED", tr("Watermark"));
    check("OVERPRINT", tr("Overprint"));
    text("MICHEL_NUMBER", tr("Michel No.:"), 20);
    text("STANLEY_GIBBONS_NUMBER", tr("Stanley G. No.:"), 20);
    text("SCOTT_NUMBER", tr("Scott No.:"), 20);
    text("YVERT_ET_TELLIER_NUMBER", tr("Yvert et Tellier No.:"), 20);
    text("AFA_NUMBER", tr("AFA No.:"), 20);
    text("WADP_WNS_NUMBER", tr("WADP (WNS) No.:"), 20);
    text("CATALOG_NUMBER", renamed(Settings.RenameCatalog, tr("Catalog No.:")), 20);
    text("CATALOG_NUMBER_2", renamed(Settings.RenameCatalog2, tr("Catalog 2 No.:")), 20);
    text("INDEX_CUSTOM", tr("Custom Index:"), 30);

    newPage(tr("Personal"));
    lookup("GROUP_NAME", tr("Group:"), lists.tabGroup, &TDMVorelList::SetDataSetGroupName, true, 100);
    text("CUSTOM1", renamed(Settings.RenameCustom1, tr("Custom 1:")), 50);
    text("CUSTOM2", renamed(Settings.RenameCustom2, tr("Custom 2:")), 50);
    lookup("CUSTOM3", renamed(Settings.RenameCustom3, tr("Custom 3:")), lists.tabCustom3, &TDMVorelList::SetDataSetCustom3,
           true, 100);
    memo("DESCRIPTION", tr("Description:"));
    memo("NOTE", tr("Note:"));
    text("WEB_LINK1", tr("Web link 1:"), 4000);
    text("WEB_LINK2", tr("Web link 2:"), 4000);

    // Placed in the dialog and not in pgcMain, so editors() does not find it: the option is loaded
    // and saved by name, and Clear All leaves it as it is.
    auto *options = new QGroupBox(tr("Options"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    chkUseInAutoImport = new QCheckBox(tr("Use in Automatic Import"), options);
    chkUseInAutoImport->setObjectName(QStringLiteral("chkUseInAutoImport"));
    optionsLayout->addWidget(chkUseInAutoImport);
    layout->addWidget(options);
    pgcMain->setCurrentIndex(0);
    resize(560, 640);

    connect(acnSave, &QAction::triggered, this, [this] {
        if (save())
            accept();
    });
    // Cancel has nothing to undo, as changes live only in the widgets until save() hands them
    // over.
    connect(acnCancel, &QAction::triggered, this, &QDialog::reject);
    connect(acnClearAll, &QAction::triggered, this, [this] { clearAll(); });
}

QList<QWidget *> TfrmVorelDefaultValues::editors() const
{
    QList<QWidget *> found;
    // The search also returns scroll areas, viewports and the edit lines inside combo boxes;
    // lacking the property, they are passed over.
    for (QWidget *widget : pgcMain->findChildren<QWidget *>())
        if (widget->property(kHint).isValid())
            found << widget;
    return found;
}

// Compares the column exactly, case included, and returns null for a column without an editor.
QWidget *TfrmVorelDefaultValues::Editor(const QString &column) const
{
    for (QWidget *editor : editors())
        if (editor->property(kHint).toString() == column)
            return editor;
    return nullptr;
}

void TfrmVorelDefaultValues::load()
{
    FStore.Load();
    for (QWidget *editor : editors()) {
        const QString column = editor->property(kHint).toString().trimmed();
        // A column the store does not hold leaves its editor as build() made it.
        if (!FStore.Values.contains(column))
            continue;
        const QString value = FStore.Values.value(column);
        const int kind = editor->property(kKind).toInt();
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(shownText(value, kind));
        else if (auto *memoEdit = qobject_cast<QPlainTextEdit *>(editor))
            memoEdit->setPlainText(value);
        else if (auto *check = qobject_cast<QCheckBox *>(editor))
            check->setChecked(value.trimmed() == QLatin1String("-1"));
        else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // setCurrentText() fills the edit line even if no item matches, so loading does not
            // need the value lists. The country is looked up by ID: "42" selects the item with ID
            // 42, and an ID that is not found falls back from -1 to index 0, the blank choice.
            if (box->isEditable())
                box->setCurrentText(value);
            else
                box->setCurrentIndex(qMax(0, box->findData(value.trimmed().toInt())));
        }
    }
    chkUseInAutoImport->setChecked(FStore.UseInAutoImport);
}

// Collects first and writes last. The first refused value is reported, gets the focus and ends the
// method before FStore.Save() is reached. Blank fields are passed on too, so a cleared default
// reaches the store.
bool TfrmVorelDefaultValues::save()
{
    QList<QPair<QString, QString>> values;
    for (QWidget *editor : editors()) {
        const QString column = editor->property(kHint).toString().trimmed();
        QString value;
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            if (!storedText(edit->text(), editor->property(kKind).toInt(), value)) {
                UserPrompt::current().showError(tr("This is not a valid value: %1").arg(edit->text()));
                edit->setFocus();
                return false;
            }
        } else if (auto *memoEdit = qobject_cast<QPlainTextEdit *>(editor)) {
            value = memoEdit->toPlainText().trimmed();
        } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
            // load() checks the box for exactly this "-1"; unchecked is stored as empty text.
            value = check->isChecked() ? QStringLiteral("-1") : QString();
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            value = box->isEditable() ? box->currentText().trimmed() : box->currentData().toString();
            // Empty text skips the check, so a fixed list can be left without a value.
            if (box->property(kFixedList).toBool() && !value.isEmpty()) {
                if (auto *list = box->findChild<OpenOnDemand *>())
                    list->Fill();
                // Without MatchCaseSensitive the comparison ignores case: "PERF 12" passes when
                // the list has "Perf 12", and the text is stored as typed.
                if (box->findText(value, Qt::MatchFixedString) < 0) {
                    UserPrompt::current().showError(tr("Please choose a value of the list: %1").arg(value));
                    box->setFocus();
                    return false;
                }
            }
        }
        values << qMakePair(column, value);
    }
    return FStore.Save(values, chkUseInAutoImport->isChecked());
}

// Empties the editors only; the stored values stay until the dialog is saved.
void TfrmVorelDefaultValues::clearAll()
{
    for (QWidget *editor : editors()) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->clear();
        else if (auto *memoEdit = qobject_cast<QPlainTextEdit *>(editor))
            memoEdit->clear();
        else if (auto *check = qobject_cast<QCheckBox *>(editor))
            check->setChecked(false);
        else if (auto *box = qobject_cast<QComboBox *>(editor))
            box->isEditable() ? box->setCurrentText(QString()) : box->setCurrentIndex(0);
    }
}
