// "Synchronize Data with Cloud" driven by clicks, through the fake cloud.
#include "SyncPairFixture.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloud.h"
#include "cloudsync/ui/FormVorelSynchroDataWithCloudManage.h"
#include "cloudsync/ui/SyncRunPages.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Saves a picture of each page the dialog shows, when a folder is named.
class PageCamera : public QObject {
public:
    // Without a folder the timer never starts and take() returns at once, so an ordinary run saves
    // nothing. With one, the dialog is looked at every 20 milliseconds.
    PageCamera(QDialog &dialog, const QString &folder)
        : FDialog(dialog), FFolder(folder)
    {
        if (folder.isEmpty())
            return;
        connect(&FTimer, &QTimer::timeout, this, [this] { take(); });
        FTimer.start(20);
    }
    // The timer fires only while events are processed, so the tests also call this directly after
    // reaching a page they don't wait on. The first picture of a page wins, later calls for the
    // same page name do nothing.
    void take()
    {
        auto *pages = FDialog.findChild<QStackedWidget *>();
        const QString name = pages && pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
        // A page seen while the dialog is still hidden is not added to FTaken, so a later tick can
        // still catch it.
        if (FFolder.isEmpty() || name.isEmpty() || FTaken.contains(name) || !FDialog.isVisible())
            return;
        FTaken << name;
        FDialog.grab().save(QDir(FFolder).filePath(QStringLiteral("sync-%1-%2.png").arg(FDialog.objectName(), name)));
    }

private:
    // Only a reference is kept, so no timer tick may run between the end of the dialog and the end
    // of the camera.
    QDialog &FDialog;
    QString FFolder;
    QTimer FTimer;
    QStringList FTaken;
};

// Expects a dialog that has a stacked widget with a current page, as nothing is checked for null
// here. The result is the page's object name, such as "tsDatabase".
QString currentPage(QDialog &dialog)
{
    return dialog.findChild<QStackedWidget *>()->currentWidget()->objectName();
}

}

// One fake cloud serves the whole class, and the tests that need two databases build their own
// SyncPair on it. Widgets are looked up by object name, so renaming one in a form makes findChild
// return null here while the code still compiles.
class TestSyncDialog : public QObject {
    Q_OBJECT

    FakeCloudApi FCloud;
    QList<QUrl> FBrowsed;

    // Returns null when the database connection can't be set. The dialog works on side, dm and
    // temp, which stay with the caller, so the tests destroy the dialog first and close the two
    // connections after it.
    std::unique_ptr<TfrmVorelSynchroDataWithCloud> open(SyncSide &side, TDMVorelon &dm, TDMVorelTemp &temp,
                                                        bool settingsMode = false)
    {
        if (!dm.SetConnection(side.Path))
            return {};
        // The manual's path names a file that does not exist, so a click on the help button takes
        // the branch that reports it. The clock handed in runs one year ahead of the real one.
        SyncDialogServices services{dm,
                                    temp.cdsSynchroDataImage,
                                    side.Settings,
                                    side.Cloud->Endpoints(),
                                    *side.Tokens,
                                    {},
                                    SyncWriterIdentity{},
                                    [] { return QDateTime::currentDateTime().addYears(1); },
                                    [](const QString &) { return QString(); },
                                    QStringLiteral("/nonexistent/VoreliaSynchroManual.pdf")};
        return std::make_unique<TfrmVorelSynchroDataWithCloud>(services, settingsMode);
    }

private slots:
    void initTestCase() { QVERIFY(FCloud.start()); }
    void init() { failOnAnyWarning(); }

    // Manual, options with the partner card, the run's pages and its result.
    void runFromTheManualToTheResult()
    {
        SyncPair pair(FCloud);
        // SYNC 1 marks the row as pending, so the run of side B uploads it and side A has exactly
        // one record to import.
        pair.B.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-B', 'From B', 1);\n");
        pair.B.run();
        pair.A.Settings.DropBoxSynchroRedirect = QStringLiteral("http://127.0.0.1:1/");
        {
            // The inner block ends the dialog and both data modules before the database of side A
            // is read at the end of the test.
            TDMVorelon dm;
            TDMVorelTemp temp;
            auto dialog = open(pair.A, dm, temp);
            QVERIFY(dialog);
            PageCamera camera(*dialog, qEnvironmentVariable("VORELIA_SCREENSHOTS"));
            dialog->show();
            QCOMPARE(currentPage(*dialog), QString("tsManual"));
            RecordingPrompt prompt;
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnHelp"), Qt::LeftButton);
            QCOMPARE(prompt.shown.size(), 1); // the missing manual is reported
            auto *next = dialog->findChild<QPushButton *>("btnSynchronize");
            QCOMPARE(next->text(), QString("Next >"));
            // The database page comes up only after work done in the event loop, hence the waiting
            // compare that follows.
            QTest::mouseClick(next, Qt::LeftButton);
            QTRY_COMPARE(currentPage(*dialog), QString("tsDatabase"));
            auto *cards = dialog->findChild<QListWidget *>("dbeSynchroDatabases");
            QCOMPARE(cards->count(), 1);
            QVERIFY(cards->item(0)->text().contains(pair.B.Guid));
            // This is the colour of a partner that was found; the next test expects a red card for
            // one whose folder is missing.
            QCOMPARE(cards->item(0)->background().color(), QColor(0xd6, 0xe8, 0xfa));
            camera.take();
            // The same button now starts the run, which is over when the click returns, so the
            // result page is checked without waiting.
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(currentPage(*dialog), QString("tsResult"));
            QCOMPARE(dialog->findChild<QLabel *>("labResult")->text(), QString("Synchronization successfully finished"));
            QCOMPARE(dialog->findChild<QLabel *>("labResultImportNew")->text(), QString("1 Records inserted"));
            QCOMPARE(dialog->findChild<QPushButton *>("btnCancel")->text(), QString("Close"));
            QVERIFY(dialog->FbRefresh);
            camera.take();
            // The dialog still uses the connections, so it has to go before they are closed.
            dialog.reset();
            dm.FDConnection1.Close();
            dm.FDConnection2.Close();
        }
        QCOMPARE(pair.A.rows("SELECT UNIQUE_GUID FROM VRL_COLLECTION"), QStringList{"R-B"});
        QCOMPARE(pair.A.rows("SELECT ACTIVE, TYPE FROM VRL_SYNC_PARAM_CONFIG"), QStringList{"1|1"});
    }

    // A partner whose folder is gone shows in red; a refused token ends on
    // the not-connected page with the tokens gone.
    void missingPartnerAndRefusedToken()
    {
        SyncPair pair(FCloud);
        // Deletes the partner's folder behind the back of side A, which still knows the partner
        // and must show its card. The compare stops the test if this preparation fails.
        QCOMPARE(pair.B.Cloud->CloudDeleteFile(OwnCloudFolder(pair.B.Guid, pair.B.Path)), CloudOk);
        // With this set the dialog gets to the database page without a click on the manual page.
        pair.A.Settings.SynchroDontShowManual = true;
        pair.A.sql("INSERT INTO VRL_COLLECTION (ID, UNIQUE_GUID, NAME, SYNC) VALUES (10, 'R-A', 'From A', 1);\n");
        TDMVorelon dm;
        TDMVorelTemp temp;
        auto dialog = open(pair.A, dm, temp);
        PageCamera camera(*dialog, qEnvironmentVariable("VORELIA_SCREENSHOTS"));
        dialog->show();
        QTRY_COMPARE(currentPage(*dialog), QString("tsDatabase"));
        auto *cards = dialog->findChild<QListWidget *>("dbeSynchroDatabases");
        QVERIFY(cards->item(0)->text().contains("Database Not Found"));
        QCOMPARE(cards->item(0)->background().color(), QColor(0xff, 0xd0, 0xd0));
        // The tokens are revoked only now, after the partner list was loaded with them, so the
        // refusal hits the run itself and not the first connection.
        FCloud.control({{"op", "revoke_tokens"}});
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnSynchronize"), Qt::LeftButton);
        QCOMPARE(currentPage(*dialog), QString("tsConnecting"));
        QCOMPARE(dialog->findChild<QLabel *>("labPage11")->text(), QString("No DropBox connection."));
        // isVisibleTo asks whether the button would show whenever the dialog does, so the answer
        // doesn't depend on the state of the window.
        QVERIFY(dialog->findChild<QPushButton *>("btnConnectToDropBox")->isVisibleTo(dialog.get()));
        // The refused token must not stay stored, otherwise the next attempt would use it again
        // instead of asking for a new sign-in.
        QVERIFY(pair.A.Tokens->AccessToken().isEmpty());
        camera.take();
        dialog.reset();
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    // Without a stored token an offline machine gets the warning with
    // Cancel and Retry; Cancel opens no browser and stays on the page.
    void offlineSignInWarnsBeforeTheBrowser()
    {
        SyncPair pair(FCloud);
        pair.A.Settings.SynchroDontShowManual = true;
        pair.A.Tokens->ClearTokens();
        // Settings is shared with the other tests, so the address is kept here and put back at the
        // end.
        const QString webService = Settings.WebServiceBaseUrl;
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:9"); // nothing listens there
        // Addresses with the http scheme that the dialog opens now reach browse() instead of a
        // real browser, so an unwanted sign-in page would be found in FBrowsed.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "browse");
        FBrowsed.clear();
        // Has to exist before the dialog is shown, because the warning comes up without any click.
        RecordingPrompt prompt;
        TDMVorelon dm;
        TDMVorelTemp temp;
        auto dialog = open(pair.A, dm, temp);
        dialog->show();
        QTRY_COMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0), QString("cancelretry: Server unavailable. Please check your internet connection."));
        // Leaves time for a browser call or a page change that comes late; checked at once, the
        // two compares below could pass too early.
        QTest::qWait(100);
        QCOMPARE(currentPage(*dialog), QString("tsConnecting"));
        QCOMPARE(FBrowsed, QList<QUrl>());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        Settings.WebServiceBaseUrl = webService;
        dialog.reset();
        dm.FDConnection1.Close();
        dm.FDConnection2.Close();
    }

    // Being a slot lets setUrlHandler call it by name. Qt Test runs only private slots without
    // parameters, so the url parameter also keeps it from being taken for a test.
    void browse(const QUrl &url) { FBrowsed << url; }

    // The part steps of a record whose catalogue picture is fetched move the line bar.
    void lineBarMovesInPartSteps()
    {
        QStackedWidget stack;
        SyncRunPages pages(stack);
        stack.show();
        pages.Show(SyncRunPage::Importing);
        // The page has more than one progress bar, and the line bar is the last of them; a bar
        // added after it would break this lookup.
        QProgressBar *lines = stack.findChild<QWidget *>("tsImportEditing")->findChildren<QProgressBar *>().last();
        pages.SetMaximum(SyncProgress::LineBar, 2);
        pages.SetPosition(SyncProgress::LineBar, 0);
        // Half a step of two lines is 0.5 / 2 = 0.25. The share of the maximum is compared because
        // the bar holds whole numbers and can't store 0.5 itself.
        pages.Advance(SyncProgress::LineBar, 0.5);
        QCOMPARE(double(lines->value()) / lines->maximum(), 0.25);
        // The parts 0.5, 0.4 and 0.1 add up to one full line, so the bar must stand at 1 / 2 = 0.5
        // with nothing lost to rounding on the way.
        pages.Advance(SyncProgress::LineBar, 0.4);
        pages.Advance(SyncProgress::LineBar, 0.1);
        QCOMPARE(double(lines->value()) / lines->maximum(), 0.5);
    }

    // Every cloud database is listed, the own one included; a failed
    // deletion keeps its card, a done one removes it.
    void manageCloudDatabases()
    {
        SyncPair pair(FCloud);
        TfrmVorelSynchroDataWithCloudManage dialog(pair.A.Cloud->Endpoints(), *pair.A.Tokens, pair.A.Guid,
                                                   QStringLiteral("http://127.0.0.1:1/"));
        PageCamera camera(dialog, qEnvironmentVariable("VORELIA_SCREENSHOTS"));
        dialog.show();
        QTRY_COMPARE(currentPage(dialog), QString("tsDatabase"));
        auto *cards = dialog.findChild<QListWidget *>("tvSynchroDatabases");
        QCOMPARE(cards->count(), 2);
        camera.take();
        RecordingPrompt prompt;
        // Answers Yes to the question asked before each deletion.
        prompt.yesNoAnswer = true;
        // The fault hits one request only: the first click fails and keeps both cards, the second
        // click deletes and leaves one.
        FCloud.fault("/2/files/delete_v2", 500);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnDatabaseDelete"), Qt::LeftButton);
        QCOMPARE(cards->count(), 2);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnDatabaseDelete"), Qt::LeftButton);
        QCOMPARE(cards->count(), 1);
        // The failed attempt shows a question and an error, the successful one just a question.
        QCOMPARE(prompt.shown.size(), 3); // two questions, one error
        // No card is selected by the test, so the button acts on the one the dialog chose itself,
        // which is the own database of side A.
        QVERIFY(!FCloud.tree().contains(OwnCloudFolder(pair.A.Guid, pair.A.Path) + "/"));
    }
};

// The dialogs need a full QApplication, so this is not the GUILESS variant used by the tests
// without widgets.
QTEST_MAIN(TestSyncDialog)
#include "tst_syncdialog.moc"
