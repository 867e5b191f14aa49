// The pick lists of the main grid's lookup columns while it edits in place,
// on a real database made with the sample records: read only when an editor
// starts, and a country chosen from the list stored with its name, read back
// with isql-fb.
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

// Drives the collection form's grid with mouse events against a Firebird database built once for
// the whole class, then checks the outcome in the data sets and the tables. Each test opens its
// own form through loadedForm, while the data modules, the database path and the chosen record are
// shared. Qt Test runs the slots in declaration order, and rows added by one test stay for the
// next. The country choice has to remain the last test, because it destroys both data modules so
// that isql-fb can read the file.
class TestGridPickLists : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // Built from *FDm, so it is released before FDm wherever the two are reset.
    std::unique_ptr<TDMVorelList> FLists;
    QString FPath;
    // Smallest ID in VRL_COLLECTION, set in initTestCase; the editing tests work on this record.
    qint64 FRecord = 0;

    static QTableView *table(const QWidget &form)
    {
        auto *view = form.findChild<QTableView *>(QStringLiteral("tvListDetails"));
        if (!view)
            qFatal("no tvListDetails");
        return view;
    }

    // Returns a shown, active form whose detail grid holds at least two rows, which the country
    // test needs to have another row to click.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 800);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->findChild<QAction *>(QStringLiteral("acnGridViewDetail"))->trigger();
        // QTRY_VERIFY expands to a bare return on failure, which would not compile in a function
        // returning a pointer, so it sits in a void lambda. A timeout therefore leaves the lambda
        // alone: the failure is recorded, yet the form is still returned.
        [&] { QTRY_VERIFY(table(*form)->model()->rowCount() > 1); }();
        return form;
    }

    // Searches the data set by ID, and callers use the result as the row of the view's model as
    // well. A missing ID aborts the whole run through qFatal, so there is no "not found" value to
    // handle.
    static int rowOf(const CachedDataSet &rows, qint64 id)
    {
        const int field = rows.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (rows.ValueAt(row, field).toLongLong() == id)
                return row;
        qFatal("record not on the page");
    }

    // Gives the cell's centre in viewport coordinates. The order matters: a hidden column or a
    // cell scrolled out of sight has no usable rectangle, so the column is shown, widened and
    // scrolled to before visualRect is asked. The point goes stale once the view scrolls again.
    static QPoint cell(QTableView *view, int row, int column)
    {
        const QModelIndex index = view->model()->index(row, column);
        view->setColumnHidden(column, false);
        view->setColumnWidth(column, 200);
        view->scrollTo(index);
        return view->visualRect(index).center();
    }

    // A double click on the record's cell starts the in-place editing there.
    static QComboBox *editList(TfrmVorelCollection &form, qint64 record, const char *field)
    {
        QTableView *view = table(form);
        const QPoint at = cell(view, rowOf(form.tabCollectionList, record), form.tabCollectionList.FieldIndex(QLatin1String(field)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        // Item views parent their editors to the viewport, so the open list is found there. The
        // result is null when no combo box editor started, hence the QVERIFY in the callers.
        return view->viewport()->findChild<QComboBox *>();
    }

    // Picks the item with a real click in the popup, because setCurrentIndex would not emit the
    // activated signal that a user's choice does.
    static void choose(QComboBox *list, int item)
    {
        list->showPopup();
        QAbstractItemView *popup = list->view();
        const QModelIndex index = popup->model()->index(item, 0);
        popup->scrollTo(index);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(index).center());
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // Page size for the grid; rowOf can find a record only among the rows that are loaded.
        Settings.PageSize = 1000;
        Settings.MainDataSetDblClickTableEdit = true;
        // Collects the messages shown during the set-up, so that a failed step below reports them
        // as its reason.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        FPath = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(FPath, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(FPath), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FLists = std::make_unique<TDMVorelList>(*FDm);
        TFDConnection &db = FDm->FDConnection1;
        FRecord = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION")).toLongLong();
        // Starting from 0, the 1 expected in SYNC by the country test must come from the edit
        // itself.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0 WHERE ID = ?"), {FRecord});
    }

    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void cleanupTestCase()
    {
        FLists.reset();
        FDm.reset();
    }

    void aValueListIsReadWhenItsEditorStarts()
    {
        // Closed first, so that the two Active checks tell apart opening the form, which must
        // leave the list unread, and starting the editor, which must read it.
        FLists->tabColor.Close();
        auto form = loadedForm();
        QVERIFY(!FLists->tabColor.Active());
        QComboBox *list = editList(*form, FRecord, "COLOR");
        QVERIFY(list);
        QVERIFY(FLists->tabColor.Active());
        const QString colours = FDm->FDConnection1
                                    .ExecSQLScalar(QStringLiteral("SELECT COUNT(DISTINCT COLOR) FROM VRL_COLLECTION "
                                                                  "WHERE COLOR IS NOT NULL AND COLOR <> ''"))
                                    .toString();
        // Equality means one item for each distinct colour: three records with red, red and blue
        // give 2, and null or empty colours add no item.
        QCOMPARE(QString::number(list->count()), colours);
        QVERIFY(list->isEditable());
        QTest::keyClick(list->lineEdit(), Qt::Key_Escape);
    }

    // Last: it closes the database to read it with isql-fb.
    // The statistics row counts the countries the "View by" list shows, and
    // follows a record of a new country when the list is rebuilt.
    void theCountryCountFollowsTheViewByList()
    {
        TFDConnection &db = FDm->FDConnection1;
        // COALESCE and TRIM drop records whose country name is null or blank, and COUNT(DISTINCT)
        // ignores a null COU_ID.
        const QString countries =
            QStringLiteral("SELECT COUNT(DISTINCT COU_ID) FROM VRL_COLLECTION WHERE TRIM(COALESCE(COU_NAME, '')) <> ''");
        const QString stored = QStringLiteral("SELECT COUNTRY_COUNT FROM VRL_STATISTICS WHERE ID = 1");
        const int before = db.ExecSQLScalar(countries).toInt();
        QVERIFY(before > 1);
        // With 0 stored and more than one country present, the row can match only after the form
        // has written the count.
        db.ExecSQL(QStringLiteral("UPDATE VRL_STATISTICS SET COUNTRY_COUNT = 0 WHERE ID = 1"));
        auto form = loadedForm();
        QTRY_COMPARE(db.ExecSQLScalar(stored).toInt(), before);
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COUNTRY (NAME, SYS, SYNC) VALUES ('Atlantis', 0, 0)"));
        const QVariant atlantis = db.ExecSQLScalar(QStringLiteral("SELECT ID FROM VRL_COUNTRY WHERE NAME = 'Atlantis'"));
        // The new COU_ID occurs in no other record, so the distinct count grows by exactly one,
        // for example from 12 to 13.
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (NAME, COU_ID, COU_NAME, SYNC) VALUES ('Far away', ?, 'Atlantis', 0)"),
                   {atlantis});
        form->RefrestDataSetFilteredBy();
        QTRY_COMPARE(db.ExecSQLScalar(stored).toInt(), before + 1);
    }

    void aCountryChosenInTheGridStoresItsIdAndName()
    {
        TFDConnection &db = FDm->FDConnection1;
        const QVariant current = db.ExecSQLScalar(QStringLiteral("SELECT COU_ID FROM VRL_COLLECTION WHERE ID = ?"), {FRecord});
        // IS DISTINCT FROM also works when the record has no country: a plain <> against null
        // would select nothing. The descending order takes the last name, away from the top of the
        // list.
        const QVariant chosen = db.ExecSQLScalar(
            QStringLiteral("SELECT FIRST 1 ID FROM VRL_COUNTRY WHERE ID IS DISTINCT FROM ? ORDER BY NAME DESC"), {current});
        const QString name = db.ExecSQLScalar(QStringLiteral("SELECT NAME FROM VRL_COUNTRY WHERE ID = ?"), {chosen}).toString();
        {
            // The inner block destroys the form before the data module whose connection it was
            // given.
            auto form = loadedForm();
            QComboBox *list = editList(*form, FRecord, "COU_NAME");
            QVERIFY(list);
            // The list editor's button stays on the box's line.
            QVERIFY(list->lineEdit()->objectName() == QLatin1String("LinkButtonEditor"));
            const int item = list->findData(chosen);
            // findData returns -1 for a missing country, and item 0 is ruled out too.
            QVERIFY(item > 0);
            choose(list, item);
            QTableView *view = table(*form);
            // Any row but the edited one will do: row 0 gives 1, row 5 gives 0. Clicking there
            // leaves the edited record, and the grid must then be back to no edit triggers.
            const int other = rowOf(form->tabCollectionList, FRecord) == 0 ? 1 : 0;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              cell(view, other, form->tabCollectionList.FieldIndex(QStringLiteral("NAME"))));
            QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        }
        FLists.reset();
        FDm.reset();
        // A separate program reads the file, so the values must really be committed. With ID 7 and
        // the name Peru, the one expected row is "7|Peru|1".
        QCOMPARE(FirebirdTestDb::isqlRows(FPath, QStringLiteral("SELECT COU_ID, COU_NAME, SYNC FROM VRL_COLLECTION WHERE ID = %1")
                                                     .arg(FRecord)),
                 QStringList{QStringLiteral("%1|%2|1").arg(chosen.toString(), name)});
    }
};

QTEST_MAIN(TestGridPickLists)
#include "tst_gridpicklists.moc"
