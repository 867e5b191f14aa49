// Kept search results: imported rows stay, marked as in the collection, and
// the next showing of the results form tells them apart from the new ones.
#include "ImportFixture.h"
#include "online/VAPIResultsImport.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/VAPIResultsViews.h"
#include "support/DrawnTickBox.h"

#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Appends a row as a fresh search result: IN_COLLECTION is -1, meaning not in the collection, and
// CHECKED is false, so a row gets ticked only through the form.
void addResult(TMemTable &results, const QString &number, const QString &name, const QString &year)
{
    results.Append();
    results.SetValue("ID", "{" + number + "}");
    results.SetValue("IMPORT_TYPE", 0);
    results.SetValue("UNIQUE_NUMBER", number);
    results.SetValue("NAME", name);
    results.SetValue("ISSUED_YEAR", year);
    results.SetValue("IMAGE_EXISTS", false);
    results.SetValue("IN_COLLECTION", -1);
    results.SetValue("CHECKED", false);
    results.Post();
}

}

class TestKeptResults : public QObject {
    Q_OBJECT

    ImportFixture FFixture;

private slots:
    void initTestCase() { QVERIFY(FFixture.CreateTemplate()); }
    // The negative lookahead exempts warnings that begin with "This plugin does not support"; a
    // warning with other text fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*"))); }
    void cleanup() { FFixture.Close(); }

    void importedRowsShowAsAlreadyInTheCollection()
    {
        QVERIFY(FFixture.Open());
        TMemTable &results = FFixture.Temp->cdsImportStampData;
        addResult(results, "701", "Airship", "2019");
        addResult(results, "702", "Balloon", "2018");
        addResult(results, "703", "Glider", "2017");
        auto owner = std::make_unique<TfrmVorelImportDataFromWeb>(*FFixture.Temp, Settings);
        TfrmVorelImportDataFromWeb &form = *owner;
        QTableView *table = form.dbgList->tvListDetailsPicture;
        const int status = results.FieldIndex("IN_COLLECTION");
        const int checked = results.FieldIndex("CHECKED");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Nothing is in the collection yet: no status column.
        QVERIFY(table->isColumnHidden(status));
        // Ticks Airship and Glider by clicking where the box is drawn and leaves Balloon alone, so
        // the import gets two rows and one stays new.
        for (int row : {0, 2}) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, DrawnTickBox(table, table->model()->index(row, checked)));
        }
        QTest::mouseClick(form.btnSaveClose, Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.FInsertedRecordCount, 2);

        VAPIResultsImport importer(*FFixture.Vorelon, *FFixture.Lists, results, FFixture.Records());
        // The last argument asks the importer to keep the imported rows in the results; the second
        // showing below depends on them still being there.
        const auto outcome = importer.Import(form.FImportFlags, {}, true);
        QVERIFY2(outcome.Committed, qPrintable(outcome.ErrorText));
        // Lifts a filter that may still be set from the hand-over, so the count covers the
        // imported rows and Balloon alike.
        results.SetFiltered(false);
        QCOMPARE(results.RecordCount(), 3);

        // The same form object is shown again, so this second showing has to work out the status
        // column afresh from the changed IN_COLLECTION values.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!table->isColumnHidden(status));
        QStringList statuses;
        for (int row = 0; row < results.RecordCount(); ++row)
            statuses << results.ValueAt(row, results.FieldIndex("NAME")).toString() + ": "
                            + table->model()->index(row, status).data().toString();
        // The names come from the table and the statuses from the view's model at the same row
        // number, so this also checks that both keep the same row order.
        QCOMPARE(statuses, (QStringList{"Airship: Already in Collection", "Balloon: New Record",
                                        "Glider: Already in Collection"}));
        QCOMPARE(table->model()->index(0, status).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(255, 151, 151));
        QCOMPARE(table->model()->index(1, status).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(187, 242, 181));

        // Only the new row is offered again, and the status column goes.
        QTest::mouseClick(form.btnShowOnlyNewRecords, Qt::LeftButton);
        // Airship and Glider now have another IN_COLLECTION value than -1, so Balloon is the one
        // row left.
        QCOMPARE(results.RecordCount(), 1);
        QVERIFY(table->isColumnHidden(status));
        QTest::mouseClick(form.btnCheckAll, Qt::LeftButton);
        QTest::mouseClick(form.btnSaveClose, Qt::LeftButton);
        // This counts the rows handed over. No importer runs after this second save, which is why
        // 702 is missing from the database check at the end.
        QCOMPARE(form.FInsertedRecordCount, 1);
        QCOMPARE(results.Value("NAME").toString(), "Balloon");
        // The form was built on *FFixture.Temp, so it has to go before the fixture closes.
        owner.reset();
        FFixture.Close();
        QCOMPARE(FirebirdTestDb::isqlRows(FFixture.FPath, "SELECT UNIQUE_NUMBER FROM VRL_COLLECTION WHERE UNIQUE_NUMBER "
                                                          "IS NOT NULL ORDER BY 1"),
                 (QStringList{"701", "703"}));
    }
};

QTEST_MAIN(TestKeptResults)
#include "tst_keptresults.moc"
