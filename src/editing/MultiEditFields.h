#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The field codes of the two bulk editors: every editor carries a code and
// the column it sets, its apply tick the same code. The browser reads the
// ticked codes and names each field by the column GetFieldName gives.

enum class MultiEditKind { Text, List, FixedList, Number, Money, Date, Memo, Link };

struct MultiEditField {
    int code;
    const char *column;
    const char *label;
    MultiEditKind kind;
    int limit;        // characters, or digits of a number
    int page;         // 0 "General", 1 "Personal / Images"
};

// A tick box that is its own value (negative code); the column it concerns.
struct MultiEditSpecial {
    int code;
    const char *column;
    const char *caption;
    int page;
};

// The form-style editor's 39 editors in creation order, and its six special boxes.
const QList<MultiEditField> &MultiEditRecordFields();
const QList<MultiEditSpecial> &MultiEditRecordSpecials();
// The quantity editor's 17 editors on its one panel, in creation order.
const QList<MultiEditField> &MultiEditHoldingFields();

// The column of the first editor with the code, else of the special box
// with that negative code; empty for any other code.
QString MultiEditFieldName(const QList<MultiEditField> &fields, const QList<MultiEditSpecial> &specials, int code);

// An editor's value as the browser takes it: dates as "yyyy-mm-dd", numbers
// with "." and no grouping, a list's key as text; empty for a null value.
QString MultiEditValueText(MultiEditKind kind, const QVariant &value);

// A date typed in the locale's short form (two- or four-digit year) or as
// "yyyy-mm-dd"; an invalid date when it is neither.
QDate MultiEditParseDate(const QString &text);
