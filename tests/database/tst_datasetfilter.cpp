/*
 * Compiles filter expressions and applies them to one row held in memory, so no database is
 * opened. like_data() supplies the expression, the two field values, the case flag and the
 * expected answer; like() compiles each expression with fieldIndex() as the name lookup and passes
 * the row to Matches(). The second pair of methods feeds in malformed expressions, which have to
 * fail while they are being compiled.
 */
#include "database/DataSetFilter.h"
#include "framework/TarnTypes.h"

#include <QtTest>

// Filter expressions over one row of NAME (text) and SELECTED (integer).
class TestDataSetFilter : public QObject {
    Q_OBJECT

    static int fieldIndex(const QString &name)
    {
        // The numbers returned are positions in the list like() passes to Matches(): name at 0,
        // selected at 1. Case is ignored because one row writes the field as "name".
        if (name.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0)
            return 0;
        if (name.compare(QLatin1String("SELECTED"), Qt::CaseInsensitive) == 0)
            return 1;
        return -1;
    }

private slots:
    void like_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<int>("selected");

        QTest::newRow("% inside") << "NAME LIKE '%ird%'" << QVariant(u"Birds"_qs) << false << true << 0;
        QTest::newRow("% matches nothing too") << "NAME LIKE '%Birds%'" << QVariant(u"Birds"_qs) << false << true << 0;
        QTest::newRow("no wildcard is whole value") << "NAME LIKE 'Bird'" << QVariant(u"Birds"_qs) << false << false << 0;
        QTest::newRow("prefix") << "NAME LIKE 'Bi%'" << QVariant(u"Birds"_qs) << false << true << 0;
        QTest::newRow("prefix misses") << "NAME LIKE 'ir%'" << QVariant(u"Birds"_qs) << false << false << 0;
        QTest::newRow("_ is one character") << "NAME LIKE 'B_rds'" << QVariant(u"Birds"_qs) << false << true << 0;
        // The _ takes the "i", and the pattern then wants "d" where the value has "r".
        QTest::newRow("_ is not two") << "NAME LIKE 'B_ds'" << QVariant(u"Birds"_qs) << false << false << 0;
        QTest::newRow("_ is not none") << "NAME LIKE 'Birds_'" << QVariant(u"Birds"_qs) << false << false << 0;
        QTest::newRow("case counts") << "NAME LIKE '%bird%'" << QVariant(u"Birds"_qs) << false << false << 0;
        QTest::newRow("case ignored when asked") << "NAME LIKE '%bird%'" << QVariant(u"Birds"_qs) << true << true << 0;
        // Read as a regular expression, .* would match "Birds"; the expected false shows that both
        // characters are taken literally.
        QTest::newRow("regex characters are plain") << "NAME LIKE '%.*%'" << QVariant(u"Birds"_qs) << false << false << 0;
        QTest::newRow("regex characters match themselves") << "NAME LIKE 'a.(b)%'" << QVariant(u"a.(b)+"_qs) << false << true << 0;
        // Two quotes inside the literal stand for one, so the pattern is %'s%.
        QTest::newRow("doubled quote") << "NAME LIKE '%''s%'" << QVariant(u"Children's"_qs) << false << true << 0;
        // The % has to cross the line break, which a plain regex dot does not do.
        QTest::newRow("line break inside") << "NAME LIKE 'a%b'" << QVariant(u"a\nb"_qs) << false << true << 0;
        QTest::newRow("NULL never matches") << "NAME LIKE '%'" << QVariant() << false << false << 0;
        QTest::newRow("NOT LIKE") << "NAME NOT LIKE '%ird%'" << QVariant(u"Fish"_qs) << false << true << 0;
        // As in SQL, NOT does not turn a comparison with NULL into true, so the row is left out.
        QTest::newRow("NOT LIKE on NULL") << "NAME NOT LIKE '%ird%'" << QVariant() << false << false << 0;
        // SELECTED is 1 here, so the row passes although "Fish" contains no "zzz".
        QTest::newRow("ticked rows stay") << " ((SELECTED = 1) OR (NAME LIKE '%zzz%')) " << QVariant(u"Fish"_qs) << false << true << 1;
        QTest::newRow("lower-case keyword") << "name like '%sh'" << QVariant(u"Fish"_qs) << false << true << 0;
    }

    void like()
    {
        QFETCH(QString, filter);
        QFETCH(QVariant, name);
        QFETCH(bool, caseInsensitive);
        QFETCH(bool, matches);
        QFETCH(int, selected);
        const DataSetFilter compiled(filter, fieldIndex, caseInsensitive);
        QCOMPARE(compiled.Matches({name, QVariant(selected)}), matches);
    }

    void badLikeIsRefused_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("no pattern") << "NAME LIKE";
        QTest::newRow("NULL pattern") << "NAME LIKE NULL";
        QTest::newRow("NOT alone") << "NAME NOT = 'a'";
        QTest::newRow("unclosed") << "NAME LIKE '%a";
    }

    void badLikeIsRefused()
    {
        QFETCH(QString, filter);
        // The constructor itself must throw; Matches() is not reached.
        QVERIFY_THROWS_EXCEPTION(EError, DataSetFilter(filter, fieldIndex, false));
    }
};

QTEST_GUILESS_MAIN(TestDataSetFilter)
#include "tst_datasetfilter.moc"
