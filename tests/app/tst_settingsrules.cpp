/*
 * Checks the rules behind the settings dialog: display formats for a currency code, the style
 * number of a skin, the difference between two omit-word lists, and the script that rewrites sort
 * names in a Firebird database. The first three compare return values directly. The database tests
 * create a temporary database, open a connection on it, attach a script and pass that to
 * ApplyOmitWordChanges. One then reads the rows back by file path, the other expects an exception.
 */
#include "app/OmitWordList.h"
#include "app/SettingsDialogRules.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"

#include <QTest>

using namespace FirebirdTestDb;

namespace {

// UNICODE_CI makes comparisons on these columns ignore case. That matters for row 2 of the sort
// name test, where the word "le" has to match 'Le Havre'.
const char *const CollectionTable =
    "CREATE TABLE VRL_COLLECTION (ID INTEGER NOT NULL PRIMARY KEY,"
    " NAME VARCHAR(200) COLLATE UNICODE_CI, NAME_SORT VARCHAR(200) COLLATE UNICODE_CI,"
    " SERIES VARCHAR(200) COLLATE UNICODE_CI, SERIES_SORT VARCHAR(200) COLLATE UNICODE_CI);\n";

}

class TestSettingsRules : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void displayFormatsFollowTheCurrency()
    {
        const QStringList formats = DisplayFormatsFor(QStringLiteral("EUR"));
        QCOMPARE(formats.size(), 9);
        // The part after the semicolon formats negative numbers. Entry 0 shows two to four
        // decimals with the code behind, entry 3 moves the code to the front, entry 5 fixes two
        // decimals, and entry 8 has no code. The trailing blank in entries 3 and 5 is part of the
        // expected text.
        QCOMPARE(formats[0], QStringLiteral(",0.00## EUR;-,0.00## EUR"));
        QCOMPARE(formats[3], QStringLiteral("EUR ,0.00##;EUR -,0.00## "));
        QCOMPARE(formats[5], QStringLiteral("EUR ,0.00;EUR -,0.00 "));
        QCOMPARE(formats[8], QStringLiteral(",0.00;-,0.00"));
    }

    void skinStyles_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("style");
        QTest::newRow("2007") << "Office2007Blue" << 0;
        QTest::newRow("2010") << "Office2010Black" << 1;
        QTest::newRow("2013") << "Office2013DarkGray" << 2;
        QTest::newRow("2016") << "Office2016Colorful" << 3;
        // A skin outside the Office families gets the same style as the 2010 ones.
        QTest::newRow("not office") << "Lilian" << 1;
    }
    void skinStyles()
    {
        QFETCH(QString, skin);
        QFETCH(int, style);
        QCOMPARE(SkinStyleOf(skin), style);
    }

    void diffIgnoresCase()
    {
        // The old list comes first. "The" and "the" cancel out, so only "le" counts as removed and
        // only "der" as added.
        const TOmitWordChanges changes =
            DiffOmitWords({QStringLiteral("The"), QStringLiteral("le")}, {QStringLiteral("the"), QStringLiteral("der")});
        QCOMPARE(changes.Removed, QStringList{QStringLiteral("le")});
        QCOMPARE(changes.Added, QStringList{QStringLiteral("der")});
        QVERIFY(DiffOmitWords(DefaultOmitWords(), DefaultOmitWords()).IsEmpty());
    }

    void sortNamesFollowAddedAndRemovedWords()
    {
        // The rows hold the edge cases. Extra blanks around the rest go too ('le  Tour ' gives
        // 'Tour'), 'lemon' only begins with the letters of the word, and a text that is nothing
        // but the word keeps it instead of becoming empty. NULL stays NULL, and row 6 needs a word
        // with an apostrophe to get through the SQL.
        const QString path = createTempDatabase(
            QStringLiteral("omitwords"),
            QString::fromLatin1(CollectionTable)
                + "INSERT INTO VRL_COLLECTION VALUES (1, 'le Havre', 'le Havre', 'le  Tour ', 'le  Tour ');\n"
                  "INSERT INTO VRL_COLLECTION VALUES (2, 'Le Havre', 'Le Havre', NULL, NULL);\n"
                  "INSERT INTO VRL_COLLECTION VALUES (3, 'lemon', 'lemon', 'le', 'le');\n"
                  "INSERT INTO VRL_COLLECTION VALUES (4, 'le', 'le', 'le ', 'le ');\n"
                  "INSERT INTO VRL_COLLECTION VALUES (5, 'the Alps', 'Alps', 'the le Mans', 'le Mans');\n"
                  "INSERT INTO VRL_COLLECTION VALUES (6, 'l''an Neuf', 'l''an Neuf', NULL, NULL);\n");
        QVERIFY(!path.isEmpty());
        {
            // The script is declared after the connection, so it is destroyed first, while the
            // connection it points to still exists. Both are gone before isqlRows opens the
            // database.
            TFDConnection connection(QStringLiteral("omitwords"));
            connection.SetDatabase(path);
            connection.Open();
            TFDScript script;
            script.SetConnection(&connection);
            // Added words come first, removed words second.
            ApplyOmitWordChanges(script, {{QStringLiteral("le"), QStringLiteral("l'an")}, {QStringLiteral("the")}});
            connection.Close();
        }
        // "the" goes back to the full text even though "le" would apply to the rest.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT ID, NAME_SORT, SERIES_SORT FROM VRL_COLLECTION ORDER BY ID;")),
                 (QStringList{QStringLiteral("1|Havre|Tour"), QStringLiteral("2|Havre|<null>"),
                              QStringLiteral("3|lemon|le"), QStringLiteral("4|le|le"),
                              QStringLiteral("5|the Alps|the le Mans"), QStringLiteral("6|Neuf|<null>")}));
    }

    void failingScriptRaises()
    {
        // Without a creation script the database has no VRL_COLLECTION, so the update has nothing
        // to work on and must raise EError rather than end quietly.
        const QString path = createTempDatabase(QStringLiteral("nocollection"));
        QVERIFY(!path.isEmpty());
        TFDConnection connection(QStringLiteral("nocollection"));
        connection.SetDatabase(path);
        connection.Open();
        TFDScript script;
        script.SetConnection(&connection);
        QVERIFY_THROWS_EXCEPTION(EError, ApplyOmitWordChanges(script, {{QStringLiteral("le")}, {}}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
