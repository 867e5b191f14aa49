/*
 * Keeps editors and the current row of a dataset in step in both directions. Each binding method
 * connects the editor's user signal to write() and registers a function with addShow() that puts
 * the column's value back into the editor; Refresh() runs those functions. FShowing is the shared
 * guard that stops a value being shown from being written back. The dataset is asked for again on
 * each use through FDataSet, so it may be missing, closed or empty, and the editors then show
 * blank or unticked.
 */
#include "editing/ui/FieldBinder.h"

#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/ui/OptionalValueEdit.h"
#include "framework/ui/NumberEdit.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QToolTip>

FieldBinder::FieldBinder(std::function<CachedDataSet *()> dataSet, QObject *parent)
    : QObject(parent), FDataSet(std::move(dataSet))
{
}

// The single way from an editor into the row. Outside edit or insert state the value is dropped
// silently and Written is not called, so the owner has to put the dataset into such a state first.
void FieldBinder::write(const QString &field, const QVariant &value)
{
    CachedDataSet *dataSet = FDataSet();
    if (FShowing || !dataSet || !dataSet->Active() || dataSet->State() == dsBrowse || dataSet->State() == dsInactive)
        return;
    dataSet->SetValue(field, value);
    // Another editor of the same column shows the new value at once.
    {
        // The editor being used is left out, since setting its text again would disturb the
        // cursor. The parent test covers EditableList: the registered widget is the box's line
        // edit, while a choice from the list is sent by the box itself.
        const QObject *source = sender();
        const QScopedValueRollback showing(FShowing, true);
        for (const Show &each : std::as_const(FShows))
            if (each.field == field && each.widget != source && each.widget->parent() != source)
                each.show();
    }
    // Called after the guard is back to its old value, so a handler may itself cause writes or
    // call Refresh.
    if (Written)
        Written(field);
}

void FieldBinder::addShow(const QString &field, QObject *widget, std::function<void()> show)
{
    FShows << Show{field, widget, std::move(show)};
}

// Editors are filled under the guard because some of them, such as the memo, also signal changes
// made by the program.
void FieldBinder::Refresh(const QString &onlyField)
{
    FShowing = true;
    for (const Show &each : std::as_const(FShows))
        if (onlyField.isEmpty() || each.field == onlyField)
            each.show();
    FShowing = false;
}

void FieldBinder::Text(QLineEdit *edit, const QString &field, int maxLength)
{
    // The widget's own limit is set high because setText would cut a longer stored value to it;
    // the real limit is applied in the handler below.
    edit->setMaxLength(32767);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field, maxLength](const QString &text) {
        // Typing stops at the limit; a longer stored value stays whole.
        const int limit = qMax(maxLength, edit->property("storedLength").toInt());
        // With maxLength 50 and a stored text of 60 characters the limit is 60: the user can
        // shorten the text and type back up to 60, but no further. With 20 stored it is 50.
        if (text.size() > limit) {
            // setText does not emit textEdited, so the cut does not enter this handler again, and
            // write() below takes the text already cut.
            edit->setText(text.left(limit));
            // A pasted text that does not fit is said to be cut, not cut unseen.
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                               tr("Only %1 characters fit here: the rest was left out.").arg(limit), edit);
        }
        write(field, edit->text());
    });
    addShow(field, edit, std::function<void()>([this, edit, field] {
        const CachedDataSet *dataSet = FDataSet();
        const QString text = dataSet && dataSet->Active() && !dataSet->IsEmpty() ? dataSet->Value(field).toString() : QString();
        edit->setProperty("storedLength", int(text.size()));
        edit->setText(text);
    }));
}

void FieldBinder::Number(QLineEdit *edit, const QString &field, int digits)
{
    // The sign is not counted: with digits 3 both 999 and -999 can be typed, 1000 cannot.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,%1}").arg(digits)), edit));
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        // A lone minus sign is a number still being typed and is written as NULL, as an empty
        // field is. The NULL carries the integer type.
        write(field, text.trimmed().isEmpty() || text == QLatin1String("-") ? QVariant(QMetaType(QMetaType::LongLong))
                                                                           : QVariant(text.toLongLong()));
    });
    addShow(field, edit, std::function<void()>([this, edit, field] {
        const CachedDataSet *dataSet = FDataSet();
        // A stored NULL shows empty, never as 0.
        const QVariant value = dataSet && dataSet->Active() && !dataSet->IsEmpty() ? dataSet->Value(field) : QVariant();
        edit->setText(value.isNull() ? QString() : value.toString());
    }));
}

void FieldBinder::Money(NumberEdit *edit, const QString &field)
{
    // Nine digits and four decimals, shown in the currency format.
    edit->SetDigits(9, 4);
    edit->SetFormats(Settings.DisplayFormatShow, QStringLiteral(",0.00##;-,0.00##"));
    connect(edit, &NumberEdit::ValueEdited, this, [this, field](const QVariant &value) {
        write(field, value.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(value.toDouble()));
    });
    addShow(field, edit, std::function<void()>([this, edit, field] {
        const CachedDataSet *dataSet = FDataSet();
        edit->SetValue(dataSet && dataSet->Active() && !dataSet->IsEmpty() ? dataSet->Value(field) : QVariant());
    }));
}

void FieldBinder::Memo(QPlainTextEdit *edit, const QString &field, int maxLength)
{
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field, maxLength] {
        // setPlainText emits textChanged too, unlike the textEdited signal used for line edits, so
        // showing a row has to be told apart from typing here.
        if (FShowing)
            return;
        const QString text = edit->toPlainText();
        write(field, text.left(qMax(maxLength, edit->property("storedLength").toInt())));
    });
    addShow(field, edit, std::function<void()>([this, edit, field] {
        const CachedDataSet *dataSet = FDataSet();
        const QString text = dataSet && dataSet->Active() && !dataSet->IsEmpty() ? dataSet->Value(field).toString() : QString();
        edit->setProperty("storedLength", int(text.size()));
        edit->setPlainText(text);
    }));
}

void FieldBinder::Check(QCheckBox *box, const QString &field, int checked, int unchecked)
{
    // clicked comes from the user only; setChecked in the show function does not emit it, so
    // showing a row writes nothing.
    connect(box, &QCheckBox::clicked, this,
            [this, field, checked, unchecked](bool on) { write(field, on ? checked : unchecked); });
    // Any value but the unticked one reads as ticked: older writers stored 1
    // where the tick is -1.
    addShow(field, box, std::function<void()>([this, box, field, unchecked] {
        const CachedDataSet *dataSet = FDataSet();
        box->setChecked(dataSet && dataSet->Active() && !dataSet->IsEmpty() && !dataSet->IsNull(field)
                        && dataSet->Value(field).toInt() != unchecked);
    }));
}

void FieldBinder::Date(OptionalValueEdit *edit, const QString &field)
{
    // Shared by typing and picking. TypedValue gives no result for text that is no date, and then
    // nothing is written; a null result means the field was emptied. The editor is set here
    // because write() skips the one that sent the signal.
    const auto take = [this, edit, field] {
        if (const auto typed = edit->TypedValue()) {
            write(field, typed->isNull() ? QVariant(QMetaType(QMetaType::QDate)) : *typed);
            edit->SetValue(*typed);
        }
    };
    connect(edit, &QLineEdit::editingFinished, this, take);
    connect(edit, &OptionalValueEdit::Picked, this, take);
    addShow(field, edit, std::function<void()>([this, edit, field] {
        const CachedDataSet *dataSet = FDataSet();
        edit->SetValue(dataSet && dataSet->Active() && !dataSet->IsEmpty() ? dataSet->Value(field) : QVariant());
    }));
}

// The opener is kept by widget, so a second call for the same widget replaces an opener that has
// not run yet.
void FieldBinder::OpenOnFirstUse(QWidget *widget, std::function<void()> open)
{
    if (!open)
        return;
    FOpeners.insert(widget, std::move(open));
    widget->installEventFilter(this);
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        // Taken out of the hash before it is called, so it runs once even if opening the list
        // causes further events on the widget. The event itself is passed on and still does its
        // usual work.
        const auto opener = FOpeners.take(watched);
        if (opener) {
            const QString text = qobject_cast<QComboBox *>(watched) ? qobject_cast<QComboBox *>(watched)->currentText()
                                                                    : QString();
            opener();
            // Reading the list must not replace the shown value.
            if (auto *box = qobject_cast<QComboBox *>(watched); box && box->isEditable())
                box->setEditText(text);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldBinder::EditableList(QComboBox *box, const QString &field, int maxLength, QAbstractItemModel *model,
                               std::function<void()> open)
{
    if (model) {
        box->setModel(model);
        box->setModelColumn(0);
    }
    OpenOnFirstUse(box, std::move(open));
    // Must come before the call to Text below, because a box has no line edit until it is
    // editable.
    box->setEditable(true);
    box->setMaxVisibleItems(15);
    box->setInsertPolicy(QComboBox::NoInsert);
    Text(box->lineEdit(), field, maxLength);
    // Choosing an entry sets the line edit by program, which emits no textEdited, so the choice
    // needs its own write.
    connect(box, &QComboBox::textActivated, this, [this, field](const QString &text) { write(field, text); });
}

void FieldBinder::KeyList(QComboBox *box, const QString &field, DataSetTableModel *model, std::function<void()> open)
{
    box->setModel(model);
    box->setMaxVisibleItems(15);
    // Columns are looked up on each use and not once here, because the list may not be opened
    // until the show function runs.
    const auto column = [model](const char *name) {
        return model->DataSet()->FieldIndex(QLatin1String(name));
    };
    connect(box, &QComboBox::activated, this, [this, field, model, column](int row) {
        write(field, model->index(row, column("ID")).data(Qt::EditRole));
    });
    addShow(field, box, std::function<void()>([this, box, field, model, column, open] {
        // As long as the list is not active, each showing tries to open it again, so an earlier
        // failure is not final.
        if (!model->DataSet()->Active() && open) {
            try {
                open();
            } catch (const EError &) {
                // Without its list the box stays empty.
            }
        }
        box->setModelColumn(qMax(0, column("NAME")));
        const CachedDataSet *dataSet = FDataSet();
        const QVariant id = dataSet && dataSet->Active() && !dataSet->IsEmpty() ? dataSet->Value(field) : QVariant();
        // Stays -1, which selects nothing, when the value is NULL or not in the list. With IDs 5,
        // 8 and 12 a value of 8 gives row 1 and a value of 9 gives -1; the stored value is not
        // changed, since setCurrentIndex does not emit activated.
        int found = -1;
        for (int row = 0; row < model->rowCount() && found < 0 && !id.isNull(); ++row)
            if (CachedDataSet::ValuesEqual(model->index(row, column("ID")).data(Qt::EditRole), id))
                found = row;
        box->setCurrentIndex(found);
    }));
}
