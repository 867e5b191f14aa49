// Text files imported into a real collection file, read back with isql-fb.
#include "ImportFixture.h"

#include "database/DataModuleVorelList.h"
#include "exchange/ImportTextRun.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QImage>
#include <QTest>

#include <memory>

using namespace FirebirdTestDb;

// Imports small text files into copies of one prepared collection. A test writes its file, opens a
// fresh copy, tells through the target list which column feeds which field, and starts the run.
// The result's counts and notes are checked first; then both connections are closed and a separate
// isql session reads what was really committed. The tests cover the reading of values, the linking
// to existing rows, the batch limits, and what remains stored after a cancel, a refused record or
// a broken file.
class TestImportText : public QObject {
    Q_OBJECT

    QString FTemplate;
    // Numbers the copies, so that a test opening several collections, such as the one for
    // encodings, gets a new file each time.
    int FCopies = 0;

    // A fresh collection file with Germany and a seller, opened by the data module.
    QString openCopy(TDMVorelon &dm, const QString &extraSql = {})
    {
        // Extra SQL goes into the copy before the data module opens it, so triggers and conditions
        // are in place from the start. Any failing step gives an empty path, which the tests check
        // before they go on.
        const QString path = CopyOfFixture(FTemplate, QStringLiteral("collection%1").arg(++FCopies));
        if (!extraSql.isEmpty() && !runIsql(path, extraSql).ok())
            return {};
        return dm.SetConnection(path) && dm.LastConnectOutcome() == TConnectOutcome::Connected ? path : QString();
    }

    // The position of a name in the list is the column it is read from. For {"NAME", "COU_ID"} the
    // name comes from column 0 and the country from column 1, while fields not listed get -1 from
    // indexOf and stay unmapped.
    static QVector<TImportTarget> mapped(const QStringList &fields)
    {
        QVector<TImportTarget> targets = BuildTargetFieldList();
        for (TImportTarget &target : targets)
            target.SourceColumn = int(fields.indexOf(target.FieldName));
        return targets;
    }

    static QString writeFile(const QString &name, const QByteArray &bytes)
    {
        return writeTempFile(name, name, bytes); // a folder per file name
    }

private slots:
    // Builds the template once. With the sequences restarted at 10, the first country an import
    // creates gets ID 11, well apart from Germany with ID 1.
    void initTestCase()
    {
        FTemplate = CreateCollectionFixture(
            QStringLiteral("import_template"),
            QStringLiteral("INSERT INTO VRL_COUNTRY (ID, NAME, UNIQUE_NUMBER) VALUES (1, 'Germany', 49);\n"
                           "INSERT INTO VRL_PEOPLE (ID, NAME) VALUES (1, 'Anna');\n"
                           "ALTER SEQUENCE VRL_COUNTRY_ID_GEN RESTART WITH 10;\n"
                           "ALTER SEQUENCE VRL_PEOPLE_ID_GEN RESTART WITH 10;\n"));
        QVERIFY(!FTemplate.isEmpty());
    }

    // Runs before each test and each data row, giving the shared settings an empty user folder.
    void init()
    {
        failOnAnyWarning();
        Settings.UserStuffPath = TestPaths::freshFolder(QStringLiteral("user")) + QLatin1Char('/');
    }

    // 1,200 lines written by Python's csv module, a two-line description
    // among them, come in whole in batches of 501, 501 and 198.
    void pythonCsvInBatches()
    {
        const QString file = QDir(TestPaths::freshFolder(QStringLiteral("csv"))).filePath(QStringLiteral("stamps.csv"));
        // Python's writer quotes a field only where needed and doubles quotes inside it, which
        // makes stamp 7 the hard case with its comma, quotes and line break. It ends rows with CR
        // LF, and newline='' keeps these as written. Odd numbers are from Germany and even ones
        // from France, a country the template lacks.
        QVERIFY(RunPython(QStringLiteral(
            "import csv, sys\n"
            "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
            "    w = csv.writer(f, delimiter=',', quoting=csv.QUOTE_MINIMAL)\n"
            "    w.writerow(['Name', 'Country', 'Description', 'Purchase Value', 'Purchase Quantity', 'Have - Quantity'])\n"
            "    for i in range(1, 1201):\n"
            "        desc = 'first line\\nsecond, \"quoted\" line' if i == 7 else 'plain'\n"
            "        w.writerow(['Stamp %d' % i, 'Germany' if i % 2 else 'France', desc, '2.5', '', str(i % 3)])\n"),
            {file}));
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        // Counts over its own connection and so sees a batch only once it is committed.
        CommittedCount committed(path);
        TImportTextRun run(dm, dm.FDConnection2);
        QList<int> seen;
        // Serves as a probe and never stops the run. The template holds no records, so the count
        // needs no correction.
        run.StopRequested = [&] {
            const int count = committed.records();
            if (seen.isEmpty() || seen.last() != count)
                seen << count;
            return false;
        };
        TImportTextOptions options;
        // The other files here are split at semicolons without setting anything, so the comma has
        // to be given.
        options.Delimiter = QLatin1Char(',');
        const TImportResult result = run.Run(
            file, options,
            mapped({"NAME", "COU_ID", "DESCRIPTION", "PURCHASE_VALUE", "PURCHASE_QUANTITY", "QUANTITY_HAVE"}));
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Finished));
        QCOMPARE(result.Stored, 1200);
        QCOMPARE(result.StoredFrom, QStringLiteral("2"));
        QCOMPARE(result.StoredThrough, QStringLiteral("1202")); // line 8 spans two lines of the file
        // The total of 1200 is missing because the last batch of 198 is committed after the
        // question has been put for the last time.
        QCOMPARE(seen, (QList<int>{0, 501, 1002}));
        committed.close();
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QVERIFY(prompt.shown.isEmpty());

        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // The result sets are bound by position, so the names must stay in the order of the
        // queries. Most columns condense 1,200 rows into a count or a least and greatest value,
        // which is enough to show that no row differs.
        const auto [records, details, sums, countries, described] = isqlRowSets(path, {
            QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT UNIQUE_GUID), MIN(CHAR_LENGTH(UNIQUE_GUID)), "
                           "MAX(CHAR_LENGTH(UNIQUE_GUID)), MIN(SYNC), MAX(SYNC), "
                           "SUM(IIF(UNIQUE_GUID STARTING WITH '{' AND UNIQUE_GUID LIKE '%}', 1, 0)), "
                           "SUM(IIF(CAST(RECORD_ADDED AS DATE) = DATE '%1', 1, 0)), SUM(IIF(NAME_SORT = NAME, 1, 0)) "
                           "FROM VRL_COLLECTION").arg(today),
            QStringLiteral("SELECT (SELECT COUNT(*) FROM VRL_COLLECTION_QUANTITES Q JOIN VRL_COLLECTION C ON C.ID = Q.COL_ID "
                           "WHERE Q.SYNC = 1 AND Q.LETTER = 0), "
                           "(SELECT COUNT(*) FROM VRL_COLLECTION_PURCHASES P JOIN VRL_COLLECTION C ON C.ID = P.COL_ID "
                           "WHERE P.SYNC = 1) FROM RDB$DATABASE"),
            QStringLiteral("SELECT DISTINCT PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM FROM VRL_COLLECTION_PURCHASES"),
            QStringLiteral("SELECT C.NAME, COUNT(*) FROM VRL_COLLECTION R JOIN VRL_COUNTRY C ON C.ID = R.COU_ID "
                           "WHERE R.COU_NAME = C.NAME GROUP BY C.NAME ORDER BY C.NAME"),
            QStringLiteral("SELECT IIF(DESCRIPTION = 'first line' || ASCII_CHAR(10) || 'second, \"quoted\" line', 'whole', "
                           "DESCRIPTION) FROM VRL_COLLECTION WHERE NAME = 'Stamp 7'")});
        // Reads as 1200 records with 1200 different GUIDs, each 38 characters long and in braces,
        // SYNC 1 throughout, all added today and all with the name as sort name.
        QCOMPARE(records, QStringList{QStringLiteral("1200|1200|38|38|1|1|1200|1200|1200")});
        // Every line has a purchase value; quantity 0 lines fill the holding too.
        QCOMPARE(details, QStringList{QStringLiteral("1200|1200")});
        // The empty quantity is stored as 0, yet the sum is 2.5 and not 0, so a missing quantity
        // counts as one piece. A single distinct row means that this holds for each purchase.
        QCOMPARE(sums, QStringList{QStringLiteral("2.5|0|2.5")});
        // The join and the comparison of COU_NAME show that ID and copied name agree. France was
        // created by the import and then used again for its other records.
        QCOMPARE(countries, (QStringList{QStringLiteral("France|600"), QStringLiteral("Germany|600")}));
        // The break inside the quotes must survive as a bare line feed and the doubled quotes as
        // single ones. If not, the query returns the text itself, and the failure shows it.
        QCOMPARE(described, QStringList{QStringLiteral("whole")});
    }

    // One small file with the values the reader must get right, each line
    // checked in the stored record.
    void valuesByType()
    {
        const QString png = QDir(TestPaths::freshFolder(QStringLiteral("pictures"))).filePath(QStringLiteral("red.png"));
        QImage red(4, 3, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(png));
        // The name promises a JPEG but the content is text, so the picture has to be refused on
        // its bytes.
        const QString broken = writeFile(QStringLiteral("broken.jpg"), QByteArray("not a picture at all"));
        const QByteArray text = QStringLiteral(
            "Name;Price;Year;Michel;Issued;Country;Seller;Picture;Quantity\n"
            "'Penny Black';12,5;3,9;12a;2019-01-31; germany;anna;%1;-3,9\n"
            "Two;1.234,5;12345;a;2019-1-31;Neuland;Bert;%2;\n"
            "\n"
            ";;;;;;;%1;\n"
            ";;;;;;;;7\n"
            "Three;;;;;neuland;;;;\n").arg(png, broken).toUtf8();
        const QString file = writeFile(QStringLiteral("values.txt"), text);
        TDMVorelon dm;
        RecordingPrompt prompt;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        TImportTextOptions options;
        // The qualifier here is the apostrophe, so 'Penny Black' must arrive without it.
        options.Qualifier = QLatin1Char('\'');
        options.DecimalSeparator = QLatin1Char(',');
        options.ThousandSeparator = QLatin1Char('.');
        // This format wants two digits for month and day: 2019-01-31 is read and 2019-1-31 is
        // refused.
        options.DateFormat = TImportDateFormat::IsoYearMonthDay;
        const TImportResult result = run.Run(file, options,
            mapped({"NAME", "VALUE_PRICE", "ISSUED_YEAR", "MICHEL_NUMBER", "ISSUED_DATE", "COU_ID", "PEO_ID", "IMAGE",
                    "QUANTITY_HAVE"}));
        QCOMPARE(result.Stored, 3);
        // Every value left empty is named with its line and field; the
        // catalogue number without digits keeps its text and is no loss.
        QCOMPARE(result.Unread, 4);
        QCOMPARE(result.Notes.size(), 4);
        // The order is that of the notes, not of the columns: the picture is reported before the
        // price. The price is refused whole, even with the dot set as thousand separator.
        const QStringList starts{QStringLiteral("Line 3, Image: \"%1\" could not be read: ").arg(broken),
                                 QStringLiteral("Line 3, Year of Issue: \"12345\" is not a year"),
                                 QStringLiteral("Line 3, Date of Issue: \"2019-1-31\" is not a date"),
                                 QStringLiteral("Line 3, Price: \"1.234,5\" is not a number")};
        // Compares beginnings only, since the note on the picture goes on with a reason after the
        // colon.
        for (int i = 0; i < starts.size(); ++i)
            QVERIFY2(result.Notes.at(i).startsWith(starts.at(i)), qPrintable(result.Notes.at(i)));
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        const auto [records, holdings, countries, people] = isqlRowSets(path, {
            QStringLiteral("SELECT R.NAME, R.ISSUED_YEAR, R.MICHEL_NUMBER, R.MICHEL_NUMBER_K, R.ISSUED_DATE, R.COU_NAME, "
                           "R.COU_ID, IIF(R.IMAGE IS NULL, 'no picture', 'picture') FROM VRL_COLLECTION R ORDER BY R.ID"),
            QStringLiteral("SELECT C.NAME, H.VALUE_PRICE, H.QUANTITY_HAVE FROM VRL_COLLECTION_QUANTITES H "
                           "JOIN VRL_COLLECTION C ON C.ID = H.COL_ID ORDER BY H.ID"),
            QStringLiteral("SELECT ID, NAME, SYNC, CHAR_LENGTH(UNIQUE_GUID) FROM VRL_COUNTRY ORDER BY ID"),
            QStringLiteral("SELECT P.NAME, COUNT(*) FROM VRL_PEOPLE P GROUP BY P.NAME ORDER BY P.NAME")});
        QCOMPARE(records, (QStringList{
            QStringLiteral("Penny Black|3|12a|12|2019-01-31|Germany|1|picture"),
            QStringLiteral("Two|<null>|a|<null>|<null>|Neuland|11|no picture"),
            QStringLiteral("Three|<null>|<null>|<null>|<null>|Neuland|11|no picture")}));
        // Line "Two" wrote no holding value: its holding row is dropped.
        QCOMPARE(holdings.size(), 1);
        // The price is compared by its start, so trailing zeros do not matter. The quantity -3,9
        // becomes -3, which is cutting towards zero and not rounding down to -4.
        QVERIFY2(holdings.at(0).startsWith(QLatin1String("Penny Black|12.5")) && holdings.at(0).endsWith(QLatin1String("|-3")),
                 qPrintable(holdings.at(0)));
        // Germany stays untouched, while the new country has SYNC 1 and a full GUID. There is one
        // Neuland for two lines, so rows created during the run are found again.
        QCOMPARE(countries, (QStringList{QStringLiteral("1|Germany|<null>|<null>"), QStringLiteral("11|Neuland|1|38")}));
        QCOMPARE(people, (QStringList{QStringLiteral("Anna|1"), QStringLiteral("Bert|1")}));
    }

    // The same names are saved once as Latin-1 without a mark and once as UTF-8 with a byte order
    // mark. No encoding is given in the options, so the reader has to tell them apart by itself.
    void encodingsGiveTheSameNames()
    {
        const QString names = QStringLiteral("Name\nÖsterreich Müßig\nCafé\n");
        QByteArray latin;
        // Works because all characters used lie below U+0100, where the code point is the Latin-1
        // byte: é is U+00E9 and becomes E9. A name with other letters would be garbled here.
        for (const QChar c : names)
            latin += char(c.unicode());
        // Each pass opens its own collection, so the second cannot succeed on rows left by the
        // first.
        for (const QByteArray &bytes : {latin, QByteArray("\xEF\xBB\xBF") + names.toUtf8()}) {
            TDMVorelon dm;
            const QString path = openCopy(dm);
            QVERIFY(!path.isEmpty());
            TImportTextRun run(dm, dm.FDConnection2);
            QCOMPARE(run.Run(writeFile(QStringLiteral("names.txt"), bytes), {}, mapped({"NAME"})).Stored, 2);
            dm.FDConnection1.Close();
            dm.FDConnection2.Close();
            QCOMPARE(isqlRows(path, QStringLiteral("SELECT NAME FROM VRL_COLLECTION ORDER BY ID")),
                     (QStringList{QStringLiteral("Österreich Müßig"), QStringLiteral("Café")}));
        }
    }

    // Text too long for its column is shortened instead of failing the batch, each field to its
    // own width.
    void longTextIsCutToItsColumn()
    {
        // Both values exceed their limit by different amounts: 250 characters against 200 and 120
        // against 100.
        const QString file = writeFile(QStringLiteral("long.txt"), "Name;Album\n" + QByteArray(250, 'x') + ';' + QByteArray(120, 'y') + '\n');
        TDMVorelon dm;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        QCOMPARE(run.Run(file, {}, mapped({"NAME", "LOCATION_ALBUM"})).Stored, 1);
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT CHAR_LENGTH(C.NAME), CHAR_LENGTH(H.LOCATION_ALBUM) FROM VRL_COLLECTION C "
                                               "JOIN VRL_COLLECTION_QUANTITES H ON H.COL_ID = C.ID")),
                 QStringList{QStringLiteral("200|100")});
    }

    void firstDataRow_data()
    {
        QTest::addColumn<int>("firstDataRow");
        QTest::addColumn<bool>("hasNames");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("captions on line 2") << 2 << true << QStringList{"c", "d"};
        QTest::newRow("sample line 2 is data") << 2 << false << QStringList{"b", "c", "d"};
        QTest::newRow("row 0 imports nothing") << 0 << true << QStringList{};
    }
    void firstDataRow()
    {
        QFETCH(int, firstDataRow);
        QFETCH(bool, hasNames);
        QFETCH(QStringList, names);
        const QString file = writeFile(QStringLiteral("rows.txt"), "a\nb\nc\nd\n");
        // The test reads the file itself to work out the columns, and the run later reads it again
        // from the path.
        const QVector<TImportTextLine> lines = ReadDelimitedFile(file, QLatin1Char(';'));
        TImportTextOptions options;
        options.FirstDataRow = firstDataRow;
        options.FirstRowHasNames = hasNames;
        QVector<TImportTarget> targets = BuildTargetFieldList();
        // With no columns to choose from, no field is mapped and the run still has to end
        // normally.
        const auto columns = BuildSourceFieldList(ImportCaptionLine(lines, options), hasNames, options.Qualifier);
        if (!columns.isEmpty())
            targets[1].SourceColumn = 0; // Name
        TDMVorelon dm;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        const TImportResult result = run.Run(file, options, targets);
        // Importing nothing is not a failure: row 0 also ends as Finished, with 0 stored.
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Finished));
        QCOMPARE(result.Stored, int(names.size()));
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT NAME FROM VRL_COLLECTION ORDER BY ID")), names);
    }

    // A cancel in a text import keeps what has been read so far. The first batch of 501 is already
    // committed, and the 99 records after it are saved when the run stops.
    void cancelSavesTheLastBatch()
    {
        QByteArray text = "Name\n";
        for (int i = 1; i <= 1000; ++i)
            text += "Stamp " + QByteArray::number(i) + '\n';
        const QString file = writeFile(QStringLiteral("many.txt"), text);
        TDMVorelon dm;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        int lastPosition = 0;
        // Remembers the position for StopRequested, which answers yes at 600. The maximum is 1001
        // because the caption line is counted too.
        run.OnProgress = [&](int position, int maximum) {
            lastPosition = position;
            QCOMPARE(maximum, 1001);
        };
        run.StopRequested = [&] { return lastPosition == 600; };
        const TImportResult result = run.Run(file, {}, mapped({"NAME"}));
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Cancelled));
        QCOMPARE(result.Stored, 600);
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        // Checks both sides of the limit: Stamp 600 is the last one in, and Stamp 601 is not
        // there.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*), SUM(IIF(NAME = 'Stamp 600', 1, 0)), "
                                               "SUM(IIF(NAME = 'Stamp 601', 1, 0)) FROM VRL_COLLECTION")),
                 QStringList{QStringLiteral("600|1|0")});
    }

    // A batch the database refuses is rolled back and shown, and the run ends
    // with the earlier batches stored.
    void failedBatchEndsTheRun()
    {
        QByteArray text = "Name\n";
        // Stamp 700 falls into the second batch, records 502 to 1002, so that there is a stored
        // batch before it and unread lines after it.
        for (int i = 1; i <= 1200; ++i)
            text += (i == 700 ? QByteArray("Refused") : "Stamp " + QByteArray::number(i)) + '\n';
        const QString file = writeFile(QStringLiteral("refused.txt"), text);
        TDMVorelon dm;
        RecordingPrompt prompt;
        // The trigger makes the database itself refuse one name. SET TERM changes the end mark to
        // ^ while the trigger is defined, as isql would otherwise end the statement at the first
        // semicolon in its body.
        const QString path = openCopy(dm, QStringLiteral(
            "CREATE EXCEPTION E_REFUSED 'refused by the fixture';\n"
            "SET TERM ^;\n"
            "CREATE TRIGGER REFUSE_NAME FOR VRL_COLLECTION BEFORE INSERT AS BEGIN\n"
            "  IF (NEW.NAME = 'Refused') THEN EXCEPTION E_REFUSED;\n"
            "END^\n"
            "SET TERM ;^\n"));
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        // COU_ID is mapped to column 1, which these lines with a single field do not have.
        const TImportResult result = run.Run(file, {}, mapped({"NAME", "COU_ID"}));
        QCOMPARE(int(result.Outcome), int(TImportOutcome::Failed));
        QCOMPARE(result.Stored, 501);
        QCOMPARE(result.StoredFrom, QStringLiteral("2"));
        QCOMPARE(result.StoredThrough, QStringLiteral("502"));
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().contains(QLatin1String("refused by the fixture")), qPrintable(prompt.shown.first()));
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        // 501 rows with a distance of 500 between first and last ID means that the stored IDs have
        // no gaps.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*), MAX(ID) - MIN(ID) FROM VRL_COLLECTION")),
                 QStringList{QStringLiteral("501|500")});
    }

    // Holdings come linked to the conditions they name, so that a renamed
    // condition reaches them and a used one counts as used.
    void holdingsLinkedToTheirConditions()
    {
        // 'mint ' must find Mint in spite of case and blank. Unknown has no row to link to.
        const QString file = writeFile(QStringLiteral("conditions.txt"),
                                       "Name;Condition;Gum Condition\nA;mint ;Mint Never Hinged (MNH)\nB;Unknown;\n");
        TDMVorelon dm;
        // The two conditions have different IDs, 3 and 5, so a mix-up of the two link columns
        // would show.
        const QString path = openCopy(dm, QStringLiteral(
            "INSERT INTO VRL_CONDITIONS (ID, NAME, POS) VALUES (3, 'Mint', 1);\n"
            "INSERT INTO VRL_GUM_CONDITIONS (ID, NAME, POS) VALUES (5, 'Mint Never Hinged (MNH)', 1);\n"));
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        QCOMPARE(run.Run(file, {}, mapped({"NAME", "CONDITION", "GUM_CONDITION"})).Stored, 2);
        // Renames the condition after the import. The holding still says the old name until
        // UpdateConditionsInQuantities carries the new one over by way of the link.
        dm.FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_CONDITIONS SET NAME = 'Mint (M)' WHERE ID = 3"));
        TDMVorelList lists(dm);
        QVERIFY(lists.UpdateConditionsInQuantities());
        QVERIFY(lists.IsConditionUsedInData(3));
        QVERIFY(lists.IsGumConditionUsedInData(5));
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        // A follows the renaming through ID 3. B keeps the text from the file and has no link, so
        // an unknown condition is neither dropped nor added to the list.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT CONDITION, CON_ID, GUM_CON_ID FROM VRL_COLLECTION_QUANTITES ORDER BY ID")),
                 (QStringList{QStringLiteral("Mint (M)|3|5"), QStringLiteral("Unknown|<null>|<null>")}));
    }

    void brokenFileStoresNothing()
    {
        const QString file = writeFile(QStringLiteral("broken.csv"), "Name\nfine\n\"never closed\nmore\n");
        TDMVorelon dm;
        const QString path = openCopy(dm);
        QVERIFY(!path.isEmpty());
        TImportTextRun run(dm, dm.FDConnection2);
        QVERIFY_THROWS_EXCEPTION(EError, run.Run(file, {}, mapped({"NAME"})));
        // The data module is still usable after the exception, and its connections are closed as
        // in the other tests before the count is read.
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")), QStringList{QStringLiteral("0")});
    }
};

// No QGuiApplication is needed, since QImage can draw and save without one. The moc file is
// included here because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestImportText)
#include "tst_importtext.moc"
