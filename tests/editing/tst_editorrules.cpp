// The editor's rules that need no database: trade sums and totals, the
// keyword relinking, the grid layout store.
#include "collection/BrowserDataSetRules.h"
#include "database/CachedDataSet.h"
#include "framework/GridLayoutStore.h"
#include "editing/KeywordLinks.h"
#include "collection/TradeSums.h"
#include "framework/WebLink.h"
#include "framework/IniFile.h"
#include "support/FailOnWarning.h"
#include "support/TestPaths.h"

#include <QtTest>

namespace {

// The prefix goes on the three trade fields but not on SYNC, so one helper builds both the
// purchase and the sale table. Call it once per table before addTrade, which writes to these
// fields.
void defineTrade(TMemTable &trade, const QString &prefix)
{
    trade.AddFieldDef(prefix + "_QUANTITY", QMetaType::Int);
    trade.AddFieldDef(prefix + "_VALUE", QMetaType::Double);
    trade.AddFieldDef(prefix + "_SUM", QMetaType::Double);
    trade.AddFieldDef("SYNC", QMetaType::Int);
    trade.CreateDataSet();
}

// The sum is calculated after Post, so a BeforePost hook has already had its say on the quantity
// when CalculateTradeSum reads the row.
void addTrade(TMemTable &trade, const QString &prefix, const QVariant &quantity, const QVariant &value)
{
    trade.Append();
    trade.SetValue(prefix + "_QUANTITY", quantity);
    trade.SetValue(prefix + "_VALUE", value);
    trade.Post();
    CalculateTradeSum(trade, prefix);
}

}

// A rule with several cases is a pair of slots: the one ending in _data fills the rows, and the
// slot of the same name runs once per row.
class TestEditorRules : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void tradeSum_data()
    {
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("sum");
        // An empty quantity counts as one piece, as does 0 in the next row: the sum is 12.5 and
        // not 0.
        QTest::newRow("empty quantity") << QVariant() << QVariant(12.5) << 12.5;
        QTest::newRow("quantity 0") << QVariant(0) << QVariant(12.5) << 12.5;
        QTest::newRow("three pieces") << QVariant(3) << QVariant(12.5) << 37.5;
        // The fraction is cut off, not rounded: 2 x 12.5 = 25.0, where rounding up to 3 would give
        // 37.5.
        QTest::newRow("2.9 counts as 2") << QVariant(2.9) << QVariant(12.5) << 25.0;
        // A negative value adds nothing; the sum is 0.0 and not -3.0.
        QTest::newRow("negative value") << QVariant(1) << QVariant(-3.0) << 0.0;
        QTest::newRow("empty value") << QVariant(2) << QVariant(QString()) << 0.0;
        QTest::newRow("0.4 with quantity 0") << QVariant(0) << QVariant(0.4) << 0.4;
    }

    void tradeSum()
    {
        QFETCH(QVariant, quantity);
        QFETCH(QVariant, value);
        QFETCH(double, sum);
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at 0.0, so the
        // zero rows need an exact 0.
        QCOMPARE(TradeSum(quantity, value), sum);
    }

    // A quantity of 0 becomes 1 on posting when the value, rounded to a whole number, is above 0.
    // The rounded value itself is not taken over: 1.5 rounds to 2, yet the quantity is 1.
    void postedQuantityFollowsTheRoundedValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("quantity");
        QTest::newRow("0.4 stays 0") << 0.4 << 0;
        // Rounding half up would make this 1 and set a quantity; rounding to even gives 0 and
        // leaves the quantity alone.
        QTest::newRow("half rounds to even 0") << 0.5 << 0;
        QTest::newRow("1.5 rounds to 2") << 1.5 << 1;
        QTest::newRow("12.5") << 12.5 << 1;
    }

    void postedQuantityFollowsTheRoundedValue()
    {
        QFETCH(double, value);
        QFETCH(int, quantity);
        TMemTable trade("tabPurchases");
        defineTrade(trade, "PURCHASE");
        // The hook has to be in place before addTrade posts the row, or the quantity would stay 0
        // in the last two cases.
        trade.BeforePost = [](CachedDataSet &row) { TradeBeforePost(row, "PURCHASE"); };
        addTrade(trade, "PURCHASE", 0, value);
        QCOMPARE(trade.Value("PURCHASE_QUANTITY").toInt(), quantity);
        QCOMPARE(trade.Value("SYNC").toInt(), 1);
    }

    void totalsAndAverages()
    {
        TMemTable purchases("tabPurchases");
        TMemTable sales("tabSales");
        defineTrade(purchases, "PURCHASE");
        defineTrade(sales, "SALE");
        addTrade(purchases, "PURCHASE", 1, 10.0);
        addTrade(purchases, "PURCHASE", 2, 10.0);
        addTrade(purchases, "PURCHASE", 3, 10.0);
        QCOMPARE(ComputeTradeTotals(purchases, sales).purchaseSum, 60.0);
        // The average is per piece: 60 / 6 = 10. Per row it would be 60 / 3 = 20.
        QCOMPARE(ComputeTradeTotals(purchases, sales).purchaseAverage, 10.0);
        // Without a sale there is nothing to divide by, and the average is 0.
        QCOMPARE(ComputeTradeTotals(purchases, sales).saleAverage, 0.0);
        addTrade(sales, "SALE", 1, 100.0);
        // Sales less purchases: 100 - 60 = 40.
        QCOMPARE(ComputeTradeTotals(purchases, sales).balance, 40.0);
    }

    void relinkingKeepsTheCurrentLinkWhenStillChosen()
    {
        TMemTable links("tabKeywordsAlready");
        links.AddFieldDef("KEY_ID", QMetaType::Int);
        links.AddFieldDef("KEY_NAME", QMetaType::QString, 150);
        links.CreateDataSet();
        for (int id : {1, 2, 3}) {
            links.Append();
            links.SetValue("KEY_ID", id);
            links.SetValue("KEY_NAME", QString("K%1").arg(id));
            links.Post();
        }
        // The cursor now stands on keyword 2, the position that the relinking has to find again.
        QVERIFY(links.Locate("KEY_ID", {2}));
        QCOMPARE(LinkedKeywordIds(links), (QStringList{"1", "2", "3"}));
        RelinkKeywords(links, {{4, "K4"}, {2, "K2"}});
        // The links take the order of the new list, so 4 comes before 2.
        QCOMPARE(LinkedKeywordIds(links), (QStringList{"4", "2"}));
        QCOMPARE(links.Value("KEY_ID").toInt(), 2);
        // The current keyword 2 is not in this list, so the cursor falls to the one row left.
        RelinkKeywords(links, {{5, "K5"}});
        QCOMPARE(LinkedKeywordIds(links), QStringList{"5"});
        QCOMPARE(links.Value("KEY_NAME").toString(), QStringLiteral("K5"));
        RelinkKeywords(links, {});
        QVERIFY(links.IsEmpty());
    }

    void gridLayoutFitsOnlyItsOwnColumns()
    {
        const QString file = TestPaths::freshFolder("grid") + "/GridCustom.ini";
        const QStringList columns{"DATE", "QUANTITY", "VALUE"};
        // The length is given because the text starts with a zero byte, which would otherwise end
        // it at once.
        QVERIFY(GridLayoutStore::Store(file, "tvPurchased", columns, QByteArray("\x00\x01state", 7)));
        QCOMPARE(GridLayoutStore::Restore(file, "tvPurchased", columns), std::optional(QByteArray("\x00\x01state", 7)));
        // A layout saved for three columns does not fit two, so nothing is restored.
        QCOMPARE(GridLayoutStore::Restore(file, "tvPurchased", {"DATE", "VALUE"}), std::nullopt);
        QCOMPARE(GridLayoutStore::Restore(file, "tvSales", columns), std::nullopt);
        const IniFile ini(file);
        QCOMPARE(ini.ReadString("tvPurchased", "Columns", {}), QStringLiteral("DATE,QUANTITY,VALUE"));
    }

    void webLinksOpenOnlyAsWebOrMail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << " https://example.org/a?b=1 " << "https://example.org/a?b=1";
        QTest::newRow("mailto") << "mailto:a@example.org" << "mailto:a@example.org";
        // The %26 has to stay encoded; as a plain & it would end the body and start another
        // parameter.
        QTest::newRow("mailto subject body") << "mailto:a@example.org?subject=Hi&body=x%26y"
                                             << "mailto:a@example.org?subject=Hi&body=x%26y";
        // Of the parameters here the subject alone survives, with its own spelling "Subject";
        // attach and cc are dropped.
        QTest::newRow("mailto attach") << "mailto:a@example.org?attach=/home/u/.ssh/id_rsa&Subject=S&cc=b@example.org"
                                       << "mailto:a@example.org?Subject=S";
        // The name is matched without regard to case, and the question mark goes when no parameter
        // is left.
        QTest::newRow("mailto only attach") << "mailto:a@example.org?ATTACH=file:///etc/passwd" << "mailto:a@example.org";
        QTest::newRow("no scheme") << "www.example.org/x" << "http://www.example.org/x";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("path") << "/home/user/x.html" << "";
        QTest::newRow("blank") << "  " << "";
    }

    void webLinksOpenOnlyAsWebOrMail()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        const std::optional<QUrl> url = WebLinkUrl(text);
        // A refused text gives no URL and is compared as an empty string, which is what "" means
        // in the table.
        QCOMPARE(url ? url->toString() : QString(), opened);
    }
};

QTEST_MAIN(TestEditorRules)
#include "tst_editorrules.moc"
