#pragma once

#include <QLineEdit>
#include <QVariant>

#include <optional>

class QCalendarWidget;

// The one editor of a value that may be absent (a date, a whole number, a
// decimal), in dialogs and in grid cells alike: an absent value shows empty,
// nothing is given when nothing new was typed, and an emptied text is the
// absent value (NULL). A text that reads as no value of the kind is refused
// with a word when it is left, and the shown value comes back.
class OptionalValueEdit : public QLineEdit {
    Q_OBJECT
public:
    enum Kind { Date, Whole, Decimal };

    // digits: the most digits of a whole number, or before a decimal's
    // separator; decimals: the most digits after it. A date editor gets a
    // calendar button.
    OptionalValueEdit(Kind kind, QWidget *parent = nullptr, int digits = 9, int decimals = 4);

    Kind ValueKind() const { return FKind; }
    // Shows value (null: empty) as the one not typed.
    void SetValue(const QVariant &value);
    // The value typed since SetValue: nothing when the text reads as the
    // value shown or as no value at all; a null QVariant when emptied.
    std::optional<QVariant> TypedValue() const;
    // The text reads as a value of the kind, or is empty.
    bool Readable() const;
    // The value of the text; a null QVariant when empty or unreadable.
    QVariant Value() const;

    // Whether a text was refused since the last call, SetValue or typing.
    bool TakeRefusal();

    QCalendarWidget *Calendar() const { return FCalendar; }

signals:
    // A day was chosen in the calendar (the text shows it).
    void Picked();
    // A text was refused: message is the word shown to the user.
    void Refused(const QString &message);

private:
    class Reader;
    friend class Reader;
    std::optional<QVariant> read(const QString &text) const;
    QString textOf(const QVariant &value) const;
    void refuse(QString &text) const;
    void openCalendar();

    Kind FKind;
    int FDecimals;
    QVariant FShown;
    mutable bool FRefused = false;
    QCalendarWidget *FCalendar = nullptr;
};

// The editor kind of a column type; nothing for a type it does not edit.
std::optional<OptionalValueEdit::Kind> OptionalValueKind(int metaType);
// The most digits of a column's whole numbers: four for a year, eighteen for
// a 64-bit column, else nine.
int OptionalValueDigits(const QString &field, int metaType);
// A new editor for the column, or nullptr when its type is none of the kinds.
OptionalValueEdit *NewOptionalValueEdit(const QString &field, int metaType, QWidget *parent);
