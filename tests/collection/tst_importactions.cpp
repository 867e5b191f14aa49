// The browser's import actions: the download guard, the modal marks and what follows each wizard.
#include "collection/ui/CollectionImportActions.h"
#include "support/FailOnWarning.h"

#include <QAction>
#include <QTest>
#include <QWidget>

// Checks the import actions without opening a wizard: each step the actions may call is replaced
// by a lambda that logs a text or returns a preset answer. A data row names the action, the
// answers and the expected log; handOvers builds the actions on a plain widget, triggers one and
// compares the logs. The log and the download flag are shared members, so init resets them before
// each row.
class TestImportActions : public QObject {
    Q_OBJECT

    QStringList FCalls;
    bool FDownloading = false;

    // The two values stand in for the wizards' results: stored is what the text import returns,
    // needRefresh what the database import returns.
    void fill(TImportActionSteps &steps, int stored, bool needRefresh)
    {
        steps.DownloadInProgress = [this] { return FDownloading; };
        steps.BringDownloadForward = [this] { FCalls << QStringLiteral("download forward"); };
        // QString::arg writes a bool as a number, so active true with manage false is logged as
        // "modal 1 0".
        steps.ShowModalActive = [this](bool active, bool manage) {
            FCalls << QStringLiteral("modal %1 %2").arg(active).arg(manage);
        };
        steps.DataControls = [this](bool enable) { FCalls << QStringLiteral("controls %1").arg(enable); };
        steps.OpenTextImport = [this, stored] {
            FCalls << QStringLiteral("text wizard");
            return stored;
        };
        steps.OpenDatabaseImport = [this, needRefresh] {
            FCalls << QStringLiteral("database wizard");
            return needRefresh;
        };
        steps.RefreshAfterImport = [this] { FCalls << QStringLiteral("lists, tab, button"); };
    }

    static void trigger(QWidget &form, const char *name) { form.findChild<QAction *>(QLatin1String(name))->trigger(); }

private slots:
    void init()
    {
        failOnAnyWarning();
        FCalls.clear();
        FDownloading = false;
    }

    void handOvers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("downloading");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("needRefresh");
        QTest::addColumn<QStringList>("calls");
        // The wizard answers here, 3 and true, would both ask for a refresh, so the single
        // expected entry shows that the guard stops everything after it.
        QTest::newRow("download running") << "acnImportDataFromTXT" << true << 3 << true << QStringList{"download forward"};
        QTest::newRow("text, nothing stored")
            << "acnImportDataFromTXT" << false << 0 << false << QStringList{"modal 1 0", "text wizard", "modal 0 0"};
        QTest::newRow("text, records stored") << "acnImportDataFromTXT" << false << 2 << false
                                              << QStringList{"modal 1 0", "text wizard", "modal 0 0", "lists, tab, button"};
        // Unlike the text import, this one passes manage as 1 and switches the data controls off
        // around the wizard; the refresh comes after the modal mark is cleared.
        QTest::newRow("database, refresh")
            << "acnImportDataFromDatabase" << false << 0 << true
            << QStringList{"modal 1 1", "controls 0", "database wizard", "controls 1", "modal 0 1", "lists, tab, button"};
        QTest::newRow("database, nothing opened")
            << "acnImportDataFromDatabase" << false << 0 << false
            << QStringList{"modal 1 1", "controls 0", "database wizard", "controls 1", "modal 0 1"};
    }
    void handOvers()
    {
        QFETCH(QString, action);
        QFETCH(bool, downloading);
        QFETCH(int, stored);
        QFETCH(bool, needRefresh);
        QFETCH(QStringList, calls);
        QWidget form;
        TImportActionSteps steps;
        fill(steps, stored, needRefresh);
        CreateImportActions(&form, steps);
        // Set after the actions are created, so the guard has to ask at the moment of the trigger.
        FDownloading = downloading;
        trigger(form, action.toLatin1().constData());
        // Comparing whole lists also catches a wrong order, a repeated step or an extra one.
        QCOMPARE(FCalls, calls);
    }
};

QTEST_MAIN(TestImportActions)
#include "tst_importactions.moc"
