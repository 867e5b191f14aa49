// The "Details" page of the Collections tab on a real database made with the
// sample records: translated captions under their categories, and in-place
// editing of one row at a time, written on Enter or on leaving the pane.
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// Drives the details grid of the form on one sample record, from its captions to the value that
// ends up in the database. loadedForm opens the form and makes FRecord current, doubleClickRow
// starts editing a row by its caption, and stored reads the result back with a query of its own.
// The tests share one database and run in declaration order, so the record keeps earlier edits; a
// test that depends on SYNC being 0 needs it set beforehand.
class TestFormDetailsEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // Built on *FDm and therefore declared after it, so that it is also destroyed first.
    std::unique_ptr<TDMVorelList> FLists;
    qint64 FRecord = 0;

    // Finds a widget by type and object name at any depth. It ends the run when there is none, so
    // callers need no null check.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Opens the form, clicks FRecord's row and returns once the details grid is filled. The two
    // waits sit in void lambdas because QTRY_VERIFY returns without a value on failure.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 900);
        form->show();
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        QTableView *view = child<QTableView>(*form, "tvListDetails");
        [&] { QTRY_VERIFY(view->model()->rowCount() > 0); }();
        const int field = form->tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < form->tabCollectionList.RecordCount(); ++row)
            if (form->tabCollectionList.ValueAt(row, field).toLongLong() == FRecord) {
                const QModelIndex index = view->model()->index(row, form->tabCollectionList.FieldIndex(QStringLiteral("NAME")));
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            }
        // The details follow the click with a delay. A "Name" row with a value cell is the sign
        // that they have arrived.
        [&] { QTRY_VERIFY(lineOf(*form, "Name") >= 0); }();
        return form;
    }

    static QTableWidget *details(const QWidget &form) { return child<QTableWidget>(form, "vgDetails"); }

    // Returns the first line with this caption that also has a value item, or -1. A line without
    // an item in column 1 is passed over even if its caption matches.
    static int lineOf(const QWidget &form, const char *caption)
    {
        QTableWidget *grid = details(form);
        for (int line = 0; line < grid->rowCount(); ++line)
            if (grid->item(line, 0) && grid->item(line, 0)->text() == QLatin1String(caption) && grid->item(line, 1))
                return line;
        return -1;
    }

    // Double-clicks the value cell of the row with this caption.
    static void doubleClickRow(const QWidget &form, const char *caption)
    {
        QTableWidget *grid = details(form);
        const int line = lineOf(form, caption);
        // A failure here leaves this helper but not the calling test, which goes on to its own
        // check for an editor.
        QVERIFY2(line >= 0, caption);
        grid->scrollToItem(grid->item(line, 1));
        const QPoint at = grid->visualItemRect(grid->item(line, 1)).center();
        // A real double click begins with a single one, which makes the row current before the
        // editing starts.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Asks the database and not the form's data set, so an edit that is pending in the form does
    // not show up here. The column name goes into the text because SQL parameters can stand for
    // values only.
    QVariant stored(const char *column) const
    {
        return FDm->FDConnection1.ExecSQLScalar(
            QStringLiteral("SELECT %1 FROM VRL_COLLECTION WHERE ID = ?").arg(QLatin1String(column)), {FRecord});
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        Settings.PageSize = 1000;
        // The blanks around the name are deliberate: the caption is expected as "Own Cat.",
        // without them.
        Settings.RenameCatalog = QStringLiteral("  Own Cat. ");
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FLists = std::make_unique<TDMVorelList>(*FDm);
        TFDConnection &db = FDm->FDConnection1;
        FRecord = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION")).toLongLong();
        // A known starting point: the test that writes a row expects SYNC to become 1 and the edit
        // date to be filled.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0, RECORD_LAST_EDIT = NULL WHERE ID = ?"), {FRecord});
    }

    // Any warning that does not start with the excepted words fails the test. This has to be set
    // again for each test function.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void cleanupTestCase()
    {
        // FLists was built on the data module, so it has to go first.
        FLists.reset();
        FDm.reset();
    }

    void captionsUnderTheirCategories()
    {
        auto form = loadedForm();
        QTableWidget *grid = details(*form);
        QStringList captions;
        for (int line = 0; line < grid->rowCount(); ++line)
            captions << grid->item(line, 0)->text();
        for (const char *shown : {"General", "Name", "Country", "Michel No.", "Own Cat.", "Quantities / Values",
                                  "Have Qty.", "System", "Record Added"})
            QVERIFY2(captions.contains(QLatin1String(shown)), shown);
        QCOMPARE(captions.indexOf(QStringLiteral("General")), 0);
        // No row shows a column name.
        QCOMPARE(captions.filter(QRegularExpression(QStringLiteral("^[A-Z0-9_]+$"))), QStringList());
        QCOMPARE(grid->item(lineOf(*form, "Country"), 1)->text(), form->tabCollectionList.Value(QStringLiteral("COU_NAME")).toString());
    }

    void sumsAndRecordDatesStayReadOnly()
    {
        auto form = loadedForm();
        QTableWidget *grid = details(*form);
        for (const char *caption : {"Have Qty.", "Record Added", "Colnect No.", "Auto Index", "General"}) {
            // Looks for the caption in column 0 directly instead of through lineOf, which would
            // pass over a heading without a value item.
            QTableWidgetItem *item = nullptr;
            for (int line = 0; line < grid->rowCount() && !item; ++line)
                if (grid->item(line, 0)->text() == QLatin1String(caption))
                    item = grid->item(line, 0);
            QVERIFY2(item, caption);
            grid->scrollToItem(item);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
            // Open cell editors are direct children of the viewport, so a visible child here would
            // mean that the row could be edited.
            QList<QWidget *> editors;
            for (QWidget *each : grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (each->isVisible())
                    editors << each;
            QVERIFY2(editors.isEmpty(), caption);
        }
    }

    void enterWritesTheEditedRow()
    {
        auto form = loadedForm();
        doubleClickRow(*form, "Series");
        auto *list = details(*form)->findChild<QComboBox *>(QStringLiteral("cbDetailsList"));
        QVERIFY(list);
        // With the old text selected, the typing replaces it instead of adding to it.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("Zeppelin Flight"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(stored("SERIES").toString(), QStringLiteral("Zeppelin Flight"));
        // A written edit also marks the record with SYNC = 1 and dates it; both were reset in
        // initTestCase.
        QCOMPARE(stored("SYNC").toInt(), 1);
        QVERIFY(!stored("RECORD_LAST_EDIT").isNull());
        QVERIFY(!form->tabCollectionList.UpdatesPending());
        QCOMPARE(details(*form)->item(lineOf(*form, "Series"), 1)->text(), QStringLiteral("Zeppelin Flight"));
        // Editing is over: the row is read-only again.
        QVERIFY(!(details(*form)->item(lineOf(*form, "Series"), 1)->flags() & Qt::ItemIsEditable));
    }

    void aChosenCountryStoresItsIdAndName()
    {
        auto form = loadedForm();
        TFDConnection &db = FDm->FDConnection1;
        // IS DISTINCT FROM also holds when the record has no country. With a plain <> a NULL would
        // match no row and leave nothing to choose.
        const QVariant country = db.ExecSQLScalar(
            QStringLiteral("SELECT FIRST 1 ID FROM VRL_COUNTRY WHERE ID IS DISTINCT FROM ? ORDER BY NAME"), {stored("COU_ID")});
        const QString name =
            db.ExecSQLScalar(QStringLiteral("SELECT NAME FROM VRL_COUNTRY WHERE ID = ?"), {country}).toString();
        doubleClickRow(*form, "Country");
        auto *list = details(*form)->findChild<QComboBox *>(QStringLiteral("cbDetailsCountry"));
        QVERIFY(list);
        const int at = list->findData(country.toLongLong());
        // findData gives -1 when the country is not in the list; the first entry is not accepted
        // either.
        QVERIFY(at > 0);
        list->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test sends the signal itself.
        emit list->activated(at);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(stored("COU_ID").toLongLong(), country.toLongLong());
        QCOMPARE(stored("COU_NAME").toString(), name);
        QCOMPARE(details(*form)->item(lineOf(*form, "Country"), 1)->text(), name);
    }

    void enterWithoutAChangeWritesNothing()
    {
        auto form = loadedForm();
        // An earlier test leaves SYNC at 1, which would hide whether this one writes.
        FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SYNC = 0 WHERE ID = ?"), {FRecord});
        doubleClickRow(*form, "Denomination");
        auto *line = details(*form)->viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_Return);
        // The value cell loses its editable flag when editing ends. Checking SYNC before that
        // could pass simply because Enter had not been handled yet.
        QTRY_VERIFY(!(details(*form)->item(lineOf(*form, "Denomination"), 1)->flags() & Qt::ItemIsEditable));
        QCOMPARE(stored("SYNC").toInt(), 0);
    }
};

QTEST_MAIN(TestFormDetailsEditing)
#include "tst_formdetailsediting.moc"
