// Walks the Collections tab as a new user would, with real input events on
// the program's own main window: open, page to the end and back, sort by
// name, tick a status. Prints for each step how long it took (the paging and
// tick debounce timers of 500 and 1000 ms included, as said beside them) and
// the longest stretch the window's event loop did not turn (nothing could
// repaint then). Run it under a window system (e.g. Xvfb) to watch or grab
// the screen meanwhile:
//   bench_new_user copy-of-a-file.fdb
#include "app/ProgramIdentity.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "collection/ui/CollectionLongStep.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/DatabaseUpgradeHooks.h"
#include "database/FirebirdLock.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "framework/ui/SkinStyle.h"
#include "support/RecordingPrompt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

namespace {

// The longest gap between two turns of the event loop since the last reset.
class FreezeWatch : public QObject {
public:
    FreezeWatch()
    {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            FLongest = std::max(FLongest, FSinceTick.restart());
        });
        FTimer.start();
        FSinceTick.start();
    }
    void Reset()
    {
        FLongest = 0;
        FSinceTick.restart();
    }
    qint64 Longest() const { return FLongest; }

private:
    QTimer FTimer;
    QElapsedTimer FSinceTick;
    qint64 FLongest = 0;
};

bool waitFor(const std::function<bool()> &done, int timeoutMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

QTableView *shownTable(QWidget *form)
{
    for (QTableView *view : form->findChildren<QTableView *>())
        if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
            return view;
    return nullptr;
}

// One step: the input, then the debounce, then the work to its end.
void step(FreezeWatch &watch, const char *name, int debounceMs, const std::function<void()> &input)
{
    watch.Reset();
    QElapsedTimer clock;
    clock.start();
    input();
    QTest::qWait(debounceMs + 20);
    const bool done = waitFor([] { return !CollectionLongStep::Running(); });
    QTest::qWait(300);   // whatever follows the page (View by list, counts)
    std::printf("%-26s %7lld ms  (debounce %4d ms)  longest freeze %6lld ms%s\n", name, clock.elapsed() - 300,
                debounceMs, watch.Longest(), done ? "" : "  TIMED OUT");
    std::fflush(stdout);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_new_user copy-of-a-file.fdb\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    RecordingPrompt prompt;
    TDMTarnel tarnel;
    SwitchOffNativeStyle();
    SeedIdentityValues(Settings);
    SetUserFilePaths(Settings);
    SetupFirebirdLock();
    TDMVorelon vorelon;
    InstallDatabaseUpgrade(vorelon);
    TDMVorelList lists(vorelon);
    FreezeWatch watch;
    QElapsedTimer clock;
    clock.start();
    if (!vorelon.SetConnection(database)) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        return 1;
    }
    TDMVorelTemp temp;
    TfrmVorelMain::THooks hooks = ProgramMainWindowHooks(vorelon, lists);
    hooks.CheckIfUpdateAvailable = nullptr;   // no network
    hooks.ShowStartingTips = nullptr;
    TfrmVorelMain window(hooks);
    window.resize(1600, 1000);
    window.show();
    if (!waitFor([&window] { return window.FfrmVorelCollection && shownTable(window.FfrmVorelCollection); })) {
        std::fprintf(stderr, "the Collections tab showed no records\n");
        return 1;
    }
    std::printf("%-26s %7lld ms  longest freeze %6lld ms\n", "open, first page", clock.elapsed(), watch.Longest());
    auto *form = qobject_cast<TfrmVorelCollection *>(window.FfrmVorelCollection);
    auto *from = form->findChild<QLineEdit *>(QStringLiteral("dbeParItemsFrom"));
    auto *to = form->findChild<QLineEdit *>(QStringLiteral("dbeParItemsTo"));
    auto *next = form->findChild<QPushButton *>(QStringLiteral("btnItemsNext"));
    auto *prior = form->findChild<QPushButton *>(QStringLiteral("btnItemsPrior"));
    QTest::qWait(1500);   // the View by list and the indicator settle

    step(watch, "page to the end", 500, [&] {
        // The window before the last, then Next.
        const qint64 last = std::max<qint64>(0, (form->FRecCount - 1) / 1000 * 1000);
        for (auto [edit, value] : {std::pair{from, last - 1000}, std::pair{to, last}}) {
            edit->clear();
            QTest::keyClicks(edit, QString::number(std::max<qint64>(0, value)));
        }
        QTest::mouseClick(next, Qt::LeftButton);
    });
    step(watch, "back one page", 500, [&] { QTest::mouseClick(prior, Qt::LeftButton); });
    step(watch, "sort by name", 0, [&] {
        QTableView *table = shownTable(form);
        const int name = form->tabCollectionList.FieldIndex(QStringLiteral("NAME"));
        QHeaderView *header = table->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(name) + header->sectionSize(name) / 2, header->height() / 2));
    });
    const qint64 haveRecords =
        vorelon.FDConnection1
            .ExecSQLScalar(QStringLiteral("SELECT COUNT(DISTINCT L.COL_ID) FROM VRL_COL_STA_LINK L JOIN VRL_STATUS S "
                                          "ON S.ID = L.STA_ID WHERE S.IS_GROUP = 0 AND S.NAME = 'Have'"))
            .toLongLong();
    QElapsedTimer ticked;
    qint64 countShownAt = -1;
    QTimer countWatch;
    countWatch.setInterval(5);
    QObject::connect(&countWatch, &QTimer::timeout, [&] {
        if (countShownAt < 0 && form->FRecCount == haveRecords && !CollectionLongStep::Running())
            countShownAt = ticked.elapsed();
    });
    step(watch, "tick the status Have", 1000, [&] {
        ticked.start();
        countWatch.start();
        auto *tree = window.findChild<QTreeView *>(QStringLiteral("dbgViewByStatus"));
        const QModelIndexList have = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("Have"),
                                                          1, Qt::MatchStartsWith | Qt::MatchRecursive);
        if (have.isEmpty())
            return;
        tree->scrollTo(have.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(have.first()).center());
        QTest::keyClick(tree, Qt::Key_Space);
    });
    // The count follows the page.
    const bool counted = waitFor([&] { return countShownAt >= 0; });
    std::printf("%-26s %7lld ms  (debounce 1000 ms included)%s\n", "  its count shown", countShownAt,
                counted ? "" : "  TIMED OUT");
    std::printf("records shown              %7lld\n", form->FRecCount);
    return 0;
}
