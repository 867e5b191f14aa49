/*
 * Walks the text lines of a partner's lookup file and merges them row by row into the local lookup
 * datasets. A section line picks the table, and the data lines after it go through mergeRow, which
 * finds or appends the local row by GUID and collects field assignments in a RowChange. Finish
 * then posts the row, or cancels the edit when nothing was assigned. Keyword rows also leave notes
 * in the state about names and renamings. A refused value costs one row, while other exceptions
 * cancel the edit and end the import.
 */
#include "cloudsync/SyncLookupMerge.h"

#include "cloudsync/SyncFieldRules.h"
#include "cloudsync/SyncFileCodec.h"
#include "framework/TextFunctions.h"

namespace {
// Field assignments of one row, noting whether anything changed.
class RowChange {
public:
    RowChange(SyncImportState &state, SyncDataSet &dataSet, const QString &what)
        : FState(state), FDataSet(dataSet), FWhat(what)
    {
    }
    void Set(const QString &field, const QVariant &value)
    {
        SetChecked(FState, FDataSet, field, value, FWhat);
        FChanged = true;
    }
    // A text when it differs from the trimmed local text.
    void Text(const QString &field, const QString &text)
    {
        if (SyncTrim(LocalText(FDataSet, field)) != text)
            Set(field, TextValue(text));
    }
    // An integer when it differs and is one.
    void Integer(const QString &field, const QString &text)
    {
        if (SyncTrim(LocalText(FDataSet, field)) != text && IsIntegerText(text))
            Set(field, IntegerOf(text));
    }
    bool Changed() const { return FChanged; }
    // Posts what changed, else drops the edit; the result says which.
    bool Finish()
    {
        if (!FChanged) {
            FDataSet.Cancel();
            return false;
        }
        // Read before Post, because posting ends the insert state and a new row could no longer be
        // told from an edited one.
        const bool appended = FDataSet.State() == dsInsert;
        FDataSet.Post();
        if (appended)
            FDataSet.Remember();
        else
            FDataSet.Forget();
        return true;
    }

private:
    SyncImportState &FState;
    SyncDataSet &FDataSet;
    QString FWhat;
    bool FChanged = false;
};

struct Section {
    const char *name;
    int minimum;
    SyncDataSet SyncImportState::*dataSet;
};

// Each minimum covers the highest index mergeRow reads without a check: conditions read up to
// index 5 and need 6 fields, people and statuses read up to 6 and need 7. A rule that reads a
// further field must raise the minimum or test the size, as COLOR_INDEX does.
const Section sections[] = {
    {"VRL_COUNTRY", 3, &SyncImportState::SyncCountry},
    {"VRL_KEYWORDS", 3, &SyncImportState::SyncKeywords},
    {"VRL_CONDITIONS", 6, &SyncImportState::SyncConditions},
    {"VRL_GUM_CONDITIONS", 6, &SyncImportState::SyncGumConditions},
    {"VRL_PEOPLE", 7, &SyncImportState::SyncPeople},
    {"VRL_STATUS", 7, &SyncImportState::SyncStatus},
};

// Takes the name by value because the mobile prefix is cut off before comparing, so prefixed and
// plain names lead to the same section. An unknown name gives null, and the rows below it are
// passed over until a known section line comes.
const Section *sectionNamed(QString name)
{
    if (name.startsWith(SyncMobilePrefix))
        name.remove(0, SyncMobilePrefix.size());
    for (const Section &section : sections) {
        if (name == QLatin1String(section.name))
            return &section;
    }
    return nullptr;
}

// Positions on the row of the GUID, or appends one when the GUID is new here
// and not deleted here; false when the row is to be left out.
bool findOrAppend(SyncImportState &state, SyncDataSet &dataSet, const QString &guid, bool &appended)
{
    appended = false;
    // The local row is looked up before the deleted list is consulted, so a GUID that still exists
    // here is edited even if it is listed as deleted.
    if (dataSet.Find(QStringLiteral("UNIQUE_GUID"), guid)) {
        dataSet.Edit();
        return true;
    }
    if (guid.isEmpty() || state.DeletedGuids.contains(guid))
        return false;
    dataSet.Append();
    dataSet.SetValue(QStringLiteral("UNIQUE_GUID"), guid);
    appended = true;
    return true;
}

bool mergeRow(SyncImportState &state, const Section &section, const QStringList &fields)
{
    SyncDataSet &dataSet = state.*section.dataSet;
    QStringList values;
    for (const QString &field : fields)
        values << DecodeField(field);
    const QString table = QLatin1String(section.name);
    const bool isStatus = table == QLatin1String("VRL_STATUS");

    // A status's group: a status row of this GUID, appended in this run or not.
    QVariant group;
    // Find moves the dataset's position, so the group is resolved before findOrAppend settles on
    // the row itself; a later lookup would leave that row. A group GUID not found here leaves
    // group null, the same as an empty field.
    if (isStatus && !values.at(3).isEmpty() && dataSet.Find(QStringLiteral("UNIQUE_GUID"), values.at(3)))
        group = dataSet.Value(QStringLiteral("ID"));

    bool appended = false;
    if (!findOrAppend(state, dataSet, values.at(0), appended))
        return false;
    RowChange row(state, dataSet,
                  QStringLiteral("Row %1 of %2 from %3").arg(values.at(0), table, state.CurrentPartnerName));
    // A new row gets its name unconditionally, even an empty one, so it counts as changed and
    // Finish posts it rather than cancelling.
    if (appended)
        row.Set(QStringLiteral("NAME"), TextValue(values.at(1)));
    else
        row.Text(QStringLiteral("NAME"), values.at(1));
    if (table == QLatin1String("VRL_KEYWORDS")) {
        // Recorded even when the row turns out unchanged: partner P1 sending Birds gives the key
        // P1|Birds with that row's GUID as value.
        state.KeywordNamedByPartner.insert(state.CurrentPartner + QLatin1Char('|') + values.at(1), values.at(0));
        // A partner may have linked records to the old name meanwhile: the
        // links go out again under the new one.
        if (!appended && row.Changed())
            state.RenamedKeywords << dataSet.Value(QStringLiteral("ID")).toLongLong();
    }

    if (table == QLatin1String("VRL_CONDITIONS") || table == QLatin1String("VRL_GUM_CONDITIONS")) {
        row.Integer(QStringLiteral("SYS"), values.at(3));
        row.Integer(QStringLiteral("SYS_INDEX"), values.at(4));
        row.Integer(QStringLiteral("POS"), values.at(5));
    } else if (table == QLatin1String("VRL_PEOPLE")) {
        const char *const columns[] = {"ADDRESS", "PHONE", "EMAIL", "NOTE"};
        for (int i = 0; i < 4; ++i)
            row.Text(QLatin1String(columns[i]), values.at(3 + i));
    } else if (isStatus) {
        // A new status takes IS_GROUP from the file. For an existing one the flag follows from the
        // group lookup: no group found clears GROUP_ID and sets IS_GROUP to 1, a group found
        // stores its local ID and sets IS_GROUP to 0.
        if (appended) {
            if (!group.isNull())
                row.Set(QStringLiteral("GROUP_ID"), group);
            if (IsIntegerText(values.at(5)))
                row.Set(QStringLiteral("IS_GROUP"), IntegerOf(values.at(5)));
        } else if (group.isNull()) {
            if (!dataSet.IsNull(QStringLiteral("GROUP_ID")))
                row.Set(QStringLiteral("GROUP_ID"), QVariant());
            if (LocalText(dataSet, QStringLiteral("IS_GROUP")) != QLatin1String("1"))
                row.Set(QStringLiteral("IS_GROUP"), 1);
        } else {
            if (LocalText(dataSet, QStringLiteral("GROUP_ID")) != group.toString())
                row.Set(QStringLiteral("GROUP_ID"), group);
            if (LocalText(dataSet, QStringLiteral("IS_GROUP")) != QLatin1String("0"))
                row.Set(QStringLiteral("IS_GROUP"), 0);
        }
        row.Integer(QStringLiteral("POS"), values.at(6));
        if (values.size() >= 8)
            row.Integer(QStringLiteral("COLOR_INDEX"), values.at(7));
    }
    return row.Finish();
}
}

bool ImportLookupData(SyncImportState &state, const QStringList &lines, SyncProgress &progress, int &lookupRows)
{
    progress.SetMaximum(SyncProgress::LineBar, lines.size());
    progress.SetPosition(SyncProgress::LineBar, 0);
    const Section *current = nullptr;
    bool posted = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = SyncTrim(lines.at(i));
        if (!line.isEmpty()) {
            if (line.contains(SyncSectionStart)) {
                QString name = line;
                name.remove(SyncSectionStart);
                name.remove(SyncLineEnd);
                current = sectionNamed(SyncTrim(name));
            } else if (current) {
                const QStringList fields = SplitSyncText(line, SyncFieldSeparator);
                if (fields.size() >= current->minimum) {
                    // Counted before the merge, so unchanged, refused and left-out rows are
                    // included.
                    ++lookupRows;
                    try {
                        // mergeRow stands left of the ||, so it still runs for each row after
                        // posted has become true.
                        posted = mergeRow(state, *current, fields) || posted;
                    } catch (const ESyncValueRefused &refused) {
                        // The row is left out; the file's other rows come.
                        (state.*current->dataSet).Cancel();
                        NoteLeftOut(state, QStringLiteral("Row %1 of %2 from %3")
                                               .arg(DecodeField(fields.at(0)), QLatin1String(current->name),
                                                    state.CurrentPartnerName),
                                    refused);
                    } catch (...) {
                        (state.*current->dataSet).Cancel();
                        throw;
                    }
                }
            }
        }
        progress.Advance(SyncProgress::LineBar, 1);
        progress.ProcessEvents();
    }
    return posted;
}
