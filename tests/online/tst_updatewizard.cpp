// The "Update Records" wizard, its field choice and its log viewer, driven
// by input events against the fake web API and a real database file.
#include "UpdateFixture.h"
#include "database/LookupRefresh.h"
#include "online/ui/FormVorelUpdateDataFromWeb.h"
#include "online/ui/FormVorelUpdateDataFromWebImportFields.h"
#include "online/ui/FormVorelUpdateDataFromWebLog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// Runs check on the modal dialog of type T once it is up.
template <typename T>
void whenModal(const std::function<void(T &)> &check)
{
    // The check runs inside the dialog's own event loop, so callers arm it before the click that
    // opens the dialog. The function object is captured by copy because whenModal has returned by
    // the time the timer fires. If no modal dialog of type T is active after 50 ms, check is
    // skipped without a message, so callers start their result variables at values the dialog
    // cannot give.
    QTimer::singleShot(50, [check] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            check(*dialog);
    });
}

// A click on the button's indicator, which a wide layout cell keeps at the left.
void choose(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QVERIFY(button->isChecked());
}

// Unticks through the keyboard: the item is made current and Space toggles it. The entry must be
// ticked beforehand, since Space would tick an unticked one and the last comparison would fail.
void untick(QListWidget &list, const QString &caption)
{
    // A failing QVERIFY leaves only this helper; the calling test is marked as failed but goes on.
    const QList<QListWidgetItem *> found = list.findItems(caption, Qt::MatchExactly);
    QVERIFY(found.size() == 1);
    list.setCurrentItem(found.first());
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(found.first()->checkState(), Qt::Unchecked);
}

}

// Drives the wizard through clicks and keys, then checks three places: its widgets and flags, the
// requests the fake API logged, and the rows left in the database file. F serves the whole run and
// W belongs to one test at a time. Each test opens a database through F before it builds the
// wizard, because the wizard is constructed from the objects in F.FDatabase.
class TestUpdateWizard : public QObject {
    Q_OBJECT

    UpdateFixture F;
    // Declared after F, so it is destroyed before it.
    std::unique_ptr<TfrmVorelUpdateDataFromWeb> W;

    // Finds a widget by object name and type. The result is null when either differs, and callers
    // use it unchecked, so a renamed widget has to be renamed here too.
    template <typename T>
    T *child(const char *name) { return W->findChild<T *>(QLatin1String(name)); }

    // A second call within a test replaces W: the new wizard is constructed first, and the old one
    // is destroyed on assignment. The counts are set between construction and show() and are fixed
    // at 2, whatever the test has put into the database.
    void openWizard()
    {
        W = std::make_unique<TfrmVorelUpdateDataFromWeb>(*F.FDatabase.Vorelon, *F.FDatabase.Lists, *F.FDatabase.Temp,
                                                         Settings, HttpGetTextWithRetry);
        W->FiMainFormItems = 2;
        W->FiAllItems = 2;
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
    }

private slots:
    // A failure here makes Qt Test skip the test functions, which could do nothing without the
    // fixture.
    void initTestCase() { QVERIFY(F.Start()); }
    // Has to be repeated for each test, since Qt Test drops the pattern when a test function ends.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void cleanup()
    {
        // The wizard goes before the database objects it was built from. This also runs after
        // tests that have already reset W and closed F themselves, so both steps must bear being
        // repeated.
        W.reset();
        F.Close();
    }

    void theFieldChoiceKeepsItsTicksOnlyOnOk()
    {
        QVERIFY(F.Open({}));
        openWizard();
        QVERIFY(!child<QRadioButton>("rbPar13")->isEnabled());
        QVERIFY(!child<QPushButton>("btnFieldsExportMain")->isEnabled());
        choose(child<QRadioButton>("rbPar42"));
        QVERIFY(child<QPushButton>("btnFieldsExportMain")->isEnabled());

        // Starts at 0 so that a dialog that never came up fails the comparison with 26.
        int rows = 0;
        whenModal<TfrmVorelUpdateDataFromWebImportFields>([&rows](TfrmVorelUpdateDataFromWebImportFields &dialog) {
            rows = dialog.dbgList->count();
            // Accepting with "Name" unticked must clear Import.FbName alone among the flags
            // checked; keywords and image stay set.
            untick(*dialog.dbgList, "Name");
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>("btnFieldsExportMain"), Qt::LeftButton);
        QCOMPARE(rows, 26);
        QVERIFY(!W->FFlags.Import.FbName);
        QVERIFY(W->FFlags.Import.FbKeywords && W->FFlags.FbImage);

        // The second dialog must open with the earlier choice, "Name" still unticked. "Keyword" is
        // then unticked and the dialog cancelled, so FbKeywords has to stay true.
        whenModal<TfrmVorelUpdateDataFromWebImportFields>([](TfrmVorelUpdateDataFromWebImportFields &dialog) {
            QCOMPARE(dialog.dbgList->findItems("Name", Qt::MatchExactly).first()->checkState(), Qt::Unchecked);
            untick(*dialog.dbgList, "Keyword");
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>("btnFieldsExportMain"), Qt::LeftButton);
        QVERIFY(W->FFlags.Import.FbKeywords);
        QVERIFY(!W->FFlags.Import.FbName);
    }

    void theLogOfADatabaseWithoutUpdatesIsEmpty()
    {
        QVERIFY(F.Open({}));
        openWizard();
        QCOMPARE(child<QLabel>("labPage11")->text(), "Last update: Never");
        // Both start values differ from what an empty log gives (0 rows, empty text), so a viewer
        // that never opened cannot pass.
        int rows = -1;
        QString memo = "unread";
        whenModal<TfrmVorelUpdateDataFromWebLog>([&](TfrmVorelUpdateDataFromWebLog &log) {
            rows = log.dbgLog->topLevelItemCount();
            memo = log.dbeLog->toPlainText();
            QVERIFY(!log.splRightDetail->childrenCollapsible());
            QTest::mouseClick(log.btnClose, Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>("btnShowLog"), Qt::LeftButton);
        QCOMPARE(rows, 0);
        QCOMPARE(memo, QString());
    }

    // Since today: the search sends 0 days; the update runs and the next
    // wizard starts from the new log row.
    void aSearchAndUpdateFromPageToPage()
    {
        // The catalogue knows only 850001 while the database also holds 850002. The search
        // therefore sends both numbers, finds one record and leaves the other untouched.
        F.SetCatalog({{"stamps", QJsonArray{QJsonObject{{"unique_number", "850001"}, {"name", "new name"}}}}});
        QVERIFY(F.Open(UpdateFixture::record(1, "850001", 0, "NAME", "'Old name'")
                       + UpdateFixture::record(2, "850002", 0, "NAME", "'Other'")));
        openWizard();
        choose(child<QRadioButton>("rbPar12"));
        choose(child<QRadioButton>("rbPar22"));
        QVERIFY(!child<QComboBox>("dbeCheckUpdatesDays")->isEnabled());
        child<QDateEdit>("dbeCheckUpdatesSince")->setDate(QDate::currentDate());
        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        // No waiting is needed: the search has finished by the time the click returns. A
        // successful run goes from page 0 to 2, and the update then ends on page 4.
        QCOMPARE(W->PC1->currentIndex(), 2);
        const QList<FakeRequest> calls = F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeStamps));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().param("p5"), "850001,850002");
        QCOMPARE(calls.first().param("p6"), "0");
        QCOMPARE(child<QLabel>("labPage31")->text(), "Searching successfully finished");
        QCOMPARE(child<QLabel>("labPage32")->text(), "1 Records for update found");

        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        QCOMPARE(W->PC1->currentIndex(), 4);
        QCOMPARE(child<QLabel>("labPage51")->text(), "Update successfully finished");
        QCOMPARE(child<QLabel>("labPage52")->text(), "1 Records updated");
        QCOMPARE(W->FiRecUpdatedCount(), 1);
        QCOMPARE(child<QPushButton>("btnCancel")->text(), "Close");
        QVERIFY(!child<QPushButton>("btnNext")->isVisible());
        QCOMPARE(F.FWeb->requestsTo(UpdateLogPath(VAPIImportTypeStamps)).first().param("p5"), "0");
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        QVERIFY(!W->isVisible());

        // The database is still open here, so the new wizard can pick up what the finished update
        // left: the date option and today's date.
        openWizard();
        QVERIFY(child<QRadioButton>("rbPar22")->isChecked());
        QCOMPARE(child<QDateEdit>("dbeCheckUpdatesSince")->date(), QDate::currentDate());
        W.reset();
        // Destroying the wizard must leave the shared connection open. F.Close() then precedes the
        // read, which opens the file from a separate isql process. The catalogue's "new name" is
        // expected with a capital, as "New name".
        QCOMPARE(F.FDatabase.Vorelon->FDConnection2.Connected(), true);
        F.Close();
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), "SELECT NAME FROM VRL_COLLECTION ORDER BY ID"),
                 (QStringList{"New name", "Other"}));
    }

    // An error page in place of the records changes nothing and says so.
    void errorPagesFailTheUpdate_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"404", "403", "error"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void errorPagesFailTheUpdate()
    {
        QFETCH(QString, page);
        F.SetCatalog({{"stamps", QJsonArray{QJsonObject{{"unique_number", "850001"}, {"name", "new name"}}}}});
        // Only the records path gets the error page, so the search still finds one record and the
        // failure falls in the update step. The call follows SetCatalog because the last reply set
        // for a path is the one that stands.
        F.FWeb->setReply(CatalogRecordsPath(VAPIImportTypeStamps), {{"error_page", page}});
        QVERIFY(F.Open(UpdateFixture::record(1, "850001", 0, "NAME", "'Old name'")));
        RecordingPrompt prompt;
        openWizard();
        choose(child<QRadioButton>("rbPar12"));
        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        QCOMPARE(child<QLabel>("labPage32")->text(), "1 Records for update found");
        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        // A failed update ends on the same page as a successful one; only the captions and the
        // count of 0 tell them apart.
        QCOMPARE(W->PC1->currentIndex(), 4);
        QCOMPARE(child<QLabel>("labPage51")->text(), "Update Cancelled");
        QCOMPARE(child<QLabel>("labPage52")->text(), "0 Records updated");
        QCOMPARE(prompt.shown, QStringList{"cancelretry: Server unavailable. Please check your internet connection."});
        W.reset();
        F.Close();
        QCOMPARE(FirebirdTestDb::isqlRows(F.Path(), "SELECT NAME FROM VRL_COLLECTION"), QStringList{"Old name"});
    }

    // A forced refresh of the catalogue's countries and keywords that fails is
    // said, and the search does not go on without them.
    void aFailedLookupRefreshIsSaid()
    {
        F.SetCatalog({{"stamps", QJsonArray{QJsonObject{{"unique_number", "850001"}, {"name", "new name"}}}}});
        // The lookup list alone fails here, while the catalogue itself could answer the search.
        F.FWeb->setReply(QStringLiteral("/VAPI/VAPIStampLookupList.php"), {{"error_page", "error"}});
        QVERIFY(F.Open(UpdateFixture::record(1, "850001", 0)));
        InstallLookupRefresh(*F.FDatabase.Lists, *F.FDatabase.Vorelon);
        RecordingPrompt prompt;
        openWizard();
        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        QCOMPARE(prompt.shown.size(), 1);
        // Only the start of the message is compared; on a mismatch the whole text is printed.
        QVERIFY2(prompt.shown.first().startsWith(
                     "error: The countries and keywords could not be refreshed from the web service."),
                 qPrintable(prompt.shown.first()));
        // Next stays enabled on the first page, so the user can try again, and no search request
        // has gone out.
        QCOMPARE(W->PC1->currentIndex(), 0);
        QVERIFY(F.FWeb->requestsTo(RecordsForUpdatePath(VAPIImportTypeStamps)).isEmpty());
        QVERIFY(child<QPushButton>("btnNext")->isEnabled());
    }

    void scopeCaptionsCarryPlainCounts()
    {
        QVERIFY(F.Open({}));
        // Takes a copy of the current default locale. US English would group digits as 1,234, so
        // the expected "1234" shows that the captions are built without grouping. The default is
        // restored before the comparisons, because a failing one returns at once and would leave
        // the changed locale to later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        W = std::make_unique<TfrmVorelUpdateDataFromWeb>(*F.FDatabase.Vorelon, *F.FDatabase.Lists, *F.FDatabase.Temp,
                                                         Settings, HttpGetTextWithRetry);
        W->FiMainFormItems = 1234;
        W->FiAllItems = 12345;
        W->show();
        QLocale::setDefault(before);
        QCOMPARE(child<QRadioButton>("rbPar11")->text(), "Main Form Records (1234)");
        QCOMPARE(child<QRadioButton>("rbPar12")->text(), "All Records (12345)");
    }

    void noRecordsFoundKeepsTheResultPage()
    {
        // One record in the database and none in the catalogue give a count of 0.
        F.SetCatalog({{"stamps", QJsonArray{}}}, QJsonArray{"1"});
        QVERIFY(F.Open(UpdateFixture::record(1, "850001", 0)));
        RecordingPrompt prompt;
        openWizard();
        choose(child<QRadioButton>("rbPar12"));
        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        QCOMPARE(child<QLabel>("labPage32")->text(), "0 Records for update found");
        QTest::mouseClick(child<QPushButton>("btnNext"), Qt::LeftButton);
        QCOMPARE(prompt.shown, QStringList{"information: No records for update."});
        // With nothing to update, Next only informs and stays on page 2. Back leads from there
        // straight to page 0, not to page 1.
        QCOMPARE(W->PC1->currentIndex(), 2);
        QTest::mouseClick(child<QPushButton>("btnBack"), Qt::LeftButton);
        QCOMPARE(W->PC1->currentIndex(), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestUpdateWizard)
#include "tst_updatewizard.moc"
