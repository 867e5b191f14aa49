// The "Stamp Properties" form and the purchase dialog, driven by input
// events on a real database.
#include "EditorFixture.h"

#include "editing/ui/FormVorelCollectionAddSingle.h"
#include "editing/ui/FormVorelCollectionAddTrade.h"
#include "support/FailOnWarning.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace FirebirdTestDb;

class TestFormRecordEditor : public QObject {
    Q_OBJECT

    EditorFixture F;

    template <typename T>
    static T *child(const QObject &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    std::unique_ptr<TfrmVorelCollectionAddSingle> shownEditor(qint64 id)
    {
        if (!F.Open(id))
            return {};
        auto form = std::make_unique<TfrmVorelCollectionAddSingle>(*F.Vorelon, *F.Lists);
        form->Editor.dsCollectionList = &F.Records();
        form->show();
        return form;
    }

    static QStringList checkedStatuses(const QTreeWidget *tree)
    {
        QStringList names;
        for (int group = 0; group < tree->topLevelItemCount(); ++group)
            for (int row = 0; row < tree->topLevelItem(group)->childCount(); ++row) {
                const QTreeWidgetItem *item = tree->topLevelItem(group)->child(row);
                if (item->checkState(0) == Qt::Checked)
                    names << item->text(0);
            }
        return names;
    }

private slots:
    void initTestCase() { QVERIFY(F.CreateTemplate()); }

    void init()
    {
        failOnAnyWarning();
        Settings.ConformationEditingOneByOne = false;
    }

    void cleanup() { F.Close(); }

    void showsTheRecordAndSavesTypingOnNext()
    {
        RecordingPrompt prompt;
        auto form = shownEditor(9001);
        QVERIFY(form);
        QCOMPARE(child<QLineEdit>(*form, "dbeName")->text(), QStringLiteral("Penny"));
        QCOMPARE(child<QComboBox>(*form, "dbeSeries")->currentText(), QStringLiteral("Lost series"));
        QCOMPARE(child<QComboBox>(*form, "dbeCountry")->currentText(), QStringLiteral("Atlantis"));
        auto *statuses = child<QTreeWidget>(*form, "tvStatus");
        QCOMPARE(checkedStatuses(statuses), QStringList{"Wish"});
        QVERIFY(statuses->findItems("Empty group", Qt::MatchExactly).isEmpty());
        QVERIFY(!statuses->findItems("Marks", Qt::MatchExactly).isEmpty());

        QLineEdit *name = child<QLineEdit>(*form, "dbeName");
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "penny red");
        QTest::mouseClick(child<QToolButton>(*form, "btnNext"), Qt::LeftButton);
        QCOMPARE(prompt.shown, QStringList());
        form.reset();
        F.Close();
        QCOMPARE(isqlRows(F.FPath, "SELECT NAME FROM VRL_COLLECTION WHERE ID = 9001"), QStringList{"Penny red"});
    }

    void closeButtonAfterAChangeAsks()
    {
        RecordingPrompt prompt;
        prompt.yesNoAnswer = false;
        auto form = shownEditor(9001);
        QVERIFY(form);
        QLineEdit *denomination = child<QLineEdit>(*form, "dbeDenomination");
        denomination->setFocus();
        QTest::keyClicks(denomination, "2d");
        QVERIFY(form->close());
        QCOMPARE(prompt.shown, QStringList{"yesno: Do you want to save your changes?"});
        QVERIFY(!form->isVisible());
    }

    void emptyPurchaseCannotBeConfirmed()
    {
        TMemTable purchases("tabPurchases");
        for (const char *field : {"PURCHASE_QUANTITY", "PEO_ID", "CON_ID"})
            purchases.AddFieldDef(field, QMetaType::Int);
        purchases.AddFieldDef("PURCHASE_DATE", QMetaType::QDate);
        purchases.AddFieldDef("PURCHASE_VALUE", QMetaType::Double);
        purchases.AddFieldDef("PURCHASE_SUM", QMetaType::Double);
        purchases.AddFieldDef("NOTE", QMetaType::QString, 4000);
        purchases.CreateDataSet();
        purchases.Append();
        QVERIFY(F.Open(9001));
        TfrmVorelCollectionAddPurchase dialog(*F.Lists);
        dialog.SetDataSet(&purchases);
        dialog.show();
        QPushButton *ok = child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QTest::keyClicks(child<QPlainTextEdit>(dialog, "dbeNote"), "at the fair");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(purchases.Value("NOTE").toString(), QStringLiteral("at the fair"));
        QCOMPARE(purchases.Value("PURCHASE_SUM").isNull(), true);
    }

    void purchaseSumFollowsTyping()
    {
        TMemTable purchases("tabPurchases");
        purchases.AddFieldDef("PURCHASE_QUANTITY", QMetaType::Int);
        purchases.AddFieldDef("PURCHASE_VALUE", QMetaType::Double);
        purchases.AddFieldDef("PURCHASE_SUM", QMetaType::Double);
        purchases.AddFieldDef("PURCHASE_DATE", QMetaType::QDate);
        purchases.AddFieldDef("PEO_ID", QMetaType::Int);
        purchases.AddFieldDef("CON_ID", QMetaType::Int);
        purchases.AddFieldDef("NOTE", QMetaType::QString, 4000);
        purchases.CreateDataSet();
        purchases.Append();
        QVERIFY(F.Open(9001));
        TfrmVorelCollectionAddPurchase dialog(*F.Lists);
        dialog.SetDataSet(&purchases);
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(dialog, "dbeQuantity"), "3");
        QTest::keyClicks(child<QLineEdit>(dialog, "dbeValue"), "12.5");
        QCOMPARE(purchases.Value("PURCHASE_SUM").toDouble(), 37.5);
    }
};

QTEST_MAIN(TestFormRecordEditor)
#include "tst_formrecordeditor.moc"
