#pragma once

#include "database/DataSetFilter.h"

#include <QCollator>
#include <QMetaType>
#include <QObject>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSqlQuery;
class TFDConnection;

// The change kind of a cached row, named as the reconcile entries spell it.
enum TRowState { rsUnchanged, rsInserted, rsModified, rsDeleted };
QString RowStateName(TRowState state);

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum class TReconcileAction { Skip, Abort };

struct TFieldDef {
    QString Name;
    QMetaType::Type Type = QMetaType::QString;
    int Size = 0;
    // Takes part in INSERT and UPDATE: a non-computed column of the update
    // table that is not read-only.
    bool InUpdates = false;
    bool IsBlob = false;
    bool IsTextBlob = false;
};

// The fields and rows a query read, as plain values: a read done on another
// connection (a worker thread's) handed to a set of the GUI thread.
struct TFetchedRows {
    QVector<TFieldDef> Fields;
    QVector<QVector<QVariant>> Rows;
};

// Position of a row that survives sorting and filtering; 0 is no row.
using TBookmark = quint64;

// The rows of a query held in memory with their original and current
// values and a change state, written back by ApplyUpdates in the caller's
// transaction. The update table, key field and generator are set in code
// before opening; a new row takes its key from the generator at Insert, so
// it is known before the apply. Only columns of the update table take part
// in writes (computed columns and joined or calculated select columns never
// do), and an update writes only the columns that changed, bound.
class CachedDataSet : public QObject {
    Q_OBJECT
public:
    explicit CachedDataSet(const QString &name, QObject *parent = nullptr);
    ~CachedDataSet() override;

    const QString &Name() const { return FName; }

    // Preparation, while closed.
    void SetConnection(TFDConnection *connection) { FConnection = connection; }
    TFDConnection *Connection() const { return FConnection; }
    void SetSQL(const QString &sql) { FSQL = sql; }
    const QString &SQL() const { return FSQL; }
    // Values bound to the query's "?" placeholders in order.
    void SetParams(const QVariantList &params) { FParams = params; }
    void SetUpdateTable(const QString &table) { FUpdateTable = table.toUpper(); }
    const QString &UpdateTable() const { return FUpdateTable; }
    void SetKeyField(const QString &field) { FKeyField = field.toUpper(); }
    const QString &KeyField() const { return FKeyField; }
    // The generator that fills the key field of every inserted row.
    void SetGenerator(const QString &generator) { FGenerator = generator.toUpper(); }
    const QString &Generator() const { return FGenerator; }
    // Further fields kept out of every write.
    void SetReadOnlyFields(const QStringList &fields);

    // Runs the query and fetches all its rows. Raises EError on failure.
    virtual void Open();
    // Opens with rows another set read, as if this set had fetched them; the
    // set needs no connection until it writes.
    void OpenFetched(const TFetchedRows &fetched);
    // The visible rows as read, for OpenFetched of another set.
    TFetchedRows FetchedRows() const;
    void Close();
    bool Active() const { return FState != dsInactive; }
    TDataSetState State() const { return FState; }

    // Fields.
    int FieldCount() const { return int(FFields.size()); }
    const TFieldDef &FieldDef(int index) const { return FFields.at(index); }
    int FieldIndex(const QString &name) const; // -1 when missing
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    QStringList FieldNames() const;

    // Values of the current row (of the edit buffer while editing); EError
    // for a field that does not exist.
    QVariant Value(const QString &field) const;
    QVariant Value(int field) const;
    bool IsNull(const QString &field) const { return Value(field).isNull(); }
    QVariant OldValue(const QString &field) const;
    void SetValue(const QString &field, const QVariant &value);
    void SetValue(int field, const QVariant &value);
    // A value of any visible row, for views.
    QVariant ValueAt(int row, int field) const;
    TBookmark BookmarkAt(int row) const;
    // Fills a value of a visible row that its query left empty, as if it had
    // been fetched: the row does not count as changed.
    void SetFetchedValue(int row, int field, const QVariant &value);

    // Navigation over the visible rows (after filter, in index order).
    int RecordCount() const { return int(FView.size()); }
    bool IsEmpty() const { return FView.isEmpty(); }
    int RecNo() const { return FCurrent + 1; } // 1-based, 0 when empty
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }

    TBookmark GetBookmark() const;
    bool GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    // Moves to the first visible row whose fields (";"-separated) equal
    // the values; strings compare case-insensitively when asked, and by
    // prefix with partialKey.
    bool Locate(const QString &fields, const QVariantList &values, bool caseInsensitive = false,
                bool partialKey = false);

    // Editing.
    void Edit();
    void Insert(); // before the current row
    void Append(); // after the last row
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert.
    void CheckBrowseMode();

    // The cache.
    TRowState UpdateStatus() const; // of the current row
    bool UpdatesPending() const;
    int ChangeCount() const;
    // Writes the pending changes in change order through the connection
    // (inside its running transaction when there is one). A failing row goes
    // to OnReconcileError (skip when none is set) and counts as failed;
    // the apply stops once more than maxErrors rows failed (-1: no limit).
    // Returns the number of failed rows; rows stay cached until
    // CommitUpdates.
    int ApplyUpdates(int maxErrors = 0);
    // Takes the applied changes as the new original state.
    void CommitUpdates();
    // After the transaction of an apply was rolled back: the rows it wrote
    // count as pending again, so that the next apply writes them anew.
    void RevertAppliedMarks();
    // Drops every pending change and edit: rows return to their original
    // values, inserted rows vanish, deleted rows come back.
    void CancelUpdates();

    // Filtering; see DataSetFilter.h for the expressions understood.
    void SetFilter(const QString &filter);
    const QString &Filter() const { return FFilterText; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return FFiltered; }
    // Strings compare without regard to case in filters.
    void SetFilterCaseInsensitive(bool on) { FFilterCaseInsensitive = on; }

    // A local index: rows ordered by the fields, descending for the fields
    // also in descending; NULL first when nullsFirst, else NULL as the
    // lowest value. Text compares case-insensitively like UNICODE_CI.
    void AddIndex(const QString &name, const QStringList &fields, const QStringList &descending,
                  bool nullsFirst);
    void DeleteIndex();
    const QString &IndexName() const { return FIndexName; }
    const QStringList &IndexFields() const { return FIndexFields; }

    // Suspends the change signals for views; the last enable resets them.
    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Free for the owner's use, as the data modules mark lists they opened.
    int Tag = 0;

    // Called for each row that fails to apply, with the engine's message.
    std::function<TReconcileAction(CachedDataSet &, const QString &message, TRowState kind)> OnReconcileError;
    std::function<void(CachedDataSet &)> AfterOpen;
    std::function<void(CachedDataSet &)> BeforeClose;
    std::function<void(CachedDataSet &)> OnNewRecord;
    std::function<void(CachedDataSet &)> BeforePost;
    std::function<void(CachedDataSet &)> AfterPost;
    std::function<void(CachedDataSet &)> BeforeDelete;
    std::function<void(CachedDataSet &)> AfterScroll;

    // Exact equality of two values, as the change test of an update sees it.
    static bool ValuesEqual(const QVariant &a, const QVariant &b);
    // Compares two values as the local index does (text like UNICODE_CI).
    int CompareValues(const QVariant &a, const QVariant &b) const;

signals:
    // For views: the set or order of visible rows changed as a whole.
    void DataReset();
    void RowAboutToBeInserted(int row);
    void RowInserted(int row);
    void RowAboutToBeRemoved(int row);
    void RowRemoved(int row);
    void RowChanged(int row);
    void CurrentChanged(int row);

protected:
    struct TRow {
        QVector<QVariant> Current;
        QVector<QVariant> Original;
        TRowState State = rsUnchanged;
        TBookmark Id = 0;
        quint64 ChangeOrder = 0;
        bool Applied = false;
        bool Posted = true;
    };

    // In-memory tables build their fields in code and keep no change log.
    void SetFields(const QVector<TFieldDef> &fields);
    void OpenEmpty(bool runAfterOpen);
    void ClearRows();
    bool FLogChanges = true;

private:
    void fetch();
    void finishOpen();
    void loadFieldInfo();
    void rebuildView();
    void sortView();
    bool rowVisible(const TRow &row) const;
    bool lessThan(const TRow *a, const TRow *b) const;
    int viewIndexOf(const TRow *row) const;
    void setCurrent(int index, bool notify = true);
    void requireBrowse(const char *operation) const;
    void requireEditing() const;
    void startInsert(int viewPosition);
    void placeAfterPost(TRow *row);
    void markChanged(TRow &row, TRowState state);
    using TStatementCache = std::map<QString, std::unique_ptr<QSqlQuery>>;
    QString applyRow(const TRow &row, TStatementCache &statements);
    QVariant writeValue(int field, const QVariant &value) const;
    int fieldOrThrow(const QString &name) const;
    void emitReset();
    // True while views are told of changes; otherwise a reset is kept for
    // the last EnableControls.
    bool notifying();

    QString FName;
    TFDConnection *FConnection = nullptr;
    QString FSQL;
    QVariantList FParams;
    QString FUpdateTable;
    // The update table's columns as the engine describes them, read once per
    // database and table: a dataset opened again and again (a record's
    // detail lists) need not ask each time.
    struct TColumnInfo {
        bool computed = false;
        bool blob = false;
        bool textBlob = false;
    };
    QString FColumnInfoKey;
    QHash<QString, TColumnInfo> FColumnInfo;
    QString FKeyField;
    QString FGenerator;
    QStringList FReadOnlyFields;

    TDataSetState FState = dsInactive;
    QVector<TFieldDef> FFields;
    std::vector<std::unique_ptr<TRow>> FRows;
    QVector<TRow *> FView;
    int FCurrent = -1;
    bool FEof = true;
    bool FBof = true;
    TBookmark FNextId = 1;
    quint64 FNextChangeOrder = 1;

    TRow *FEditRow = nullptr;
    QVector<QVariant> FBuffer;

    QString FFilterText;
    bool FFiltered = false;
    bool FFilterCaseInsensitive = false;
    std::unique_ptr<DataSetFilter> FFilter;

    QString FIndexName;
    QStringList FIndexFields;
    QVector<int> FIndexColumns;
    QVector<bool> FIndexDescending;
    bool FIndexNullsFirst = true;
    QCollator FCollator;

    int FDisableCount = 0;
    bool FResetPending = false;
};

// An in-memory table with the same interface: fields defined in code, rows
// added and edited locally, nothing written anywhere.
class TMemTable : public CachedDataSet {
    Q_OBJECT
public:
    explicit TMemTable(const QString &name, QObject *parent = nullptr);

    // Field definitions, while closed.
    void AddFieldDef(const QString &name, QMetaType::Type type, int size = 0);
    void ClearFieldDefs() { FDefs.clear(); }
    // Opens the table empty with the defined fields.
    void CreateDataSet();
    void Open() override { CreateDataSet(); }
    // Removes every row, keeping the table open.
    void EmptyDataSet();

private:
    QVector<TFieldDef> FDefs;
};
