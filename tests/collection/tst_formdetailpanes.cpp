// The Collections tab's side and bottom panes on a real database made with
// the sample records: they follow the current record once its moves pause.
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/AsyncDatabaseTask.h"
#include "database/DataModuleVorelon.h"
#include "database/DataSetTableModel.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QtTest>

// Checks that the panes beside and below the record grid load, mark, hide and empty their contents
// as the current record and the active page change. initTestCase builds one database and shapes
// two records in it; each test then opens its own form through loadedForm and drives it with real
// clicks and keys. The slots run in the order they are declared and share that database, so what
// one test writes is still there for the next. Widgets are found by object name, which makes those
// names part of what the tests rely on.
class TestFormDetailPanes : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    qint64 FRecord = 0;     // no picture, no year, extra pictures, two holdings of one kind
    qint64 FOther = 0;      // any other record
    // Number of kinds in VRL_QUANTITES. The holdings grid shows FKinds + 1 rows for FRecord,
    // because one kind carries two holdings: with 5 kinds, 4 empty rows and 2 holdings make 6.
    qint64 FKinds = 0;

    // Searches the whole widget tree by type and object name. A missing widget ends the run
    // through qFatal, so callers use the result without a null check. The form keeps ownership, so
    // the pointer is good only while the form lives.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static QTableView *table(const QWidget &form) { return child<QTableView>(form, "tvListDetails"); }

    // Returns a shown form whose table view already has rows. It works on FDConnection1, so it has
    // to be gone before FDm is reset; the tests see to that by holding it in a local variable.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 800);
        form->show();
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        // QTRY_VERIFY contains a plain return on failure, which would not compile in a function
        // that returns a value, hence the void lambda. After a timeout the failure is recorded,
        // but the form is still returned.
        [&] { QTRY_VERIFY(table(*form)->model()->rowCount() > 0); }();
        return form;
    }

    // Makes the record current with a click on its row.
    static void clickRecord(TfrmVorelCollection &form, qint64 id)
    {
        // The row number found in the data set is used unchanged as the row of the view's model,
        // so the two must keep the same order.
        const int field = form.tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < form.tabCollectionList.RecordCount(); ++row)
            if (form.tabCollectionList.ValueAt(row, field).toLongLong() == id) {
                QTableView *view = table(form);
                const QModelIndex index = view->model()->index(row, form.tabCollectionList.FieldIndex(QStringLiteral("NAME")));
                // A row scrolled out of sight has its rectangle outside the viewport, where the
                // click would miss it.
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        qFatal("record not on the page");
    }

    // Clicks the tab itself instead of setting the index, so that the page changes the way it does
    // for a user, with the tab bar's own signals.
    static void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

private slots:
    void initTestCase()
    {
        // The settings have to point into the fresh folder before the data module and the first
        // form are made, since both may read them.
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // clickRecord looks no further than the loaded page, so both test records have to be on
        // it.
        Settings.PageSize = 1000;
        // Collects the messages shown while the database is made and opened; they become the
        // failure text of the two checks below.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        TFDConnection &db = FDm->FDConnection1;
        FRecord = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION")).toLongLong();
        FOther = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION WHERE ID > ?"), {FRecord}).toLongLong();
        FKinds = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_QUANTITES")).toLongLong();
        // With a single kind the hiding test would prove nothing: the full grid would have 1 + 1 =
        // 2 rows, the same number that is left once empty kinds are hidden.
        QVERIFY(FKinds > 1);
        // Condition and gum condition are both taken from the first kind by POS. The two holdings
        // inserted below copy the pair, which is what puts them under the same kind.
        const QString condition =
            db.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 CONDITION FROM VRL_QUANTITES ORDER BY POS")).toString();
        const QVariant gum =
            db.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 GUM_CONDITION FROM VRL_QUANTITES ORDER BY POS"));
        // Without an image the picture label has to fall back to its placeholder, and without a
        // year the heading has to be the bare name.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET IMAGE = NULL, ISSUED_YEAR = NULL WHERE ID = ?"), {FRecord});
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COLLECTION_QUANTITES WHERE COL_ID = ?"), {FRecord});
        for (int have : {2, 1})
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, CONDITION, GUM_CONDITION, QUANTITY_HAVE) "
                                      "VALUES (?, ?, ?, ?)"),
                       {FRecord, condition, gum, have});
        for (int pos : {1, 2})
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (COL_ID, POS, NAME) VALUES (?, ?, 'extra')"), {FRecord, pos});
        // Extra pictures are left on FRecord alone, so that moving to FOther must take the mark
        // off the Images tab.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE WHERE COL_ID <> ?"), {FRecord});
    }

    // The pattern's negative lookahead matches each message that does not begin with the given
    // words, so any other warning fails the test. It is set before each test because Qt Test drops
    // it when a test function ends.
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void cleanupTestCase() { FDm.reset(); }

    void quickMovesLoadThePanesOnce()
    {
        auto form = loadedForm();
        CachedDataSet &series = form->DetailSets().tabSeries;
        // The load that belongs to opening the form has to be over before the counter is attached,
        // or it would be counted as well.
        QTRY_VERIFY(series.Active());
        int opens = 0;
        series.AfterOpen = [&opens](CachedDataSet &) { ++opens; };
        QTableView *view = table(*form);
        view->setFocus();
        // Down and up again, ending two rows further on. The moves come before the
        // event loop runs again, as quick as a held key, whatever the machine's speed.
        for (int move = 0; move < 50; ++move)
            QTest::keyClick(view, move % 2 && move != 49 ? Qt::Key_Up : Qt::Key_Down);
        // The loop made 26 steps down (25 even moves and the last one) and 24 up, so the current
        // record really has changed. The wait has to be longer than the pause after which the
        // panes load.
        QTest::qWait(300);
        // Zero would mean that the panes did not follow the moves, and more than one that a
        // passing record was loaded too.
        QCOMPARE(opens, 1);
        QCOMPARE(series.Value(QStringLiteral("ID")).isNull(), false);
    }

    void headingPictureAndImagesMark()
    {
        auto form = loadedForm();
        clickRecord(*form, FRecord);
        auto *heading = child<QLabel>(*form, "dblNameYear");
        // FRecord has no year, so the heading is expected to equal the name with nothing added.
        const QString name = form->tabCollectionList.Value(QStringLiteral("NAME")).toString();
        QTRY_COMPARE(heading->text(), name);
        QVERIFY(child<QLabel>(*form, "dbeImage")->property("placeholder").toBool());
        auto *pc1 = child<DetailsTabWidget>(*form, "PC1");
        QCOMPARE(pc1->currentIndex(), int(CollectionRightPane::DetailsPage));
        // The mark shows while another page is active.
        QVERIFY(pc1->ImagesMarked());
        QVERIFY(pc1->tabText(CollectionRightPane::ImagesPage).endsWith(QStringLiteral("  ")));

        // With the keywords page in front, the mark has to be worked out for the new record
        // without the images page being shown.
        clickTab(pc1, CollectionRightPane::KeywordsPage);
        clickRecord(*form, FOther);
        QTRY_VERIFY(!pc1->ImagesMarked());
        QCOMPARE(pc1->tabText(CollectionRightPane::ImagesPage), QStringLiteral("Images"));
        // The page in front has its data set open while the images set stays closed, so the mark
        // cannot come from opening tabImages.
        QVERIFY(form->DetailSets().tabKeywords.Active());
        QVERIFY(!form->DetailSets().tabImages.Active());
    }

    void quantitiesShowTheHoldingsAndHideEmptyKinds()
    {
        auto form = loadedForm();
        clickRecord(*form, FRecord);
        auto *pc2 = child<QTabWidget>(*form, "PC2");
        clickTab(pc2, 1);
        auto *grid = child<QTableView>(*form, "dbgQuantites");
        // The two holdings of the first kind take a row each, and the other FKinds - 1 kinds show
        // as empty rows: 2 + FKinds - 1 = FKinds + 1.
        QTRY_COMPARE(grid->model()->rowCount(), int(FKinds + 1));
        QTest::mouseClick(child<QCheckBox>(*form, "chkQuantitesHide"), Qt::LeftButton);
        // The two holdings remain. The plain compare without a retry asks for the rows to be
        // hidden by the time the click returns.
        QCOMPARE(grid->model()->rowCount(), 2);
        QTest::mouseClick(child<QCheckBox>(*form, "chkQuantitesHide"), Qt::LeftButton);
        QCOMPARE(grid->model()->rowCount(), int(FKinds + 1));
    }

    void cumulativeSumsOnlyWhileTheirPageShows()
    {
        auto form = loadedForm();
        auto *pc2 = child<QTabWidget>(*form, "PC2");
        auto *grid = child<QTableView>(*form, "dbgCumulative");
        QStringList busyTexts;
        // Notes the text of a visible busy window at the moment the model resets. The window can
        // be gone again before the polling below takes its next look, so checking afterwards would
        // not do.
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [&busyTexts] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *busy = qobject_cast<TfrmVorelDlgLoadingMsgOnly *>(top); busy && busy->isVisible())
                    busyTexts << busy->labStatus->text();
        });
        clickTab(pc2, 4);
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        QVERIFY(busyTexts.contains(QStringLiteral("Calculating...")));
        auto *totals = child<QTableWidget>(*form, "vgCumulativeTotal");
        QCOMPARE(totals->rowCount(), 12);

        clickTab(pc2, 1);
        // Called directly, so that the form matches the sums to the page now in front at once.
        // Grid and totals must both be empty straight after it, with no wait.
        form->ManageCumulativeDataSet();
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(totals->rowCount(), 0);
    }

    // Sums a single cannot hold with its cents show as typed in the main
    // grid and the cumulative view: a value of 171657.62, ten pieces at
    // 123456.79 and a purchase total of fifteen at 82304.53.
    void largeSumsShowAsTyped()
    {
        TFDConnection &db = FDm->FDConnection1;
        // Clears what the sample data gave the record, so that its sums come from the three rows
        // inserted below and nothing else.
        for (const char *table : {"VRL_COLLECTION_QUANTITES", "VRL_COLLECTION_PURCHASES", "VRL_COLLECTION_SALES"})
            db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE COL_ID = ?").arg(QLatin1String(table)), {FOther});
        // A country name of its own gives the record a separate row in the cumulative view, where
        // the test looks it up by NAME.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET COU_NAME = 'Grand Duchy' WHERE ID = ?"), {FOther});
        // A single near this size moves in steps of 1/64, so 171657.62 would turn into 171657.625
        // and could show as .63.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, QUANTITY_HAVE, VALUE_PRICE) VALUES (?, 1, ?)"),
                   {FOther, 171657.62});
        // As a single the catalogue value would be 123456.7890625, and ten of them would show as
        // 1,234,567.89 instead of 1,234,567.90.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (COL_ID, QUANTITY_HAVE, VALUE_CATALOG) VALUES (?, 10, ?)"),
                   {FOther, 123456.79});
        // The sum is stored along with its parts: 15 times 82304.53 is 1234567.95. A single has
        // steps of 1/8 here and would make it 1234568.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_PURCHASES (COL_ID, PURCHASE_VALUE, PURCHASE_QUANTITY, PURCHASE_SUM) "
                                  "VALUES (?, ?, 15, ?)"),
                   {FOther, 82304.53, 1234567.95});
        const QList<QPair<QString, QString>> expected{{QStringLiteral("SUM_VALUE_PRICE"), QStringLiteral("171,657.62")},
                                                      {QStringLiteral("SUM_VALUE_CATALOG"), QStringLiteral("1,234,567.90")},
                                                      {QStringLiteral("SUM_PURCHASE_SUM"), QStringLiteral("1,234,567.95")}};
        // Gives the text a cell paints, by passing its data through the cell's delegate. Reading
        // the model alone would miss any rounding the delegate does.
        const auto shown = [](QTableView *view, const QModelIndex &index) {
            auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(index));
            return delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString();
        };
        auto form = loadedForm();
        clickRecord(*form, FOther);
        QTableView *view = table(*form);
        for (const auto &[column, text] : expected) {
            // RecNo counts from one and model rows from zero, hence the subtraction.
            const QModelIndex index = view->model()->index(form->tabCollectionList.RecNo() - 1,
                                                           form->tabCollectionList.FieldIndex(column));
            QVERIFY2(shown(view, index).startsWith(text), qPrintable(column + QLatin1Char(' ') + shown(view, index)));
        }

        clickTab(child<QTabWidget>(*form, "PC2"), 4);
        auto *grid = child<QTableView>(*form, "dbgCumulative");
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        const auto *model = qobject_cast<const DataSetTableModel *>(grid->model());
        QVERIFY(model);
        const auto columnOf = [model](const QString &name) { return model->DataSet()->FieldIndex(name); };
        int row = 0;
        // Stops at rowCount when no row matches, which the next check turns into a failure before
        // the row is used.
        while (row < model->rowCount() && model->index(row, columnOf(QStringLiteral("NAME"))).data().toString() != u"Grand Duchy")
            ++row;
        QVERIFY(row < model->rowCount());
        for (const auto &[column, text] : expected) {
            const QModelIndex index = model->index(row, columnOf(column));
            QVERIFY2(shown(grid, index).startsWith(text), qPrintable(column + QLatin1Char(' ') + shown(grid, index)));
        }
    }

    // The sums are read in the background: leaving their page before the
    // answer drops it with its busy window; coming back reads them again.
    void leavingTheCumulativePageDropsItsAnswer()
    {
        auto form = loadedForm();
        auto *pc2 = child<QTabWidget>(*form, "PC2");
        auto *grid = child<QTableView>(*form, "dbgCumulative");
        auto *reader = form->findChild<AsyncDatabaseTask *>(QStringLiteral("cumulativeReader"));
        QVERIFY(reader);
        const auto busyShown = [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmVorelDlgLoadingMsgOnly *>(top) && top->isVisible())
                    return true;
            return false;
        };
        clickTab(pc2, 4);
        QElapsedTimer clock;
        clock.start();
        // Spins the event loop without sleeping, so that the loop ends as soon as the request is
        // pending. A slower poll could miss that state on a fast machine; the five seconds keep a
        // request that never starts from hanging the test.
        while (!reader->Pending() && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        QVERIFY(reader->Pending());
        QVERIFY(busyShown());
        clickTab(pc2, 1);
        // No event loop runs between the click and this check, so leaving the page itself has to
        // close the window, not the arriving answer.
        QVERIFY(!busyShown());
        QTest::qWait(500);   // the dropped answer has come by now
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(!busyShown());

        clickTab(pc2, 4);
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        QTRY_VERIFY(!busyShown());
    }

    void statusBoxLinksTheStatusesTheHoldingsCallFor()
    {
        auto form = loadedForm();
        clickRecord(*form, FRecord);
        clickTab(child<QTabWidget>(*form, "PC2"), 1);
        QTRY_COMPARE(child<QTableView>(*form, "dbgQuantites")->model()->rowCount(), int(FKinds + 1));
        TFDConnection &db = FDm->FDConnection1;
        const qint64 have = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_STATUS WHERE SYS = 1 AND SYS_INDEX = 1")).toLongLong();
        // Starts without links, so that the counts below see what ticking the box creates.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE COL_ID = ?"), {FRecord});
        auto *box = child<QCheckBox>(*form, "chkQuantitesChangeStatuses");
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QCOMPARE(db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = ? AND STA_ID = ? AND SYNC = 1"),
                                  {FRecord, have}).toInt(), 1);
        // Together with the count before it, this shows that the "have" status is the record's one
        // link.
        QCOMPARE(db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COL_STA_LINK WHERE COL_ID = ?"), {FRecord}).toInt(), 1);
        // The record in the grid has to carry the new status as well, with no update left pending
        // on it.
        QCOMPARE(form->tabCollectionList.Value(QStringLiteral("STATUS_ID")).toString(), QStringLiteral("1"));
        QVERIFY(!form->tabCollectionList.UpdatesPending());
        // Puts the box back as it was found.
        QTest::mouseClick(box, Qt::LeftButton);
    }
};

QTEST_MAIN(TestFormDetailPanes)
#include "tst_formdetailpanes.moc"
