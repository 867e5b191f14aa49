// The picture window: its rules, and the window itself against the fake web API.
#include "collection/PictureDialogPlacement.h"
#include "collection/PictureSaveName.h"
#include "collection/PictureWebFetch.h"
#include "collection/ui/PictureWindow.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FakeWebApi.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Tests the placement, file name and web path rules as plain functions, then the picture window
// itself against a fake local web server. Server and owner widget live for the whole run; init
// resets the address, the stored height and the request log, and cleanup closes a window left
// open. The show helper opens a window as a child of the owner, and closeByFocus ends it by
// activating the owner. Solid JPEGs made here serve as stored and web pictures, told apart by
// their size.
QByteArray jpegBytes(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Deliberately different from WebSize. JPEG may shift colours slightly, but the size is exact: 40
// by 30 means the stored picture is showing, 60 by 50 the one from the web.
const QSize StoredSize(40, 30);
// The frame is added when the window first shows, after it was centred.
constexpr int FrameSlack = 8;
const QSize WebSize(60, 50);
// Asked before the picture itself; the fake server answers "1" to it for the whole run.
const QString ConnectionPath = QStringLiteral("/Common/IsInternetConnection.php");
const QString StampPath = QStringLiteral("/VAPI/VAPIStampReturnImageHQ.php");
const QString ProductPath = QStringLiteral("/VAPI/VAPIPhilatelicProductReturnImageHQ.php");

// The image format of a file as ImageMagick reads it.
QString identifiedFormat(const QString &path)
{
    QProcess identify;
    // Runs the external identify program, which must be on the search path. If it is missing or
    // takes longer than 20 seconds the result is an empty text, and the caller's comparison fails.
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m"), path});
    identify.waitForFinished(20000);
    return QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
}

}

class TestPictureWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> FFake;
    // Parent of the picture windows. It places them, finds them again through findChild, and takes
    // the focus when one has to close.
    std::unique_ptr<QWidget> FOwner;
    QByteArray FStored = jpegBytes(StoredSize, Qt::red);

    // Gives null when no window is open, as the window is deleted on closing. Finding it this way
    // relies on at most one being open at a time.
    TfrmVorelDlgPicture *openWindow() const { return FOwner->findChild<TfrmVorelDlgPicture *>(); }

    // Opens the window and waits until it has shown and is active.
    TfrmVorelDlgPicture *show(const QVariant &stored, const QString &number, bool additional, int importType)
    {
        // ShowPicture hands back no window here, so it is looked up through the owner. Callers
        // check the result for null before using it.
        ShowPicture(stored, QStringLiteral("Penny Black (1840)"), FOwner.get(), number, additional, importType);
        TfrmVorelDlgPicture *window = openWindow();
        if (window && !QTest::qWaitForWindowActive(window))
            qWarning("picture window not active");
        return window;
    }

    // Moves the focus away, which closes the window.
    void closeByFocus()
    {
        // QPointer turns null when the window is deleted, which takes a turn of the event loop,
        // hence the wait. A failed wait leaves only this method, not the test that called it.
        QPointer<TfrmVorelDlgPicture> window = openWindow();
        FOwner->activateWindow();
        QTRY_VERIFY(!window);
    }

private slots:
    void initTestCase()
    {
        FFake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(FFake->start());
        FFake->setTextReply(ConnectionPath, QStringLiteral("1"));
        FOwner = std::make_unique<QWidget>();
        FOwner->setGeometry(100, 80, 500, 400);
        FOwner->show();
        // Later tests move the activation between this widget and the picture window, so it is
        // shown and active before the first of them starts.
        QVERIFY(QTest::qWaitForWindowActive(FOwner.get()));
    }

    void cleanupTestCase()
    {
        // Goes before the server, taking any window still open with it.
        FOwner.reset();
        FFake.reset();
    }

    void init()
    {
        failOnAnyWarning();
        // Set again each time because the dead port row points it elsewhere.
        Settings.WebServiceBaseUrl = FFake->baseUrl();
        // Height 0 stands for "never placed". Closing a window stores its place, so without this a
        // test would open where the one before it ended.
        Settings.PictureDialogPositionHeight = 0;
        FFake->clearLog();
    }

    // Runs after failed tests as well, so a window left open can't be mistaken for the next test's
    // own.
    void cleanup()
    {
        if (openWindow())
            closeByFocus();
    }

    void storedPlaceWhenItFits_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("fits") << QRect(100, 50, 400, 300) << true;
        // The edge itself still fits: 1648 + 400 = 2048, the full width. In the next rows 1800 +
        // 400 = 2200 exceeds 2048, and 1000 + 300 = 1300 exceeds the height of 1152.
        QTest::newRow("right edge exactly") << QRect(1648, 0, 400, 300) << true;
        QTest::newRow("past the right edge") << QRect(1800, 0, 400, 300) << false;
        QTest::newRow("past the bottom") << QRect(0, 1000, 400, 300) << false;
        QTest::newRow("never placed") << QRect(100, 50, 400, 0) << false;
        QTest::newRow("negative height") << QRect(100, 50, 400, -5) << false;
    }

    void storedPlaceWhenItFits()
    {
        QFETCH(QRect, stored);
        QFETCH(bool, kept);
        const auto place =
            StoredPictureDialogPlace(stored.left(), stored.top(), stored.width(), stored.height(), QSize(2048, 1152));
        QCOMPARE(place.has_value(), kept);
        if (kept)
            QCOMPARE(*place, stored);
    }

    void saveNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("other extension") << "/d/Stamp.PNG" << "/d/Stamp.jpg";
        QTest::newRow("no extension") << "/d/Stamp" << "/d/Stamp.jpg";
        // The extension's text is replaced wherever it occurs in the file name, not just at its
        // end.
        QTest::newRow("every occurrence") << "/d/a.png.png" << "/d/a.jpg.jpg";
        QTest::newRow("jpg stays") << "/d/Stamp.jpg" << "/d/Stamp.jpg";
        QTest::newRow("JPG is another text") << "/d/Stamp.JPG" << "/d/Stamp.jpg";
        // Only the file name counts. "Stamp" has no extension, so .jpg is appended and the ".png"
        // in the folder name stays.
        QTest::newRow("dotted folder") << "/d.png/Stamp" << "/d.png/Stamp.jpg";
    }

    void saveNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(PictureSaveFileName(chosen), written);
    }

    void webPath_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("additional");
        QTest::addColumn<int>("importType");
        QTest::addColumn<QString>("path");
        QTest::newRow("stamp") << "1234" << false << 0 << StampPath + "?p1=1234";
        // Spaces around the number are dropped, import type 1 selects the product path, and an
        // additional picture adds p2=A.
        QTest::newRow("product, additional") << " 77 " << true << 1 << ProductPath + "?p1=77&p2=A";
        QTest::newRow("other type is a stamp") << "5" << false << 3 << StampPath + "?p1=5";
        // An empty path means that there is nothing to ask the server for.
        QTest::newRow("no number") << "  " << false << 0 << "";
        // The & and = are percent-encoded, so they stay inside p1 and can't add a second
        // parameter.
        QTest::newRow("query text stays one value") << "1&p2=A" << false << 0 << StampPath + "?p1=1%26p2%3DA";
    }

    void webPath()
    {
        QFETCH(QString, number);
        QFETCH(bool, additional);
        QFETCH(int, importType);
        QFETCH(QString, path);
        QCOMPARE(HighQualityPicturePath(number, additional, importType), path);
    }

    void showsTheWebPictureWithoutCredentials_data()
    {
        QTest::addColumn<bool>("additional");
        QTest::addColumn<int>("importType");
        QTest::addColumn<QString>("target");
        QTest::newRow("product") << false << 1 << ProductPath + "?p1=4711";
        QTest::newRow("additional stamp picture") << true << 0 << StampPath + "?p1=4711&p2=A";
    }

    void showsTheWebPictureWithoutCredentials()
    {
        QFETCH(bool, additional);
        QFETCH(int, importType);
        QFETCH(QString, target);
        // The reply is registered under the path with its query, so a request with other
        // parameters would not get this picture.
        FFake->setBytesReply(target, jpegBytes(WebSize, Qt::blue), QStringLiteral("image/jpeg"));
        TfrmVorelDlgPicture *window = show(FStored, QStringLiteral("4711"), additional, importType);
        QVERIFY(window);
        QCOMPARE(window->Picture().size(), WebSize);
        QVERIFY(!window->labLoading->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Penny Black (1840)"));
        const QList<FakeRequest> requests = FFake->requests();
        // Exactly two requests, in order: the connection check, then the picture.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, ConnectionPath);
        QCOMPARE(requests.at(1).target, target);
        for (const FakeRequest &request : requests)
            QCOMPARE(request.credentialHeaders, QStringList());
        // The fake server is shared, so the reply is taken away again for the tests that follow.
        FFake->removeReply(target);
    }

    void storedPictureWithoutNumberAsksNothing()
    {
        TfrmVorelDlgPicture *window = show(FStored, QStringLiteral(" "), false, 0);
        QVERIFY(window);
        QCOMPARE(window->Picture().size(), StoredSize);
        // A number of spaces counts as none, and then not even the connection check is sent.
        QCOMPARE(FFake->requests().size(), 0);
    }

    void failuresFallBackSilently_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("garbage bytes") << "garbage";
        QTest::newRow("not found") << "404";
        QTest::newRow("server error") << "500";
        QTest::newRow("dead port") << "dead";
    }

    void failuresFallBackSilently()
    {
        QFETCH(QString, failure);
        const QString target = StampPath + QStringLiteral("?p1=9");
        // The 404 row sets no reply at all. The garbage row answers successfully with bytes that
        // are no image, so it tests the decoding and not the transfer.
        if (failure == u"garbage")
            FFake->setBytesReply(target, QByteArray(200, '\x5a'), QStringLiteral("image/jpeg"));
        else if (failure == u"500")
            FFake->setTextReply(target, QStringLiteral("oops"), 500);
        QTcpServer closed;
        if (failure == u"dead") {
            // Listening briefly makes the system pick a free port. After the close nothing listens
            // there, so the connection is refused.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
            closed.close();
        }
        RecordingPrompt prompt;
        TfrmVorelDlgPicture *window = show(FStored, QStringLiteral("9"), false, 0);
        QVERIFY(window);
        QCOMPARE(window->Picture().size(), StoredSize);
        QVERIFY(!window->labLoading->isVisible());
        // The stored picture takes over without a message to the user.
        QCOMPARE(prompt.shown, QStringList());
        FFake->removeReply(target);
    }

    void unreadableStoredPictureLeavesTheWindowEmpty()
    {
        RecordingPrompt prompt;
        // These bytes are no image and the empty number rules out the web, so there is no picture
        // to fall back on. The window still opens, and without an error.
        TfrmVorelDlgPicture *window = show(QByteArray(100, 'x'), QString(), false, 0);
        QVERIFY(window);
        QVERIFY(window->Picture().isNull());
        QVERIFY(!window->labLoading->isVisible());
        QCOMPARE(prompt.shown, QStringList());
    }

    void placement()
    {
        // Never placed: centred on the owner.
        TfrmVorelDlgPicture *window = show(FStored, QString(), false, 0);
        QVERIFY(window);
        // Adds the horizontal and vertical distance of the two centres: 3 and 4 pixels give 7,
        // which is within the slack of 8.
        QVERIFY((window->frameGeometry().center() - FOwner->frameGeometry().center()).manhattanLength() <= FrameSlack);
        window->move(30, 40);
        window->resize(220, 180);
        // The place is written to the settings when the window closes, so they are compared only
        // afterwards.
        closeByFocus();
        QCOMPARE(Settings.PictureDialogPositionLeft, 30);
        QCOMPARE(Settings.PictureDialogPositionTop, 40);
        QCOMPARE(Settings.PictureDialogPositionWidth, 220);
        QCOMPARE(Settings.PictureDialogPositionHeight, 180);

        // The stored place, as it was left.
        window = show(FStored, QString(), false, 0);
        QVERIFY(window);
        // Compares position and size separately, the same two values that move and resize set
        // above. frameGeometry would add the frame to the size.
        QCOMPARE(window->pos(), QPoint(30, 40));
        QCOMPARE(window->size(), QSize(220, 180));
        closeByFocus();

        // A place beyond the desktop: centred again.
        Settings.PictureDialogPositionLeft = FOwner->screen()->virtualSize().width() - 100;
        window = show(FStored, QString(), false, 0);
        QVERIFY(window);
        QVERIFY((window->frameGeometry().center() - FOwner->frameGeometry().center()).manhattanLength() <= FrameSlack);
    }

    // A window manager may never activate the window: a click into another
    // window closes it all the same, its place kept.
    void clickElsewhereCloses()
    {
        QPointer<TfrmVorelDlgPicture> window = show(FStored, QString(), false, 0);
        QVERIFY(window);
        window->move(50, 60);
        // A click inside the window itself must not close it; the QPointer checked next would be
        // null if it did.
        QTest::mouseClick(window->dbeImage, Qt::LeftButton);
        QVERIFY(window);
        QTest::mouseClick(FOwner.get(), Qt::LeftButton);
        QTRY_VERIFY(!window);
        QCOMPARE(Settings.PictureDialogPositionLeft, 50);
    }

    void savesAsJpeg_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("other extension") << "Stamp.PNG" << "Stamp.jpg";
        QTest::newRow("no extension") << "Stamp" << "Stamp.jpg";
        QTest::newRow("every occurrence") << "a.png.png" << "a.jpg.jpg";
    }

    void savesAsJpeg()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        const QString folder = TestPaths::freshFolder(QStringLiteral("save"));
        // The content type says PNG while the bytes are JPEG. The picture must load all the same,
        // and the saved file must be a JPEG.
        FFake->setBytesReply(StampPath + QStringLiteral("?p1=12"), jpegBytes(WebSize, Qt::blue),
                             QStringLiteral("image/png"));
        QPointer<TfrmVorelDlgPicture> window = show(FStored, QStringLiteral("12"), false, 0);
        QVERIFY(window);
        QString proposed;
        // The export opens a modal file dialog and blocks until it closes, so the timer is queued
        // before the action and does its work inside the dialog's loop.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Read before the directory and the name are changed, as it has to be the name the
            // window proposed.
            proposed = dialog->selectedFiles().value(0);
            dialog->setDirectory(folder);
            dialog->selectFile(chosen);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the cast changes only the access and the file dialog's own version runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        window->acnExportImage->trigger();
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Image.jpg"));
        // The list must hold this one file, so nothing may be left under the name as chosen, such
        // as Stamp.PNG.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
        QCOMPARE(identifiedFormat(QDir(folder).filePath(written)), QStringLiteral("JPEG"));
        // The web size shows that the picture on display was saved and not the stored one.
        QCOMPARE(QImage(QDir(folder).filePath(written)).size(), WebSize);
        // The file dialog takes the focus from the window, which must not close it as other losses
        // of focus do.
        QVERIFY(window);
    }

    void failedSaveShowsItsError()
    {
        const QString folder = TestPaths::freshFolder(QStringLiteral("busy"));
        // A folder takes the name the picture would be written to: the chosen Busy.png becomes
        // Busy.jpg, and a file can't be written over a folder.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Busy.jpg")));
        RecordingPrompt prompt;
        TfrmVorelDlgPicture *window = show(FStored, QString(), false, 0);
        QVERIFY(window);
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->setDirectory(folder);
            dialog->selectFile(QStringLiteral("Busy.png"));
            static_cast<QDialog *>(dialog)->accept();
        });
        window->acnExportImage->trigger();
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("error: ")), qPrintable(prompt.shown.first()));
        // The message has to name the path after the change of extension, not the name chosen in
        // the dialog.
        QVERIFY(prompt.shown.first().contains(QDir(folder).filePath(QStringLiteral("Busy.jpg"))));
    }
};

QTEST_MAIN(TestPictureWindow)
#include "tst_picturewindow.moc"
