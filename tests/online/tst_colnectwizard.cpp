// The "Import from Colnect" wizard driven by clicks and keys against the
// fake web API.
#include "ColnectFixture.h"
#include "framework/TarnResourceString.h"
#include "online/ui/FormVorelImportFromColnectAccount.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

// Each test opens an empty database, sets the replies of the fake server and then clicks through
// the wizard. The replies must be in place before the click that requests them. Page 0 asks for
// the user name, page 1 offers the lists and page 3 shows the result.
class TestColnectWizard : public QObject {
    Q_OBJECT

    ColnectFixture F;

    // Finds a widget by object name and type, so a widget of another type counts as missing. It
    // aborts the run in that case, which lets callers use the pointer unchecked.
    template <typename T>
    T *child(QWidget &form, const char *name)
    {
        T *widget = form.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(F.Start());
    }
    // The negative lookahead exempts warnings that begin with this text, which Qt's platform
    // plugins print when they lack a window feature. Other warnings fail the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)"))); }
    void cleanup() { F.Close(); }

    void wizardImportsTheTickedLists()
    {
        QVERIFY(F.Open({}));
        // The catalogue knows two stamps. The account has 800001 in its collection and 800002 on
        // its wish list, while the word "private" stands where the swap list's object would be.
        F.SetCatalog({{"stamps", ColnectFixture::items({"800001", "800002"})}, {"products", QJsonArray()}});
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", QJsonObject{{"8001", QJsonArray{"800001"}}}},
                                             {"wish_list", QJsonObject{{"8002", QJsonArray{"800002"}}}},
                                             {"swap_list", "private"}}}});
        F.FWeb->setTextReply(QStringLiteral("/VAPI/IsColnectServerAvailable.php"), QStringLiteral("yes"));
        RecordingPrompt prompt;
        // Set before the wizard is built, because the name field is expected to open with this
        // value, trimmed.
        Settings.ColnectUsername = QStringLiteral("  old  ");
        TfrmVorelImportFromColnectAccount wizard(*F.FDatabase.Vorelon, *F.FDatabase.Lists, Settings, F.Get);
        wizard.show();
        auto *name = child<QLineEdit>(wizard, "dbeColnectUsername");
        QCOMPARE(name->text(), QStringLiteral("old"));
        name->clear();
        QTest::keyClicks(name, QStringLiteral("John Smith"));
        // Return has to act like the Next button. The name typed with a space then reads back as
        // John-Smith, the spelling the account uses.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(name->text(), QStringLiteral("John-Smith"));
        auto *pages = child<QStackedWidget>(wizard, "PC1");
        QCOMPARE(pages->currentIndex(), 1);
        auto *wish = child<QCheckBox>(wizard, "chkWish");
        auto *swap = child<QCheckBox>(wizard, "chkSwap");
        QCOMPARE(child<QCheckBox>(wizard, "chkCollection")->text(), QStringLiteral("Collection - 1 records found"));
        QVERIFY(wish->isChecked());
        // A private list counts as empty and starts unticked, but its caption tells the user why.
        QCOMPARE(swap->text(), QStringLiteral("Swap - 0 records found (Marked as private)"));
        QVERIFY(!swap->isChecked());
        // The window widens for the longest caption: none is cut.
        QTRY_VERIFY2(swap->width() >= swap->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2").arg(swap->width()).arg(swap->sizeHint().width())));

        // The group box follows its lists and the lists follow the group box.
        auto *stamps = child<QCheckBox>(wizard, "chkStamps");
        // A plain mouseClick hits the centre of the widget, which in a wide check box can lie
        // beyond the area that reacts. Five pixels from the left lands on the box itself.
        QTest::mouseClick(stamps, Qt::LeftButton, {}, QPoint(5, stamps->height() / 2));
        QVERIFY(!wish->isChecked());
        // The click on the group cleared its lists. Ticking one list brings the group back without
        // ticking the others, so just the wish list goes into the import.
        QTest::mouseClick(wish, Qt::LeftButton, {}, QPoint(5, wish->height() / 2));
        QVERIFY(stamps->isChecked());
        QVERIFY(!child<QCheckBox>(wizard, "chkCollection")->isChecked());

        QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton);
        // The import runs within the click, so the wizard is already past page 2 when control
        // returns.
        QCOMPARE(pages->currentIndex(), 3);
        QCOMPARE(child<QLabel>(wizard, "labPage41")->text(), ResString(rsImportSuccessfullyFinished));
        // The wish list contributes 800002; stamp 800001 stays out because its list is no longer
        // ticked.
        QCOMPARE(child<QLabel>(wizard, "labPage42")->text(), QStringLiteral("1 records inserted"));
        QCOMPARE(child<QPushButton>(wizard, "btnCancel")->text(), QStringLiteral("Close"));
        QVERIFY(!child<QPushButton>(wizard, "btnNext")->isVisible());
        QCOMPARE(wizard.FiRecApplyCount(), 1);
        // The one message of the whole run is the notice about the private list.
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: ") + ResString(rsColnectAccountSomeDataMarkedAs)});
    }

    // An unavailable catalogue server is offered OK (give up, nothing asked of
    // the account) and Retry (ask the server again).
    void unavailableServerOffersOkAndRetry_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("page");
        // The page column is where the wizard must stand afterwards: OK leaves it on page 0, and a
        // successful retry takes it to page 1.
        QTest::newRow("ok") << false << 0;
        QTest::newRow("retry") << true << 1;
    }
    void unavailableServerOffersOkAndRetry()
    {
        QFETCH(bool, retry);
        QFETCH(int, page);
        QVERIFY(F.Open({}));
        F.SetCatalog({{"stamps", QJsonArray()}, {"products", QJsonArray()}});
        F.SetAccount({{"account", "John-Smith"}});
        F.FWeb->setTextReply(QStringLiteral("/VAPI/IsColnectServerAvailable.php"), QStringLiteral("no"));
        RecordingPrompt prompt;
        prompt.okRetryAnswer = retry ? UserPrompt::Answer::Retry : UserPrompt::Answer::Ok;
        // Runs while the question is open and brings the server back, so a retry gets "yes". In
        // the OK row the change has no effect, because the server isn't asked again.
        prompt.beforeAnswer = [&] {
            F.FWeb->setTextReply(QStringLiteral("/VAPI/IsColnectServerAvailable.php"), QStringLiteral("yes"));
        };
        TfrmVorelImportFromColnectAccount wizard(*F.FDatabase.Vorelon, *F.FDatabase.Lists, Settings, F.Get);
        wizard.show();
        child<QLineEdit>(wizard, "dbeColnectUsername")->setText(QStringLiteral("John-Smith"));
        QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton);
        QCOMPARE(prompt.shown, QStringList{"okretry: " + ResString(rsColnectsServerTemporarily)});
        QCOMPARE(child<QStackedWidget>(wizard, "PC1")->currentIndex(), page);
        // The account is queried exactly when the user retried, so the request list must be empty
        // in the OK row and filled in the other.
        QCOMPARE(F.FWeb->requestsTo(QStringLiteral("/VAPI/GetColnectUserInfo.php")).isEmpty(), !retry);
        // Next must be usable again after either answer, or the user would be stuck on the page.
        QVERIFY(child<QPushButton>(wizard, "btnNext")->isEnabled());
    }

    // An error page where the items or their records should be is a failure
    // like an unreachable server, never an empty list imported with success.
    void errorPagesEndTheImport_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("page");
        // Two addresses with three error pages each make six rows. Adding 6 skips the leading
        // "/VAPI/", so a row is called, for example, "VAPIStampReturnRecords.php 404".
        for (const char *path : {"/VAPI/VAPIStampUsersStampList.php", "/VAPI/VAPIStampReturnRecords.php"})
            for (const char *page : {"404", "403", "error"})
                QTest::addRow("%s %s", path + 6, page) << QString::fromLatin1(path) << QString::fromLatin1(page);
    }
    void errorPagesEndTheImport()
    {
        QFETCH(QString, path);
        QFETCH(QString, page);
        QVERIFY(F.Open({}));
        F.SetCatalog({{"stamps", ColnectFixture::items({"800001"})}, {"products", QJsonArray()}});
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", QJsonObject{{"8001", QJsonArray{"800001"}}}}}}});
        F.FWeb->setTextReply(QStringLiteral("/VAPI/IsColnectServerAvailable.php"), QStringLiteral("yes"));
        // The server answers normally, but with an object naming an error page instead of the
        // data. This comes after the catalogue and account are set up, so that it is the reply in
        // force for the path.
        F.FWeb->setReply(path, {{"error_page", page}});
        RecordingPrompt prompt;
        TfrmVorelImportFromColnectAccount wizard(*F.FDatabase.Vorelon, *F.FDatabase.Lists, Settings, F.Get);
        wizard.show();
        child<QLineEdit>(wizard, "dbeColnectUsername")->setText(QStringLiteral("John-Smith"));
        QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton);
        // The lists of the account still load, so the first click succeeds and the failure shows
        // up in the import started by the second.
        QCOMPARE(child<QStackedWidget>(wizard, "PC1")->currentIndex(), 1);
        QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(wizard, "PC1")->currentIndex(), 3);
        QCOMPARE(child<QLabel>(wizard, "labPage41")->text(), ResString(rsImportCancelled));
        QCOMPARE(child<QLabel>(wizard, "labPage42")->text(), QStringLiteral("0 records inserted"));
        // A single question means that the import ended at the first failure and didn't go on to
        // ask again.
        QCOMPARE(prompt.shown, QStringList{"cancelretry: " + ResString(rsServerUnavailableCheckInternet)});
        F.Close();
        // Counts the rows in the database file itself, after the fixture is closed, so the check
        // doesn't rest on the number the wizard displays.
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), "SELECT COUNT(*) FROM VRL_COLLECTION"), QStringList{"0"});
    }

    // Covers a failure at the HTTP level, a status 500 with an empty body, where the test above
    // gets a readable reply with an error in it. Both must lead to the same question and the same
    // cancelled result.
    void cancelAtAFailedItemListEndsTheImport()
    {
        QVERIFY(F.Open({}));
        F.SetCatalog({{"stamps", ColnectFixture::items({"800001"})}, {"products", QJsonArray()}});
        F.SetAccount({{"account", "John-Smith"},
                      {"stamps", QJsonObject{{"collection", QJsonObject{{"8001", QJsonArray{"800001"}}}}}}});
        F.FWeb->setTextReply(QStringLiteral("/VAPI/IsColnectServerAvailable.php"), QStringLiteral("yes"));
        F.FWeb->setTextReply(QStringLiteral("/VAPI/VAPIStampUsersStampList.php"), QString(), 500);
        RecordingPrompt prompt;
        TfrmVorelImportFromColnectAccount wizard(*F.FDatabase.Vorelon, *F.FDatabase.Lists, Settings, F.Get);
        wizard.show();
        child<QLineEdit>(wizard, "dbeColnectUsername")->setText(QStringLiteral("John-Smith"));
        QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(wizard, "btnNext"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(wizard, "PC1")->currentIndex(), 3);
        QCOMPARE(child<QLabel>(wizard, "labPage41")->text(), ResString(rsImportCancelled));
        QCOMPARE(child<QLabel>(wizard, "labPage42")->text(), QStringLiteral("0 records inserted"));
        QCOMPARE(prompt.shown, QStringList{"cancelretry: " + ResString(rsServerUnavailableCheckInternet)});
    }
};

// QTEST_MAIN creates the QApplication that the widgets need, since Qt Widgets is included. The moc
// include has to follow the class it describes.
QTEST_MAIN(TestColnectWizard)
#include "tst_colnectwizard.moc"
