#pragma once

#include <QLineEdit>
#include <QVariant>

#include <optional>

// A field for a number that may be absent: it shows the value by its
// display format (the currency format for money, ",0;-,0" for a count),
// switches to the edit format while it has the focus, takes at most the
// given digits before and after the decimal separator, and is empty for no
// value. Only typing changes the value; ValueEdited tells it (a null
// QVariant for a cleared field).
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    void SetFormats(const QString &displayFormat, const QString &editFormat);
    void SetDigits(int integerDigits, int decimals);
    int Decimals() const { return FDecimals; }
    // A double when decimals are allowed, else a whole number; null when empty.
    QVariant Value() const { return FValue; }
    void SetValue(const QVariant &value);

signals:
    void ValueEdited(const QVariant &value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    // The text without group separators, "." for the decimal one; empty
    // when it is no number within the limits (nor the start of one).
    QString plainNumber(const QString &text) const;
    std::optional<QVariant> parse(const QString &text) const;
    friend class NumberEditValidator;

    QVariant FValue;
    QString FDisplayFormat;
    QString FEditFormat;
    int FIntegerDigits = 9;
    int FDecimals = 4;
};
