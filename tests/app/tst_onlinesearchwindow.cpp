// A catalogue search through the main window against the fake web API: the
// parameters dialog, the download with its resume question while the service
// is really down, the results form and the import, as a collector goes
// through them.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "collection/ui/FormVorelCollection.h"
#include "framework/IniFile.h"
#include "framework/VapiQueryBuilders.h"
#include "framework/ui/TarnMessageBox.h"
#include "online/ui/FormVorelImportDataFromWeb.h"
#include "online/ui/FormVorelImportDataFromWebParams.h"
#include "online/ui/VAPIResultsViews.h"
#include "support/DrawnTickBox.h"
#include "support/FailOnWarning.h"
#include "support/FakeWebApi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const QString pagePath = QStringLiteral("/VAPI/VAPIStampMainSearch.php");
constexpr int OutageMs = 2000;
// Each step of a walk takes a second or two; one waiting this long is stuck.
constexpr int StepLimitMs = 30000;

// Walks the modal windows of one run from a poll timer. A step waits until
// its condition holds and then acts from a queued call, so that an action
// opening a modal window of its own never runs inside the poll, and the poll
// goes on in every nested event loop. The walk ends once every step has acted
// and no modal window is left. A step that waits past the time limit, or a
// modal window still open that long after the last step, ends it with a
// failure naming where it stood; the modal windows left open are closed, so
// the test ends instead of hanging (an action's own modal window may hold the
// caller's wait).
class ModalWalk : public QObject {
public:
    struct Step {
        QString Name;
        std::function<bool()> Ready;
        std::function<void()> Act;
    };

    ModalWalk(QList<Step> steps, int stepLimitMs) : FSteps(std::move(steps)), FStepLimitMs(stepLimitMs)
    {
        connect(&FPoll, &QTimer::timeout, this, &ModalWalk::poll);
        FClock.start();
        FPoll.start(20);
    }

    bool Ended() const { return FDone || !Failure.isEmpty(); }
    QString Failure;

private:
    void poll()
    {
        if (FActing || Ended())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        const bool allActed = FNext == FSteps.size();
        if (allActed && !modal) {
            FDone = true;
            return;
        }
        if (FClock.elapsed() > FStepLimitMs) {
            const QString where = allActed ? QStringLiteral("after the last step")
                                           : QStringLiteral("before \"%1\"").arg(FSteps.at(FNext).Name);
            QString open = QStringLiteral("no modal window");
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                open = QStringLiteral("a message \"%1\"").arg(box->text());
            else if (modal)
                open = QLatin1String(modal->metaObject()->className());
            Failure = QStringLiteral("stuck %1 with %2 open").arg(where, open);
            closeModals();
            return;
        }
        if (allActed || !FSteps.at(FNext).Ready())
            return;
        FActing = true;
        QTimer::singleShot(0, this, [this] {
            const Step &step = FSteps.at(FNext++);
            FActing = false;
            FClock.restart();
            step.Act();
        });
    }

    void closeModals()
    {
        auto *closer = new QTimer(this);
        connect(closer, &QTimer::timeout, closer, [closer] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            else
                closer->deleteLater();
        });
        closer->start(50);
    }

    QList<Step> FSteps;
    qsizetype FNext = 0;
    bool FActing = false;
    bool FDone = false;
    int FStepLimitMs;
    QElapsedTimer FClock;
    QTimer FPoll;
};

template <class T> T *activeModal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

void clickRole(QMessageBox *box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    qWarning("no such button");
    box->reject();
}

QString numberAt(QTableView *table, int row, int numberColumn)
{
    return table->model()->index(row, numberColumn).data().toString();
}

}

class TestOnlineSearchWindow : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;
    std::unique_ptr<FakeWebApi> FFake;

    static ModalWalk::Step searchForAustria()
    {
        return {QStringLiteral("parameters with the country list"),
                [] {
                    auto *parameters = activeModal<TfrmVorelImportDataFromWebParams>();
                    return parameters && parameters->Tab[0].Country->isEnabled()
                           && parameters->Tab[0].Country->findText(QStringLiteral("Austria (120)")) >= 0;
                },
                [] {
                    auto *parameters = activeModal<TfrmVorelImportDataFromWebParams>();
                    QComboBox *country = parameters->Tab[0].Country;
                    country->setCurrentIndex(country->findText(QStringLiteral("Austria (120)")));
                    emit country->activated(country->currentIndex());
                    QTest::mouseClick(parameters->btnSearch, Qt::LeftButton);
                }};
    }

    static QTableView *shownResults()
    {
        auto *form = activeModal<TfrmVorelImportDataFromWeb>();
        QTableView *table = form ? form->dbgList->tvListDetailsPicture : nullptr;
        return table && table->isVisible() && table->model()->rowCount() > 0 ? table : nullptr;
    }

    std::unique_ptr<TfrmVorelMain> openWindow()
    {
        auto window = std::make_unique<TfrmVorelMain>(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window->resize(1400, 900);
        window->show();
        auto *browser = qobject_cast<TfrmVorelCollection *>(window->FfrmVorelCollection);
        if (!QTest::qWaitForWindowExposed(window.get()) || !browser
            || !QTest::qWaitFor([browser] { return browser->tabCollectionList.Active(); }, 10000))
            return nullptr;
        return window;
    }

    // What the results form showed and what was ticked there for the import.
    struct Imported {
        int Rows = 0;
        QString Number;
        bool Ticked = false;
    };

    // Ticks the record of a row by a click on its tick box and saves.
    ModalWalk::Step tickAndImport(int row, Imported &imported)
    {
        return {QStringLiteral("results form with its rows"), [] { return shownResults() != nullptr; },
                [this, row, &imported] {
                    QTableView *table = shownResults();
                    const TMemTable &results = FRun.Temp->cdsImportStampData;
                    imported.Rows = table->model()->rowCount();
                    imported.Number = numberAt(table, row, results.FieldIndex(QStringLiteral("UNIQUE_NUMBER")));
                    const QModelIndex tick = table->model()->index(row, results.FieldIndex(QStringLiteral("CHECKED")));
                    table->scrollTo(tick);
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, DrawnTickBox(table, tick));
                    imported.Ticked = tick.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                    QTest::mouseClick(activeModal<TfrmVorelImportDataFromWeb>()->btnSaveClose, Qt::LeftButton);
                }};
    }

    // "Add Stamps Automatically" (from the event loop: its dialogs are
    // modal), walked through `steps` until no modal window is left.
    static bool walk(const QList<ModalWalk::Step> &steps, TfrmVorelMain &window)
    {
        ModalWalk walk(steps, StepLimitMs);
        QMetaObject::invokeMethod(window.findChild<QAction *>(QStringLiteral("acnAddWebSearch")), &QAction::trigger,
                                  Qt::QueuedConnection);
        if (!QTest::qWaitFor([&walk] { return walk.Ended(); }, int(steps.size() + 1) * StepLimitMs))
            qInfo("the walk did not end");
        if (!walk.Failure.isEmpty())
            qInfo("%s", qPrintable(walk.Failure));
        // Once failed, the walk closes what is left open.
        const bool allClosed = QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
        return walk.Ended() && walk.Failure.isEmpty() && allClosed;
    }

    void setSearch(const QJsonObject &search)
    {
        FFake->setReply(QStringLiteral("/VAPI/VAPIStampSearchRecCount.php"), {{"search_count", search}});
        FFake->setReply(pagePath, {{"search_page", search}});
    }

    bool pageAsked(int page) const
    {
        for (const FakeRequest &request : FFake->requestsTo(pagePath))
            if (request.param(QStringLiteral("p14")) == QString::number(page))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        Settings.ShowStartingTips = false;
        Settings.KeepVAPISearchResults = false;
        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(FFake->start());
        Settings.WebServiceBaseUrl = FFake->baseUrl();
        const QJsonArray countries{QJsonArray{"2100000040", "Austria", "Austria (120)", 120}};
        const QJsonArray keywords{QJsonArray{"2100100001", "Birds", "Birds (5)", 5}};
        for (const char *path : {"/VAPI/VAPIStampSearchParamsCountList.php", "/VAPI/VAPIPhilatelicProductSearchParamsCountList.php"})
            FFake->setReply(QLatin1String(path), {{"count_lists", QJsonArray{countries, keywords}}});
        FFake->setTextReply(QStringLiteral("/Common/IsInternetConnection.php"), QStringLiteral("OK"));
        FFake->setTextReply(QStringLiteral("/Common/MessageForClient.php"), QString());
        IniFile ini(Settings.IniGeneralUserSettings);
        ini.WriteBool(QStringLiteral("Main"), QStringLiteral("START_HOME"), false);
        QVERIFY(ini.UpdateFile());
    }
    void init() { failOnAnyWarning(); }

    void resumedDownloadOpensEveryRecordAndImportsTheTicked_data()
    {
        QTest::addColumn<int>("failedResumes");
        QTest::newRow("service back before Yes") << 0;
        QTest::newRow("first resume refused") << 1;
        QTest::newRow("three resumes refused") << 3;
    }

    // As on a collector's first day: records ticked in the results form are
    // imported; then the service goes down while the second of three pages
    // of the next download is on its way, and comes back on the same port
    // some seconds later. Yes to the resume question (asked again after each
    // resume the service refuses) fetches the rest in the same dialog, and
    // the results form opens with all 120 records; the one ticked there is
    // imported too.
    void resumedDownloadOpensEveryRecordAndImportsTheTicked()
    {
        QFETCH(int, failedResumes);
        const QJsonObject search{{"kind", "stamps"}, {"page_size", 50}, {"records", 120}};
        setSearch(search);
        TMessageBoxPrompt boxes;
        UserPrompt::install(&boxes);
        const std::unique_ptr<TfrmVorelMain> window = openWindow();
        QVERIFY(window);

        // Each run ticks records of its own.
        Imported first;
        QVERIFY2(walk({searchForAustria(), tickAndImport(10 + failedResumes, first)}, *window), "first download");
        QCOMPARE(first.Rows, 120);

        const QString secondPage = pagePath + BuildSearchQuery(QStringLiteral("2100000040"), QString(), QString(), true, 2);
        FFake->setReply(secondPage, {{"search_page", search}, {"delay_ms", 30000}});
        FFake->clearLog();
        QStringList questions;
        QPointer<QMessageBox> answered;
        QElapsedTimer outage;
        bool serviceBack = false;
        auto newQuestion = [&] {
            auto *box = activeModal<QMessageBox>();
            return box && box != answered;
        };
        auto answerYes = [&] {
            auto *box = activeModal<QMessageBox>();
            questions << box->text();
            answered = box;
            clickRole(box, QMessageBox::YesRole);
        };
        QList<ModalWalk::Step> steps{searchForAustria()};
        steps << ModalWalk::Step{QStringLiteral("the service stops during the second page"), [&] { return pageAsked(2); },
                                 [&] {
                                     FFake->stop();
                                     outage.start();
                                 }};
        for (int refused = 0; refused < failedResumes; ++refused)
            steps << ModalWalk::Step{QStringLiteral("resume question %1 while the service is down").arg(refused + 1),
                                     newQuestion, answerYes};
        steps << ModalWalk::Step{QStringLiteral("resume question once the service is back"),
                                 [&] { return newQuestion() && outage.elapsed() >= OutageMs; },
                                 [&] {
                                     FFake->removeReply(secondPage);
                                     serviceBack = FFake->start();
                                     answerYes();
                                 }};
        Imported resumed;
        steps << tickAndImport(1 + failedResumes, resumed);
        QVERIFY2(walk(steps, *window), "resumed download");

        QVERIFY(serviceBack);
        QCOMPARE(questions,
                 QStringList(failedResumes + 1, QStringLiteral("Connection to the server has been interrupted. Resume?")));
        QVERIFY(pageAsked(3));
        QCOMPARE(resumed.Rows, 120);
        for (const Imported *import : {&first, &resumed}) {
            QVERIFY(import->Ticked);
            QCOMPARE(FRun.Vorelon->FDConnection1
                         .ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION WHERE UNIQUE_NUMBER = ?"),
                                        {import->Number.toLongLong()})
                         .toInt(),
                     1);
        }
        window->FormDestroy();
        UserPrompt::install(nullptr);
    }

    // A search typed in the results form and left there when it closed hides
    // no row of the next download: the next results open with all of them.
    void searchLeftInTheResultsFormHidesNoLaterDownload()
    {
        setSearch({{"kind", "stamps"}, {"page_size", 50}, {"records", 60}});
        TMessageBoxPrompt boxes;
        UserPrompt::install(&boxes);
        const std::unique_ptr<TfrmVorelMain> window = openWindow();
        QVERIFY(window);
        int firstRows = 0;
        int secondRows = 0;
        auto cancelResults = [] { QTest::mouseClick(activeModal<TfrmVorelImportDataFromWeb>()->btnCancel, Qt::LeftButton); };
        QVERIFY2(walk({searchForAustria(),
                       {QStringLiteral("results form with its rows"), [] { return shownResults() != nullptr; },
                        [&] {
                            firstRows = shownResults()->model()->rowCount();
                            auto *form = activeModal<TfrmVorelImportDataFromWeb>();
                            QTest::keyClicks(form->dbeFilterString, QStringLiteral("no such stamp"));
                            QTest::mouseClick(form->btnSearch, Qt::LeftButton);
                        }},
                       {QStringLiteral("results form after the search"),
                        [] { return activeModal<TfrmVorelImportDataFromWeb>() && !shownResults(); }, cancelResults}},
                      *window),
                 "first download");
        QVERIFY2(walk({searchForAustria(),
                       {QStringLiteral("results form of the next download"), [] { return shownResults() != nullptr; },
                        [&] {
                            secondRows = shownResults()->model()->rowCount();
                            cancelResults();
                        }}},
                      *window),
                 "next download");
        QCOMPARE(firstRows, 60);
        QCOMPARE(secondRows, 60);
        window->FormDestroy();
        UserPrompt::install(nullptr);
    }
};

QTEST_MAIN(TestOnlineSearchWindow)
#include "tst_onlinesearchwindow.moc"
