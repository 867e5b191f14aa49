// Statuses from the Collections tab on a real sample database: clicks on
// the marks, the pointer over them, ticks in the status pane and the
// pane's popups that add statuses and groups.
#include "collection/StatusPaneLists.h"
#include "collection/ui/CollectionStatusMarks.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/CachedDataSet.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The tests share one database and one form and build on each other in the order they are
// declared, which is the order Qt Test runs them. The empty custom cells are checked before "Red
// mark" and "Violet mark" exist, the picture needs the violet link made just before it, and the
// pane tests need both marks. Moving or removing a test changes what the later ones find.
class TestBrowserStatuses : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // Built on the connection inside FDm, so it has to go first; cleanupTestCase resets the two in
    // that order.
    std::unique_ptr<TfrmVorelCollection> FForm;

    // Looks a child up by type and object name. A miss ends the program through qFatal, so callers
    // can use the pointer without a check.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = FForm->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    TFDConnection &db() const { return FDm->FDConnection1; }
    // The row is counted from 0 within the loaded page, not within the whole table.
    qint64 recordId(int row) const
    {
        return FForm->tabCollectionList.ValueAt(row, FForm->tabCollectionList.FieldIndex(QStringLiteral("ID"))).toLongLong();
    }
    QString rowValue(int row, const char *field) const
    {
        return FForm->tabCollectionList.ValueAt(row, FForm->tabCollectionList.FieldIndex(QLatin1String(field))).toString();
    }
    // Counts the links between a record and a status. The tests expect a toggle to give 1 -
    // before, which works because a pair is linked either once or not at all.
    qint64 links(qint64 record, qint64 status) const
    {
        return db().ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = ? AND STA_ID = ?"),
                                  {record, status})
            .toLongLong();
    }
    // Turns a SYS_INDEX into the row's ID. Both numbers are needed: VRL_COL_STA_LINK refers to the
    // ID, while the STATUS_ID text of a browser row lists the index.
    qint64 systemStatus(int sysIndex) const
    {
        return db().ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE SYS = 1 AND IS_GROUP = 0 AND SYS_INDEX = ?"),
                                  {sysIndex})
            .toLongLong();
    }
    // A point of a table cell, from the cell's left and top.
    QPoint cellPoint(QTableView *view, int row, const char *field, QPoint offset) const
    {
        // The field's index in the data set is used as the model's column too, so the two orders
        // have to agree.
        const int column = FForm->tabCollectionList.FieldIndex(QLatin1String(field));
        return view->visualRect(view->model()->index(row, column)).topLeft() + offset;
    }
    // The first point of a card where the marks' geometry finds the mark.
    QPoint cardMarkPoint(QListView *view, int row, bool custom, int mark) const
    {
        const QRect card = view->visualRect(view->model()->index(row, view->modelColumn()));
        CollectionStatusMarks *marks = FForm->findChild<CollectionStatusMarks *>();
        for (int y = card.top(); y <= card.bottom(); ++y)
            for (int x = card.left(); x <= card.right(); ++x) {
                // The scan goes line by line from the top left, so the first hit lies on the
                // mark's upper edge. Five pixels are then added both ways to put the click inside
                // the mark.
                const CollectionStatusMarks::Hit hit = marks->HitAt(view, QPoint(x, y));
                if (hit.custom == custom && hit.mark == mark)
                    return QPoint(x + 5, y + 5);
            }
        // A null point means that no pixel of the card hit the mark; the caller checks for it
        // before it clicks.
        return {};
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        Settings.PageSize = 5;
        Settings.MainDataStatusEdit = true;
        Settings.ShowHintsCustomStatuses = true;
        // Collects what would be shown to the user, so a failed database step can print it as its
        // reason.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        // No custom statuses to start with.
        db().ExecSQL(QStringLiteral("UPDATE VRL_STATUS SET COLOR_INDEX = -1"));
        // Created after the update above, so whatever the form loads while it is built already has
        // no custom statuses.
        FForm = std::make_unique<TfrmVorelCollection>(db());
        FForm->resize(1400, 800);
        FForm->show();
        child<QAction>("acnGridViewDetail")->trigger();
        // Rows may arrive only once events are processed, so this waits instead of checking at
        // once.
        QTRY_VERIFY(child<QTableView>("tvListDetails")->model()->rowCount() > 0);
    }

    void init() { failOnAnyWarning(); }

    void cleanupTestCase()
    {
        FForm.reset();
        FDm.reset();
    }

    void clickOnABadgeTogglesItsStatus()
    {
        auto *view = child<QTableView>("tvListDetails");
        const qint64 record = recordId(1);
        const qint64 wish = systemStatus(2);
        // The sample record may or may not have the status, so the expectations are worked out
        // from its state before the click.
        const qint64 before = links(record, wish);
        // Marks begin 1 pixel into the cell and repeat every 33, so the second one starts at 1 +
        // 33 = 34. That makes 34 its first column and 33, used further down, still part of the
        // gap.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellPoint(view, 1, "STATUS_NAME", QPoint(34, 8)));
        QCOMPARE(links(record, wish), 1 - before);
        // A click on a badge also makes its row the current record. RecNo counts from 1, so row 1
        // is record 2.
        QCOMPARE(FForm->tabCollectionList.RecNo(), 2);
        // The loaded row has to follow the database: "2" is in the comma-separated list exactly
        // when the click set the status, that is when there was no link before.
        QCOMPARE(rowValue(1, "STATUS_ID").split(QLatin1Char(',')).contains(QStringLiteral("2")), before == 0);
        // The gap between Have and Wish changes nothing.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellPoint(view, 1, "STATUS_NAME", QPoint(33, 8)));
        QCOMPARE(links(record, wish), 1 - before);
        // Ctrl with a click is no toggle.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cellPoint(view, 1, "STATUS_NAME", QPoint(34, 8)));
        QCOMPARE(links(record, wish), 1 - before);
    }

    void pointerTurnsIntoAHandOverMarks()
    {
        auto *view = child<QTableView>("tvListDetails");
        // An offset of 10 lies within the first mark, which starts at 1.
        QTest::mouseMove(view->viewport(), cellPoint(view, 0, "STATUS_NAME", QPoint(10, 8)));
        QCOMPARE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        // The status cell beyond the strip.
        QTest::mouseMove(view->viewport(), cellPoint(view, 0, "STATUS_NAME", QPoint(133, 8)));
        // The offset 133 is 1 + 4 * 33, where a fifth mark would begin. The shape has to go back
        // to the arrow after the hand set by the first move.
        QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void customCellsStayEmptyWithoutCustomStatuses()
    {
        // The custom column has to be visible, or its cells would have no rectangle to point at.
        FForm->ShowStatusCustomFields(true);
        auto *view = child<QTableView>("tvListDetails");
        const int column = FForm->tabCollectionList.FieldIndex(QStringLiteral("STATUS_CUSTOM_NAME"));
        QVERIFY(!view->isColumnHidden(column));
        // Counting the whole link table catches a change to another record or status as well.
        const qint64 before = db().ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK")).toLongLong();
        // The spy covers a click that is reported by the marks but stores nothing, which the link
        // count alone would miss.
        QSignalSpy clicked(FForm->findChild<CollectionStatusMarks *>(), &CollectionStatusMarks::CustomStatusClicked);
        // The same offset lies on a mark in the STATUS_NAME column, so here it shows that the
        // place alone does not make a mark.
        const QPoint mark = cellPoint(view, 0, "STATUS_CUSTOM_NAME", QPoint(10, 8));
        QTest::mouseMove(view->viewport(), mark);
        QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(db().ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK")).toLongLong(), before);
    }

    void customMarksHintOnceAndToggle()
    {
        // The SELECT supplies the system group's ID as GROUP_ID and inserts one row for each group
        // it finds, so it relies on there being a single system group. Colour 3 and position 90
        // put this mark before the violet one, which has colour 5 and position 91.
        db().ExecSQL(QStringLiteral("INSERT INTO VRL_STATUS (UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYNC) "
                                    "SELECT '{A}', 'Red mark', ID, 0, 3, 90, 0, 1 FROM VRL_STATUS WHERE SYS = 1 AND IS_GROUP = 1"));
        db().ExecSQL(QStringLiteral("INSERT INTO VRL_STATUS (UNIQUE_GUID, NAME, GROUP_ID, IS_GROUP, COLOR_INDEX, POS, SYS, SYNC) "
                                    "SELECT '{B}', 'Violet mark', ID, 0, 5, 91, 0, 1 FROM VRL_STATUS WHERE SYS = 1 AND IS_GROUP = 1"));
        // The rows were inserted by plain SQL behind the form's back; this call makes it take them
        // up as marks.
        FForm->SetStatusCustom();
        auto *view = child<QTableView>("tvListDetails");
        QSignalSpy hinted(FForm->findChild<CollectionStatusMarks *>(), &CollectionStatusMarks::CustomStatusHinted);
        // Offsets 5 and 20 are both on the first mark and 40 is on the second, which starts at 34.
        // Three moves therefore give two hints, because moving within a mark does not repeat its
        // hint.
        QTest::mouseMove(view->viewport(), cellPoint(view, 0, "STATUS_CUSTOM_NAME", QPoint(5, 8)));
        QTest::mouseMove(view->viewport(), cellPoint(view, 0, "STATUS_CUSTOM_NAME", QPoint(20, 9)));
        QCOMPARE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(view->viewport(), cellPoint(view, 0, "STATUS_CUSTOM_NAME", QPoint(40, 8)));
        QCOMPARE(hinted.count(), 2);
        // The signal carries the mark's number in the strip, counted from 1, and not its colour
        // index 3 or 5.
        QCOMPARE(hinted.at(0).at(0).toInt(), 1);
        QCOMPARE(hinted.at(1).at(0).toInt(), 2);

        const qint64 record = recordId(0);
        // Offset 40 is on the second mark again, so the click sets "Violet mark".
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellPoint(view, 0, "STATUS_CUSTOM_NAME", QPoint(40, 8)));
        const qint64 violet = db().ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE NAME = 'Violet mark'")).toLongLong();
        QCOMPARE(links(record, violet), 1);
        // STATUS_CUSTOM lists colour indexes. A plain "5" also shows that the record has no other
        // custom status.
        QCOMPARE(rowValue(0, "STATUS_CUSTOM"), QStringLiteral("5"));
        QCOMPARE(rowValue(0, "STATUS_CUSTOM_NAME"), QStringLiteral("Violet mark"));
    }

    // The marks' colours in a picture of the table view, read by ImageMagick
    // at the places the marks' table gives.
    void markColoursInAPictureOfTheView()
    {
        auto *view = child<QTableView>("tvListDetails");
        // Row 0 is the record that was given "Violet mark" by the test before; the expected custom
        // colours depend on it.
        const int row = 0;
        const QString shot = QDir(TestPaths::freshFolder(QStringLiteral("shot"))).filePath(QStringLiteral("view.png"));
        // The points below are viewport coordinates, so they match the picture's pixels at a
        // device pixel ratio of 1.
        QVERIFY(view->viewport()->grab().toImage().save(shot));
        const QRect status = view->visualRect(view->model()->index(row, FForm->tabCollectionList.FieldIndex(QStringLiteral("STATUS_NAME"))));
        const QRect custom = view->visualRect(view->model()->index(row, FForm->tabCollectionList.FieldIndex(QStringLiteral("STATUS_CUSTOM_NAME"))));
        const QString ids = rowValue(row, "STATUS_ID");
        // Colours of the set badges in the order of status indexes 1, 2 and 3; a badge that is not
        // set is expected in DADADA.
        const QStringList lit{QStringLiteral("7AB842"), QStringLiteral("F7923E"), QStringLiteral("54B7DD")};
        QStringList points;
        QStringList expected;
        for (int k = 0; k < 3; ++k) {
            // x = L + 1 + k * 33, y = T + 1; a badge's left margin holds no text.
            points << QStringLiteral("%[hex:p{%1,%2}]").arg(status.left() + 1 + k * 33 + 1).arg(status.top() + 1 + 8);
            // Loop index k stands for status k + 1. For k = 1 the point is 1 + 33 + 1 = 35 pixels
            // from the cell's left, and its expected colour depends on "2" being in the list.
            expected << (ids.split(QLatin1Char(',')).contains(QString::number(k + 1)) ? lit.at(k) : QStringLiteral("DADADA"));
        }
        // Custom marks of colours 3 (#BB243B) and 5 (#8564AA): the record has 5.
        for (int i = 0; i < 2; ++i)
            points << QStringLiteral("%[hex:p{%1,%2}]").arg(custom.left() + 1 + i * 33 + 16).arg(custom.top() + 1 + 8);
        // The points are 17 and 50 pixels into the custom cell, the middle of the two marks. Red
        // is not set on this record, so its place stays white.
        expected << QStringLiteral("FFFFFF") << QStringLiteral("8564AA");
        QProcess magick;
        // The points form one format string, so a single run prints the colours separated by
        // spaces and in the order of the expected list.
        magick.start(QStringLiteral("convert"), {shot, QStringLiteral("-format"), points.join(QLatin1Char(' ')), QStringLiteral("info:")});
        // Also false when the program cannot be started, so the test needs "convert" on the search
        // path.
        QVERIFY(magick.waitForFinished(30000));
        QStringList colours;
        // The first six digits are red, green and blue; cutting there drops an alpha part if the
        // picture has one.
        for (const QString &colour : QString::fromLatin1(magick.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            colours << colour.left(6).toUpper();
        QCOMPARE(colours, expected);
    }

    void pictureCardsTakeClicksOnTheirBadges()
    {
        child<QAction>("acnGridViewCardPicture")->trigger();
        auto *view = child<QListView>("tvListCardPicture");
        // Cards have no usable rectangle until the list is laid out, and the search for the badge
        // needs one.
        QTRY_VERIFY(view->visualRect(view->model()->index(0, view->modelColumn())).isValid());
        const qint64 record = recordId(2);
        const qint64 have = systemStatus(1);
        const qint64 before = links(record, have);
        // Where a badge sits on a card depends on the card's layout, so the place is searched for
        // instead of being written as a fixed offset. False asks for a system badge, and 1 is the
        // status read above.
        const QPoint badge = cardMarkPoint(view, 2, false, 1);
        QVERIFY(!badge.isNull());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, badge);
        QCOMPARE(links(record, have), 1 - before);
        child<QAction>("acnGridViewDetail")->trigger();
    }

    void paneTickSetsTheStatusOfTheSelection()
    {
        auto *view = child<QTableView>("tvListDetails");
        // One column is given for rows 0 to 2; the Rows flag widens the selection to whole rows,
        // so three records are selected.
        view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(2, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The status pane is on the second tab, and its items are waited for after the switch.
        child<QTabWidget>("PC1")->setCurrentIndex(1);
        auto *pane = child<QTreeWidget>("dbgStatus");
        QTRY_VERIFY(pane->topLevelItemCount() > 0);
        const QList<QTreeWidgetItem *> red = pane->findItems(QStringLiteral("Red mark"), Qt::MatchRecursive);
        QCOMPARE(red.size(), 1);
        // The item keeps the ID of its VRL_STATUS row under UserRole.
        const qint64 status = red.first()->data(0, Qt::UserRole).toLongLong();
        // Setting the check state in code makes the tree emit its change signal just as a tick by
        // the user does.
        red.first()->setCheckState(0, Qt::Checked);
        // The query counts links over the whole table. No earlier test links "Red mark", so 3 is
        // exactly the selection.
        QTRY_COMPARE(db().ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE STA_ID = ?"), {status})
                         .toLongLong(),
                     3);
        // The loaded rows have to show the colour index 3 as well, not just the database.
        for (int row = 0; row < 3; ++row)
            QVERIFY(rowValue(row, "STATUS_CUSTOM").split(QLatin1Char(',')).contains(QStringLiteral("3")));
        QVERIFY(FForm->FbExportRefreshMainDataSet);
    }

    void paneAddsStatusesAndGroupsAtTheEnd()
    {
        QString nextName;
        int nextColor = -1;
        qint64 nextGroup = 0;
        // Stands in for the dialog, which would otherwise wait for a user. It refers to the
        // variables above, so each step sets them before it triggers the action.
        FForm->ShowAddStatusDialog = [&](CachedDataSet &groups, QString &name, int &color) {
            // The chosen group is handed back as the current record of this data set; name and
            // colour go back through the references.
            groups.Locate(QStringLiteral("ID"), {nextGroup});
            name = nextName;
            color = nextColor;
            return true;
        };
        FForm->ShowAddGroupDialog = [&](QString &name) {
            name = nextName;
            return true;
        };
        // Joins three fields so that one scalar query checks them together. A NULL in one of them
        // makes the whole result NULL and the comparison fails.
        const auto status = [this](const QString &name) {
            return db().ExecSQLScalar(QStringLiteral("SELECT POS || '|' || COLOR_INDEX || '|' || SYNC FROM VRL_STATUS WHERE NAME = ?"),
                                      {name})
                .toString();
        };
        const qint64 system = db().ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE SYS = 1 AND IS_GROUP = 1")).toLongLong();
        // The highest positions are read before anything is added, because the new rows are
        // expected right after them.
        const int lastGroup = db().ExecSQLScalar(QStringLiteral("SELECT MAX(POS) FROM VRL_STATUS WHERE IS_GROUP = 1")).toInt();
        const int lastSystem = db().ExecSQLScalar(QStringLiteral("SELECT MAX(POS) FROM VRL_STATUS WHERE GROUP_ID = ?"), {system}).toInt();

        nextName = QStringLiteral("Albums");
        child<QAction>("acnAddGroup")->trigger();
        QCOMPARE(db().ExecSQLScalar(QStringLiteral("SELECT POS FROM VRL_STATUS WHERE NAME = 'Albums' AND IS_GROUP = 1")).toInt(),
                 lastGroup + 1);
        nextGroup = db().ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE NAME = 'Albums'")).toLongLong();
        nextName = QStringLiteral("Blue album");
        nextColor = 8;
        child<QAction>("acnAddStatus")->trigger();
        // The first status of an empty group gets position 1, here with colour 8 and SYNC 1.
        QCOMPARE(status(QStringLiteral("Blue album")), QStringLiteral("1|8|1"));
        nextGroup = system;
        nextName = QStringLiteral("Plain");
        nextColor = -1;
        child<QAction>("acnAddStatus")->trigger();
        // Positions continue within the group. "Violet mark" already has 91 there, so "Plain" ends
        // up at 92 or higher.
        QCOMPARE(status(QStringLiteral("Plain")), QStringLiteral("%1|-1|1").arg(lastSystem + 1));
        // Every group shows, expanded.
        auto *pane = child<QTreeWidget>("dbgStatus");
        // Without the recursive flag the search covers top-level items, so a hit is shown as a
        // group.
        const QList<QTreeWidgetItem *> albums = pane->findItems(QStringLiteral("Albums"), Qt::MatchExactly);
        QCOMPARE(albums.size(), 1);
        QCOMPARE(pane->indexOfTopLevelItem(albums.first()), pane->topLevelItemCount() - 1);
        QVERIFY(albums.first()->isExpanded());
        // The coloured one takes a mark in the views.
        QCOMPARE(FForm->findChild<CollectionStatusMarks *>()->CustomStatuses().size(), 3);
    }

    void failedAddLeavesNothingBehind()
    {
        // The refusal is made in the database itself: a trigger raises this exception for one
        // name, so the insert fails after the dialog has been accepted. Other names still go
        // through.
        db().ExecSQL(QStringLiteral("CREATE EXCEPTION TEST_STATUS_REFUSED 'refused'"));
        db().ExecSQL(QStringLiteral("CREATE TRIGGER TEST_STATUS_REFUSE FOR VRL_STATUS ACTIVE BEFORE INSERT POSITION 9 AS "
                                    "BEGIN IF (NEW.NAME = 'Refused') THEN EXCEPTION TEST_STATUS_REFUSED; END"));
        FForm->ShowAddStatusDialog = [](CachedDataSet &, QString &name, int &color) {
            name = QStringLiteral("Refused");
            color = 2;
            return true;
        };
        // Takes the error message in place of a message box; exactly one is expected.
        RecordingPrompt prompt;
        StatusPaneLists &lists = FForm->StatusPane();
        const int rows = lists.tabStatusList.RecordCount();
        child<QAction>("acnAddStatus")->trigger();
        QCOMPARE(prompt.shown.size(), 1);
        // The row appended for the insert has to leave the data set again, with no update pending.
        // Otherwise the pane would show a status that is not stored, and a later save could send
        // it again.
        QCOMPARE(lists.tabStatusList.RecordCount(), rows);
        QVERIFY(!lists.tabStatusList.UpdatesPending());
        QCOMPARE(db().ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_STATUS WHERE NAME = 'Refused'")).toInt(), 0);
    }
};

QTEST_MAIN(TestBrowserStatuses)
#include "tst_browserstatuses.moc"
