/*
 * Turns what a table or card view shows into rows of text, with typed values and number formats
 * beside them. ReadViewTexts first settles the list of columns, then fills captions and formats
 * per column and texts and values per cell, all in that one order, so the same position means the
 * same column in each list. The text is what the user sees, while the typed value keeps a number
 * or date usable for calculation. Row and column numbers of the model are used directly as those
 * of the dataset, so the two must agree.
 */
#include "collection/ui/CollectionViewTextsReader.h"

#include "collection/CollectionColumns.h"
#include "collection/ui/CollectionViewDelegates.h"
#include "database/CachedDataSet.h"
#include "database/DataSetTableModel.h"
#include "framework/DisplayFormat.h"
#include "framework/ui/GridFooter.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The status columns draw marks; their texts are the names behind them.
const QHash<QString, QString> &StatusNameFields()
{
    // Maps a status column to the field that holds its text. The two name fields map to themselves
    // so that isStatus recognises them as well.
    static const QHash<QString, QString> fields{{QStringLiteral("STATUS_NAME"), QStringLiteral("STATUS_NAME")},
                                                {QStringLiteral("STATUS_CUSTOM"), QStringLiteral("STATUS_CUSTOM_NAME")},
                                                {QStringLiteral("STATUS_CUSTOM_NAME"), QStringLiteral("STATUS_CUSTOM_NAME")}};
    return fields;
}

// A year is a plain whole number: 1845, never 1,845.
bool isYear(const TFieldDef &field)
{
    return field.Name.endsWith(QLatin1String("_YEAR"));
}

bool isStatus(const TFieldDef &field)
{
    return StatusNameFields().contains(field.Name);
}

// A type outside this list, such as an unsigned integer, gets no typed value and is given as text
// only.
bool isNumber(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A spreadsheet date code of the locale's short date: d, dd, M, MM, yy and
// yyyy mean the same there once the month is written in lower case.
QString spreadsheetDateFormat(const QLocale &locale)
{
    QString format;
    // The backslash makes a separator literal in the date code: "d.M.yyyy" becomes "d\.m\.yyyy"
    // and "M/d/yy" becomes "m\/d\/yy". Letters other than d, M and y are dropped.
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (c == QLatin1Char('M'))
            format += QLatin1Char('m');
        else if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            format += c;
        else if (!c.isLetter())
            format += QLatin1Char('\\') + c;
    }
    return format;
}

// The number format of a column in a spreadsheet: that of its display
// format when it has one, else one for its type; empty for text.
QString numberFormatOf(const QAbstractItemView *view, const CachedDataSet &data, int column)
{
    // The order of the tests matters. A status column is text whatever its type, a display format
    // goes before the type, and the year test has to precede the integer case, or 1845 would get
    // the format with a thousands separator.
    const TFieldDef &field = data.FieldDef(column);
    if (isStatus(field))
        return QString();
    if (const auto *shown = qobject_cast<const DisplayFormatDelegate *>(view->itemDelegateForColumn(column)))
        return SpreadsheetNumberFormat(shown->Format());
    if (isYear(field))
        return QStringLiteral("0");
    switch (field.Type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QStringLiteral("#,##0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("General");
    case QMetaType::QDate:
        return spreadsheetDateFormat(view->locale());
    case QMetaType::QDateTime:
        return spreadsheetDateFormat(view->locale()) + QStringLiteral(" hh:mm");
    default:
        return QString();
    }
}

// The number or date a spreadsheet stores for the cell; nothing for text.
QVariant typedValue(const CachedDataSet &data, int row, int column)
{
    const TFieldDef &field = data.FieldDef(column);
    const QVariant value = data.ValueAt(row, column);
    // A status column gives no value even when it stores a number, because its text is a name and
    // the number behind it would contradict that.
    if (value.isNull() || isStatus(field))
        return {};
    // Judged by the type of the value itself, not by the declared type of the field.
    if (isNumber(QMetaType::Type(value.typeId())) || value.typeId() == QMetaType::QDate
        || value.typeId() == QMetaType::QDateTime)
        return value;
    return {};
}

// Tries three sources in turn: the status name, the plain year, and last the model's display
// value, which for a table also passes through the column's delegate.
QString shownText(const QAbstractItemView *view, const CachedDataSet &data, int row, int column, bool table)
{
    const QString field = data.FieldDef(column).Name;
    const auto status = StatusNameFields().constFind(field);
    // names is -1 for a column that is no status and negative when the dataset lacks the name
    // field. Either way the cell is then treated like any other.
    if (const int names = status == StatusNameFields().constEnd() ? -1 : data.FieldIndex(*status); names >= 0)
        return ViewStatusText(data.ValueAt(row, names).toString());
    // Skips the delegate, whose locale formatting could put a group separator into the year.
    if (const QVariant value = data.ValueAt(row, column); isYear(data.FieldDef(column)) && !value.isNull())
        return value.toString();
    const QModelIndex index = view->model()->index(row, column);
    const QVariant value = index.data(Qt::DisplayRole);
    // Uses the view's locale, as the painting does, so that separators and dates match the screen.
    // Null values and card views take the plain conversion below.
    if (const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view->itemDelegateForIndex(index));
        table && delegate && !value.isNull())
        return delegate->displayText(value, view->locale());
    return value.toString();
}

bool isPicture(const CachedDataSet &data, int column)
{
    // Text blobs are not pictures and stay in the output.
    return data.FieldDef(column).IsBlob && !data.FieldDef(column).IsTextBlob;
}

}

TViewTexts ReadViewTexts(const QAbstractItemView *view, const QStringList &cardFields, const GridFooter *footer)
{
    TViewTexts texts;
    // No view, another kind of model or a model without a dataset gives an empty result, not an
    // error.
    const auto *model = view ? qobject_cast<const DataSetTableModel *>(view->model()) : nullptr;
    if (!model || !model->DataSet())
        return texts;
    const CachedDataSet &data = *model->DataSet();
    const auto *table = qobject_cast<const QTableView *>(view);
    QList<int> columns;
    if (table) {
        const QHeaderView *header = table->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            // Walking the visual positions puts dragged columns in screen order: if model column 3
            // was moved to the front, it comes first. The bound check must run before isPicture,
            // which looks the column up among the dataset's fields.
            const int column = header->logicalIndex(visual);
            if (!header->isSectionHidden(column) && column < data.FieldCount() && !isPicture(data, column))
                columns << column;
        }
    } else {
        texts.Cards = true;
        // Cards follow the order of cardFields. A name that the dataset does not have gives a
        // negative index and is passed over.
        for (const QString &field : cardFields)
            if (const int column = data.FieldIndex(field); column >= 0 && !isPicture(data, column))
                columns << column;
    }
    for (int column : std::as_const(columns)) {
        texts.Captions << (table ? model->headerData(column, Qt::Horizontal).toString()
                                 : CollectionColumnCaption(data.FieldDef(column).Name));
        texts.NumberFormats << numberFormatOf(view, data, column);
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList shown;
        QVariantList values;
        for (int column : std::as_const(columns)) {
            shown << shownText(view, data, row, column, table);
            values << typedValue(data, row, column);
        }
        texts.Rows << shown;
        texts.Values << values;
    }
    // Asking relative to the parent tests whether the footer itself is hidden, so it still counts
    // as shown while the whole window is off screen. Otherwise Footer stays empty.
    if (table && footer && footer->isVisibleTo(footer->parentWidget()))
        for (int column : std::as_const(columns))
            texts.Footer << footer->Text(column);
    return texts;
}
