// The Data tab's "Import Data" menu over a Collections tab: it carries the
// browser's two imports, and a running catalogue download takes precedence.
#include "app/ui/DataImportMenu.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/FDConnection.h"
#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Clicks through a menu that AddDataImportActions fills from the form, with the form's
// FImportSteps callbacks replaced by recorders. The replaced openers only note their call, so the
// test sees which step a click reached. It makes the same two choices twice, first with no
// download running and then with one.
class TestDataImportMenu : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void menuRunsTheImportsUnlessADownloadRuns()
    {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        TfrmVorelCollection form(connection);
        TRibbonGroup group(QStringLiteral("Import / Export"));
        QToolButton *button = group.AddMenuButton(QStringLiteral("Import Data"), {});
        AddDataImportActions(button, &form);
        // The second call must add nothing; the list below has each import once, text before
        // database, which is also the index order choose() uses.
        AddDataImportActions(button, &form);
        QStringList names;
        for (const QAction *action : button->menu()->actions())
            names << action->objectName();
        QCOMPARE(names, (QStringList{QStringLiteral("acnImportDataFromTXT"), QStringLiteral("acnImportDataFromDatabase")}));

        bool downloading = false;
        int broughtForward = 0;
        QStringList opened;
        // Captured by reference, so flipping the local flag later changes the answer without
        // setting the callback again.
        form.FImportSteps.DownloadInProgress = [&downloading] { return downloading; };
        form.FImportSteps.BringDownloadForward = [&broughtForward] { ++broughtForward; };
        form.FImportSteps.OpenTextImport = [&opened] {
            opened << QStringLiteral("text");
            return 0;
        };
        form.FImportSteps.OpenDatabaseImport = [&opened] {
            opened << QStringLiteral("database");
            return false;
        };
        group.show();
        const auto choose = [button](int entry) {
            // Queued before the click, which stays in the menu's event loop until an entry is
            // taken.
            QTimer::singleShot(0, button, [button, entry] {
                QMenu *menu = button->menu();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(entry)).center());
            });
            QTest::mouseClick(button, Qt::LeftButton);
        };
        choose(0);
        choose(1);
        QCOMPARE(opened, (QStringList{QStringLiteral("text"), QStringLiteral("database")}));
        QCOMPARE(broughtForward, 0);

        downloading = true;
        choose(0);
        choose(1);
        // Still 2 from before: with a download running neither opener ran, and each of the two
        // choices raised the counter once.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(broughtForward, 2);
    }
};

QTEST_MAIN(TestDataImportMenu)
#include "tst_dataimportmenu.moc"
