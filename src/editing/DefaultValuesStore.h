#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class TDMVorelon;

// The default values of new records, stored as text rows of
// VRL_DEFAULT_VALUES under TABLE_NAME "VRL_COLLECTION", with the option row
// "USE_IN_AUTOMATIC_IMPORT". Numbers and dates are stored in one fixed form
// (digits with "." decimals, "yyyy-mm-dd") whatever the user's locale, so
// that new records read them back to the same value. Rows of other tables
// are left alone.
class DefaultValuesStore {
public:
    DefaultValuesStore(const QString &formName, TDMVorelon &vorelon);

    // Reads the stored values: FIELD_NAME to FIELD_VALUE, and the option.
    void Load();
    QHash<QString, QString> Values;
    bool UseInAutoImport = false;

    // Replaces the stored set with the values given (field, text; empty
    // texts give no row). NAME and SERIES start with an upper-case ASCII
    // letter. Written in one transaction; a failure is shown and nothing
    // changes, so the caller can keep what was entered.
    bool Save(const QList<QPair<QString, QString>> &values, bool useInAutoImport);

    // The fixed text forms and their locale-free reading.
    static QString NumberText(qint64 value) { return QString::number(value); }
    static QString DateText(const QDate &date) { return date.toString(Qt::ISODate); }
    static QDate DateFromText(const QString &text) { return QDate::fromString(text.trimmed(), Qt::ISODate); }

private:
    QString FFormName;
    TDMVorelon &FVorelon;
};
