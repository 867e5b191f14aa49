/*
 * Keeps a nullable number in FValue and shows it as locale text. Typing passes the validator
 * first, then textEdited stores the parsed value and emits ValueEdited. SetValue, SetFormats and
 * focus changes go the other way, through showValue, whose setText emits no textEdited and so
 * never reports an edit. Validator and edit handler share parse, so both agree on what counts as a
 * number.
 */
#include "framework/ui/NumberEdit.h"

#include "framework/DisplayFormat.h"

#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include <cmath>

// Digits with the locale's group and decimal separators within the limits;
// a lone sign or separator on the way is intermediate.
class NumberEditValidator : public QValidator {
public:
    explicit NumberEditValidator(NumberEdit *edit) : QValidator(edit), FEdit(edit) {}

    State validate(QString &input, int &) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty() || FEdit->parse(text))
            return Acceptable;
        // Text that fits the pattern but is no number yet, such as "-", may stay while typing goes
        // on.
        return FEdit->plainNumber(text).isEmpty() ? Invalid : Intermediate;
    }

private:
    NumberEdit *FEdit;
};

NumberEdit::NumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new NumberEditValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<QVariant> value = parse(text.trimmed());
        // Intermediate text such as "-" stores and reports a null value.
        FValue = value ? *value : QVariant();
        emit ValueEdited(FValue);
    });
}

void NumberEdit::SetFormats(const QString &displayFormat, const QString &editFormat)
{
    FDisplayFormat = displayFormat;
    FEditFormat = editFormat;
    showValue();
}

void NumberEdit::SetDigits(int integerDigits, int decimals)
{
    FIntegerDigits = qMax(1, integerDigits);
    FDecimals = qMax(0, decimals);
}

void NumberEdit::SetValue(const QVariant &value)
{
    FValue = value.isNull() || !value.isValid() ? QVariant() : value;
    showValue();
}

QString NumberEdit::plainNumber(const QString &text) const
{
    const QLocale shown = locale();
    QString plain = text;
    plain.remove(shown.groupSeparator());
    // A blank as a group separator comes in several forms.
    plain.remove(QChar(0x00a0)).remove(QChar(0x202f)).remove(QLatin1Char(' '));
    const QString point = shown.decimalPoint();
    // With 9 integer digits, 4 decimals and a decimal comma, "1.234,5" has lost its group point by
    // now, and "1234,5" matches and becomes "1234.5". Group separators must go before the decimal
    // one is replaced, or the new "." could be removed as a group separator.
    const QString pattern = FDecimals > 0 ? QStringLiteral("^[+-]?\\d{0,%1}(%2\\d{0,%3})?$")
                                                .arg(FIntegerDigits)
                                                .arg(QRegularExpression::escape(point))
                                                .arg(FDecimals)
                                          : QStringLiteral("^[+-]?\\d{0,%1}$").arg(FIntegerDigits);
    if (!QRegularExpression(pattern).match(plain).hasMatch())
        return {};
    plain.replace(point, QLatin1String("."));
    return plain;
}

std::optional<QVariant> NumberEdit::parse(const QString &text) const
{
    QString plain = plainNumber(text);
    if (!plain.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    // A separator typed ahead of its decimals is dropped, so "12." reads as 12.
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    bool ok = false;
    // Whole numbers never pass through a double here, so long ones stay exact; one too big for 64
    // bits gives no value.
    if (FDecimals == 0) {
        const qlonglong whole = plain.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(whole)) : std::nullopt;
    }
    const double number = plain.toDouble(&ok);
    return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
}

void NumberEdit::showValue()
{
    if (FValue.isNull()) {
        setText(QString());
        return;
    }
    // The edit format also stands in when no display format is set.
    const QString format = hasFocus() || FDisplayFormat.isEmpty() ? FEditFormat : FDisplayFormat;
    // A whole number beyond a double's 15 digits keeps every digit.
    if (FDecimals == 0 && std::fabs(FValue.toDouble()) >= 1e15)
        setText(locale().toString(FValue.toLongLong()));
    else
        setText(FormatDisplayValue(FValue.toDouble(), format, locale()));
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    showValue();
    QLineEdit::focusInEvent(event);
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires.
        if (hasFocus())
            selectAll();
    });
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // showValue looks at hasFocus(), so the display format returns once the focus has left.
    showValue();
}
