// Splitting, unquoting, numbers, dates and the column mapping of the text import.
#include "exchange/ImportTextFormat.h"
#include "exchange/ImportTextTargets.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"

#include <QTest>

// Runs the text import stage by stage on strings held in memory: text is cut into records and
// items, items lose their qualifiers, values become numbers or dates, and columns are matched to
// target fields. Tests with many inputs take their rows from a _data slot of the same name, while
// the caption tests pass the splitter's result on to the column list. An empty std::optional
// stands for a refused number, and the declaration below lets that type serve as a test data
// column.
Q_DECLARE_METATYPE(std::optional<double>)

class TestImportTextFormat : public QObject {
    Q_OBJECT

    static QStringList texts(const TImportTextLine &line)
    {
        // Keeps the item texts alone, so the splitting rows do not check FileLine or whether an
        // item was quoted. A record without items gives an empty list.
        QStringList result;
        for (const TImportTextItem &item : line.Items)
            result << item.Text;
        return result;
    }

private slots:
    void init() { failOnAnyWarning(); }

    void splitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::newRow("plain") << "a;b;c" << QList<QStringList>{{"a", "b", "c"}};
        QTest::newRow("blanks belong to items") << " a ; b" << QList<QStringList>{{" a ", " b"}};
        // Three delimiters always make four items here: the gap in the middle and the end after
        // the last semicolon both count, so later columns keep their positions.
        QTest::newRow("two delimiters, trailing delimiter") << "a;;b;" << QList<QStringList>{{"a", "", "b", ""}};
        // Three line breaks give three records. The empty line stays as a record without items,
        // and nothing is added after the final break.
        QTest::newRow("empty line gives no item") << "a\n\nb\n" << QList<QStringList>{{"a"}, {}, {"b"}};
        QTest::newRow("quoted delimiter and doubled quote")
            << "\"x;y\";\"say \"\"hi\"\"\"" << QList<QStringList>{{"x;y", "say \"hi\""}};
        // A closing quote ends the item even when no delimiter follows, so x moves from the second
        // position to the third.
        QTest::newRow("text after the closing quote") << "\"ab\"cd;x" << QList<QStringList>{{"ab", "cd", "x"}};
        // Inside quotes CR LF is data and is kept as it is; outside it ends the record and leaves
        // no CR on the 3 or the 6.
        QTest::newRow("quoted item over a line break, CR LF lines")
            << "1;\"two\r\nlines\";3\r\n4;5;6\r\n" << QList<QStringList>{{"1", "two\r\nlines", "3"}, {"4", "5", "6"}};
        QTest::newRow("single quotes are left to unquoting") << "'a;b'" << QList<QStringList>{{"'a", "b'"}};
    }
    void splitting()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, lines);
        const QVector<TImportTextLine> split = SplitDelimitedText(text, QLatin1Char(';'));
        QList<QStringList> got;
        for (const TImportTextLine &line : split)
            got << texts(line);
        QCOMPARE(got, lines);
    }

    void fileLinesCountPhysicalLines()
    {
        const auto lines = SplitDelimitedText(QStringLiteral("h\n\"a\nb\nc\";1\nlast"), QLatin1Char(';'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1).FileLine, 2);
        QCOMPARE(lines.at(2).FileLine, 5);
    }

    void unclosedQuoteIsABrokenFile()
    {
        try {
            SplitDelimitedText(QStringLiteral("a;b\nc;\"open\nd;e\n"), QLatin1Char(';'));
            QFAIL("no error");
        } catch (const EError &e) {
            QVERIFY2(e.message().contains(QLatin1String("line 2")), qPrintable(e.message()));
        }
    }

    void unquoting_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("quotedBySplitter");
        QTest::addColumn<QChar>("qualifier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("single quote") << "'Penny Black'" << false << QChar('\'') << "Penny Black";
        QTest::newRow("doubled single quote") << "'O''Brien'" << false << QChar('\'') << "O'Brien";
        // With no closing qualifier the opening one counts as data and stays.
        QTest::newRow("missing closing quote") << "'open" << false << QChar('\'') << "'open";
        QTest::newRow("none") << "'Penny Black'" << false << QChar(' ') << "'Penny Black'";
        // True means the splitter has already removed the outer quotes. Those still in the text
        // belong to the value, and a second unquoting would lose them.
        QTest::newRow("splitter already unquoted") << "\"inner\"" << true << QChar('"') << "\"inner\"";
    }
    void unquoting()
    {
        QFETCH(QString, item);
        QFETCH(bool, quotedBySplitter);
        QFETCH(QChar, qualifier);
        QFETCH(QString, expected);
        QCOMPARE(UnquoteImportItem(TImportTextItem{item, quotedBySplitter}, qualifier), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("decimal comma") << "12,5" << QChar(',') << std::optional<double>(12.5);
        // Refused as a whole, not cut down to 1.234 or guessed as 1234.5.
        QTest::newRow("thousand separator refused") << "1.234,5" << QChar(',') << std::optional<double>();
        QTest::newRow("negative") << "-3,9" << QChar(',') << std::optional<double>(-3.9);
        // Outer blanks and a plus sign are accepted, and the exponent is applied: 2.5 times 100
        // gives 250.
        QTest::newRow("blanks, sign, exponent") << " +2.5e2 " << QChar('.') << std::optional<double>(250.0);
        QTest::newRow("fraction only") << ",5" << QChar(',') << std::optional<double>(0.5);
        QTest::newRow("letters") << "12a" << QChar('.') << std::optional<double>();
        // The point must not simply be skipped, which would turn 12.5 into 125.
        QTest::newRow("other separator") << "12.5" << QChar(',') << std::optional<double>();
        QTest::newRow("sign alone") << "-" << QChar('.') << std::optional<double>();
    }
    void numbers()
    {
        QFETCH(QString, value);
        QFETCH(QChar, separator);
        QFETCH(std::optional<double>, expected);
        // Optionals are compared with ==, without the tolerance QCOMPARE has for plain doubles, so
        // -3.9 must come out as exactly the same double as the literal.
        QCOMPARE(ReadImportNumber(value, separator), expected);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QDate>("expected");
        // The formats travel through the data table as int and are cast back in dates().
        const int dmy = int(TImportDateFormat::DayMonthYear), mdy = int(TImportDateFormat::MonthDayYear);
        const int dashed = int(TImportDateFormat::DashedDayMonthYear), iso = int(TImportDateFormat::IsoYearMonthDay);
        QTest::newRow("D.M.YYYY") << "31.1.2019" << dmy << QDate(2019, 1, 31);
        QTest::newRow("D.M.YYYY with slashes") << "3/12/2019" << dmy << QDate(2019, 12, 3);
        QTest::newRow("M.D.YYYY") << "1.31.2019" << mdy << QDate(2019, 1, 31);
        // 31 cannot be a month, and the value is refused instead of being read day first after
        // all.
        QTest::newRow("M.D.YYYY of a day-first date") << "31.1.2019" << mdy << QDate();
        QTest::newRow("two-digit year") << "31.1.19" << dmy << QDate();
        QTest::newRow("DD-MM-YYYY") << "31-01-2019" << dashed << QDate(2019, 1, 31);
        QTest::newRow("YYYY-MM-DD") << "2019-01-31" << iso << QDate(2019, 1, 31);
        // The one-digit month shifts everything behind it, so a pattern with fixed places does not
        // fit.
        QTest::newRow("YYYY-M-DD by position") << "2019-1-31" << iso << QDate();
        QTest::newRow("no such day") << "2019-02-30" << iso << QDate();
        QTest::newRow("four characters") << "2019" << iso << QDate();
    }
    void dates()
    {
        QFETCH(QString, value);
        QFETCH(int, format);
        QFETCH(QDate, expected);
        // A refused value becomes an invalid QDate, which is how the rows above write a refusal.
        QCOMPARE(ReadImportDate(value, TImportDateFormat(format)).value_or(QDate()), expected);
    }

    void targetsAreTheFixedList()
    {
        const QVector<TImportTarget> targets = BuildTargetFieldList();
        // Size, both ends and the number of holding fields are pinned, so adding, removing or
        // moving a target there means changing these numbers too.
        QCOMPARE(targets.size(), 60);
        QCOMPARE(targets.first().FieldName, QStringLiteral("IMAGE"));
        QCOMPARE(targets.last().FieldName, QStringLiteral("PEO_ID"));
        QCOMPARE(std::count_if(targets.cbegin(), targets.cend(),
                               [](const TImportTarget &t) { return t.Table == TImportTable::Holding; }),
                 18);
    }

    void captionLineMapsColumns()
    {
        const auto lines = SplitDelimitedText(QStringLiteral("Year;name;\"Year\";Unknown;;purchase value"), QLatin1Char(';'));
        // True treats the line as captions, false as a sample of the data. The splitter has
        // already taken the quotes off the second Year, so two columns carry the same name.
        const QVector<TImportSourceColumn> columns = BuildSourceFieldList(lines.first(), true, QLatin1Char('"'));
        QCOMPARE(columns.size(), 6);
        // Captions count columns from 1, whereas SourceColumn and the list index count from 0.
        QCOMPARE(columns.at(1).FieldCaption, QStringLiteral("name (Column 2)"));
        QVector<TImportTarget> targets = BuildTargetFieldList();
        MapColumnsAutomatically(targets, columns);
        QMap<QString, int> mapped;
        // A negative SourceColumn marks a target without a column. The map holds all the others,
        // so one mapping too many fails the comparison as well.
        for (const TImportTarget &target : targets)
            if (target.SourceColumn >= 0)
                mapped.insert(target.FieldName, target.SourceColumn);
        // The first Year goes to the year of issue, the second to expiry; an
        // empty name maps nothing; "name" is found in the first caption containing it.
        QCOMPARE(mapped, (QMap<QString, int>{{"ISSUED_YEAR", 0}, {"NAME", 1}, {"EXPIRY_YEAR", 2}, {"PURCHASE_VALUE", 5}}));
    }

    void sampleLineCaptions()
    {
        const auto lines = SplitDelimitedText(QStringLiteral("Germany;'1990'"), QLatin1Char(';'));
        // The splitter leaves single quotes alone, so 1990 shows without them only because the
        // qualifier is applied when the caption is built.
        const auto columns = BuildSourceFieldList(lines.first(), false, QLatin1Char('\''));
        QCOMPARE(columns.at(0).FieldCaption, QStringLiteral("Column 1 - Germany"));
        QCOMPARE(columns.at(1).FieldCaption, QStringLiteral("Column 2 - 1990"));
        // A line whose items are all blank gives no columns at all, even though it splits into two
        // items.
        QVERIFY(BuildSourceFieldList(SplitDelimitedText(QStringLiteral(" ; "), QLatin1Char(';')).first(), true,
                                     QLatin1Char('"'))
                    .isEmpty());
    }
};

// No widget is used, so an application object without a GUI is enough. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestImportTextFormat)
#include "tst_importtextformat.moc"
