// Catalogue record rows of both layouts, from fields made by Python's base64.
#include "online/CatalogRecordRow.h"
#include "online/VAPISearchRow.h"
#include "support/TestPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Field texts encoded by an independent Base64 implementation.
QString fieldMaker() { return TestPaths::sourceDir() + QStringLiteral("/tests/online/data/catalog_fields.py"); }

// Runs the script and parses its JSON output. A failed start, a timeout or an error exit gives an
// empty object, which initTestCase() turns into a failure of the whole program.
QJsonObject makeFields()
{
    QProcess python;
    python.start(QStringLiteral("python3"), {fieldMaker()});
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Builds a row with text at the given positions, counted from 0, and empty text elsewhere: row(3,
// {{1, "x"}}) gives "", "x", "". Each position must be below count.
QStringList row(int count, const QList<QPair<int, QString>> &fields)
{
    QStringList row(count);
    for (const auto &[position, text] : fields)
        row[position] = text;
    return row;
}

}

// Checks how a record row is split, decoded and mapped to fields. The two import types place the
// same field at different positions, so most cases run once per type.
class TestCatalogRecordRow : public QObject {
    Q_OBJECT

    QJsonObject F;
    // A name the script did not make gives empty text and no error, so a misspelt name acts like
    // an empty field.
    QString f(const char *name) const { return F.value(QLatin1String(name)).toString(); }

private slots:
    void initTestCase()
    {
        // Made once, since every test only reads the fields.
        F = makeFields();
        QVERIFY2(!F.isEmpty(), "python3 made no fields");
    }

    // Each layout is tried at its shortest accepted length and at one field less.
    void rowLengths_data()
    {
        QTest::addColumn<int>("importType");
        QTest::addColumn<int>("fields");
        QTest::addColumn<bool>("valid");
        QTest::newRow("stamp 33") << VAPIImportTypeStamps << 33 << true;
        QTest::newRow("stamp 32") << VAPIImportTypeStamps << 32 << false;
        QTest::newRow("product 29") << VAPIImportTypeProducts << 29 << true;
        QTest::newRow("product 28") << VAPIImportTypeProducts << 28 << false;
    }
    void rowLengths()
    {
        QFETCH(int, importType);
        QFETCH(int, fields);
        QFETCH(bool, valid);
        // Repeats one encoded number in every field, so the row has a valid number wherever the
        // layout looks for it.
        const QString text = QStringList(fields, f("number")).join(QLatin1Char(','));
        // Two equal rows in the outer brackets, parted by a semicolon, also check the splitting of
        // rows.
        const QList<CatalogRecordRow> rows = ParseCatalogRecordRows("[[" + text + "];[" + text + "]]", importType);
        // Rows that are too short are dropped without an error, so the list is simply empty.
        QCOMPARE(rows.size(), valid ? 2 : 0);
        if (valid)
            QCOMPARE(rows.first().Text(TCatalogField::UniqueNumber), QStringLiteral("501001"));
    }

    // Each encoding read at its position in both layouts.
    void encodings_data()
    {
        // The positions differ by layout: the flag, for example, is at 21 in a stamp row and at 20
        // in a product row.
        QTest::addColumn<int>("importType");
        QTest::addColumn<int>("datePos");
        QTest::addColumn<int>("flagPos");
        QTest::addColumn<int>("keywordPos");
        QTest::addColumn<int>("addPos");
        QTest::newRow("stamp") << VAPIImportTypeStamps << 8 << 21 << 20 << 32;
        QTest::newRow("product") << VAPIImportTypeProducts << 12 << 20 << 19 << 27;
    }
    void encodings()
    {
        QFETCH(int, importType);
        QFETCH(int, datePos);
        QFETCH(int, flagPos);
        QFETCH(int, keywordPos);
        QFETCH(int, addPos);
        // The shortest valid length is enough for every position used; the stamp's additional
        // picture at 32 is the last of 33 fields.
        const int count = CatalogRecordMinimumFields(importType);
        auto make = [&](const QList<QPair<int, QString>> &fields) {
            // The result can be dereferenced because a row of the minimum length is accepted.
            return *CatalogRecordRow::FromFields(row(count, fields), importType);
        };
        QCOMPARE(make({{datePos, f("date_full")}}).Date(TCatalogField::IssuedDate), QDate(2004, 7, 15));
        // A date needs all its parts: a year alone, or a date without its day, gives an invalid
        // QDate and no guessed day.
        QVERIFY(!make({{datePos, f("date_year")}}).Date(TCatalogField::IssuedDate).isValid());
        QVERIFY(!make({{datePos, f("date_no_day")}}).Date(TCatalogField::IssuedDate).isValid());

        QVERIFY(make({{flagPos, f("flag_one")}}).Flag(TCatalogField::ImageFlag));
        // Only the "one" text counts as set; the failing field's name is shown as the message.
        for (const char *no : {"flag_zero", "flag_yes", "flag_empty"})
            QVERIFY2(!make({{flagPos, f(no)}}).Flag(TCatalogField::ImageFlag), no);

        // The numbers keep the order of the field, as 7 after 40 shows.
        QCOMPARE(make({{keywordPos, f("keywords")}}).KeywordNumbers(), QStringList({"12", "40", "7"}));

        QVERIFY(!make({{addPos, f("picture")}}).Picture(TCatalogField::ImageAdd).isEmpty());
        // Data that is no picture reads as empty, so callers need only test for emptiness.
        QVERIFY(make({{addPos, f("bracket")}}).Picture(TCatalogField::ImageAdd).isEmpty());
        QVERIFY(make({{addPos, f("not_picture")}}).Picture(TCatalogField::ImageAdd).isEmpty());

        // The address lies one position earlier in product rows: 22 for type 0 and 21 for type 1.
        const CatalogRecordRow names = make({{1, f("escaped")}, {3, f("utf8")}, {22 - importType, f("address")}});
        QCOMPARE(names.Text(TCatalogField::Name), QStringLiteral("überlandpost €"));
        QCOMPARE(names.Text(TCatalogField::Series), QStringLiteral("Žabljak – Čapljina"));
        QCOMPARE(names.Address(TCatalogField::ImageUrl), QStringLiteral("https://pictures.example/a.jpg"));
    }

    void layoutsDifferBeyondSix()
    {
        // The same text is read as the denomination from position 28 of a product and from 19 of a
        // stamp.
        const CatalogRecordRow product = *CatalogRecordRow::FromFields(row(29, {{28, f("number")}}), VAPIImportTypeProducts);
        QCOMPARE(product.Text(TCatalogField::Denomination), QStringLiteral("501001"));
        // Has() tells that a layout lacks a field, which differs from a field that is there but
        // empty.
        QVERIFY(!product.Has(TCatalogField::Emission));
        QVERIFY(product.IsEmpty(TCatalogField::Color));
        const CatalogRecordRow stamp = *CatalogRecordRow::FromFields(row(33, {{19, f("number")}}), VAPIImportTypeStamps);
        QCOMPARE(stamp.Text(TCatalogField::Denomination), QStringLiteral("501001"));
        QVERIFY(!stamp.Has(TCatalogField::Subformat));
    }

    void batchesOfTen()
    {
        QStringList numbers;
        for (int i = 1; i <= 21; ++i)
            numbers << QString::number(i);
        // 21 numbers make batches of 10, 10 and 1; the last one holds the rest and has no trailing
        // comma.
        const QStringList batches = CatalogRecordBatches(numbers);
        QCOMPARE(batches.size(), 3);
        QCOMPARE(batches.at(0), QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
        QCOMPARE(batches.at(2), QStringLiteral("21"));
    }
};

// These tests need no windows, so a core application is enough. The moc file is included because
// the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCatalogRecordRow)
#include "tst_catalogrecordrow.moc"
