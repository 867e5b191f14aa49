// The browser's pictures shown larger, on a real database made with the
// sample records: a click on the record's picture, a double click on a
// record of its linked series, and the catalogue's further pictures marked
// blue among the user's own.
#include "collection/ui/FormVorelCollection.h"
#include "collection/ui/PictureWindow.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Opens the collection form on a sample database and checks which picture each mouse gesture
// shows, and which cards in the picture list are blue. initTestCase prepares two records of one
// series, red and green, and adds two further pictures to the red one. Each test then gets a fresh
// form standing on the red record from formOnRecord, makes its gesture and takes the opened window
// from shownWindow. Title and pixel colour tell which record is shown.
class TestPictureGestures : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMTarnel> FStyles;
    // Created after FStyles and released before it in cleanupTestCase.
    std::unique_ptr<TDMVorelon> FDm;
    qint64 FRecord = 0;   // red picture, a catalogue picture and an own one
    qint64 FSibling = 0;  // of the same series, green picture

    template <typename T>
    static T *child(const QObject &form, const char *name)
    {
        T *found = form.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // PNG keeps colours exactly, so the tests can compare a pixel with the fill colour for
    // equality.
    static QByteArray png(Qt::GlobalColor colour)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    // Switches to the detail grid, clicks the row of FRecord and returns once the data set has
    // moved to it. The tests rely on this, since the picture, the series and the further pictures
    // belong to the current record.
    std::unique_ptr<TfrmVorelCollection> formOnRecord()
    {
        auto form = std::make_unique<TfrmVorelCollection>(FDm->FDConnection1);
        form->resize(1200, 800);
        form->show();
        QApplication::setActiveWindow(form.get());
        child<QAction>(*form, "acnGridViewDetail")->trigger();
        auto *view = child<QTableView>(*form, "tvListDetails");
        // The QTRY macros contain a plain return, which a function with a return value can't hold;
        // the small lambda takes it instead. A failure is still recorded, but only the lambda is
        // left.
        [&] { QTRY_VERIFY(view->model()->rowCount() > 1); }();
        CachedDataSet &rows = form->tabCollectionList;
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (rows.ValueAt(row, rows.FieldIndex(QStringLiteral("ID"))).toLongLong() == FRecord) {
                const QModelIndex index = view->model()->index(row, rows.FieldIndex(QStringLiteral("NAME")));
                // A row outside the visible part has a rectangle beyond the viewport, and a click
                // there would miss it.
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            }
        [&] { QTRY_COMPARE(rows.Value(QStringLiteral("ID")).toLongLong(), FRecord); }();
        return form;
    }

    static void clickTab(QTabWidget *tabs, int index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }

    // The one picture window the gesture opened.
    static std::unique_ptr<TfrmVorelDlgPicture> shownWindow(const QWidget &form)
    {
        const QList<TfrmVorelDlgPicture *> windows = form.findChildren<TfrmVorelDlgPicture *>();
        // None and more than one both give null, so a check for null before the gesture and for a
        // window after it covers exactly one opening.
        if (windows.size() != 1)
            return nullptr;
        // The window is still a child of the form. Deleting it through this pointer removes it
        // from its parent, so the form doesn't delete it again; callers declare it after the form,
        // so it goes first.
        return std::unique_ptr<TfrmVorelDlgPicture>(windows.first());
    }

    // Builds the expected window title from the database: the name, two spaces and the year in
    // brackets. Missing values become empty text, so a record without a year would end in "()".
    QString nameYear(qint64 id)
    {
        return FDm->FDConnection1
            .ExecSQLScalar(QStringLiteral("SELECT COALESCE(NAME, '') || '  (' || COALESCE(CAST(ISSUED_YEAR AS VARCHAR(4)), '') "
                                          "|| ')' FROM VRL_COLLECTION WHERE ID = ?"),
                           {id})
            .toString();
    }

private slots:
    void initTestCase()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        Settings.IniGeneralUserSettings = folder + QStringLiteral("/General.ini");
        // Nothing here may reach a web service: the stored pictures show.
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        Settings.AlwaysShowHighQualityImages = true;
        // formOnRecord searches only the rows that are loaded, so the page has to be large enough
        // to hold the record.
        Settings.PageSize = 1000;
        FStyles = std::make_unique<TDMTarnel>(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        TFDConnection &db = FDm->FDConnection1;
        // The smallest and the largest ID stand for two different records, so the sample data
        // needs at least two.
        FRecord = db.ExecSQLScalar(QStringLiteral("SELECT MIN(ID) FROM VRL_COLLECTION")).toLongLong();
        FSibling = db.ExecSQLScalar(QStringLiteral("SELECT MAX(ID) FROM VRL_COLLECTION")).toLongLong();
        // Both records get this country and the same series name, which makes them the two rows
        // expected in the linked series grid.
        const QVariant country = db.ExecSQLScalar(QStringLiteral("SELECT FIRST 1 ID FROM VRL_COUNTRY"));
        // Denominations order the series: the record first, its sibling second.
        for (const auto &[id, picture, denomination] :
             {std::tuple{FRecord, png(Qt::red), "1"}, std::tuple{FSibling, png(Qt::green), "2"}})
            db.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SERIES = 'Qqpictures', COU_ID = ?, DENOMINATION = ?, IMAGE = ? "
                                      "WHERE ID = ?"),
                       {country, QString::fromLatin1(denomination), picture, id});
        // Clears the sample's further pictures, so that the list of FRecord holds just the two
        // added next.
        db.ExecSQL(QStringLiteral("DELETE FROM VRL_IMAGE"));
        // The catalogue picture is inserted first but gets POS 1 + 1 = 2, the user's own gets 1 +
        // 0 = 1. The order of insertion is thus the reverse of the order by POS, and a list in
        // insertion order would fail the colour test.
        for (int catalogue : {1, 0})
            db.ExecSQL(QStringLiteral("INSERT INTO VRL_IMAGE (COL_ID, POS, NAME, IMAGE, COLNECT_ADD) VALUES (?, ?, 'extra', ?, ?)"),
                       {FRecord, 1 + catalogue, png(Qt::yellow), catalogue});
    }

    // The pattern matches any message that doesn't start with the excepted text, so every other
    // warning fails the test.
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void cleanupTestCase()
    {
        FDm.reset();
        FStyles.reset();
    }

    void aClickOnTheRecordsPictureShowsItLarger()
    {
        auto form = formOnRecord();
        auto *picture = child<QLabel>(*form, "dbeImage");
        // Until the stored picture is in the label, a click would land on the placeholder.
        QTRY_VERIFY(!picture->property("placeholder").toBool());
        QVERIFY(!shownWindow(*form));
        QTest::mouseClick(picture, Qt::LeftButton);
        const auto window = shownWindow(*form);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), nameYear(FRecord));
        QCOMPARE(window->Picture().pixelColor(0, 0), QColor(Qt::red));
    }

    void aDoubleClickOnTheLinkedSeriesShowsThatRecordsPicture()
    {
        auto form = formOnRecord();
        clickTab(child<QTabWidget>(*form, "PC2"), 0);
        auto *grid = child<QTableView>(*form, "dbgSeries");
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        // Row 1 is the sibling, as its denomination is 2. The column is taken from the view at 5
        // pixels from the left, because a fixed column number could be a hidden one with an empty
        // rectangle.
        const QRect second = grid->visualRect(grid->model()->index(1, grid->columnAt(5)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, second.center());
        const auto window = shownWindow(*form);
        QVERIFY(window);
        // The form still stands on the red record, so the green picture and the sibling's title
        // show that the window follows the row clicked, not the current record.
        QCOMPARE(window->windowTitle(), nameYear(FSibling));
        QCOMPARE(window->Picture().pixelColor(0, 0), QColor(Qt::green));
    }

    void catalogueFurtherPicturesAreBlue()
    {
        auto form = formOnRecord();
        clickTab(child<QTabWidget>(*form, "PC1"), 2);
        auto *images = child<QListWidget>(*form, "dbgImages");
        QTRY_COMPARE(images->count(), 2);
        // A selected or current item is painted with its own highlight, which would hide the
        // card's colour.
        images->clearSelection();
        images->setCurrentItem(nullptr);
        const QColor blue(0x4F, 0xAE, 0xDF);
        const auto colourAt = [images](int row) {
            // The view lays its items out late.
            const QRect card = images->visualItemRect(images->item(row));
            // Samples one pixel in from the left edge and one above the bottom edge. The rectangle
            // is read on each call, so every retry of QTRY_COMPARE uses the layout of that moment.
            return images->viewport()->grab().toImage().pixelColor(card.left() + 1, card.bottom() - 1);
        };
        // Pictures by POS: the user's own first, the catalogue's second.
        QTRY_COMPARE(colourAt(1), blue);
        // Needs no waiting: the comparison above has succeeded, so the cards are laid out and
        // painted.
        QVERIFY(colourAt(0) != blue);
    }
};

QTEST_MAIN(TestPictureGestures)
#include "tst_picturegestures.moc"
