/*
 * Drives the whole collection browser form through its named actions and widgets, and checks what
 * it remembers in ini files. The usual pattern is to open a form in an inner block, change
 * something, let the form be destroyed so that it writes its settings, and then read the file or
 * open a second form. One database, made before the first test, serves all forms, while the global
 * Settings point the ini paths into a folder of the test's own. Those ini files are deleted before
 * each test, so nothing remembered carries over.
 */
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/VerticalGridStyleDelegate.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <functional>

// The browser's remembered choices, grid layouts and view switches, on a
// real database made with the sample records and a user folder of its own.
class TestFormBrowserSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // Holds the ini files of the run, without a trailing slash; it is set in initTestCase before
    // any path is built from it.
    QString FFolder;

    // Looks through all levels below the form by object name, so renaming a widget or action in
    // the form breaks the tests here. A missing one aborts the run, because QVERIFY cannot be used
    // in a function that returns a value.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static QAction *action(const QWidget &form, const char *name) { return child<QAction>(form, name); }
    static QTableView *details(const QWidget &form) { return child<QTableView>(form, "tvListDetails"); }

    // Opens a shown form of fixed size whose record table is already filled, so tests may use rows
    // and pixel positions at once. The form reads its settings while it is being built and shown,
    // so ini files have to be in place before this call.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 760);
        form->show();
        // QTRY_VERIFY contains a bare return, which only compiles in a function without a result,
        // hence the lambda. On a timeout the test is marked as failed, but the form is still
        // handed back.
        [&] { QTRY_VERIFY(details(*form)->model()->rowCount() > 0); }();
        return form;
    }

    QString generalIni() const { return FFolder + QStringLiteral("/General.ini"); }

    // The section "Collection" as Python's configparser reads it.
    static QMap<QString, QString> readByPython(const QString &file)
    {
        // Reading with a second parser shows that the file is plain ini text and not just
        // something IniFile understands. Interpolation is off so that percent signs in values stay
        // as they are. The parser lowercases keys, so the script turns them back to capitals. If
        // python3 or the section is missing, the map stays empty and the comparisons on it fail.
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import configparser,sys\n"
                                     "c=configparser.ConfigParser(interpolation=None)\n"
                                     "c.read(sys.argv[1])\n"
                                     "[print(k.upper()+'='+v) for k,v in c['Collection'].items()]\n"),
                      file});
        python.waitForFinished();
        QMap<QString, QString> values;
        // Each line is cut at its first equals sign only, so A=b=c gives the key A with the value
        // b=c.
        for (const QString &line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                              Qt::SkipEmptyParts))
            values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        return values;
    }

    // Gives the logical column numbers from left to right as the user sees them, without hidden
    // ones. With three columns, moving the last to the front gives 2, 0, 1.
    static QList<int> visualOrder(const QTableView *view)
    {
        QList<int> order;
        const QHeaderView *header = view->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                order << header->logicalIndex(visual);
        return order;
    }

private slots:
    void initTestCase()
    {
        FFolder = TestPaths::freshFolder(QStringLiteral("user"));
        // The settings are global and are read by the data module and the forms, so the paths are
        // set before either exists.
        Settings.UserStuffPath = FFolder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = generalIni();
        Settings.IniGridUserSettings = FFolder + QStringLiteral("/GridCustom_2026.ini");
        Settings.IniGridUserSettingsDefault = FFolder + QStringLiteral("/GridDefault_2026.ini");
        Settings.PageSize = 5;
        // Collects the messages that would otherwise be shown to the user, so that a failed step
        // below can print them as its reason.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        // The file is created through the second connection and opened on the first in the next
        // step, which is the one the forms use. If either fails, QTest runs none of the tests.
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
    }

    void init()
    {
        // Any warning fails the test, except those beginning "This plugin does not support", which
        // Qt's platform plugins without a real window system print.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        // This also runs before each row of a data-driven test. Removing a file that does not
        // exist just returns false, which is of no interest here.
        for (const QString &file : {generalIni(), Settings.IniGridUserSettings, Settings.IniGridUserSettingsDefault})
            QFile::remove(file);
    }

    // The forms use a connection owned by this module, but each lives only inside its test, so
    // none is left by now.
    void cleanupTestCase() { FDm.reset(); }

    void noCollectionSectionGivesTheDefaults()
    {
        auto form = loadedForm();
        QVERIFY(child<QWidget>(*form, "panRightDetail")->isVisible());
        QVERIFY(action(*form, "acnShowDetail")->isChecked());
        QVERIFY(action(*form, "acnShowDetailsBottom")->isChecked());
        // The largest widget height means that no limit is set, so the bottom pane is open and not
        // folded to a strip.
        QCOMPARE(child<QWidget>(*form, "panBottomDetail")->maximumHeight(), QWIDGETSIZE_MAX);
        QCOMPARE(child<QStackedWidget>(*form, "dbgList")->currentIndex(), 1);
        QVERIFY(action(*form, "acnGridViewDetailPicture")->isChecked());
        QVERIFY(action(*form, "acnGridPictureSmall")->isChecked());
        QVERIFY(action(*form, "acnShowGridLines")->isChecked());
        QVERIFY(!action(*form, "acnShowIndicator")->isChecked());
        auto *pictures = child<QTableView>(*form, "tvListDetailsPicture");
        QVERIFY(pictures->showGrid());
        QVERIFY(!pictures->verticalHeader()->isVisible());
        QCOMPARE(form->FSortFields, QStringList{QStringLiteral("NAME")});
        QCOMPARE(form->FSortAscFields, QStringList{QStringLiteral("NAME")});
        QVERIFY(form->FSortDescFields.isEmpty());
    }

    void pictureCardsWithCodeTwoAreWrittenAtClose()
    {
        {
            // The inner block matters: the settings are written when the form is destroyed at its
            // end, and the file is read only after that.
            auto form = loadedForm();
            action(*form, "acnGridViewCardPicture")->trigger();
            action(*form, "acnGridPictureLarge")->trigger();
        }
        const QMap<QString, QString> values = readByPython(generalIni());
        QCOMPARE(values.value(QStringLiteral("VIEW")), QStringLiteral("3"));
        QCOMPARE(values.value(QStringLiteral("PICTURE3_SIZE")), QStringLiteral("2"));
        QCOMPARE(values.value(QStringLiteral("DETAILS")), QStringLiteral("1"));
        QCOMPARE(values.value(QStringLiteral("MAIN_DATASET_SORT_FIELDS")), QStringLiteral("NAME"));
    }

    void aMovedAndResizedColumnSurvivesAndDefaultsComeBack()
    {
        // Both values outlive the first form, because the second one is compared with them.
        QList<int> designed;
        int name = -1;
        {
            auto form = loadedForm();
            // The start view is the table with pictures, so the plain table has to be chosen
            // first. That choice is saved too, which is why the second form opens in it without a
            // trigger.
            action(*form, "acnGridViewDetail")->trigger();
            QTableView *view = details(*form);
            designed = visualOrder(view);
            name = form->tabCollectionList.FieldIndex(QStringLiteral("NAME"));
            QHeaderView *header = view->horizontalHeader();
            // moveSection takes visual positions while resizeSection takes the logical column, so
            // only the first call needs the conversion.
            header->moveSection(header->visualIndex(name), header->count() - 1);
            // An odd width that the design does not use, as the check after restoring the defaults
            // confirms.
            header->resizeSection(name, 333);
            // A reload of the records keeps what the user did.
            form->SetDataSetMain(true, -1);
            QCOMPARE(visualOrder(view).last(), name);
            QCOMPARE(header->sectionSize(name), 333);
        }
        auto form = loadedForm();
        QTableView *view = details(*form);
        QVERIFY(action(*form, "acnGridViewDetail")->isChecked());
        QCOMPARE(visualOrder(view).last(), name);
        QCOMPARE(view->horizontalHeader()->sectionSize(name), 333);

        // Restoring resets order and widths, but the chosen view has to stay.
        action(*form, "acnGridRestoreDefaults")->trigger();
        QCOMPARE(visualOrder(view), designed);
        QVERIFY(view->horizontalHeader()->sectionSize(name) != 333);
        QVERIFY(action(*form, "acnGridViewDetail")->isChecked());
    }

    void theHoldingsGridKeepsItsLayoutAndTakesItsDefaults()
    {
        // Clicks the second tab as a user would and waits for the grid to fill, so that the layout
        // is read only once the records are there. The inner lambda is needed again because this
        // one returns the grid.
        const auto holdings = [](TfrmVorelCollection &form) {
            QTabBar *bar = child<QTabWidget>(form, "PC2")->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            auto *grid = child<QTableView>(form, "dbgQuantites");
            [&] { QTRY_VERIFY(grid->model()->rowCount() > 0); }();
            return grid;
        };
        QList<int> designed;
        {
            auto form = loadedForm();
            QTableView *grid = holdings(*form);
            designed = visualOrder(grid);
            // With a single column the first would also be the last, and the check after reopening
            // would pass without any move.
            QVERIFY(designed.size() > 2);
            QHeaderView *header = grid->horizontalHeader();
            // The first visible column goes to the end, so in the next form the last entry must
            // equal the first one of the design.
            header->moveSection(header->visualIndex(designed.first()), header->count() - 1);
        }
        auto form = loadedForm();
        QTableView *grid = holdings(*form);
        QCOMPARE(visualOrder(grid).last(), designed.first());
        action(*form, "acnQuantitesDefault")->trigger();
        QCOMPARE(visualOrder(grid), designed);
    }

    void aDamagedGridFileIsIgnored()
    {
        QList<int> designed;
        {
            // This form does two jobs: it supplies the designed order, and it leaves behind the
            // file of default layouts from which the column list is read next.
            auto form = loadedForm();
            action(*form, "acnGridViewDetail")->trigger();
            designed = visualOrder(details(*form));
        }
        // The right columns with a state that is no header's, and bytes that are no ini.
        const IniFile factory(Settings.IniGridUserSettingsDefault);
        // The damaged file gets the genuine column list, so a reader that compares columns first
        // does not stop there but goes on to the bad header state.
        const QString columns = factory.ReadString(QStringLiteral("tvListDetails"), QStringLiteral("Columns"), QString());
        QVERIFY(!columns.isEmpty());
        QFile damaged(Settings.IniGridUserSettings);
        // Opening for writing only empties the file, so nothing of the layout saved by the first
        // form is left.
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("[tvListDetails]\nColumns=" + columns.toUtf8() + "\nHeaderState=AAECAwQFBgc=\n"
                      "[tvListDetailsPicture]\n\x01\x02\xff\xfe garbage");
        // Closing flushes the text to disk before the next form reads it.
        damaged.close();
        // The form must fall back to the designed order, and do so silently, because init makes
        // warnings fail the test.
        auto form = loadedForm();
        QCOMPARE(visualOrder(details(*form)), designed);
    }

    void eachViewSwitchTogglesAndIsRemembered_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("switchName");
        QTest::addColumn<QString>("key");
        // The probe looks at the widget itself and not at the action, so a switch that is merely
        // checked without having any effect is caught.
        QTest::addColumn<std::function<bool(const QWidget &)>>("probe");
        // The lambda is wrapped by hand because the type of each value must equal that of its
        // column; a bare lambda has a type of its own.
        QTest::newRow("grid lines") << "acnGridViewDetail" << "acnShowGridLines" << "DETAIL1_SHOW_GRID_LINES"
                                    << std::function<bool(const QWidget &)>(
                                           [](const QWidget &form) { return details(form)->showGrid(); });
        QTest::newRow("indicator") << "acnGridViewDetail" << "acnShowIndicator" << "DETAIL1_SHOW_INDICATOR"
                                   << std::function<bool(const QWidget &)>([](const QWidget &form) {
                                          return details(form)->verticalHeader()->isVisible();
                                      });
        QTest::newRow("auto width") << "acnGridViewCardPicture" << "acnAutoWidth" << "CARD2_AUTO_WIDTH"
                                    << std::function<bool(const QWidget &)>([](const QWidget &form) {
                                           auto *cards = child<QListView>(form, "tvListCardPicture");
                                           // The list shows a single column of the model, so the
                                           // rectangle must be asked for in that column. With 150
                                           // plus 12 a card takes 162, and anything wider means it
                                           // was stretched to fill the row.
                                           const QModelIndex first = cards->model()->index(0, cards->modelColumn());
                                           // Small picture cards are 150 wide and 12 around.
                                           return cards->visualRect(first).width() > 162;
                                       });
        QTest::newRow("detail pane") << "acnGridViewDetail" << "acnShowDetail" << "DETAILS"
                                     << std::function<bool(const QWidget &)>([](const QWidget &form) {
                                            return child<QWidget>(form, "panRightDetail")->isVisible();
                                        });
        QTest::newRow("bottom pane") << "acnGridViewDetail" << "acnShowDetailsBottom" << "DETAILS_BOTTOM"
                                     << std::function<bool(const QWidget &)>([](const QWidget &form) {
                                            // Judged by height and not by visibility: a pane of 26
                                            // pixels or less counts as folded.
                                            return child<QWidget>(form, "panBottomDetail")->height() > 26;
                                        });
    }

    void eachViewSwitchTogglesAndIsRemembered()
    {
        QFETCH(QString, view);
        QFETCH(QString, switchName);
        QFETCH(QString, key);
        QFETCH(std::function<bool(const QWidget &)>, probe);
        // The state at the start is read and not assumed, so the same steps fit switches that are
        // on by default and those that are off.
        bool before = false;
        {
            auto form = loadedForm();
            action(*form, qPrintable(view))->trigger();
            QTRY_VERIFY(form->isVisible());
            before = probe(*form);
            QCOMPARE(action(*form, qPrintable(switchName))->isChecked(), before);
            action(*form, qPrintable(switchName))->trigger();
            // The form may need a few turns of the event loop to lay itself out again, so the
            // probe is repeated until it changes.
            QTRY_COMPARE(probe(*form), !before);
            QCOMPARE(action(*form, qPrintable(switchName))->isChecked(), !before);
        }
        const IniFile ini(generalIni());
        // The old state is passed as the default, so a key that was never written gives the old
        // value and fails. For the indicator, which starts off, a missing key reads false where
        // true is expected.
        QCOMPARE(ini.ReadBool(QStringLiteral("Collection"), key, before), !before);
        auto form = loadedForm();
        QTRY_COMPARE(probe(*form), !before);
        QCOMPARE(action(*form, qPrintable(switchName))->isChecked(), !before);
    }

    void theColumnBoxHidesAColumnAndTheLayoutKeepsIt()
    {
        int hiddenColumn = -1;
        {
            auto form = loadedForm();
            action(*form, "acnGridViewDetail")->trigger();
            action(*form, "acnGridViewColumnCustomization")->trigger();
            auto *list = child<QListWidget>(*form, "lstColumns");
            QTRY_VERIFY(list->isVisible());
            QVERIFY(list->count() > 3);
            list->setCurrentRow(1);
            // Each entry keeps its logical column in the user data, as the place in the list need
            // not match the place in the table.
            hiddenColumn = list->item(1)->data(Qt::UserRole).toInt();
            // Space toggles the check mark of the current entry, which hides the column at once.
            QTest::keyClick(list, Qt::Key_Space);
            QVERIFY(details(*form)->isColumnHidden(hiddenColumn));
            // Card views have no columns to customise.
            action(*form, "acnGridViewCardDetailPicture")->trigger();
            QVERIFY(!list->isVisible());
            QVERIFY(!action(*form, "acnGridViewColumnCustomization")->isEnabled());
        }
        auto form = loadedForm();
        // The first form was closed in a card view and that view is remembered, so the table has
        // to be chosen again before looking at its columns.
        action(*form, "acnGridViewDetail")->trigger();
        QVERIFY(details(*form)->isColumnHidden(hiddenColumn));
    }

    void theButtonsFollowTheActiveView_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("autoWidth");
        QTest::addColumn<bool>("indicator");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<bool>("sizes");
        // Tables offer the indicator and footer, cards the automatic width; picture sizes apply to
        // each view but the plain table.
        QTest::newRow("details table") << "acnGridViewDetail" << false << true << true << false;
        QTest::newRow("table with pictures") << "acnGridViewDetailPicture" << false << true << true << true;
        QTest::newRow("details cards") << "acnGridViewCardDetailPicture" << true << false << false << true;
        QTest::newRow("picture cards") << "acnGridViewCardPicture" << true << false << false << true;
    }

    void theButtonsFollowTheActiveView()
    {
        QFETCH(QString, view);
        QFETCH(bool, autoWidth);
        QFETCH(bool, indicator);
        QFETCH(bool, footer);
        QFETCH(bool, sizes);
        auto form = loadedForm();
        // Passing through cards and then the table first makes the buttons prove that they follow
        // a switch, not just the state at opening.
        action(*form, "acnGridViewCardPicture")->trigger();
        action(*form, "acnGridViewDetail")->trigger();
        action(*form, qPrintable(view))->trigger();
        QVERIFY(action(*form, "acnShowGridLines")->isEnabled());
        QVERIFY(action(*form, "acnShowGridLines")->isChecked());
        QCOMPARE(action(*form, "acnAutoWidth")->isEnabled(), autoWidth);
        QVERIFY(!action(*form, "acnAutoWidth")->isChecked());
        QCOMPARE(action(*form, "acnShowIndicator")->isEnabled(), indicator);
        QCOMPARE(action(*form, "acnGridShowFooter")->isEnabled(), footer);
        // Where a footer is not offered, its button must not look pressed either, even though the
        // view before was a table.
        if (!footer)
            QVERIFY(!action(*form, "acnGridShowFooter")->isChecked());

        // The grid's pop-up menu offers the groups, the sizes only with pictures.
        auto *current = child<QStackedWidget>(*form, "dbgList")->currentWidget();
        // The page in the stack may be a container around the grid or the grid itself, so both are
        // tried.
        QAbstractItemView *grid = current->findChild<QAbstractItemView *>();
        if (!grid)
            grid = qobject_cast<QAbstractItemView *>(current);
        QVERIFY(grid);
        // The event goes to the viewport, where a real right click would arrive, with the same
        // point given in local and global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), grid->viewport()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(grid->viewport(), &event);
        QMenu *menu = nullptr;
        // The assignment sits inside the condition so that each retry looks for the menu afresh
        // until it exists and is visible.
        QTRY_VERIFY((menu = form->findChild<QMenu *>(QStringLiteral("PopupMenuCollectionGrid"))) && menu->isVisible());
        QStringList names;
        // Entries are compared by object name, so the check does not depend on their translated or
        // changed text.
        for (QAction *entry : menu->actions())
            names << entry->objectName();
        for (const char *name : {"acnAddSingle", "acnEditSingle", "acnDelete", "acnPurchaseAddMulti",
                                 "acnShowGridLines", "acnGridRestoreDefaults"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QCOMPARE(child<QMenu>(*menu, "btnSubCollectionPictureSize")->isEnabled(), sizes);
        menu->close();
    }

    void detailWhileShownChangesNothing()
    {
        auto form = loadedForm();
        action(*form, "acnGridViewDetail")->trigger();
        QTableView *view = details(*form);
        // Picks the third row, so that a jump back to the first record would show.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
        // The saved state covers order, widths and hidden columns in one value, so a single
        // comparison finds a change in any of them.
        const QByteArray header = view->horizontalHeader()->saveState();
        const int row = view->currentIndex().row();
        // Watches for a page change from here on; choosing the active view again must not cause
        // one.
        QSignalSpy switched(child<QStackedWidget>(*form, "dbgList"), &QStackedWidget::currentChanged);
        action(*form, "acnGridViewDetail")->trigger();
        QVERIFY(switched.isEmpty());
        QVERIFY(action(*form, "acnGridViewDetail")->isChecked());
        QCOMPARE(view->horizontalHeader()->saveState(), header);
        QCOMPARE(view->currentIndex().row(), row);
    }

    void theSkinDecidesTheVerticalGridsLook()
    {
        // Loads the skin file from the folder of the test program, so it has to be placed there by
        // the build.
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        auto form = loadedForm();
        // One form goes through both skins, so the second round also shows that an open form takes
        // on a style it did not have before.
        for (const auto &[skin, styled] : {std::pair{QStringLiteral("Office2010Blue"), false},
                                           {QStringLiteral("Office2010Black"), true}}) {
            module.SkinController.SetSkinName(skin);
            // The form is already open when the skin changes, so it is told here to take over the
            // colours.
            form->SetFormColorStyle();
            for (const char *name : {"vgDetails", "vgCumulativeTotal"}) {
                auto *delegate = qobject_cast<VerticalGridStyleDelegate *>(
                    child<QTableWidget>(*form, name)->itemDelegateForColumn(0));
                QVERIFY(delegate);
                // The style is optional: without one the delegate reports an empty value, as
                // expected for the blue skin, while the black one must set it on both grids.
                QCOMPARE(delegate->Style().has_value(), styled);
            }
        }
    }
};

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestFormBrowserSettings)
#include "tst_formbrowsersettings.moc"
