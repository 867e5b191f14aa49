/*
 * These tests check the in-memory tables of the temporary data module, with no database behind
 * them. The catalogues pair a caption with a field name, code or type, and they must stay sorted
 * by caption, also after a language switch. The import results table is checked for its layout,
 * for losing its sort on closing, and for the count of ticked rows that is kept up to date on
 * posting. Each test makes its own module, and the helpers move the cursor of the table they read.
 */
#include "database/DataModuleVorelTemp.h"
#include "framework/SilTranslator.h"
#include "support/FailOnWarning.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

namespace {

// Rows come in the order of the table's current index, which is what the caption checks rely on.
// The cursor is left at the end.
QStringList columnValues(CachedDataSet &dataSet, const QString &field)
{
    QStringList values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        values << dataSet.Value(field).toString();
    return values;
}

// Compares neighbours by US English rules without regard to case, where plain code order would put
// "a" after "Z". Equal neighbours pass, and so does a list with fewer than two captions.
bool inCaptionOrder(const QStringList &captions)
{
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < captions.size(); ++i) {
        if (collator.compare(captions.at(i - 1), captions.at(i)) > 0)
            return false;
    }
    return true;
}

// The marker keeps an absent caption apart from a row whose field is empty; "Album" among the
// filter fields is such a row.
QString valueFor(CachedDataSet &dataSet, const QString &caption, const QString &field)
{
    if (!dataSet.Locate(QStringLiteral("ParameterName"), {caption}))
        return QStringLiteral("<missing>");
    return dataSet.Value(field).toString();
}

} // namespace

class TestDataModuleVorelTemp : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    void cataloguesHoldTheirRowsInCaptionOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("import fields") << "cdsImportStampFields" << 26;
        QTest::newRow("filter fields") << "cdsFilterParameters" << 46;
        QTest::newRow("export main") << "cdsExportFieldParametersMain" << 59;
        QTest::newRow("export holdings") << "cdsExportFieldParametersQuantites" << 20;
        QTest::newRow("export purchases") << "cdsExportFieldParametersPurchase" << 6;
        QTest::newRow("export sales") << "cdsExportFieldParametersSales" << 6;
        QTest::newRow("find and replace") << "cdsFindAndReplaceFieldParameters" << 33;
    }

    void cataloguesHoldTheirRowsInCaptionOrder()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        TDMVorelTemp temp;
        TMemTable *dataSet = nullptr;
        // The table is found by its Name(), so a member whose name differs from the text in the
        // data row fails the check below.
        for (TMemTable *candidate : {&temp.cdsImportStampFields, &temp.cdsFilterParameters,
                                     &temp.cdsExportFieldParametersMain, &temp.cdsExportFieldParametersQuantites,
                                     &temp.cdsExportFieldParametersPurchase, &temp.cdsExportFieldParametersSales,
                                     &temp.cdsFindAndReplaceFieldParameters}) {
            if (candidate->Name() == table)
                dataSet = candidate;
        }
        QVERIFY(dataSet);
        QCOMPARE(dataSet->RecordCount(), rows);
        QCOMPARE(dataSet->IndexName(), QStringLiteral("Index1"));
        const QStringList captions = columnValues(*dataSet, QStringLiteral("ParameterName"));
        QVERIFY2(inCaptionOrder(captions), qPrintable(captions.join('|')));
        // A set drops duplicates, so the equal size proves that each caption occurs once. Looking
        // up a row by its caption depends on that.
        QCOMPARE(QSet<QString>(captions.begin(), captions.end()).size(), rows);
    }

    void cataloguesCarryTheirCodesAndFields()
    {
        TDMVorelTemp temp;
        QStringList codes = columnValues(temp.cdsImportStampFields, QStringLiteral("ParameterFieldIndex"));
        // The rows come in caption order, so the codes have to be sorted before they can be
        // compared.
        codes.sort();
        QStringList expected;
        for (int code = 1; code <= 29; ++code) {
            // The codes run from 1 to 29 without 15, 20 and 22, which leaves the 26 rows counted
            // above. Padding to two digits ("1" becomes "01") makes the order as text equal to the
            // order as numbers.
            if (code != 15 && code != 20 && code != 22)
                expected << QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
        }
        QCOMPARE(codes, expected);
        QCOMPARE(valueFor(temp.cdsImportStampFields, "Image (Additional)", "ParameterFieldIndex"), QStringLiteral("24"));
        QCOMPARE(valueFor(temp.cdsImportStampFields, "WADP No.", "ParameterFieldIndex"), QStringLiteral("29"));

        QCOMPARE(valueFor(temp.cdsFilterParameters, "Country", "ParameterFieldName"), QStringLiteral("COU_NAME"));
        QCOMPARE(valueFor(temp.cdsFilterParameters, "Country", "ParameterType"), QStringLiteral("2"));
        // An empty field name is expected here; the type checked next shows that the row itself
        // exists.
        QCOMPARE(valueFor(temp.cdsFilterParameters, "Album", "ParameterFieldName"), QString());
        QCOMPARE(valueFor(temp.cdsFilterParameters, "Album", "ParameterType"), QStringLiteral("4"));
        QCOMPARE(valueFor(temp.cdsFilterParameters, "Issued Date", "ParameterType"), QStringLiteral("3"));
        QCOMPARE(valueFor(temp.cdsFilterParameters, "Album Page", "ParameterFieldName"), QStringLiteral("ALBUM_PAGE"));

        // The same caption can stand for different fields: "Country" is COU_ID in the export but
        // COU_NAME in the filter.
        QCOMPARE(valueFor(temp.cdsExportFieldParametersMain, "Country", "ParameterFieldName"), QStringLiteral("COU_ID"));
        QCOMPARE(valueFor(temp.cdsExportFieldParametersMain, "Sale Value (SUM)", "ParameterFieldName"),
                 QStringLiteral("SUM_SALE_SUM"));
        QCOMPARE(valueFor(temp.cdsExportFieldParametersQuantites, "Location", "ParameterFieldName"),
                 QStringLiteral("LOCATION1"));
        QCOMPARE(valueFor(temp.cdsExportFieldParametersPurchase, "Purchased From", "ParameterFieldName"),
                 QStringLiteral("PEO_NAME"));
        QCOMPARE(valueFor(temp.cdsExportFieldParametersSales, "Sold To", "ParameterFieldName"), QStringLiteral("PEO_NAME"));
        QCOMPARE(valueFor(temp.cdsFindAndReplaceFieldParameters, "Web Link 2", "ParameterFieldName"),
                 QStringLiteral("WEB_LINK2"));
    }

    void languageSwitchTranslatesAndResorts()
    {
        TDMVorelTemp temp;
        SilTranslator translator;
        QString error;
        // "Name" becomes the last caption, "Country" the first.
        QVERIFY2(translator.loadData("[10 German]\nIDS_RES_58536=Zuname\nIDS_RES_58539=Aaland\n", &error),
                 qPrintable(error));
        // The language has to be active before UpdateLanguage, which writes the translated
        // captions into the tables.
        translator.setActiveLanguage(10);
        temp.UpdateLanguage();
        // Back to the first language before anything is read: the German captions found below must
        // therefore be stored in the rows, not translated while reading.
        translator.setActiveLanguage(1);
        for (TMemTable *table : {&temp.cdsImportStampFields, &temp.cdsFilterParameters,
                                 &temp.cdsFindAndReplaceFieldParameters, &temp.cdsExportFieldParametersMain}) {
            const QStringList captions = columnValues(*table, QStringLiteral("ParameterName"));
            QVERIFY2(inCaptionOrder(captions), qPrintable(table->Name()));
            // Finding the new caption without the old one shows that the row was renamed and not
            // added a second time.
            QVERIFY(captions.contains(QStringLiteral("Zuname")));
            QVERIFY(!captions.contains(QStringLiteral("Name")));
        }
        temp.cdsImportStampFields.First();
        // The codes must travel with their rows: "Aaland" replaces "Country" and keeps 02 at the
        // top, while "Zuname" replaces "Name" and keeps 01 at the bottom.
        QCOMPARE(temp.cdsImportStampFields.Value(QStringLiteral("ParameterName")).toString(), QStringLiteral("Aaland"));
        QCOMPARE(temp.cdsImportStampFields.Value(QStringLiteral("ParameterFieldIndex")).toString(), QStringLiteral("02"));
        temp.cdsImportStampFields.Last();
        QCOMPARE(temp.cdsImportStampFields.Value(QStringLiteral("ParameterFieldIndex")).toString(), QStringLiteral("01"));
        QCOMPARE(temp.cdsExportFieldParametersSales.RecordCount(), 6);
    }

    void searchResultsAndInitialState()
    {
        TDMVorelTemp temp;
        // The constructor publishes the module through the global pointer, as the main data module
        // does.
        QCOMPARE(DMVorelTemp, &temp);
        CachedDataSet &results = temp.cdsImportStampData;
        QVERIFY(results.Active());
        QCOMPARE(results.FieldCount(), 53);
        QCOMPARE(results.FieldNames().first(), QStringLiteral("CHECKED"));
        QCOMPARE(results.FieldNames().last(), QStringLiteral("IMPORT_TYPE"));
        // The print run is a 64-bit field, so values beyond the range of int fit.
        QCOMPARE(results.FieldDef(results.FieldIndex(QStringLiteral("PRINT_RUN"))).Type, QMetaType::LongLong);
        QCOMPARE(results.FieldDef(results.FieldIndex(QStringLiteral("NAME"))).Size, 200);
        QVERIFY(temp.cdsSynchroDataImage.Active());
        QCOMPARE(temp.cdsSynchroDataImage.FieldNames(), (QStringList{"UNIQUE_NUMBER", "IMAGE"}));
        QVERIFY(temp.FImportDataFromWebParamsAdditionalImage);
        QVERIFY(temp.FImportDataFromWebParamsPPAdditionalImage);
        QVERIFY(!temp.FbVAPIResume);
        QCOMPARE(temp.FCheckedCount, 0);

        // A sort given to the results goes when they close.
        results.AddIndex(QStringLiteral("Sort"), {QStringLiteral("NAME")}, {}, false);
        results.Close();
        QVERIFY(results.IndexName().isEmpty());
        // Creating the table again must give the same 53 fields, not add them to the old ones.
        temp.CreateImportStampData();
        QVERIFY(results.Active());
        QCOMPARE(results.FieldCount(), 53);
    }

    void tickedCountFollowsChangedTicks()
    {
        TDMVorelTemp temp;
        CachedDataSet &results = temp.cdsImportStampData;
        // Appends a row or edits the current one, sets the tick, posts, and returns the count
        // after the post. An edit acts on the row that was posted last.
        auto post = [&](bool insert, bool checked) {
            insert ? results.Append() : results.Edit();
            results.SetValue(QStringLiteral("CHECKED"), checked);
            results.Post();
            return temp.FCheckedCount;
        };
        results.Append();
        // A new row starts unticked, with a real false value.
        QCOMPARE(results.Value(QStringLiteral("CHECKED")).toBool(), false);
        results.Post();
        QCOMPARE(temp.FCheckedCount, 0);       // unticked new row while at 0
        QCOMPARE(post(false, false), 0);       // untick an unticked row: never below 0
        QCOMPARE(post(false, true), 1);
        QCOMPARE(post(false, true), 1);        // posted twice, counted once
        // From here the second row is current. Its tick takes the count from 1 to 2, and unticking
        // it gives 1, since the first row is still ticked. Unticking it again changes nothing,
        // because only a changed tick counts.
        QCOMPARE(post(true, true), 2);         // a new ticked row
        QCOMPARE(post(false, false), 1);
        QCOMPARE(post(false, false), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataModuleVorelTemp)
#include "tst_datamodulevoreltemp.moc"
