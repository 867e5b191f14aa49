#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

// One item of a delimited line. Quoted: the splitter already took it out of
// its double quotes, so the qualifier is not applied to it again.
struct TImportTextItem {
    QString Text;
    bool Quoted = false;
};

struct TImportTextLine {
    QVector<TImportTextItem> Items; // an empty line has none
    int FileLine = 0;               // 1-based line of the file where it starts
    int LastFileLine = 0;           // where it ends: later than FileLine when a quoted item spans lines
};

// Cuts the text into lines of items at the delimiter. An item that begins
// with a double quote runs to the next double quote that is not doubled,
// over line breaks too; text after its closing quote up to the next
// delimiter is an item of its own. A delimiter at the end of a line adds an
// empty last item. Raises EError when the text ends inside a quoted item.
QVector<TImportTextLine> SplitDelimitedText(const QString &text, QChar delimiter);

// Names the records that a quoted item runs over several lines of the file
// (a stray opening quote does that as well as a text with line breaks);
// empty when every record is one line.
QString MultiLineRecordsWarning(const QVector<TImportTextLine> &lines);

// The file read as text (UTF-8, a BOM skipped, else Windows-1252) and split.
// Raises EError naming the file when it cannot be read, is broken, is not
// text or holds nothing.
QVector<TImportTextLine> ReadDelimitedFile(const QString &fileName, QChar delimiter);

// The item without the qualifier around it (a doubled qualifier inside
// stands for one). A blank qualifier, an item not beginning with it, one
// without its closing qualifier, or one the splitter unquoted stays as it is.
QString UnquoteImportItem(const TImportTextItem &item, QChar qualifier);

// Blanks, an optional sign, digits with an optional decimal separator and
// fraction, an optional exponent, blanks; nothing else, a thousand separator
// included.
std::optional<double> ReadImportNumber(const QString &value, QChar decimalSeparator);

// The four date formats of the text import, in the order they are offered.
enum class TImportDateFormat { DayMonthYear, MonthDayYear, DashedDayMonthYear, IsoYearMonthDay };

// Nothing for a value of four characters or fewer, one that does not read
// in the format, or a day that does not exist.
std::optional<QDate> ReadImportDate(const QString &value, TImportDateFormat format);
