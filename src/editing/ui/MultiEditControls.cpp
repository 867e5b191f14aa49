/*
 * Builds an editor and an apply tick for a field and then reads, clears and reports them by the
 * field's code. Add has createEditor choose a widget by the field's kind and files it under the
 * code. Changes run through report to ValueChanged, unless Reporting is off. List boxes share the
 * models held by TDMVorelList, and the event filter has openList open a closed list when the user
 * first turns to the box. EditValue gives a value in its stored form, EditorText the text as
 * shown.
 */
#include "editing/ui/MultiEditControls.h"

#include "database/DataModuleVorelList.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

using K = MultiEditKind;

// Capitalises the parts between underscores and joins them behind the prefix: POSTMARK_CITY
// becomes dbePostmarkCity.
QString editorName(const char *column)
{
    QString name = QStringLiteral("dbe");
    for (const QString &part : QString::fromLatin1(column).toLower().split(QLatin1Char('_')))
        name += part.left(1).toUpper() + part.mid(1);
    return name;
}

}

MultiEditControls::MultiEditControls(TDMVorelList &lists, bool spinNumbers, QObject *parent)
    : QObject(parent), FLists(lists), FSpinNumbers(spinNumbers), FMoneyFormat(Settings.DisplayFormatShow)
{
}

// Searches a table for the column's dataset, its model and the method that opens it. A column
// without an entry gets null pointers, which createEditor and openList test before use.
// openOnEnter stays false here; Add sets it afterwards.
MultiEditControls::ListSource MultiEditControls::listOf(const QString &column) const
{
    using L = TDMVorelList;
    struct Entry {
        const char *column;
        CachedDataSet L::*dataSet;
        DataSetTableModel L::*model;
        void (L::*open)(bool);
    };
    // The entries are member pointers, not addresses inside one object, so a single static table
    // serves whichever TDMVorelList the instance refers to.
    static const Entry entries[] = {
        {"COU_ID", &L::tabCountry, &L::dsCountry, &L::SetDataSetCountry},
        {"SERIES", &L::tabSeries, &L::dsSeries, &L::SetDataSetSeries},
        {"ISSUED_BY", &L::tabIssuedBy, &L::dsIssuedBy, &L::SetDataSetIssuedBy},
        {"PRINTING_BY", &L::tabPrintingBy, &L::dsPrintingBy, &L::SetDataSetPrintingBy},
        {"COLOR", &L::tabColor, &L::dsColor, &L::SetDataSetColor},
        {"FORMAT", &L::tabFormat, &L::dsFormat, &L::SetDataSetFormat},
        {"SUBFORMAT", &L::tabSubformat, &L::dsSubformat, &L::SetDataSetSubformat},
        {"EMISSION", &L::tabEmission, &L::dsEmission, &L::SetDataSetEmission},
        {"PERFORATION", &L::tabPerforation, &L::dsPerforation, &L::SetDataSetPerforation},
        {"SIZE", &L::tabSize, &L::dsSize, &L::SetDataSetSize},
        {"SHAPE", &L::tabShape, &L::dsShape, &L::SetDataSetShape},
        {"MATERIAL", &L::tabMaterial, &L::dsMaterial, &L::SetDataSetMaterial},
        {"PRINTING_TYPE", &L::tabPrintingType, &L::dsPrintingType, &L::SetDataSetPrintingType},
        {"WATERMARK_TYPE", &L::tabWatermarkType, &L::dsWatermarkType, &L::SetDataSetWatermarkType},
        {"OVERPRINT_TYPE", &L::tabOverprintType, &L::dsOverprintType, &L::SetDataSetOverprintType},
        {"GROUP_NAME", &L::tabGroup, &L::dsGroup, &L::SetDataSetGroupName},
        {"CUSTOM3", &L::tabCustom3, &L::dsCustom3, &L::SetDataSetCustom3},
        {"POSTMARK", &L::tabPostmark, &L::dsPostmark, &L::SetDataSetPostmark},
        {"POSTMARK_CITY", &L::tabPostmarkCity, &L::dsPostmarkCity, &L::SetDataSetPostmarkCity},
        {"LOCATION_ALBUM", &L::tabAlbum, &L::dsAlbum, &L::SetDataSetAlbum},
        {"LOCATION1", &L::tabLocation1, &L::dsLocation1, &L::SetDataSetLocation1},
        {"STAMP_TYPE", &L::tabType, &L::dsType, &L::SetDataSetType},
    };
    // The box shows the list field named like the column itself. COU_ID is the exception: its box
    // shows NAME, while EditValue reads the ID of the chosen row.
    for (const Entry &entry : entries)
        if (column == QLatin1String(entry.column))
            return {&(FLists.*entry.dataSet), &(FLists.*entry.model), entry.open,
                    column == QLatin1String("COU_ID") ? QStringLiteral("NAME") : column};
    return {};
}

QWidget *MultiEditControls::createEditor(const MultiEditField &field, QWidget *page)
{
    // The lambdas below run long after this call, so they capture a copy of the code and not the
    // reference to the field.
    const int code = field.code;
    switch (field.kind) {
    case K::List:
    case K::FixedList: {
        auto *box = new QComboBox(page);
        const ListSource source = listOf(QLatin1String(field.column));
        box->setMaxVisibleItems(15);
        if (source.model) {
            box->setModel(source.model);
            // A field that is not found gives a negative index, which becomes column 0 for now;
            // openList looks the column up again after opening the list.
            box->setModelColumn(qMax(0, source.dataSet->FieldIndex(source.column)));
        }
        // A List box accepts text that is not in its list, so it reports text changes. A FixedList
        // box has no text to edit and reports changes of the chosen row.
        if (field.kind == K::List) {
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            if (field.limit > 0)
                box->lineEdit()->setMaxLength(field.limit);
            connect(box, &QComboBox::editTextChanged, this, [this, code] { report(code); });
        } else {
            connect(box, &QComboBox::currentIndexChanged, this, [this, code] { report(code); });
        }
        // QComboBox selects a row by itself when it is given a filled model; -1 makes the field
        // start without a choice.
        box->setCurrentIndex(-1);
        FListSources.insert(box, source);
        box->installEventFilter(this);
        // A mouse press in an editable box lands on its inner line edit, where a filter on the box
        // alone would not see it.
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
        return box;
    }
    // The limit decides the widget when spin boxes are off: a limit of 5 gives a grouped
    // NumberEdit, a limit of 4 a plain line edit.
    case K::Number:
        if (FSpinNumbers) {
            auto *spin = new QSpinBox(page);
            spin->setRange(-999999999, 999999999);
            spin->setGroupSeparatorShown(true);
            connect(spin, &QSpinBox::valueChanged, this, [this, code] { report(code); });
            return spin;
        } else if (field.limit > 4) {
            // A count (the print run), shown with digit grouping; years are not.
            auto *edit = new NumberEdit(page);
            edit->SetDigits(field.limit, 0);
            edit->SetFormats(QStringLiteral(",0;-,0"), QStringLiteral(",0;-,0"));
            connect(edit, &NumberEdit::ValueEdited, this, [this, code] { report(code); });
            return edit;
        } else {
            auto *edit = new QLineEdit(page);
            // With a limit of 4 the pattern is -?\d{0,4}: 1921, -12 and an empty text pass, 19215
            // does not. The minus sign does not count towards the limit.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?\\d{0,%1}").arg(field.limit)), edit));
            connect(edit, &QLineEdit::textChanged, this, [this, code] { report(code); });
            return edit;
        }
    case K::Money: {
        auto *edit = new NumberEdit(page);
        edit->SetDigits(9, 4);
        edit->SetFormats(FMoneyFormat, QStringLiteral(",0.00##;-,0.00##"));
        // Set before the signal is connected, so the starting 0 is not reported as a change.
        edit->SetValue(0.0);
        connect(edit, &NumberEdit::ValueEdited, this, [this, code] { report(code); });
        return edit;
    }
    case K::Memo: {
        auto *memo = new QPlainTextEdit(page);
        memo->setMaximumHeight(80);
        // QPlainTextEdit has no length limit of its own, so longer text is cut back here: with a
        // limit of 10, the first 10 characters stay. The blocker keeps setPlainText from starting
        // this handler again, and the change is then reported once.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, code, memo, limit = field.limit] {
            if (limit > 0 && memo->toPlainText().size() > limit) {
                QSignalBlocker block(memo);
                memo->setPlainText(memo->toPlainText().left(limit));
            }
            report(code);
        });
        return memo;
    }
    case K::Date: {
        auto *edit = new QLineEdit(page);
        edit->setPlaceholderText(QLocale().dateFormat(QLocale::ShortFormat));
        connect(edit, &QLineEdit::textChanged, this, [this, code] { report(code); });
        return edit;
    }
    default: {
        auto *edit = new QLineEdit(page);
        // A limit of 0 means no limit of its own, and the line edit keeps Qt's default length.
        if (field.limit > 0)
            edit->setMaxLength(field.limit);
        connect(edit, &QLineEdit::textChanged, this, [this, code] { report(code); });
        return edit;
    }
    }
}

// Codes must be unique among the added fields, because the hashes hold one editor and one tick per
// code.
void MultiEditControls::Add(const MultiEditField &field, const QString &label, QWidget *page, QGridLayout *grid,
                            int row, int firstColumn, bool openOnEnter)
{
    FFields << field;
    auto *tick = new QCheckBox(page);
    // Dropping the first three characters swaps the prefix, so the tick beside dbeSeries is named
    // chkSeries.
    tick->setObjectName(QStringLiteral("chk") + editorName(field.column).mid(3));
    tick->setProperty("code", field.code);
    QWidget *editor = createEditor(field, page);
    editor->setObjectName(editorName(field.column));
    editor->setProperty("code", field.code);
    // createEditor has already filed the box with openOnEnter false; editors without a list have
    // no entry to change.
    if (FListSources.contains(editor))
        FListSources[editor].openOnEnter = openOnEnter;
    auto *caption = new QLabel(label, page);
    caption->setBuddy(editor);
    grid->addWidget(tick, row, firstColumn);
    grid->addWidget(caption, row, firstColumn + 1);
    grid->addWidget(editor, row, firstColumn + 2);
    FEditors.insert(field.code, editor);
    FTicks.insert(field.code, tick);
}

void MultiEditControls::report(int code)
{
    // A change made while Reporting is false is dropped, not kept for later.
    if (Reporting && ValueChanged)
        ValueChanged(code);
}

// An unknown code gives a null editor, fails the casts below and returns an empty string.
QString MultiEditControls::EditorText(int code) const
{
    QWidget *editor = Editor(code);
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->currentText().trimmed();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText().trimmed();
    // This is the text as displayed, so a spin box holding 12000 can give 12,000; EditValue reads
    // the number itself instead.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
        return spin->text().trimmed();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text().trimmed();
    return {};
}

// Returns the value by kind of editor. The field entry is needed beside the widget, because a
// QComboBox may stand for a List or a FixedList and a QLineEdit for a date, a number or plain
// text.
QString MultiEditControls::EditValue(int code) const
{
    QWidget *editor = Editor(code);
    const auto field = std::find_if(FFields.cbegin(), FFields.cend(), [code](const MultiEditField &f) {
        return f.code == code;
    });
    if (!editor || field == FFields.cend())
        return {};
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->currentText().trimmed().isEmpty())
            return {};
        // The box's rows are the dataset's rows, so the chosen index leads straight to the record.
        // Choosing a country whose ID is 17 gives that ID, not its name.
        if (field->kind == K::FixedList) {
            const ListSource source = FListSources.value(box);
            const int id = source.dataSet ? source.dataSet->FieldIndex(QStringLiteral("ID")) : -1;
            // Without an ID field or a chosen row there is nothing to look up, and the value
            // counts as blank.
            if (id < 0 || box->currentIndex() < 0)
                return {};
            return MultiEditValueText(K::Text, source.dataSet->ValueAt(box->currentIndex(), id));
        }
        return box->currentText();
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText();
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        return MultiEditValueText(K::Number, spin->value());
    if (auto *number = qobject_cast<NumberEdit *>(editor))
        return MultiEditValueText(field->kind, number->Value());
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return {};
    if (field->kind == K::Date && !edit->text().trimmed().isEmpty()) {
        const QDate date = MultiEditParseDate(edit->text());
        // Text that cannot be read as a date is returned as typed, so the caller can tell a bad
        // date from an empty field.
        return date.isValid() ? MultiEditValueText(K::Date, date) : edit->text();
    }
    return edit->text();
}

// Clearing a filled line edit or memo emits the same signal as typing, so it reaches ValueChanged
// unless the caller turns Reporting off first.
void MultiEditControls::ClearEditor(int code)
{
    QWidget *editor = Editor(code);
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setCurrentIndex(-1);
        // Typed text need not belong to any row, so it is emptied as well as the choice.
        if (box->isEditable())
            box->setEditText(QString());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->clear();
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->setValue(0);
    } else if (auto *number = qobject_cast<NumberEdit *>(editor)) {
        // Values start at 0, counts empty.
        number->SetValue(number->Decimals() > 0 ? QVariant(0.0) : QVariant());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->clear();
    }
}

// Opens the pick list behind a box. The event filter calls this again on later presses and keys,
// and an active dataset makes those calls return at once.
void MultiEditControls::openList(QWidget *editor)
{
    auto *box = qobject_cast<QComboBox *>(editor);
    const ListSource source = FListSources.value(editor);
    if (!box || !source.dataSet || source.dataSet->Active() || !source.open)
        return;
    // Opening the list refills the shared model, which can change the box's text and choice. The
    // typed text is saved here and put back below, with reporting off so that none of this looks
    // like the user's change.
    const QString text = box->currentText();
    const bool reporting = std::exchange(Reporting, false);
    try {
        (FLists.*source.open)(true);
    } catch (const EError &) {
        // Without its list the box still takes a typed value.
    }
    // The earlier lookup may have run on a closed dataset, so the column is found again now.
    box->setModelColumn(qMax(0, source.dataSet->FieldIndex(source.column)));
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(-1);
    // Puts back the value found on entry and not simply true, so a caller that had already turned
    // reporting off keeps it off.
    Reporting = reporting;
}

bool MultiEditControls::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::FocusIn) {
        QWidget *editor = qobject_cast<QWidget *>(watched);
        // The watched object is either the box or its inner line edit. The line edit has no entry
        // of its own, so its parent, the box, is tried.
        if (editor && !FListSources.contains(editor))
            editor = editor->parentWidget();
        // A press or a key opens the list for any box filed here; gaining focus does so only with
        // openOnEnter.
        if (editor && FListSources.contains(editor)
            && (type != QEvent::FocusIn || FListSources.value(editor).openOnEnter))
            openList(editor);
    }
    // The base class lets the event pass, so the press or key still reaches the widget, now with
    // its list opened.
    return QObject::eventFilter(watched, event);
}
