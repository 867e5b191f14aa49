#pragma once

#include "database/CachedDataSet.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class BusyIndicator;
class TDMVorelList;
class TDMVorelon;

// One column of the table-style bulk editor's grid.
struct MultiEditTableColumn {
    enum Kind { Text, Number, Date, Check, CountryList, ValueList, Picture, Link };
    const char *caption;
    const char *field;
    Kind kind;
    int maxLength;       // 0: no limit
    bool shownAtStart;
    bool readOnly;
};

// The work of the table-style bulk editor over the browser's main query:
// the derived columns of every posted row, the pick lists its list columns
// need, and the save of all posted rows in one transaction of the main
// connection. A failed save keeps every change pending for another try.
class MultiEditTableEditor {
public:
    MultiEditTableEditor(TDMVorelon &vorelon, TDMVorelList &lists);

    // The grid's columns in their order (ID first, never offered).
    static const QVector<MultiEditTableColumn> &Columns();

    // The pick list of a list column; nullptr for any other column.
    CachedDataSet *ListOf(const QString &field) const;
    // Opens the closed pick lists of the given visible columns, in the fixed
    // list order, stepping the indicator after each.
    void LoadLookupLists(const QStringList &visibleFields, BusyIndicator &progress);

    // The before-post handler of the main query while the editor is open.
    // RECORD_LAST_EDIT gets the date only.
    void KeepDerivedFields(CachedDataSet &record, const QDateTime &now = QDateTime::currentDateTime());

    // Applies the posted rows in one transaction of the main connection and
    // refreshes the pick lists they changed. On failure the transaction is
    // rolled back, the error shown and every change stays pending.
    bool SaveChanges(CachedDataSet &records);
    // Drops every change posted or pending in the main query.
    static void CancelChanges(CachedDataSet &records);

    // The side pane's reads for record id: its further pictures in order
    // (read again only for another record; true when read) and the names
    // of its keywords joined with ", " (read on every call).
    bool RefreshImages(const QVariant &id);
    QString RefreshKeywords(const QVariant &id);
    CachedDataSet tabImages{QStringLiteral("tabImages")};
    CachedDataSet tabKeywords{QStringLiteral("tabKeywords")};

    // The list columns whose values some post changed ("COU_ID", "SERIES", ...).
    const QSet<QString> &ChangedLists() const { return FChangedLists; }

private:
    void openList(const QString &field);
    void refreshList(const QString &field);

    TDMVorelon &FVorelon;
    TDMVorelList &FLists;
    QSet<QString> FChangedLists;
    QVariant FImagesOf;
};
