// The main window's run of a catalogue download against the fake web API.
#include "app/ui/DownloadProgressPanel.h"
#include "app/ui/OnlineSearchRun.h"
#include "database/DataModuleVorelTemp.h"
#include "framework/UserPrompt.h"
#include "online/ui/FormVorelDlgDownload.h"
#include "support/FakeWebApi.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Runs catalogue downloads against a local web API with scripted replies and checks what the user
// gets: the dialog, the progress panel, the resume question and the opened results. Each test sets
// its replies first, starts the run with its dialog, then lets the event loop turn until a widget,
// a counter or the request log shows the expected state. Dropped and delayed replies play the
// broken connection and the slow service. The temporary data module holds the fetched records and
// the progress a resumed run starts from, and all of it is built anew for each test.
const QString countPath = QStringLiteral("/VAPI/VAPIStampSearchRecCount.php");
const QString pagePath = QStringLiteral("/VAPI/VAPIStampMainSearch.php");

// At 50 records a page, 1000 records make 20 pages and 100 make 2; the page numbers and record
// counts expected below follow from this.
QJsonObject search(int records)
{
    return {{"kind", "stamps"}, {"page_size", 50}, {"records", records}};
}

// Gives one entry per logged request, repeats included; p14 is the parameter that carries the page
// number.
QStringList pagesAsked(const FakeWebApi &fake)
{
    QStringList pages;
    for (const FakeRequest &request : fake.requestsTo(pagePath))
        pages << request.param("p14");
    return pages;
}

// A reply set on this full target applies to one page, while the other pages get the reply set on
// the bare path. The query has to match what the run sends, so its values repeat the identity and
// language in startData; change both together.
QString pageTarget(int page)
{
    return pagePath + QStringLiteral("?&p1=inst&p2=board&p3=os&p4=1.0&p5&p6&p7&p8&p9&p10=en&p11&p12&p13&p14=%1&p15=1").arg(page);
}

}

class TestOnlineSearchRun : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> FFake;
    std::unique_ptr<TDMVorelTemp> FTemp;
    std::unique_ptr<QWidget> FWindow;
    QWidget *FPanelHost = nullptr;
    // The run writes this field and the next: they are filled once a download starts, and the
    // dialog field is null again when the dialog is gone.
    QWidget *FDialogField = nullptr;
    QObject *FThreadField = nullptr;
    OnlineSearchRun *FRun = nullptr;
    int FResultsOpened = 0;

    // Resume and RecordsDone are read from FTemp at the moment of the call, so a call made when
    // 250 records are done passes 250, not the values from the first start.
    TVAPISearchStartData startData(int expected)
    {
        TVAPISearchStartData start;
        start.ExpectedCount = expected;
        start.WebApiAddress = FFake->baseUrl();
        start.Identity = {"inst", "board", "os", "1.0"};
        start.LanguageCode = "en";
        start.Resume = FTemp->FbVAPIResume;
        start.RecordsDone = FTemp->FiVAPIDetailsCount;
        return start;
    }

private slots:
    void init()
    {
        // Any warning fails the test except those starting with "This plugin does not support",
        // which Qt's platform plugins print for window operations they lack. Qt drops this setting
        // after each test function, so it is made again here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder("fake"));
        QVERIFY(FFake->start());
        FTemp = std::make_unique<TDMVorelTemp>();
        FWindow = std::make_unique<QWidget>();
        FWindow->resize(900, 500);
        FPanelHost = new QWidget(FWindow.get());
        FPanelHost->setGeometry(0, 460, 900, 33);
        FPanelHost->hide();
        FResultsOpened = 0;
        FRun = new OnlineSearchRun(*FWindow, *FPanelHost, {FDialogField, FThreadField}, *FTemp,
                                   [this](int expected) { return startData(expected); });
        // The tests wait on this counter to learn that a run has ended and handed over its
        // results.
        FRun->OpenVAPISearchResults = [this] { ++FResultsOpened; };
        // A child of a hidden window never counts as visible, so the visibility checks need the
        // window shown.
        FWindow->show();
    }

    void cleanup()
    {
        // The window goes before the data and the server it was working with. It may already be
        // null here, as one test closes it itself.
        FWindow.reset();
        FTemp.reset();
        FFake.reset();
    }

    // With the dialog hidden, an interruption is shown on the panel and waits there for a click,
    // instead of raising a question.
    void interruptedWhileHiddenThenResumed()
    {
        FFake->setReply(countPath, {{"search_count", search(1000)}});
        FFake->setReply(pagePath, {{"search_page", search(1000)}});
        // Pages 1 to 5 arrive before this one is dropped, which gives the 250 of 1000 records
        // checked below.
        FFake->setReply(pageTarget(6), {{"action", "drop"}});
        FRun->FVAPIStampCount = 1000;
        FRun->StartWithDialog();
        QVERIFY(FDialogField);
        QCOMPARE(FThreadField, FRun->Worker());
        QTest::mouseClick(FRun->Dialog()->btnHide, Qt::LeftButton);
        QVERIFY(!FRun->Dialog()->isVisible());
        QVERIFY(FPanelHost->isVisible());

        DownloadProgressPanel *panel = FRun->Panel();
        QTRY_VERIFY_WITH_TIMEOUT(panel->btnResume->isVisible(), 20000);
        QCOMPARE(panel->CurrentLook(), DownloadProgressPanel::Look::Interrupted);
        QVERIFY2(panel->labDownloading->text().endsWith("250 / 1000 Records"), qPrintable(panel->labDownloading->text()));
        QCOMPARE(panel->btnVAPISearchShow->text(), "Open Search Result");
        QVERIFY(!panel->VAPISearchProgressBar->isVisible());
        QVERIFY(!FDialogField);
        QCOMPARE(FResultsOpened, 0);

        // Page 6 falls back to the general page reply. The log is cleared too, so that only the
        // resumed run's requests are counted.
        FFake->removeReply(pageTarget(6));
        FFake->clearLog();
        QTest::mouseClick(panel->btnResume, Qt::LeftButton);
        QVERIFY(FRun->Dialog() && FRun->Dialog()->isVisible());
        QVERIFY(!FPanelHost->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(FResultsOpened, 1, 30000);
        QCOMPARE(pagesAsked(*FFake).value(0), "6");
        // The 750 records still missing fill pages 6 to 20, which is 15 requests; more would mean
        // that finished pages were fetched again.
        QCOMPARE(pagesAsked(*FFake).size(), 15);
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 1000);
        QCOMPARE(FTemp->FiVAPIDetailsCount, 1000);
        QVERIFY(!FDialogField);
    }

    // With the dialog visible the run asks through the prompt. No resume follows here, so the
    // results open with the 50 records of page 1.
    void failureWhileShownAsksToResume()
    {
        FFake->setReply(countPath, {{"search_count", search(100)}});
        FFake->setReply(pagePath, {{"search_page", search(100)}});
        FFake->setReply(pageTarget(2), {{"action", "drop"}});
        RecordingPrompt prompt;
        FRun->StartWithDialog();
        QTRY_COMPARE_WITH_TIMEOUT(FResultsOpened, 1, 20000);
        QCOMPARE(prompt.shown, QStringList{"yesno: Connection to the server has been interrupted. Resume?"});
        QCOMPARE(FTemp->cdsImportStampData.RecordCount(), 50);
        QVERIFY(!FDialogField);
    }

    // Records fetched but gone from the results table at the end are said,
    // never passed over as an empty search.
    void resultsLostByTheEndAreSaid()
    {
        FFake->setReply(countPath, {{"search_count", search(100)}});
        FFake->setReply(pagePath, {{"search_page", search(100)}});
        // The delay leaves a second in which page 1 is counted and page 2 is still pending, time
        // enough to close the table before the run ends.
        FFake->setReply(pageTarget(2), {{"action", "drop"}, {"delay_ms", 1000}});
        RecordingPrompt prompt;
        FRun->StartWithDialog();
        QTRY_COMPARE_WITH_TIMEOUT(FTemp->FiVAPIDetailsCount, 50, 10000);
        FTemp->cdsImportStampData.Close();
        QTRY_COMPARE_WITH_TIMEOUT(FResultsOpened, 1, 20000);
        // The error has to come before the question. The extra parentheses keep the macro from
        // splitting the list at its comma.
        QCOMPARE(prompt.shown, (QStringList{"error: 50 records were downloaded, but the search results hold none of them.",
                                            "yesno: Connection to the server has been interrupted. Resume?"}));
    }

    void stopIsForcedFiveSecondsAfterTheFirstClick()
    {
        FFake->setTextReply(countPath, "50;150");
        // The reply is held back for 30 seconds, so the request is still pending when the stop is
        // clicked.
        FFake->setReply(pagePath, {{"action", "drop"}, {"delay_ms", 30000}});
        FRun->StartWithDialog();
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(*FFake).size(), 1, 10000);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(FRun->Dialog()->btnStopSearch, Qt::LeftButton);
        QTest::qWait(2000);
        QTest::mouseClick(FRun->Dialog()->btnStopSearch, Qt::LeftButton);
        // The second click must not restart the five seconds: after two of them about 3000 ms
        // remain, while a restart would leave nearly 5000.
        QVERIFY(FRun->tmrVAPIForceStop.remainingTime() < 3500);
        QTRY_COMPARE_WITH_TIMEOUT(FResultsOpened, 1, 10000);
        QVERIFY2(clock.elapsed() >= 4900 && clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        // Closing the window does not wait for the request's time-out.
        clock.restart();
        FWindow.reset();
        QVERIFY(clock.elapsed() < 2000);
    }

    void panelDoubleClickShowsTheDialogAgain()
    {
        FFake->setTextReply(countPath, "50;150");
        // Keeps the download running for the whole test, so the panel stays in its running look.
        FFake->setReply(pagePath, {{"delay_ms", 30000}, {"action", "drop"}});
        FRun->StartWithDialog();
        QTest::mouseClick(FRun->Dialog()->btnHide, Qt::LeftButton);
        QTRY_VERIFY(FRun->Panel()->labRemainingTime->text().startsWith("Remaining Time"));
        QCOMPARE(FRun->Panel()->CurrentLook(), DownloadProgressPanel::Look::Running);
        // The double click lands on a label inside the panel, so it has to work there and not just
        // on the bare background.
        QTest::mouseDClick(FRun->Panel()->labDownloading, Qt::LeftButton);
        QVERIFY(FRun->Dialog()->isVisible());
        QVERIFY(!FPanelHost->isVisible());
        QTRY_VERIFY(FRun->Dialog()->labRemainingTime->isVisible());
        const int frame = FRun->Dialog()->FiImageIndex;
        // The picture index must change by itself, which shows that the animation runs in the
        // dialog shown again.
        QTRY_VERIFY(FRun->Dialog()->FiImageIndex != frame);
    }
};

QTEST_MAIN(TestOnlineSearchRun)
#include "tst_onlinesearchrun.moc"
