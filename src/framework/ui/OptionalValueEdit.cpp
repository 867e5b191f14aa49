/*
 * A line edit for a date, whole number or decimal that may be absent. The Reader validator limits
 * what can be typed, read turns text into a value and textOf turns a value into text. FShown holds
 * the value last set from outside; TypedValue compares against it to tell whether the user changed
 * anything, and refuse restores it when the text left behind cannot be read. Picking from the
 * calendar writes the text but leaves FShown alone, so it counts as an edit.
 */
#include "framework/ui/OptionalValueEdit.h"

#include "framework/DateFunctions.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>
#include <QValidator>

#include <utility>

// Lets any text be typed that may still become a value; what is left
// unreadable is refused, and the shown value comes back.
class OptionalValueEdit::Reader : public QValidator {
public:
    Reader(OptionalValueEdit *edit, int digits) : QValidator(edit), FEdit(edit), FDigits(digits) {}

    State validate(QString &input, int &) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return Acceptable;
        switch (FEdit->FKind) {
        case Whole: {
            // A year is never negative.
            const QString sign = FDigits > 4 ? QStringLiteral("-?") : QString();
            // With 9 digits the pattern is "^-?\d{0,9}$". A lone "-" passes it but cannot be read,
            // so it ends up Intermediate.
            if (!QRegularExpression(QStringLiteral("^%1\\d{0,%2}$").arg(sign).arg(FDigits)).match(text).hasMatch())
                return Invalid;
            break;
        }
        case Decimal: {
            // Any mix of digits, separators and blanks may be typed; whether it forms a number is
            // left to read.
            static const QRegularExpression number(QStringLiteral("^-?[\\d.,' \\x{a0}\\x{202f}]*$"));
            if (!number.match(text).hasMatch())
                return Invalid;
            // Only digits before the decimal separator count, group separators do not: at a limit
            // of 9, "1,234,567,890.5" in an English locale has 10 and is refused.
            const QString whole = text.section(QLocale().decimalPoint(), 0, 0);
            if (whole.count(QRegularExpression(QStringLiteral("\\d"))) > FDigits)
                return Invalid;
            break;
        }
        case Date:
            // Dates can be typed in several forms, so only the length is limited while typing.
            if (text.size() > 40)
                return Invalid;
            break;
        }
        return FEdit->read(text) ? Acceptable : Intermediate;
    }

    // QLineEdit calls this when editing ends on text that is not Acceptable, and takes over the
    // changed input.
    void fixup(QString &input) const override { FEdit->refuse(input); }

private:
    OptionalValueEdit *FEdit;
    int FDigits;
};

OptionalValueEdit::OptionalValueEdit(Kind kind, QWidget *parent, int digits, int decimals)
    : QLineEdit(parent), FKind(kind), FDecimals(decimals)
{
    setObjectName(QStringLiteral("edOptionalValue"));
    setValidator(new Reader(this, digits));
    if (kind == Date) {
        QAction *calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        calendar->setObjectName(QStringLiteral("acnCalendar"));
        calendar->setToolTip(tr("Calendar"));
        connect(calendar, &QAction::triggered, this, &OptionalValueEdit::openCalendar);
    }
    if (kind != Date)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { FRefused = false; });
    // The value is shown as it was read, so that a misread is seen at once.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // Empty or unreadable text is left as it is; a whole number typed as "007" comes back as
        // "7".
        const QVariant value = Value();
        if (!value.isNull())
            setText(textOf(value));
    });
}

// Three outcomes: nullopt for unreadable text, a null QVariant for an empty field, otherwise the
// value. Callers need to keep the first two apart.
std::optional<QVariant> OptionalValueEdit::read(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    switch (FKind) {
    case Date:
        if (const auto date = ReadTypedDate(trimmed))
            return QVariant(*date);
        return std::nullopt;
    case Whole: {
        bool ok = false;
        const qlonglong value = trimmed.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    case Decimal: {
        bool ok = false;
        // The user's locale goes first and the C format gets only what it rejects. With a German
        // locale "1.234" is therefore 1234, not a fraction.
        double value = QLocale().toDouble(trimmed, &ok);
        if (!ok)
            value = QLocale::c().toDouble(trimmed, &ok);
        return ok ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    }
    return std::nullopt;
}

QString OptionalValueEdit::textOf(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (FKind) {
    case Date:
        return QLocale().toString(value.toDate(), ShownDateFormat());
    case Whole:
        return QString::number(value.toLongLong());
    case Decimal: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        QString text = locale.toString(value.toDouble(), 'f', FDecimals);
        // Zeros are cut only behind a decimal separator, so "10" stays whole. With 4 decimals, 2.5
        // goes from "2.5000" to "2.5", and 3 from "3.0000" through "3." to "3".
        if (text.contains(locale.decimalPoint())) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(locale.decimalPoint()))
                text.chop(locale.decimalPoint().size());
        }
        return text;
    }
    }
    return QString();
}

void OptionalValueEdit::SetValue(const QVariant &value)
{
    // Invalid and null values are stored alike as a null QVariant, which shows as an empty field.
    FShown = value.isValid() && !value.isNull() ? value : QVariant();
    // A stored date and time is edited as its date.
    if (FKind == Date && FShown.typeId() == QMetaType::QDateTime)
        FShown = FShown.toDateTime().date();
    setText(textOf(FShown));
    FRefused = false;
}

bool OptionalValueEdit::TakeRefusal()
{
    // Reads and clears the flag in one step, so a refusal is reported once.
    return std::exchange(FRefused, false);
}

bool OptionalValueEdit::Readable() const
{
    // An empty field counts as readable.
    return read(text()).has_value();
}

QVariant OptionalValueEdit::Value() const
{
    // Null for an empty field and for unreadable text alike; Readable tells them apart.
    return read(text()).value_or(QVariant());
}

// Gives a value only if the user changed it. A null QVariant inside the optional means the field
// was cleared; nullopt means unchanged or unreadable.
std::optional<QVariant> OptionalValueEdit::TypedValue() const
{
    const std::optional<QVariant> value = read(text());
    // Comparing texts first protects digits the field does not show: 1.23456 at 4 decimals appears
    // as 1.2346, and reading that back untouched would look like an edit.
    if (!value || text().trimmed() == textOf(FShown))
        return std::nullopt;
    if (value->isNull() && FShown.isNull())
        return std::nullopt;
    if (!value->isNull() && !FShown.isNull()) {
        // The same date typed in another form is no change.
        if (FKind == Date && value->toDate() == FShown.toDate())
            return std::nullopt;
        if (FKind == Whole && value->toLongLong() == FShown.toLongLong())
            return std::nullopt;
    }
    return value;
}

// Replaces the text with the last set value and tells the user why, by tooltip and by signal.
void OptionalValueEdit::refuse(QString &text) const
{
    const QString typed = text.trimmed();
    QString message;
    if (FKind == Date) {
        const QDate sample = QDate::currentDate();
        // All four texts go into one arg call, so a "%2" typed by the user is not taken for a
        // placeholder.
        message = tr("\"%1\" cannot be read as a date. Type it as %2, %3 or %4.")
                      .arg(typed, QLocale().toString(sample, ShortDateFormatLongYear()),
                           DateToIsoText(sample), QLocale().toString(sample, ShownDateFormat()));
    } else {
        message = tr("\"%1\" cannot be read as a number.").arg(typed);
    }
    text = textOf(FShown);
    FRefused = true;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), message);
    emit const_cast<OptionalValueEdit *>(this)->Refused(message);
}

void OptionalValueEdit::openCalendar()
{
    if (!FCalendar) {
        // Created at first use and kept as a child for later openings.
        FCalendar = new QCalendarWidget(this);
        FCalendar->setObjectName(QStringLiteral("calOptionalValue"));
        FCalendar->setWindowFlags(Qt::Popup);
        const auto choose = [this](QDate date) {
            FCalendar->hide();
            // setText emits no textEdited, so Picked is what tells the owner of the choice.
            setText(textOf(date));
            setFocus(Qt::PopupFocusReason);
            emit Picked();
        };
        connect(FCalendar, &QCalendarWidget::clicked, this, choose);
        connect(FCalendar, &QCalendarWidget::activated, this, choose);
    }
    // An empty date opens the calendar at today.
    const QDate shown = Value().isNull() ? QDate::currentDate() : Value().toDate();
    FCalendar->setSelectedDate(shown);
    // The calendar is reused and may still stand at a month browsed to earlier, so the page is set
    // as well.
    FCalendar->setCurrentPage(shown.year(), shown.month());
    FCalendar->adjustSize();
    FCalendar->move(mapToGlobal(QPoint(0, height())));
    FCalendar->show();
    FCalendar->setFocus(Qt::PopupFocusReason);
}

std::optional<OptionalValueEdit::Kind> OptionalValueKind(int metaType)
{
    switch (metaType) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return OptionalValueEdit::Date;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return OptionalValueEdit::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return OptionalValueEdit::Decimal;
    default:
        return std::nullopt;
    }
}

// The limits keep typed numbers in range: 9 digits stay below the 32-bit maximum 2147483647, and
// 18 below the 19-digit 64-bit maximum. Four digits for a year also make the Reader refuse a minus
// sign.
int OptionalValueDigits(const QString &field, int metaType)
{
    if (field.endsWith(QLatin1String("_YEAR")))
        return 4;
    return metaType == QMetaType::LongLong || metaType == QMetaType::ULongLong ? 18 : 9;
}

// Returns null for a type without a kind, such as a string, so the caller must check the result.
OptionalValueEdit *NewOptionalValueEdit(const QString &field, int metaType, QWidget *parent)
{
    const auto kind = OptionalValueKind(metaType);
    return kind ? new OptionalValueEdit(*kind, parent, OptionalValueDigits(field, metaType)) : nullptr;
}
