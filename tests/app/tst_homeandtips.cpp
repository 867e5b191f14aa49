/*
 * Runs the home page, the starting tips and the about dialog as real widgets and checks what their
 * labels, lists and buttons show. The home page reads a temporary Firebird database that is filled
 * once and shared by the test functions, through one connection and a set of host callbacks. Rows
 * added by one function stay for the next, so the declaration order, which Qt Test follows,
 * matters. The two dialogs need no database.
 */
#include "app/ui/FormVorelDlgAbout.h"
#include "app/ui/FormVorelDlgFirstStart.h"
#include "app/ui/FormVorelHome.h"
#include "database/FDConnection.h"
#include "framework/SilTranslator.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace FirebirdTestDb;

namespace {

QByteArray smallPng()
{
    // QImage leaves new pixels uninitialised, so the fill gives the picture defined content.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}

// The first home test expects ID 31 on top of the list, so it must run before the long-name test
// adds ID 40.
class TestHomeAndTips : public QObject {
    Q_OBJECT

    QString FPath;
    std::unique_ptr<TFDConnection> FConnection;
    QStringList FAsked;

    void insertRecord(int id, const QVariant &name, const QVariant &year, bool picture)
    {
        // A record without a picture gets a null typed as a byte array, so the parameter still
        // matches the BLOB column. The unique number follows the ID: 7 gives "U7".
        FConnection->ExecSQL(QStringLiteral("INSERT INTO VRL_COLLECTION (ID, NAME, ISSUED_YEAR, IMAGE, UNIQUE_NUMBER, "
                                            "STAMP_IMPORT_TYPE) VALUES (?, ?, ?, ?, ?, 1)"),
                             {id, name, year, picture ? QVariant(smallPng()) : QVariant(QMetaType(QMetaType::QByteArray)),
                              QStringLiteral("U%1").arg(id)});
    }

    THomeHost host()
    {
        THomeHost h;
        h.AskCollection = [this](const QString &action) { FAsked << action; };
        h.DatabaseName = [] { return QStringLiteral("home.fdb"); };
        // absolutePath() returns no trailing slash for a folder, so one is added.
        h.DatabasePath = [this] { return QFileInfo(FPath).absolutePath() + QLatin1Char('/'); };
        // An invalid QVariant stands for no backup at all; the home page shows it as "Never".
        h.LastBackup = [] { return QVariant(); };
        return h;
    }

private slots:
    void initTestCase()
    {
        FPath = createTempDatabase(
            QStringLiteral("home"),
            QStringLiteral("CREATE TABLE VRL_COLLECTION (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(200),"
                           " ISSUED_YEAR SMALLINT, IMAGE BLOB SUB_TYPE 0, UNIQUE_NUMBER VARCHAR(50),"
                           " STAMP_IMPORT_TYPE SMALLINT);\n"
                           "CREATE DESCENDING INDEX IDX_HOME_ID ON VRL_COLLECTION (ID);\n"
                           "CREATE TABLE VRL_STATISTICS (ID INTEGER NOT NULL PRIMARY KEY, REC_COUNT BIGINT,"
                           " COUNTRY_COUNT INTEGER);\n"
                           "INSERT INTO VRL_STATISTICS VALUES (1, 1250, 37);\n"));
        QVERIFY(!FPath.isEmpty());
        FConnection = std::make_unique<TFDConnection>(QStringLiteral("home"));
        FConnection->SetDatabase(FPath);
        FConnection->Open();
        // Years run from 1991 for ID 1 to 2020 for ID 30. ID 29 alone has no picture, placed near
        // the top so that its absence from the list shows.
        for (int id = 1; id <= 30; ++id)
            insertRecord(id, QStringLiteral("Stamp %1").arg(id), 1990 + id, id != 29);
        // The highest ID with a null year: it must come first and show empty parentheses.
        insertRecord(31, QStringLiteral("Yearless"), QVariant(QMetaType(QMetaType::Int)), true);
    }
    void cleanupTestCase() { FConnection.reset(); }
    void init() { failOnAnyWarning(); }

    void homeShowsNewestPicturesAndReloadsOnceAfterAnAddition()
    {
        TfrmVorelHome home(*FConnection, host());
        home.show();
        QTRY_COMPARE(home.FLatestLoads, 1);
        auto *list = home.findChild<QListWidget *>(QStringLiteral("dbgList"));
        // 30 of the 31 records have a picture, so 25 shows that the list is capped.
        QCOMPARE(list->count(), 25);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Yearless  ()"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Stamp 30  (2020)"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Stamp 28  (2018)")); // 29 has no picture
        QCOMPARE(home.findChild<QLabel *>(QStringLiteral("labLastBackup"))->text(), QStringLiteral("Never"));
        auto *count = home.findChild<QLabel *>(QStringLiteral("labStatiscticsRecordCount"));
        // Both numbers come from the VRL_STATISTICS row, not from counting the 31 records.
        QCOMPARE(count->text(), QStringLiteral("1250 Records from 37 Countries"));
        // One text holds both counts, so a language puts them where its grammar wants.
        SilTranslator german;
        QString error;
        // The section number 10 is the language ID activated below, and the key joins the form's
        // class name and the English text.
        QVERIFY2(german.loadData("[10 German]\nTfrmVorelHome|%1 Records from %2 Countries=%1 Datensätze aus %2 Ländern\n",
                                 &error),
                 qPrintable(error));
        german.setActiveLanguage(10);
        // Handles pending events first, so that a language change delivered as an event has
        // reached the label.
        QCoreApplication::processEvents();
        QCOMPARE(count->text(), QStringLiteral("1250 Datensätze aus 37 Ländern"));
        german.setActiveLanguage(SilTranslator::EnglishLanguage);
        QCoreApplication::processEvents();
        QCOMPARE(count->text(), QStringLiteral("1250 Records from 37 Countries"));
        QCOMPARE(home.findChild<QLabel *>(QStringLiteral("labDatabaseName"))->text(), QStringLiteral("home.fdb"));

        // Nothing was added, so activation must not reload. The fixed wait gives an unwanted load
        // time to happen; QTRY_COMPARE would pass at once on the old count.
        home.FormActivate(false);
        QTest::qWait(20);
        QCOMPARE(home.FLatestLoads, 1);
        insertRecord(32, QStringLiteral("Added"), 2024, true);
        home.FormActivate(false);
        QTRY_COMPARE(home.FLatestLoads, 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Added  (2024)"));
        home.FormActivate(false);
        QTest::qWait(20);
        QCOMPARE(home.FLatestLoads, 2);
        // Passing true reloads even though no record was added since the last load.
        home.FormActivate(true);
        QTRY_COMPARE(home.FLatestLoads, 3);

        QTest::mouseClick(home.findChild<QLabel *>(QStringLiteral("labCollectionAddSingel")), Qt::LeftButton);
        QCOMPARE(FAsked, QStringList{QStringLiteral("acnAddSingle")});
    }

    // A long name widens the pane of the newest records instead of being cut.
    void newestRecordsPaneFitsALongName()
    {
        // ID 40 is above every earlier ID, so this record is on top whether or not the previous
        // test added ID 32.
        insertRecord(40, QStringLiteral("Definitive Issue: Castles and Palaces of the Old Kingdom"), 1999, true);
        TfrmVorelHome home(*FConnection, host());
        home.resize(1400, 700);
        home.show();
        QTRY_VERIFY(home.FLatestLoads >= 1);
        auto *list = home.findChild<QListWidget *>(QStringLiteral("dbgList"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Definitive Issue: Castles and Palaces of the Old Kingdom  (1999)"));
        // The size hint is the width the widest text needs. The check is retried because the
        // layout may settle after the load; on failure both widths are printed.
        QTRY_VERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0),
                     qPrintable(QStringLiteral("%1 < %2").arg(list->viewport()->width()).arg(list->sizeHintForColumn(0))));
    }

    void tipsPagesBackAndNext()
    {
        TfrmVorelDlgFirstStart tips;
        auto *back = tips.findChild<QPushButton *>(QStringLiteral("btnBack"));
        auto *next = tips.findChild<QPushButton *>(QStringLiteral("btnNext"));
        auto *pages = tips.findChild<QStackedWidget *>(QStringLiteral("PC1"));
        QCOMPARE(tips.windowTitle(), QStringLiteral("Welcome to Vorelia 2023"));
        QVERIFY(!back->isEnabled() && next->isEnabled());
        // Must come before the first picture check, since isVisible() is false while the window is
        // hidden.
        tips.show();
        // Each page shows its picture of the program's window, whole.
        const auto pictureShown = [&tips, pages] {
            // Picture names count from 1 and page indexes from 0: index 7 looks for imgTip8.
            const int page = pages->currentIndex() + 1;
            auto *picture = tips.findChild<QLabel *>(QStringLiteral("imgTip%1").arg(page));
            QVERIFY2(picture && !picture->pixmap().isNull() && picture->isVisible(), qPrintable(QString::number(page)));
            QVERIFY(picture->width() >= picture->pixmap().width() && picture->height() >= picture->pixmap().height());
        };
        pictureShown();
        // The screenshot is optional, but once the variable is set a failed save fails the test.
        if (const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(tips.grab().save(QDir(shots).filePath(QStringLiteral("starting-tips.png"))));
        // Seven clicks lead from index 0 to index 7, the last page, where Next is disabled.
        for (int i = 0; i < 7; ++i) {
            QTest::mouseClick(next, Qt::LeftButton);
            pictureShown();
        }
        QCOMPARE(pages->currentIndex(), 7);
        QVERIFY(back->isEnabled() && !next->isEnabled());
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!back->isEnabled() && next->isEnabled());
    }

    void aboutNamesTheVersion()
    {
        // Set before the dialog is built, because the labels are read straight after construction.
        Settings.AppVersionShow = QStringLiteral("2023 ver. 7.2");
        TfrmVorelDlgAbout about;
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labVersion2"))->text(),
                 QStringLiteral("Vorelia 2023 ver. 7.2"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("labAboutApp"))->text(), QStringLiteral("Vorelia 2023"));
    }
};

// The class has Q_OBJECT in a source file, so its generated moc code is included after it.
QTEST_MAIN(TestHomeAndTips)
#include "tst_homeandtips.moc"
