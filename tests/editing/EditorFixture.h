/*
 * Builds a Firebird database once, then gives a test its own copy with a record editor opened on a
 * chosen record. CreateTemplate has to succeed before Open, since Open copies the file it leaves
 * behind. Open stacks the objects from the bottom up: data module, lists, the browser's data set
 * with its handlers, and last the editor, which works on the data set's own rows. Close takes the
 * same stack down from the top and keeps the path, so that a test can inspect what was written.
 * OpenNew goes through Open and then swaps the edit for an insert.
 */
#pragma once

#include "collection/BrowserDataSetRules.h"
#include "collection/CollectionMainDataSet.h"
#include "collection/CollectionWhere.h"
#include "collection/SqlParameterLookup.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "editing/RecordEditor.h"
#include "framework/TarnSettings.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

// Rows above the sample's: a country, two keywords, a coloured status in a
// group of its own, a group without statuses, three quantity kinds (the
// first with NULL letter and conditions, as the built-in kind has), a record
// with a keyword and the Wish status, and a record with a matching, a
// duplicate and an unmatched holding.
inline const char *EditorFixtureRows()
{
    // The quantity kinds are emptied first, so 9401 to 9403 are the whole list. Holding 9601 has
    // letter 0 and condition 9501 like kind 9402, though its condition text ends in a blank; 9602
    // repeats that condition with a NULL letter; 9603 has letter 1 and no condition ID, which no
    // kind has. The status link looks its status up by SYS_INDEX, so no ID of a built-in row is
    // written down here.
    return R"SQL(
DELETE FROM VRL_QUANTITES;
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9101, 'Atlantis', 0, 0);
INSERT INTO VRL_COUNTRY (ID, NAME, SYS, SYNC) VALUES (9102, 'Lemuria', 0, 0);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS, SYNC) VALUES (9201, 'Ships', 0, 0);
INSERT INTO VRL_KEYWORDS (ID, NAME, SYS, SYNC) VALUES (9202, 'Birds', 0, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (9300, 'Marks', NULL, 1, -1, 50, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (9301, 'Red mark', 9300, 0, 3, 1, 0);
INSERT INTO VRL_STATUS (ID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS) VALUES (9310, 'Empty group', NULL, 1, -1, 51, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9501, 'Mint', 0, 91, 0);
INSERT INTO VRL_CONDITIONS (ID, NAME, SYS, POS, SYNC) VALUES (9502, 'Used', 0, 92, 0);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION, SYNC) VALUES (9401, 1, NULL, NULL, NULL, 0);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION, SYNC) VALUES (9402, 2, 0, 9501, 'Mint', 0);
INSERT INTO VRL_QUANTITES (ID, POS, LETTER, CON_ID, CONDITION, SYNC) VALUES (9403, 3, 0, 9502, 'Used', 0);
INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME, ISSUED_YEAR, SERIES, SHAPE, CATALOG_NUMBER, MICHEL_NUMBER, RECORD_LAST_EDIT, SYNC)
  VALUES (9001, '{A0000000-0000-0000-0000-000000009001}', 'Penny', 9101, 'Atlantis', 1840, 'Lost series', 'Square', 'C1', 'M1', '2020-01-02', 0);
INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, COU_ID, COU_NAME, RECORD_LAST_EDIT, SYNC)
  VALUES (9002, '{A0000000-0000-0000-0000-000000009002}', 'Holder', 9101, 'Atlantis', '2020-01-02', 0);
INSERT INTO VRL_COL_KEY_LINK (ID, UNIQUE_GUID, KEY_ID, COL_ID, SYNC) VALUES (9001, '{B0000000-0000-0000-0000-000000009001}', 9202, 9001, 0);
INSERT INTO VRL_COL_STA_LINK (COL_ID, STA_ID, SYNC) SELECT 9001, ID, 0 FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 2;
INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, LETTER, CON_ID, CONDITION, QUANTITY_HAVE, SYNC) VALUES (9601, '{C0000000-0000-0000-0000-000000009601}', 9002, 0, 9501, 'Mint ', 2, 0);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, LETTER, CON_ID, CONDITION, QUANTITY_HAVE, SYNC) VALUES (9602, '{C0000000-0000-0000-0000-000000009602}', 9002, NULL, 9501, 'Mint', 1, 0);
INSERT INTO VRL_COLLECTION_QUANTITES (ID, UNIQUE_GUID, COL_ID, LETTER, CON_ID, CONDITION, QUANTITY_WISH, SYNC) VALUES (9603, '{C0000000-0000-0000-0000-000000009603}', 9002, 1, NULL, 'Odd', 1, 0);
)SQL";
}

// A sample database with the rows above, made once per test program; each
// test works on a copy of it.
class EditorFixture {
public:
    bool CreateTemplate()
    {
        // The settings are global and point into a fresh folder before the database is made, which
        // keeps a run away from the user's own files.
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        RecordingPrompt prompt;
        TFDConnection creating(QStringLiteral("creating"));
        FTemplate = QDir(TestPaths::freshFolder(QStringLiteral("template"))).filePath(QStringLiteral("template.fdb"));
        if (!CreateDatabaseFile(FTemplate, true, creating, nullptr))
            return false;
        // The connection has to let go of the file before isql opens it to add the rows.
        creating.Close();
        const FirebirdTestDb::IsqlResult rows = FirebirdTestDb::runIsql(FTemplate, QString::fromUtf8(EditorFixtureRows()));
        if (!rows.ok())
            qWarning("%s", qPrintable(rows.Errors));
        return rows.ok();
    }

    // A fresh copy, opened, with the browser's query standing on record id
    // in edit state and the editor pointed at it; before runs on the open
    // connection ahead of the browser's query.
    bool Open(qint64 id, const std::function<void(TFDConnection &)> &before = {})
    {
        // A test may call Open repeatedly: the previous stack goes first, and the counter gives
        // the new copy its own folder, db1, then db2 and so on.
        Close();
        const int copy = ++FCopies;
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db%1").arg(copy))).filePath(QStringLiteral("Edit.fdb"));
        if (!QFile::copy(FTemplate, FPath))
            return false;
        // QFile::copy takes the template's permissions along, so the copy is made writable for its
        // owner explicitly.
        QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Vorelon = std::make_unique<TDMVorelon>();
        if (!Vorelon->SetConnection(FPath))
            return false;
        Lists = std::make_unique<TDMVorelList>(*Vorelon);
        // An empty function, the default, is skipped. Changes made here are in place when the
        // browser's query runs below.
        if (before)
            before(Vorelon->FDConnection1);
        Main = std::make_unique<CollectionMainDataSet>(Vorelon->FDConnection1);
        CollectionFilterState state;
        ResetQuickFilter(state.panel, 1000);
        Main->SetDataSetMain(state, SqlParameterLookup(Vorelon->FDConnection1), 1000, true, -1);
        CachedDataSet &rows = Main->tabCollectionList();
        // The handlers are set by hand because no browser form exists here. The empty data set is
        // static, so it is built once and outlives the calls that receive it.
        rows.OnNewRecord = [](CachedDataSet &row) {
            static const CachedDataSet none(QStringLiteral("none"));
            CollectionAfterInsert(row, none, false);
        };
        rows.BeforePost = [](CachedDataSet &row) { CollectionBeforePost(row, {}); };
        // This handler captures the fixture itself, which must therefore stay where it is while
        // the data set lives.
        rows.OnReconcileError = [this](CachedDataSet &dataSet, const QString &message, TRowState kind) {
            return Vorelon->ReconcileErrorHandler(dataSet, message, kind);
        };
        Editor = std::make_unique<RecordEditor>(*Vorelon, *Lists);
        Editor->dsCollectionList = &rows;
        // An ID that the query didn't return ends here with the objects still open; the next Close
        // or Open clears them away.
        if (!rows.Locate(QStringLiteral("ID"), {id}))
            return false;
        // The row goes into edit state before the editor starts, so the editor finds it as it
        // would when the user edits a record.
        rows.Edit();
        Editor->StartShowing();
        Editor->OpenRecordDetailSets();
        return true;
    }

    // A new record in insert state instead.
    bool OpenNew()
    {
        if (!Open(9001))
            return false;
        // Open left record 9001 in edit state. That edit is dropped before the append, and the
        // detail sets are opened again because they still belong to 9001.
        Records().Cancel();
        Records().Append();
        Editor->OpenRecordDetailSets();
        return true;
    }

    // Valid after a successful Open and until Close, as it dereferences Main.
    CachedDataSet &Records() { return Main->tabCollectionList(); }

    // Closes everything, so that isql-fb can read the file.
    void Close()
    {
        // The order matters: the editor points at the rows in Main, and the editor, Main and the
        // lists were all built on Vorelon.
        Editor.reset();
        Main.reset();
        Lists.reset();
        Vorelon.reset();
    }

    // Survives Close, so a test can hand it to isql afterwards.
    QString FPath;
    std::unique_ptr<TDMVorelon> Vorelon;
    std::unique_ptr<TDMVorelList> Lists;
    std::unique_ptr<CollectionMainDataSet> Main;
    std::unique_ptr<RecordEditor> Editor;

private:
    QString FTemplate;
    int FCopies = 0;
};
