/*
 * Drives the collection form through its own actions, headers and lists, then compares what it
 * shows with SQL run on the same connection. initTestCase() creates one database and the expected
 * totals; the tests then build forms of their own, mostly through loadedForm(), on that shared
 * connection. Much of the form's reloading happens in the event loop, so many checks poll with
 * QTRY macros instead of reading once. Two counts must be kept apart: RecordCount() is the loaded
 * page, at most five rows, while FRecCount is the number of records that match the filter. The
 * view and picture sizes go to a shared ini file, so tests that change sizes set them back.
 */
#include "collection/StatusTreeModel.h"
#include "collection/ViewByDimensions.h"
#include "framework/ui/GridFooter.h"
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/SortMarkHeader.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/IniFile.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QAbstractButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

// The Collections tab on a real database made with the sample records.
class TestFormVorelCollection : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    QString FPath;
    // Row count of VRL_COLLECTION, read once. No test adds or deletes collection records, so an
    // unfiltered form has to report this number in FRecCount.
    qint64 FTotal = 0;
    QList<qint64> FLinked;   // records linked to the status "Have"
    // ID of the status row with IS_GROUP 0 and SYS_INDEX 1, looked up in the database so that the
    // tests do not depend on a fixed key.
    qint64 FHave = 0;
    // Counts link rows, not records: a record linked twice adds two here but appears once in
    // FLinked. The caption in the status tree is checked against this number, the filtered record
    // count against the size of FLinked.
    qint64 FHaveLinks = 0;

    // Searches the form's whole object tree by object name and type. A missing name, or one of
    // another type, ends the test run through qFatal(), so callers use the result without a null
    // check.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static void trigger(const QWidget &form, const char *action)
    {
        child<QAction>(form, action)->trigger();
    }

    static QTableView *table(const QWidget &form) { return child<QTableView>(form, "tvListDetails"); }

    // Shown in the plain table view, first load done.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        // The form works on FDm's connection, so it must be destroyed before FDm is. The view is
        // set explicitly because a new form takes its view from the ini file, where an earlier
        // test may have left another one.
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 760);
        form->show();
        trigger(*form, "acnGridViewDetail");
        // The first load runs in one timer event: rows mean it has finished.
        [&] { QTRY_VERIFY(table(*form)->model()->rowCount() > 0); }();
        // On a timeout QTRY_VERIFY returns from the lambda only, since its plain return does not
        // fit a function with a result. The form is handed back even then, with the test already
        // marked as failed.
        return form;
    }

    // IDs of the loaded page in row order, so comparing two lists checks both the records and
    // their sequence. It says nothing about matching records on other pages.
    QList<qint64> ids(const TfrmVorelCollection &form) const
    {
        QList<qint64> result;
        const int id = form.tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < form.tabCollectionList.RecordCount(); ++row)
            result << form.tabCollectionList.ValueAt(row, id).toLongLong();
        return result;
    }

    // Clicks the middle of the section, away from the edges where a drag resizes it. The viewport
    // position takes horizontal scrolling into account, but nothing scrolls here: the section has
    // to be in view already.
    static void clickHeader(QTableView *view, int section, Qt::KeyboardModifiers modifiers = {})
    {
        QHeaderView *header = view->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    }

    // Makes the row current with a click and toggles its tick with Space.
    static void toggleTick(QTreeView *tree, const QModelIndex &index)
    {
        // Scrolling comes first: it opens collapsed parents and brings the row into the viewport.
        // Without it visualRect() could be empty or lie outside, and the click would miss the row
        // that Space is meant to toggle.
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
        QTest::keyClick(tree, Qt::Key_Space);
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        // The paths and the page size are set before the data module and the first form are built,
        // so that the forms keep their settings in the test's own General.ini.
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // Small enough that the sample records fill several pages. The page tests build on it: the
        // first window is 0 to 5, the next one 5 to 10.
        Settings.PageSize = 5;
        // Stays alive for the whole function, so a failure in creating or in opening the database
        // prints the messages gathered in prompt.shown.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(FPath, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(FPath), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        TFDConnection &db = FDm->FDConnection1;
        FTotal = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        // More than ten records means two full pages of five and a third begun. The checks for
        // exactly five rows and for a second window of 5 to 10 need that.
        QVERIFY(FTotal > 10);
        FHave = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 1")).toLongLong();
        QSqlQuery query(db.Db());
        QVERIFY(query.exec(QStringLiteral("SELECT FIRST 3 ID FROM VRL_COLLECTION ORDER BY ID")));
        while (query.next())
            FLinked << query.value(0).toLongLong();
        // Links the first three records to the status, so the filter has matches whatever links
        // the sample data has. FLinked serves only as a work list up to here.
        for (qint64 id : std::as_const(FLinked))
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (?, ?, ?, 1)"),
                       {QUuid::createUuid().toString().toUpper(), id, FHave});
        // The list is read again from the database, because the sample data may have links to this
        // status too. DISTINCT keeps a record with several links from being counted more than
        // once.
        FLinked.clear();
        QVERIFY(query.exec(QStringLiteral("SELECT DISTINCT COL_ID FROM VRL_COL_STA_LINK WHERE STA_ID = %1 ORDER BY 1").arg(FHave)));
        while (query.next())
            FLinked << query.value(0).toLongLong();
        FHaveLinks = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE STA_ID = ?"), {FHave}).toLongLong();
        // At least one record must be without the status, otherwise ticking it would leave the
        // count unchanged and the filter test would prove nothing.
        QVERIFY(FLinked.size() < FTotal);
    }

    // Qt Test drops the failOnWarning() patterns after each test function, so they are set here
    // and not once in initTestCase(). The negative lookahead matches every message that does not
    // begin with the given text, and such a warning fails the test.
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    // Runs after the last test, when the forms, which are locals of the tests, are gone and
    // nothing uses FDConnection1 any more.
    void cleanupTestCase()
    {
        FDm.reset();
    }

    void activationBeforeTheFirstLoadDoesNothing()
    {
        // Built directly, because loadedForm() would show the form and wait for rows. The call to
        // FormActivate() must leave the dataset closed and the table empty.
        TfrmVorelCollection form(FDm->FDConnection1);
        form.FormActivate(true);
        QVERIFY(!form.tabCollectionList.Active());
        QCOMPARE(table(form)->model()->rowCount(), 0);
    }

    void recordsShowInAllFourViews()
    {
        auto form = loadedForm();
        // Beside its navigation panel, as the main window shows it.
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes host the parent of this panel. From then on child() on the form no
        // longer finds widgets inside the panel; the views and actions looked up below are found
        // through the form.
        QWidget *navigation = child<QWidget>(*form, "pnlNavBar");
        layout->addWidget(navigation);
        navigation->setFixedWidth(230);
        navigation->show();
        host.resize(1280, 800);
        host.show();
        form->setParent(&host);
        layout->addWidget(form.get());
        // setParent() hides a widget even if it was visible before. Without this second show() the
        // isVisible() checks in the loop would fail.
        form->show();
        QCOMPARE(form->FRecCount, FTotal);
        QCOMPARE(form->tabCollectionList.RecordCount(), 5);
        // If the variable is not set the string is empty and no file is written. The picture is
        // still taken and checked for each view.
        const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR");
        const QList<QPair<const char *, const char *>> views{{"acnGridViewDetail", "tvListDetails"},
                                                             {"acnGridViewDetailPicture", "tvListDetailsPicture"},
                                                             {"acnGridViewCardDetailPicture", "tvListCardDetails"},
                                                             {"acnGridViewCardPicture", "tvListCardPicture"}};
        for (int view = 0; view < views.size(); ++view) {
            trigger(*form, views.at(view).first);
            auto *widget = child<QAbstractItemView>(*form, views.at(view).second);
            QVERIFY(widget->isVisible());
            QVERIFY(child<QAction>(*form, views.at(view).first)->isChecked());
            QCOMPARE(widget->model()->rowCount(), 5);
            // Row 4 is the last of the five. The column comes from the current index, because a
            // list view has a rectangle only for its model column. Without a current index the
            // column would be -1 and the check would fail.
            QVERIFY(widget->visualRect(widget->model()->index(4, widget->currentIndex().column())).isValid());
            const QImage shot = host.grab().toImage();
            QVERIFY(!shot.isNull());
            if (!shots.isEmpty())
                shot.save(QDir(shots).filePath(QStringLiteral("collection-view-%1.png").arg(view)));
        }
        // The unique_ptr owns the form. host is declared later and therefore destroyed first, and
        // it would delete the form as its child, leaving the pointer to delete it a second time.
        layout->removeWidget(form.get());
        form->setParent(nullptr);
    }

    void columnsFitTheirTexts()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        const QFontMetrics metrics(view->font());
        const CachedDataSet &data = form->tabCollectionList;
        for (const char *field : {"NAME", "COU_NAME", "SERIES"}) {
            // The field index of the dataset doubles as the column number in the view. The sort,
            // picture and footer tests rely on the same match.
            const int column = data.FieldIndex(QLatin1String(field));
            for (int row = 0; row < data.RecordCount(); ++row) {
                const QString text = data.ValueAt(row, column).toString();
                // Compares the bare text width in the view's font with the column width, without
                // any cell margin. Only the texts of the loaded page are measured.
                QVERIFY2(view->columnWidth(column) >= metrics.horizontalAdvance(text),
                         qPrintable(QStringLiteral("%1 cut: %2").arg(QLatin1String(field), text)));
            }
        }
    }

    void searchBoxEnterFiltersAndFocusesTheGrid()
    {
        // The quick-filter panel comes with the list and temporary modules.
        TDMVorelList lists(*FDm);
        TDMVorelTemp temp;
        auto form = loadedForm();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The first word of the name with the highest ID, so "Blue Bird" would give "Blue". Taking
        // it from a real record ensures at least one match, which the lower limit below expects.
        const QString term = FDm->FDConnection1
                                 .ExecSQLScalar(QStringLiteral("SELECT FIRST 1 NAME FROM VRL_COLLECTION WHERE NAME "
                                                               "IS NOT NULL ORDER BY ID DESC"))
                                 .toString()
                                 .section(QLatin1Char(' '), 0, 0);
        auto *box = child<QLineEdit>(*form, "dbeFilterString");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, term);
        QTest::keyClick(box, Qt::Key_Return);
        // FRecCount starts at FTotal, so a smaller value shows that the filtered reload has
        // finished. The word must therefore not occur in every record.
        QTRY_VERIFY(form->FRecCount < FTotal);
        QVERIFY(form->FRecCount >= 1);
        // The busy window of the reload may leave the form inactive: the grid is the
        // widget that gets the keys when it is active again.
        QTRY_COMPARE(form->focusWidget(), static_cast<QWidget *>(table(*form)));
    }

    void pagingMovesTheWindow()
    {
        auto form = loadedForm();
        auto *from = child<QLineEdit>(*form, "dbeParItemsFrom");
        auto *to = child<QLineEdit>(*form, "dbeParItemsTo");
        const QList<qint64> first = ids(*form);
        QTest::mouseClick(child<QPushButton>(*form, "btnItemsNext"), Qt::LeftButton);
        QTRY_COMPARE(from->text(), QStringLiteral("5"));
        // The range box may change before the rows do, so the new page is waited for separately.
        // After that no ID of the first page may appear again: neighbouring windows must not
        // overlap.
        QTRY_VERIFY(ids(*form) != first);
        QCOMPARE(to->text(), QStringLiteral("10"));
        for (qint64 id : ids(*form))
            QVERIFY(!first.contains(id));
        QTest::mouseClick(child<QPushButton>(*form, "btnItemsPrior"), Qt::LeftButton);
        QTRY_COMPARE(ids(*form), first);
        // Prior on the first page leaves the window as it is.
        QTest::mouseClick(child<QPushButton>(*form, "btnItemsPrior"), Qt::LeftButton);
        QCOMPARE(from->text(), QStringLiteral("0"));
        QCOMPARE(to->text(), QStringLiteral("5"));
    }

    void headerClickSortsByTheColumn()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        const int name = form->tabCollectionList.FieldIndex(QStringLiteral("NAME"));
        // The collection is sorted by name already: a click turns it.
        clickHeader(view, name);
        // Read without waiting: the page has to be sorted again by the time the click returns.
        // FSortFields holds every key, FSortDescFields those in descending order.
        QCOMPARE(form->FSortFields, QStringList{QStringLiteral("NAME")});
        QCOMPARE(form->FSortDescFields, QStringList{QStringLiteral("NAME")});
        QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The expected first name comes from the whole table, not from the loaded page. Merely
        // turning round the five rows already shown would not pass.
        const QString top = FDm->FDConnection1
                                .ExecSQLScalar(QStringLiteral("SELECT FIRST 1 NAME FROM VRL_COLLECTION ORDER BY NAME DESC, ID DESC"))
                                .toString();
        QCOMPARE(form->tabCollectionList.ValueAt(0, name).toString(), top);
        // A result of zero or more lets equal names stand next to each other. How such ties are
        // ordered is checked by ID further down.
        for (int row = 1; row < form->tabCollectionList.RecordCount(); ++row)
            QVERIFY(collator.compare(form->tabCollectionList.ValueAt(row - 1, name).toString(),
                                     form->tabCollectionList.ValueAt(row, name).toString()) >= 0);
        // Equal names in the order the database pages them.
        const int id = form->tabCollectionList.FieldIndex(QStringLiteral("ID"));
        QStringList shown;
        for (int row = 0; row < form->tabCollectionList.RecordCount(); ++row)
            shown << form->tabCollectionList.ValueAt(row, id).toString();
        QSqlQuery paged(FDm->FDConnection1.Db());
        // ID descends together with NAME. With equal names and IDs 4 and 7, record 7 has to come
        // first; without this second key, ties could move between pages.
        QVERIFY(paged.exec(QStringLiteral("SELECT FIRST %1 ID FROM VRL_COLLECTION ORDER BY NAME DESC, ID DESC")
                               .arg(shown.size())));
        QStringList expected;
        while (paged.next())
            expected << paged.value(0).toString();
        QCOMPARE(shown, expected);

        const int year = form->tabCollectionList.FieldIndex(QStringLiteral("ISSUED_YEAR"));
        // A click on a column that is not yet a key replaces the old key and starts ascending,
        // unlike the click on NAME above, which only turned the direction.
        clickHeader(view, year);
        QCOMPARE(form->FSortAscFields, QStringList{QStringLiteral("ISSUED_YEAR")});
        // MIN skips NULL, so the first row must hold a real year. A record without a year at the
        // top would read as 0 and fail.
        const qint64 lowest = FDm->FDConnection1.ExecSQLScalar(QStringLiteral("SELECT MIN(ISSUED_YEAR) FROM VRL_COLLECTION")).toLongLong();
        QCOMPARE(form->tabCollectionList.ValueAt(0, year).toLongLong(), lowest);
    }

    // Shift adds a key; every sorted column of both table views is marked.
    void shiftClickAddsASortKeyAndMarksEveryKey()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        const int name = form->tabCollectionList.FieldIndex(QStringLiteral("NAME"));
        const int year = form->tabCollectionList.FieldIndex(QStringLiteral("ISSUED_YEAR"));
        // The plain click reduces the sort to the year alone, and the Shift click then appends the
        // name. That order gives the places 1 and 2 checked below.
        clickHeader(view, year);
        clickHeader(view, name, Qt::ShiftModifier);
        QCOMPARE(form->FSortFields.size(), 2);
        QCOMPARE(form->FSortFields.first(), QStringLiteral("ISSUED_YEAR"));
        // Only the beginning is compared, so the entry may carry more text after the field name.
        QVERIFY(form->FSortFields.last().startsWith(QStringLiteral("NAME")));
        // The clicks went to one table only, yet the header of the picture table must show the
        // same marks. Marks are looked up by column and their places count from 1.
        for (const char *viewName : {"tvListDetails", "tvListDetailsPicture"}) {
            auto *header = qobject_cast<SortMarkHeader *>(child<QTableView>(*form, viewName)->horizontalHeader());
            QVERIFY(header);
            QCOMPARE(header->Marks().size(), 2);
            QCOMPARE(header->Marks().value(year).place, 1);
            QCOMPARE(header->Marks().value(name).place, 2);
            QCOMPARE(header->Marks().value(name).order, Qt::AscendingOrder);
        }
        if (const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR"); !shots.isEmpty()) {
            view->scrollTo(view->model()->index(0, name));
            QVERIFY(view->grab().save(QDir(shots).filePath(QStringLiteral("collection-sort-two-keys.png"))));
        }
        // Shift on a column that is already a key turns its direction and keeps its place among
        // the keys.
        clickHeader(view, name, Qt::ShiftModifier);
        QCOMPARE(qobject_cast<SortMarkHeader *>(view->horizontalHeader())->Marks().value(name).order, Qt::DescendingOrder);
        // A click without Shift leaves one key.
        clickHeader(view, year);
        QCOMPARE(qobject_cast<SortMarkHeader *>(view->horizontalHeader())->Marks().size(), 1);
    }

    void tickingAStatusRestrictsTheRecords()
    {
        auto form = loadedForm();
        auto *treeView = child<QTreeView>(*form, "dbgViewByStatus");
        auto *tree = qobject_cast<StatusTreeModel *>(treeView->model());
        QVERIFY(tree);
        // The counts follow the first page.
        QTRY_VERIFY(treeView->isEnabled() && tree->rowCount() > 0);
        // These indexes are kept across the reloads below. That works only while the model updates
        // its rows in place; after a model reset they would be invalid and need a new search.
        QModelIndex have;
        QModelIndex all;
        // The tree has two levels: groups at the top and statuses below them. The rows are
        // recognised by their ID, since the captions contain counts.
        for (int group = 0; group < tree->rowCount(); ++group) {
            for (int row = 0; row < tree->rowCount(tree->index(group, 0)); ++row) {
                const QModelIndex at = tree->index(row, 0, tree->index(group, 0));
                if (tree->StatusAt(at)->id == FHave)
                    have = at;
                if (tree->StatusAt(at)->id == StatusTreeAll)
                    all = at;
            }
        }
        QVERIFY(have.isValid() && all.isValid());
        QCOMPARE(have.data().toString(), QStringLiteral("Have (%1)").arg(FHaveLinks));

        toggleTick(treeView, have);
        QCOMPARE(have.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The caption counts links, the filter counts records. With three records, one of them
        // linked twice, the caption would say 4 and FRecCount would become 3.
        QTRY_COMPARE_WITH_TIMEOUT(form->FRecCount, qint64(FLinked.size()), 5000);
        QCOMPARE(all.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        for (qint64 id : ids(*form))
            QVERIFY(FLinked.contains(id));

        // Unticking the last status ticks "all" again and shows everything.
        toggleTick(treeView, have);
        QTRY_COMPARE_WITH_TIMEOUT(form->FRecCount, FTotal, 5000);
        QCOMPARE(all.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void pictureSizesFollowTheChosenView_data()
    {
        // "size" holds the object name of the action to trigger. The two numbers are the row
        // height and the width of the IMAGE column expected in the picture table; the cards have
        // no fixed numbers.
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("pictureWidth");
        QTest::newRow("small") << QStringLiteral("acnGridPictureSmall") << 80 << 100;
        QTest::newRow("medium") << QStringLiteral("acnGridPictureMedium") << 100 << 130;
        QTest::newRow("large") << QStringLiteral("acnGridPictureLarge") << 130 << 160;
    }

    void pictureSizesFollowTheChosenView()
    {
        QFETCH(QString, size);
        QFETCH(int, rowHeight);
        QFETCH(int, pictureWidth);
        auto form = loadedForm();
        auto *pictures = child<QTableView>(*form, "tvListDetailsPicture");
        auto *cards = child<QListView>(*form, "tvListCardPicture");
        const int image = form->tabCollectionList.FieldIndex(QStringLiteral("IMAGE"));
        trigger(*form, "acnGridViewCardPicture");
        trigger(*form, "acnGridPictureSmall");
        // Reference size, measured after the cards have been set to small. Later steps only ask
        // whether a card still has this size.
        const QSize smallCard = cards->visualRect(cards->model()->index(0, cards->modelColumn())).size();

        trigger(*form, "acnGridViewDetailPicture");
        child<QAction>(*form, qPrintable(size))->trigger();
        QCOMPARE(pictures->rowHeight(0), rowHeight);
        QCOMPARE(pictures->columnWidth(image), pictureWidth);
        // The picture cards keep their own size; the buttons show it.
        trigger(*form, "acnGridViewCardPicture");
        // The size chosen for the picture table must not reach the cards. The buttons follow the
        // view being shown, so "small" is pressed again here even in the "large" run.
        QVERIFY(child<QAction>(*form, "acnGridPictureSmall")->isChecked());
        QTRY_COMPARE(cards->visualRect(cards->model()->index(0, cards->modelColumn())).size(), smallCard);
        // Both sides of the comparison below are booleans: in the small run the card has to equal
        // smallCard, in the medium and large runs it has to differ from it.
        child<QAction>(*form, qPrintable(size))->trigger();
        // The cards lay out in batches from the event loop.
        QTRY_COMPARE(cards->visualRect(cards->model()->index(0, cards->modelColumn())).size() == smallCard,
                     size == QLatin1String("acnGridPictureSmall"));
        trigger(*form, "acnGridViewDetailPicture");
        QVERIFY(child<QAction>(*form, qPrintable(size))->isChecked());
        // Both views go back to small, because the sizes outlive the form in the ini file and
        // viewAndPictureSizeAreKeptInGeneralIni() expects 0 for the views it does not resize.
        trigger(*form, "acnGridPictureSmall");
        trigger(*form, "acnGridViewCardPicture");
        trigger(*form, "acnGridPictureSmall");
    }

    void viewAndPictureSizeAreKeptInGeneralIni()
    {
        {
            // The inner block destroys the form before the ini file is read, so values written as
            // late as its destruction are seen as well.
            auto form = loadedForm();
            trigger(*form, "acnGridViewCardPicture");
            trigger(*form, "acnGridPictureLarge");
            // "Large" in the plain table view presses the button and sizes nothing.
            trigger(*form, "acnGridViewDetail");
            trigger(*form, "acnGridPictureMedium");
            QVERIFY(child<QAction>(*form, "acnGridPictureMedium")->isChecked());
            trigger(*form, "acnGridViewCardPicture");
            QVERIFY(child<QAction>(*form, "acnGridPictureLarge")->isChecked());
        }
        // The default of -1 makes a missing entry fail. VIEW 3 is the picture cards, and
        // PICTURE3_SIZE 2 is their "Large". The Medium pressed in the plain table must not show up
        // in any of the sizes.
        const IniFile ini(Settings.IniGeneralUserSettings);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Collection"), QStringLiteral("VIEW"), -1), 3);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Collection"), QStringLiteral("PICTURE1_SIZE"), -1), 0);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Collection"), QStringLiteral("PICTURE2_SIZE"), -1), 0);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Collection"), QStringLiteral("PICTURE3_SIZE"), -1), 2);
        // This form is never shown: the constructor alone has to restore the view and the pressed
        // size button.
        TfrmVorelCollection again(FDm->FDConnection1);
        QVERIFY(child<QAction>(again, "acnGridViewCardPicture")->isChecked());
        QVERIFY(child<QAction>(again, "acnGridPictureLarge")->isChecked());
        // The order matters: the size applies to the current view, here the restored picture
        // cards. Changing the view first would leave the cards at "Large" for later forms.
        trigger(again, "acnGridPictureSmall");
        trigger(again, "acnGridViewDetailPicture");
    }

    void viewByListRestrictsTheRecords()
    {
        auto form = loadedForm();
        auto *dimensions = child<QComboBox>(*form, "cbViewBy");
        auto *list = child<QListWidget>(*form, "dbgViewByList");
        QCOMPARE(dimensions->count(), ViewByDimensionCount);
        // The list follows the first page.
        QTRY_VERIFY(list->count() >= 2);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        // Country, then two steps down to "Year of Issue".
        QTest::keyClick(dimensions, Qt::Key_Down);
        QTest::keyClick(dimensions, Qt::Key_Down);
        QCOMPARE(dimensions->currentText(), QStringLiteral("Year of Issue"));
        QSqlQuery query(FDm->FDConnection1.Db());
        // Picks the year with the most records and, on a tie, the lowest one. Its count is the
        // expected result of the filter.
        QVERIFY(query.exec(QStringLiteral("SELECT FIRST 1 ISSUED_YEAR, COUNT(*) FROM VRL_COLLECTION WHERE ISSUED_YEAR IS NOT NULL "
                                          "GROUP BY ISSUED_YEAR ORDER BY 2 DESC, 1")) && query.next());
        const QString year = query.value(0).toString();
        const qint64 count = query.value(1).toLongLong();
        // Releases the cursor before the form goes on reading through the same connection.
        query.finish();
        QListWidgetItem *row = nullptr;
        // Repeated until the list holds the new dimension's values; value(0) gives null while
        // nothing matches. The text has two spaces before the count, as in "1975  (3)".
        QTRY_VERIFY((row = list->findItems(year + QStringLiteral("  (%1)").arg(count), Qt::MatchExactly).value(0)));
        QCOMPARE(list->item(0)->text(), QStringLiteral("(all)"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("(undefined)"));

        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(row->checkState(), Qt::Checked);
        QTRY_COMPARE_WITH_TIMEOUT(form->FRecCount, count, 5000);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        const int yearColumn = form->tabCollectionList.FieldIndex(QStringLiteral("ISSUED_YEAR"));
        for (int r = 0; r < form->tabCollectionList.RecordCount(); ++r)
            QCOMPARE(form->tabCollectionList.ValueAt(r, yearColumn).toString(), year);
        form->SetFilterCaption();
        QCOMPARE(child<QLabel>(*form, "labFilterCaption")->text(), QStringLiteral("Year of Issue: ") + year);
        QVERIFY(form->FQuickFilterActive);
        // isVisibleTo() asks whether the label would be visible if the form were, so the result
        // does not depend on what is on screen at the moment.
        QVERIFY(child<QLabel>(*form, "labFilterActive")->isVisibleTo(form.get()));

        // One call must tick "(all)", clear every other row, switch the quick filter off and hide
        // its caption.
        form->ResetViewByChecks();
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState(), i == 0 ? Qt::Checked : Qt::Unchecked);
        QVERIFY(!form->FQuickFilterActive);
        QVERIFY(!child<QLabel>(*form, "labFilterCaption")->isVisibleTo(form.get()));
    }

    // A new dimension starts with "all" ticked: the records are read again
    // only when values of the old one restricted them.
    void dimensionChangeReloadsOnlyAfterTicks()
    {
        auto form = loadedForm();
        int loads = 0;
        // The original handler is kept and called from the wrapper, so the form's own work after
        // opening still happens and the counter merely observes it.
        const auto opened = form->tabCollectionList.AfterOpen;
        form->tabCollectionList.AfterOpen = [&loads, opened](CachedDataSet &data) {
            ++loads;
            opened(data);
        };
        auto *dimensions = child<QComboBox>(*form, "cbViewBy");
        auto *list = child<QListWidget>(*form, "dbgViewByList");
        QTRY_VERIFY(list->isEnabled() && list->count() > 2);
        QTest::keyClick(dimensions, Qt::Key_Down);
        QTRY_VERIFY(list->isEnabled() && list->count() > 2);
        QCOMPARE(loads, 0);

        // Row 2 is the first real value; rows 0 and 1 are "(all)" and "(undefined)". Ticking it
        // must cause exactly one reload, with fewer records.
        QListWidgetItem *value = list->item(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(value).center());
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 5000);
        QVERIFY(form->FRecCount < FTotal);
        // This change drops a value that restricted the records, so one more load has to bring
        // back all of them. The last check makes sure that filling the new list does not cause a
        // third.
        QTest::keyClick(dimensions, Qt::Key_Down);
        QTRY_COMPARE(loads, 2);
        QCOMPARE(form->FRecCount, FTotal);
        QTRY_VERIFY(list->isEnabled() && list->count() > 2);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(loads, 2);
    }

    void footerSumsThePage()
    {
        auto form = loadedForm();
        auto *footer = child<GridFooter>(*form, "gfListDetails");
        QVERIFY(!footer->isVisible());
        // In the card views the footer action changes nothing.
        trigger(*form, "acnGridViewCardPicture");
        trigger(*form, "acnGridShowFooter");
        trigger(*form, "acnGridViewDetail");
        QVERIFY(!footer->isVisible());
        trigger(*form, "acnGridShowFooter");
        QVERIFY(footer->isVisible());
        QVERIFY(child<QAction>(*form, "acnGridShowFooter")->isChecked());
        const CachedDataSet &data = form->tabCollectionList;
        const int have = data.FieldIndex(QStringLiteral("SUM_QUANTITY_HAVE"));
        // Adds up the loaded page only, not the whole collection. The footer text is formatted by
        // the locale, so 1234 would show as "1,234" in an English one.
        qint64 sum = 0;
        for (int row = 0; row < data.RecordCount(); ++row)
            sum += data.ValueAt(row, have).toLongLong();
        QCOMPARE(footer->Text(have), QLocale().toString(sum));
        trigger(*form, "acnGridShowFooter");
        QVERIFY(!footer->isVisible());
    }

    // The record editor's hook after a save: the row follows without a reload.
    void savedHoldingsUpdateTheRowsSums()
    {
        auto form = loadedForm();
        CachedDataSet &data = form->tabCollectionList;
        data.SetRecNo(1);
        const qint64 id = data.Value(QStringLiteral("ID")).toLongLong();
        const qint64 before = data.Value(QStringLiteral("SUM_QUANTITY_HAVE")).toLongLong();
        TFDConnection &db = FDm->FDConnection1;
        // Created before the insert and run on every way out, also when a QCOMPARE returns early.
        // The special STAMP_TYPE value makes sure that only the test's own row is deleted.
        const auto removeHolding = qScopeGuard([&] {
            db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE STAMP_TYPE = 'viewby-test'"));
        });
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, STAMP_TYPE, QUANTITY_HAVE, VALUE_PRICE) "
                                  "VALUES (?, 'viewby-test', 2, 1.5)"),
                   {id});
        form->CalculateDataSetMainSums(QStringLiteral("tabQuantites"), true);
        QCOMPARE(data.Value(QStringLiteral("SUM_QUANTITY_HAVE")).toLongLong(), before + 2);
        // The new sum has to be in the cached row without counting as an edit: no update left
        // pending, and the dataset back in browse state.
        QVERIFY(!data.UpdatesPending());
        QCOMPARE(data.State(), dsBrowse);
    }

    void germanReachesEveryTextOfTheTab()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        QVERIFY(prompt.shown.isEmpty());
        // The form is built while the texts are still English, so the switch has to change the
        // texts of an existing form.
        auto form = loadedForm();
        module.siLangDispatcher.setActiveLanguage(10);
        // Delivers the language change events that Qt posts to the widgets. Without this the old
        // texts could still be read below.
        QCoreApplication::processEvents();
        // Puts English back even when a check fails. It is declared after module and form, so it
        // runs while both still exist.
        const auto scopeEnglish = qScopeGuard([&] {
            module.siLangDispatcher.setActiveLanguage(1);
            QCoreApplication::processEvents();
        });

        QStringList shown{form->windowTitle()};
        for (const QLabel *label : form->findChildren<QLabel *>())
            shown << label->text();
        for (const QGroupBox *box : form->findChildren<QGroupBox *>())
            shown << box->title();
        for (const QTabWidget *tabs : form->findChildren<QTabWidget *>())
            for (int tab = 0; tab < tabs->count(); ++tab)
                shown << tabs->tabText(tab);
        for (const QAbstractButton *button : form->findChildren<QAbstractButton *>())
            shown << button->text();
        for (const QAction *action : form->findChildren<QAction *>())
            shown << action->text();
        QTableView *view = table(*form);
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (!view->isColumnHidden(column))
                shown << view->model()->headerData(column, Qt::Horizontal).toString();
        // A text still in English while a German row exists for it.
        for (const QString &text : std::as_const(shown))
            QVERIFY2(QCoreApplication::translate("TfrmVorelCollection", qPrintable(text)) == text, qPrintable(text));
        // The loop above would also pass if no translation were loaded, since translate() then
        // returns its input. These words prove that German texts really arrived.
        for (const QString &german : {QStringLiteral("Sammlungen"), QStringLiteral("Name"), QStringLiteral("Land"),
                                      QStringLiteral("Details"), QStringLiteral("Mengen"), QStringLiteral("Karte mit Bild")})
            QVERIFY2(shown.contains(german), qPrintable(german));
        QVERIFY(!shown.contains(QStringLiteral("Quantities")));
    }
};

// Makes the QApplication and runs the slots in the order of their declaration, which the ini test
// builds on. The moc file is included because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(TestFormVorelCollection)
#include "tst_formvorelcollection.moc"
