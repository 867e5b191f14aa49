// The browser's exports of its active view, its printouts and "Save image
// as...", on a real database made with the sample records; the files are
// read back by python3-openpyxl, xmllint and ImageMagick.
#include "collection/RecordDetailSets.h"
#include "collection/ui/CollectionRightPane.h"
#include "collection/ui/CollectionSaveImageActions.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "exchange/ExportRecordSource.h"
#include "exchange/ui/BrowserViewOutputs.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Runs a tool; its standard output, or "<failed>" and its errors.
QString toolOutput(const QString &program, const QStringList &arguments)
{
    // The result doubles as the error report: a failing tool yields text beginning with "<failed>
    // ", which cannot match the output a test expects, so the mismatch prints the tool's own
    // errors.
    QProcess process;
    process.start(program, arguments);
    // The wait returns false when the program could not be started or needs more than two minutes.
    // The exit status is tested before the exit code, which means nothing after a crash.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<failed> ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Makes a tiny single-coloured picture. The same colour gives the same bytes within a run, so a
// test can compare a saved file with a second call; different colours tell which picture was
// written.
QByteArray pngBytes(Qt::GlobalColor colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}

// The tests share one database, filled once in initTestCase, and one output folder. Qt Test runs
// the slots in the order they are declared, and spreadsheetHoldsNumbersAndYearsPlain changes the
// FHave record and the exports path, so a test placed after it sees those changes. Each test
// builds its own form, which works on the connection inside FDm and therefore has to be gone
// before FDm is.
class TestViewExports : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMVorelon> FDm;
    // The lowest ID in the table; its main picture is red and the further ones are green, blue and
    // yellow at positions 1 to 3.
    qint64 FPictured = 0;   // a record with a picture and three further ones
    // The highest ID in the table. It is linked to a second status as well, so that the texts of
    // joined statuses can be checked, and it has no rows in VRL_IMAGE.
    qint64 FHave = 0;       // a record with the status "Have"
    QString FFolder;

    // Looks the child up by type and object name through all levels of the form. A missing one
    // ends the whole run, so callers use the result without a null check.
    template <typename T>
    static T *child(const QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static QTableView *table(const QWidget &form) { return child<QTableView>(form, "tvListDetails"); }

    // Gives each test a visible form in the plain table view with its records loaded. The outputs
    // are set last, and a test that wants to watch printing replaces just the Preview step
    // afterwards.
    std::unique_ptr<TfrmVorelCollection> loadedForm()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 800);
        form->show();
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        // On failure QTRY_VERIFY executes a bare return, which a function with a return value does
        // not accept; the lambda takes it. A timeout thus leaves just the lambda: the test is
        // marked as failed, but the form is still returned.
        [&] { QTRY_VERIFY(table(*form)->model()->rowCount() > 0); }();
        form->FViewExportSteps.Outputs = BrowserViewOutputs(form.get());
        return form;
    }

    // Searches the loaded records of the data set, not the grid. Callers use the result as a grid
    // row and as an exported row too, which holds as long as those keep the data set's order.
    static int rowOf(const TfrmVorelCollection &form, qint64 id)
    {
        const int field = form.tabCollectionList.FieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < form.tabCollectionList.RecordCount(); ++row)
            if (form.tabCollectionList.ValueAt(row, field).toLongLong() == id)
                return row;
        // Reaching this ends the run, so no caller has to handle a row of -1. The page size of
        // 1000 keeps all 80 records loaded together.
        qFatal("record not on the page");
    }

    // Selects a record as a user would, with a real click in its name cell. What depends on the
    // current record may follow later, so tests wait for it with QTRY_COMPARE.
    static void clickRecord(TfrmVorelCollection &form, qint64 id)
    {
        QTableView *view = table(form);
        const QModelIndex index =
            view->model()->index(rowOf(form, id), form.tabCollectionList.FieldIndex(QStringLiteral("NAME")));
        // A row outside the visible part has a rectangle outside the viewport, and the click would
        // miss it; scrolling has to come before visualRect is asked.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Removes what an earlier run or test left behind, so a file found at this path afterwards was
    // written by the export under test.
    QString freshFile(const QString &name) const
    {
        const QString path = QDir(FFolder).filePath(name);
        QFile::remove(path);
        return path;
    }

    // Answers every save dialog with path and keeps the proposed names.
    static void saveTo(TfrmVorelCollection &form, const QString &path, QStringList *presets = nullptr)
    {
        // The path is copied, but presets stays a plain pointer: the caller's list must live as
        // long as this step can be called. An empty path plays the cancelled dialog.
        form.FViewExportSteps.AskSaveFileName = [path, presets](const QString &, const QString &preset) {
            if (presets)
                *presets << preset;
            return path;
        };
    }

    static QString python(const QString &script, const QStringList &arguments)
    {
        // With -c the script's own arguments start at sys.argv[1]. Trimming takes off the newline
        // of the last print; spaces at the ends of inner lines stay, which the spreadsheet test
        // relies on.
        return toolOutput(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments)
            .trimmed();
    }

private slots:
    void initTestCase()
    {
        const QString user = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = user + QLatin1Char('/');
        Settings.IniGeneralUserSettings = user + QStringLiteral("/General.ini");
        // Far above the 80 records used here, so a form loads them all as one page and rowOf can
        // find each of them.
        Settings.PageSize = 1000;
        FFolder = TestPaths::freshFolder(QStringLiteral("out"));
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        // The file has to exist before SetConnection opens it. Whatever the prompt was told goes
        // into the failure message, since a bare false would not give the cause.
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        TFDConnection &db = FDm->FDConnection1;
        // 80 records: three pages of the landscape table.
        const qint64 count = db.ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM VRL_COLLECTION")).toLongLong();
        // With more sample records the loop below would add nothing, and the row and page counts
        // expected by the JPEG test would no longer hold; it is better to stop here.
        QVERIFY(count <= 80);
        // The numbering goes on from the present count: with 20 records it would add "Filler 20"
        // to "Filler 79", 60 rows.
        for (qint64 i = count; i < 80; ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (NAME, ISSUED_YEAR) VALUES (?, 1990)"),
                       {QStringLiteral("Filler %1").arg(i)});
        FPictured = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION")).toLongLong();
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET IMAGE = ? WHERE ID = ?"), {pngBytes(Qt::red), FPictured});
        // Sample pictures would upset the exact counts: the tests expect three further pictures
        // for FPictured and none for FHave.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE"));
        const Qt::GlobalColor colours[] = {Qt::green, Qt::blue, Qt::yellow};
        // Positions count from 1 and the array from 0, so POS 3 gets colours[2], yellow. That is
        // the picture the save test expects for the third list entry.
        for (int pos = 1; pos <= 3; ++pos)
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (COL_ID, POS, NAME, IMAGE) VALUES (?, ?, 'extra', ?)"),
                       {FPictured, pos, pngBytes(colours[pos - 1])});
        FHave = db.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) FROM VRL_COLLECTION")).toLongLong();
        // The statuses are looked up by SYS_INDEX, so the test does not depend on the IDs the
        // database gave them.
        const qint64 have = db.ExecSQLScalar(
            QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 1")).toLongLong();
        const qint64 wish = db.ExecSQLScalar(
            QStringLiteral("SELECT ID FROM VRL_STATUS WHERE IS_GROUP = 0 AND SYS_INDEX = 2")).toLongLong();
        // Links that are already there would add names to the status text; after this the record
        // has exactly the two below.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_COL_STA_LINK WHERE COL_ID = ?"), {FHave});
        for (qint64 status : {have, wish})
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_COL_STA_LINK (UNIQUE_GUID, COL_ID, STA_ID, SYNC) VALUES (?, ?, ?, 1)"),
                       {QUuid::createUuid().toString().toUpper(), FHave, status});
    }

    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    // The forms are local to the tests and already destroyed here, so none still refers to the
    // connection that goes away.
    void cleanupTestCase() { FDm.reset(); }

    void xlsxAndXmlHoldTheViewAsShown()
    {
        auto form = loadedForm();
        RecordingPrompt prompt;
        QTableView *view = table(*form);
        QStringList captions;
        const QHeaderView *header = view->horizontalHeader();
        // Collects the captions in the order on screen: the loop runs over visual positions, and
        // logicalIndex translates each to its model column. A moved column is thus expected at its
        // new place and a hidden one not at all.
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int column = header->logicalIndex(visual); !header->isSectionHidden(column))
                captions << view->model()->headerData(column, Qt::Horizontal).toString();
        // These are positions among the visible captions, and so also column positions in the
        // exported sheet; they are not model columns.
        const int nameColumn = captions.indexOf(QStringLiteral("Name"));
        const int statusColumn = captions.indexOf(QStringLiteral("Status"));
        QVERIFY(nameColumn >= 0 && statusColumn >= 0);

        const QString xlsx = freshFile(QStringLiteral("view.xlsx"));
        saveTo(*form, xlsx);
        child<QAction>(*form, "acnExportViewXLSX")->trigger();
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: Export successfully completed.")});
        QVERIFY(!form->FbExport);
        // Prints the sheet as a JSON array of rows. Each cell becomes a string, an empty one "",
        // because toString on a JSON number would return an empty text.
        const QString cells = python(QStringLiteral("import openpyxl, sys, json\n"
                                                    "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                    "print(json.dumps([[('' if c is None else str(c)) for c in row] "
                                                    "for row in sheet.iter_rows(values_only=True)]))"),
                                     {xlsx});
        const QJsonArray rows = QJsonDocument::fromJson(cells.toUtf8()).array();
        // The error text of a failed script is not valid JSON and parses to an empty array, so the
        // check shows that text instead.
        QVERIFY2(!rows.isEmpty(), qPrintable(cells));
        QCOMPARE(rows.size(), view->model()->rowCount() + 1);
        QStringList firstRow;
        for (const QJsonValue &cell : rows.at(0).toArray())
            firstRow << cell.toString();
        QCOMPARE(firstRow, captions);
        const int row = rowOf(*form, FHave);
        // Row 0 of the sheet holds the captions, so the record in data set row n is at n + 1.
        QCOMPARE(rows.at(row + 1).toArray().at(nameColumn).toString(),
                 form->tabCollectionList.ValueAt(row, form->tabCollectionList.FieldIndex(QStringLiteral("NAME"))).toString());
        // The status column carries the names, not its marks.
        QCOMPARE(rows.at(row + 1).toArray().at(statusColumn).toString(), QStringLiteral("Have/ Wish"));

        const QString xml = freshFile(QStringLiteral("view.xml"));
        saveTo(*form, xml);
        child<QAction>(*form, "acnExportViewXML")->trigger();
        // With --noout xmllint prints nothing for a well-formed file, so an empty result means
        // success; a parse error gives the "<failed>" text.
        QCOMPARE(toolOutput(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml}), QString());
        QVERIFY(QFile(xml).size() > 0);

        // A cancelled dialog writes nothing and says nothing.
        prompt.shown.clear();
        saveTo(*form, QString());
        child<QAction>(*form, "acnExportViewHTML")->trigger();
        QVERIFY(prompt.shown.isEmpty());
    }

    void jpegPagesAreNumberedFromZeroAndAskBeforeOverwriting()
    {
        auto form = loadedForm();
        QCOMPARE(table(*form)->model()->rowCount(), 80);
        RecordingPrompt prompt;
        // Clears one number more than the three pages expected. An old Collection3.jpg would break
        // the check for a fourth page, and old pages would bring up questions about overwriting.
        for (int page = 0; page < 4; ++page)
            QFile::remove(QDir(FFolder).filePath(QStringLiteral("Collection%1.jpg").arg(page)));
        // The chosen name serves as a pattern: the page number goes in before the extension, so
        // Collection.jpg becomes Collection0.jpg, Collection1.jpg and Collection2.jpg.
        saveTo(*form, QDir(FFolder).filePath(QStringLiteral("Collection.jpg")));
        child<QAction>(*form, "acnExportViewJPG")->trigger();
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: Export successfully completed.")});
        for (int page = 0; page < 3; ++page) {
            const QString file = QDir(FFolder).filePath(QStringLiteral("Collection%1.jpg").arg(page));
            const QString identified = toolOutput(QStringLiteral("identify"), {QStringLiteral("-format"),
                                                                               QStringLiteral("%m %w %h"), file});
            QVERIFY2(identified.startsWith(QStringLiteral("JPEG ")), qPrintable(identified));
            // The parts are format, width and height; "JPEG 1200 800" would pass as landscape
            // because 1200 is greater than 800.
            const QStringList size = identified.split(QLatin1Char(' '));
            QVERIFY(size.at(1).toInt() > size.at(2).toInt());   // landscape
        }
        QVERIFY(!QFile::exists(QDir(FFolder).filePath(QStringLiteral("Collection3.jpg"))));

        // Existing pages: each is asked about; No keeps it.
        const QString first = QDir(FFolder).filePath(QStringLiteral("Collection0.jpg"));
        QFile marker(first);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        // Bytes that are no JPEG show at once whether the page was written again. Closing the file
        // puts them on disk before the export runs.
        marker.write("kept");
        marker.close();
        prompt.shown.clear();
        prompt.yesNoAnswer = false;
        child<QAction>(*form, "acnExportViewJPG")->trigger();
        // Three questions, one for each existing page: a No skips that page and does not end the
        // export.
        QCOMPARE(prompt.shown.filter(QStringLiteral("yesno: ")).size(), 3);
        QVERIFY(prompt.shown.first().contains(first));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("kept"));
    }

    void bulkStatusChangeReloadsTheRecordsOnceBeforeTheNextExport()
    {
        auto form = loadedForm();
        QTableView *view = table(*form);
        // The range names just the first cells of rows 0 to 2; the Rows flag widens it to whole
        // rows, giving three selected records.
        view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(2, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QTabWidget>(*form, "PC1")->setCurrentIndex(CollectionRightPane::KeywordsPage);
        auto *pane = child<QTreeWidget>(*form, "dbgStatus");
        QTRY_VERIFY(pane->topLevelItemCount() > 0);
        // The search goes through all levels of the tree, since findItems otherwise looks at the
        // top level alone. Exactly one hit makes sure the right entry is ticked.
        const QList<QTreeWidgetItem *> trade = pane->findItems(QStringLiteral("Trade"), Qt::MatchRecursive);
        QCOMPARE(trade.size(), 1);
        trade.first()->setCheckState(0, Qt::Checked);
        // The change leaves this flag set; the next export reloads the records because of it and
        // clears it.
        QTRY_VERIFY(form->FbExportRefreshMainDataSet);

        int opens = 0;
        const auto afterOpen = form->tabCollectionList.AfterOpen;
        // Wraps the handler that was there and still calls it, so the form goes on working as
        // before. It is put in after the status change, so the count starts with the exports.
        form->tabCollectionList.AfterOpen = [&opens, afterOpen](CachedDataSet &set) {
            ++opens;
            if (afterOpen)
                afterOpen(set);
        };
        RecordingPrompt prompt;
        saveTo(*form, freshFile(QStringLiteral("after.html")));
        child<QAction>(*form, "acnExportViewHTML")->trigger();
        QCOMPARE(opens, 1);
        QVERIFY(!form->FbExportRefreshMainDataSet);
        child<QAction>(*form, "acnExportViewHTML")->trigger();
        // The count stays at 1: with the flag cleared, the second export uses the records already
        // loaded.
        QCOMPARE(opens, 1);
    }

    void oneSelectedRecordIsHandedOverAndExportedAlone()
    {
        auto form = loadedForm();
        std::optional<TExportHandOver> handedOver;
        // Takes the place of the step that opens the text export and keeps what it is given. The
        // optional stays empty if the step is never reached, which the first check below reports.
        form->FExportSteps.OpenText = [&handedOver](const TExportHandOver &handOver) { handedOver = handOver; };
        clickRecord(*form, FHave);
        child<QAction>(*form, "acnExportDataToTXT")->trigger();
        QVERIFY(handedOver);
        QCOMPARE(handedOver->SelectedItems, 1);
        QCOMPARE(handedOver->ItemIds, QStringList{QString::number(FHave)});

        TExportRecordSource source(FDm->FDConnection1);
        // Feeds the handed-over condition and IDs to the record source, so the selection is proved
        // on rows read from the database and not just on the list of IDs.
        source.Open(ExportWhereClause(TExportRecordChoice::Selected, handedOver->Where, handedOver->ItemIds),
                    QString(), 1000, false);
        QList<QSqlRecord> page;
        QVERIFY(source.NextPage(page));
        QCOMPARE(page.size(), 1);
        QCOMPARE(page.first().value(QStringLiteral("ID")).toLongLong(), FHave);
    }

    void printoutsAreLandscapeForTablesAndPortraitForCards()
    {
        auto form = loadedForm();
        QList<QPair<bool, bool>> previews;   // cards, landscape
        // Notes the kind and orientation of each printout instead of showing it.
        form->FViewExportSteps.Outputs.Preview = [&previews](const TViewTexts &texts, bool landscape) {
            previews << qMakePair(texts.Cards, landscape);
        };
        child<QAction>(*form, "acnPrintCurrentView")->trigger();
        child<QAction>(*form, "acnGridViewCardDetailPicture")->trigger();
        child<QAction>(*form, "acnPrintCurrentView")->trigger();
        // The card view is still active here, yet the cumulative printout is expected as a
        // landscape table: the third pair is {false, true}.
        child<QAction>(*form, "acnPrintCurrentViewCumulative")->trigger();
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        const QList<QPair<bool, bool>> expected{{false, true}, {true, false}, {false, true}};
        QCOMPARE(previews, expected);
    }

    // The plain table prints the built-in statuses by their first letters;
    // the table with pictures prints their names.
    void thePlainTablePrintsStatusInitials()
    {
        auto form = loadedForm();
        QStringList printed;
        form->FViewExportSteps.Outputs.Preview = [this, &printed, &form](const TViewTexts &texts, bool) {
            // value() returns an empty text for a row or column that does not exist, so a missing
            // status column ends in a failed comparison and not in a crash.
            printed << texts.Rows.value(rowOf(*form, FHave)).value(texts.Captions.indexOf(QStringLiteral("Status")));
        };
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        child<QAction>(*form, "acnPrintCurrentView")->trigger();
        child<QAction>(*form, "acnGridViewDetailPicture")->trigger();
        child<QAction>(*form, "acnPrintCurrentView")->trigger();
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        QCOMPARE(printed, (QStringList{QStringLiteral("H/ W"), QStringLiteral("Have/ Wish")}));
    }

    void saveImageWritesThePictureBytesUnderItsName()
    {
        auto form = loadedForm();
        RecordingPrompt prompt;
        clickRecord(*form, FPictured);
        // The number read next belongs to the current record, so the move to the clicked one has
        // to be complete first.
        QTRY_COMPARE(form->tabCollectionList.Value(QStringLiteral("ID")).toLongLong(), FPictured);
        const QString number = form->tabCollectionList.Value(QStringLiteral("INDEX_AUTO_SHOW")).toString();
        auto *saver = form->findChild<CollectionSaveImageActions *>();
        QVERIFY(saver);
        QStringList presets;
        QString chosen = QDir(FFolder).filePath(QStringLiteral("main.png"));
        // The path is captured by reference, so assigning to chosen later changes the answer
        // without a new callback.
        saver->AskSaveFileName = [&presets, &chosen](const QString &, const QString &preset) {
            presets << preset;
            return chosen;
        };
        child<QAction>(*form, "acnExportImageMain")->trigger();
        // The name chosen was main.png, but the file is expected as main.jpg. Its content must
        // equal the stored PNG bytes: the picture is written as it is, not converted.
        QFile main(QDir(FFolder).filePath(QStringLiteral("main.jpg")));
        QVERIFY(main.open(QIODevice::ReadOnly));
        QCOMPARE(main.readAll(), pngBytes(Qt::red));

        auto *pc1 = child<QTabWidget>(*form, "PC1");
        QTest::mouseClick(pc1->tabBar(), Qt::LeftButton, {}, pc1->tabBar()->tabRect(CollectionRightPane::ImagesPage).center());
        auto *list = child<QListWidget>(*form, "dbgImages");
        QTRY_COMPARE(list->count(), 3);
        auto *menu = child<QMenu>(*form, "popExportImageAdditional");
        // The entry is switched on or off when the menu is about to show. Sending the signal by
        // hand does this without opening a popup.
        emit menu->aboutToShow();
        QVERIFY(child<QAction>(*form, "acnExportImageAdditional")->isEnabled());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(list->currentRow(), 2);
        chosen = QDir(FFolder).filePath(QStringLiteral("third"));
        child<QAction>(*form, "acnExportImageAdditional")->trigger();
        // The further picture is numbered from 1: list row 2 gives the suffix _3, while the main
        // picture has none.
        const QStringList expected{QStringLiteral("Image_%1.jpg").arg(number), QStringLiteral("Image_%1_3.jpg").arg(number)};
        QCOMPARE(presets, expected);
        QFile third(QDir(FFolder).filePath(QStringLiteral("third.jpg")));
        QVERIFY(third.open(QIODevice::ReadOnly));
        QCOMPARE(third.readAll(), pngBytes(Qt::yellow));
        QVERIFY(prompt.shown.isEmpty());

        // Without further pictures the entry is off.
        clickRecord(*form, FHave);
        QTRY_COMPARE(list->count(), 0);
        emit menu->aboutToShow();
        QVERIFY(!child<QAction>(*form, "acnExportImageAdditional")->isEnabled());
    }

    // Spreadsheet cells are numbers and dates with the view's formats; a
    // year is a plain whole number in every format; a name typed without
    // its extension gets the chosen type's.
    void spreadsheetHoldsNumbersAndYearsPlain()
    {
        TFDConnection &db = FDm->FDConnection1;
        // A year above 999 is needed here, as a thousands separator would turn 1845 into 1,845.
        db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET ISSUED_YEAR = 1845, "
                                  "RECORD_ADDED = '2024-05-06 10:30:00' WHERE ID = ?"), {FHave});
        db.ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION_QUANTITES (UNIQUE_GUID, COL_ID, QUANTITY_HAVE, VALUE_CATALOG, "
                                  "LETTER, SYNC) VALUES (?, ?, 1, 300.5, 0, 1)"),
                   {QUuid::createUuid().toString().toUpper(), FHave});
        Settings.UserExportsPath = TestPaths::freshFolder(QStringLiteral("exports")) + QLatin1Char('/');
        auto form = loadedForm();
        RecordingPrompt prompt;
        QStringList presets;
        saveTo(*form, QDir(FFolder).filePath(QStringLiteral("typed")), &presets);
        // The name is typed without an extension, so the file to clear away is the one that has it
        // added.
        QFile::remove(QDir(FFolder).filePath(QStringLiteral("typed.xlsx")));
        child<QAction>(*form, "acnExportViewXLSX")->trigger();
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: Export successfully completed.")});
        // For a spreadsheet just the exports folder is proposed, with no file name; the HTML
        // export further down proposes index.html in it.
        QCOMPARE(presets, QStringList{Settings.UserExportsPath});
        const QString xlsx = QDir(FFolder).filePath(QStringLiteral("typed.xlsx"));
        QVERIFY(QFile::exists(xlsx));
        // openpyxl counts rows from 1 and row 1 holds the captions, so data set row 0 is sheet row
        // 2.
        const int row = rowOf(*form, FHave) + 2;
        // Prints a line per column with its caption, Python type, number format and value. Finding
        // the columns by caption keeps the check independent of their order.
        const QString cells = python(QStringLiteral("import openpyxl, sys\n"
                                                    "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                    "names = [c.value for c in sheet[1]]\n"
                                                    "for name in ('Name', 'Year', 'Have', 'Catalog Value', 'Added'):\n"
                                                    "  c = sheet.cell(int(sys.argv[2]), names.index(name) + 1)\n"
                                                    "  print(name, type(c.value).__name__, c.number_format,"
                                                    " c.value if name != 'Name' else '')"),
                                     {xlsx, QString::number(row)});
        const QStringList lines = cells.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5);
        // The value of the name is left out, but print still puts a space before the empty text,
        // hence the space at the end.
        QCOMPARE(lines.at(0), QStringLiteral("Name str General "));
        QCOMPARE(lines.at(1), QStringLiteral("Year int 0 1845"));
        QCOMPARE(lines.at(2), QStringLiteral("Have int #,##0;\"-\"#,##0 1"));
        QCOMPARE(lines.at(3), QStringLiteral("Catalog Value float #,##0.00##;\"-\"#,##0.00## 300.5"));
        // Just the type and the value are fixed; the date format between them is left open.
        QVERIFY2(lines.at(4).startsWith(QLatin1String("Added datetime "))
                     && lines.at(4).endsWith(QLatin1String(" 2024-05-06 10:30:00")),
                 qPrintable(lines.at(4)));

        const QString html = freshFile(QStringLiteral("index.html"));
        saveTo(*form, html, &presets);
        child<QAction>(*form, "acnExportViewHTML")->trigger();
        QCOMPARE(presets.last(), Settings.UserExportsPath + QStringLiteral("index.html"));
        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        // The angle brackets make sure that the year is the whole text of an element and not part
        // of a longer number.
        QVERIFY(text.contains(">1845<"));
        QVERIFY(!text.contains("1,845"));
    }
};

QTEST_MAIN(TestViewExports)
#include "tst_viewexports.moc"
