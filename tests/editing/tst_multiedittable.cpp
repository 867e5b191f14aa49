#include "collection/CollectionColumns.h"
#include "collection/CollectionMainQuery.h"
#include "editing/MultiEditTableEditor.h"
#include "editing/ui/FormVorelCollectionMultiEditTable.h"
#include "ListFixture.h"
#include "support/FailOnWarning.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

const char *const Rows = R"SQL(
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, ISSUED_YEAR, COU_ID, COU_NAME, MICHEL_NUMBER, SYNC, RECORD_LAST_EDIT) VALUES (9001, 'Eagle', 'red', 1850, NULL, NULL, NULL, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, ISSUED_YEAR, COU_ID, COU_NAME, MICHEL_NUMBER, SYNC, RECORD_LAST_EDIT) VALUES (9002, 'Lion', 'red', 1900, NULL, NULL, NULL, 0, '2020-01-02');
INSERT INTO VRL_COLLECTION (ID, NAME, COLOR, ISSUED_YEAR, COU_ID, COU_NAME, MICHEL_NUMBER, SYNC, RECORD_LAST_EDIT) VALUES (9003, 'Bear', 'blue', 1900, (SELECT MIN(ID) FROM VRL_COUNTRY), (SELECT NAME FROM VRL_COUNTRY WHERE ID = (SELECT MIN(ID) FROM VRL_COUNTRY)), 'x', 0, '2020-01-02');
)SQL";

const QString RefuseLion = QStringLiteral(
    "CREATE EXCEPTION E_REFUSED 'refused';\n"
    "SET TERM ^;\n"
    "CREATE TRIGGER T_REFUSE FOR VRL_COLLECTION BEFORE UPDATE AS BEGIN IF (NEW.ID = 9002) THEN EXCEPTION E_REFUSED; END^\n"
    "SET TERM ;^\n");

const QString Stored = QStringLiteral(
    "SELECT ID, NAME, COALESCE(NAME_SORT, '-'), COLOR, COALESCE(COU_ID, 0), COALESCE(COU_NAME, '-'),"
    " COALESCE(MICHEL_NUMBER_K, -9), SYNC, IIF(RECORD_LAST_EDIT = CURRENT_DATE, 'today', CAST(RECORD_LAST_EDIT AS VARCHAR(30))),"
    " IIF(RECORD_LAST_COLNECT_DATA_EDIT IS NULL, 'no stamp', 'stamped') FROM VRL_COLLECTION WHERE ID > 9000 ORDER BY ID");

bool listHolds(const CachedDataSet &list, const QString &value)
{
    for (int row = 0; row < list.RecordCount(); ++row)
        if (list.ValueAt(row, 0).toString() == value)
            return true;
    return false;
}

} // namespace

class TestMultiEditTable : public QObject {
    Q_OBJECT
    ListFixture FFixture;
    std::unique_ptr<CachedDataSet> FRecords;

    CachedDataSet &openRecords()
    {
        FRecords = std::make_unique<CachedDataSet>(QStringLiteral("tabCollectionList"));
        FRecords->SetReadOnlyFields(CollectionComputedColumns());
        FFixture.Vorelon->PrepareDataSet(*FRecords, QStringLiteral("VRL_COLLECTION"),
                                         QStringLiteral("VRL_COLLECTION_ID_GEN"),
                                         CollectionPageStatement({9001, 9002, 9003}));
        return *FRecords;
    }

    static void edit(CachedDataSet &records, qint64 id, const QString &field, const QVariant &value)
    {
        QVERIFY(records.Locate(QStringLiteral("ID"), {id}));
        records.Edit();
        records.SetValue(field, value);
        records.Post();
    }

    template <typename Widget>
    static Widget *child(QWidget &form, const char *name)
    {
        auto *found = form.findChild<Widget *>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }

    // Types a value into a cell of the grid and takes it with Enter.
    static void typeIntoCell(TfrmVorelCollectionMultiEditTable &form, int row, const char *field, const QString &text)
    {
        QTableView *grid = form.tvListDetailsPicture;
        int index = -1;
        for (int at = 0; at < grid->model()->columnCount(); ++at)
            if (grid->model()->headerData(at, Qt::Horizontal).toString() == QLatin1String(field))
                index = at;
        QVERIFY2(index >= 0, field);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, index));
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FFixture.CreateTemplate(Rows));
        Settings.SortOmitWord = QStringList{QStringLiteral("the")};
    }
    void init() { failOnAnyWarning(); }
    void cleanup()
    {
        FRecords.reset();
        FFixture.Close();
    }

    // The derived columns of posted rows: capital and sort name, name and
    // year, edit date and mark, the catalogue stamp only for catalogue
    // data, the country cleared when unknown, a new colour offered at once.
    void derivedColumns()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open());
        {
            CachedDataSet &records = openRecords();
            MultiEditTableEditor editor(*FFixture.Vorelon, *FFixture.Lists);
            FFixture.Lists->SetDataSetColor(true);
            records.BeforePost = [&editor](CachedDataSet &record) { editor.KeepDerivedFields(record); };
            edit(records, 9001, QStringLiteral("NAME"), QStringLiteral("the eagle"));
            QCOMPARE(records.Value(QStringLiteral("NAME_YEAR")).toString(), QStringLiteral("The eagle  (1850)"));
            edit(records, 9002, QStringLiteral("COLOR"), QStringLiteral("teal"));
            QVERIFY(listHolds(FFixture.Lists->tabColor, QStringLiteral("teal")));
            edit(records, 9003, QStringLiteral("COU_ID"), 999999);
            edit(records, 9003, QStringLiteral("MICHEL_NUMBER"), QStringLiteral("12a-14"));
            QVERIFY(editor.SaveChanges(records));
            QVERIFY(!records.UpdatesPending());
            QVERIFY(editor.ChangedLists().isEmpty());
        }
        QVERIFY(prompt.shown.isEmpty());
        FRecords.reset();
        FFixture.Close();
        QCOMPARE(FFixture.Rows(Stored),
                 QStringList({"9001|The eagle|Eagle|red|0|-|-9|1|today|stamped",
                              "9002|Lion|-|teal|0|-|-9|1|today|no stamp",
                              "9003|Bear|-|blue|0|-|12|1|today|stamped"}));
    }

    // The dialog: a refused save keeps it open with every change; "Cancel
    // and Close" then leaves nothing to apply and nothing reaches the file.
    void refusedSaveKeepsChanges()
    {
        RecordingPrompt prompt;
        QVERIFY(FFixture.Open(RefuseLion));
        {
            CachedDataSet &records = openRecords();
            TfrmVorelCollectionMultiEditTable form(*FFixture.Vorelon, *FFixture.Lists, records);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTRY_VERIFY(records.BeforePost != nullptr);
            typeIntoCell(form, 1, "Name", QStringLiteral("the lion"));
            // The view takes the typed text once the event loop runs.
            QTRY_COMPARE(records.ValueAt(1, records.FieldIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("The lion"));
            QVERIFY(records.UpdatesPending());

            QTest::mouseClick(child<QToolButton>(form, "btnSaveClose"), Qt::LeftButton);
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("error: ")), qPrintable(prompt.shown.first()));
            QVERIFY(form.isVisible());
            QVERIFY(records.UpdatesPending());
            QCOMPARE(records.ValueAt(1, records.FieldIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("The lion"));

            QTest::mouseClick(child<QToolButton>(form, "btnCancelClose"), Qt::LeftButton);
            QVERIFY(!form.isVisible());
            QVERIFY(!records.UpdatesPending());
            QCOMPARE(records.ValueAt(1, records.FieldIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("Lion"));
        }
        FRecords.reset();
        FFixture.Close();
        QCOMPARE(FFixture.Rows(QStringLiteral("SELECT NAME, SYNC FROM VRL_COLLECTION WHERE ID = 9002")),
                 QStringList{"Lion|0"});
    }
};

QTEST_MAIN(TestMultiEditTable)
#include "tst_multiedittable.moc"
