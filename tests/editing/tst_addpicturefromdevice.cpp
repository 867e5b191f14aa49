// The scanner dialog over SANE's test backend, and its pictures from files.
#include "editing/DevicePictures.h"
#include "editing/SaneScannerSource.h"
#include "editing/ui/FormVorelAddPictureFromDevice.h"
#include "editing/ui/PictureSelectionView.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>
#include <sane/sane.h>

#include <memory>

namespace {

// Set in the child run that sees SANE without any device.
const char *const NoDeviceRun = "VORELIA_TEST_SANE_WITHOUT_DEVICE";

// A failed check returns from this helper, not from its caller: the test is marked as failed but
// runs on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A JPEG of exactly `size` bytes: comment segments fill it up.
QByteArray JpegOfSize(qsizetype size)
{
    // The picture is small and of one colour, so its JPEG is far below the sizes asked for. If it
    // were larger than size, the loop would not run and the picture would come back without
    // padding.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    QByteArray padding;
    qsizetype missing = size - jpeg.size();
    while (missing > 0) {
        // A segment is at most 65537 bytes: two for the marker and 65535, the highest value its
        // 16-bit length field can hold.
        const qsizetype segment = qMin<qsizetype>(missing, 65537);
        // The length counts its own two bytes but not the marker. A segment of 100 bytes has
        // length 98, stored as 00 62 with the high byte first, and 96 bytes of filler.
        const int length = int(segment - 2);
        QByteArray comment("\xFF\xFE", 2);
        comment.append(char(length >> 8)).append(char(length & 0xFF));
        comment.append(QByteArray(length - 2, 'x'));
        padding += comment;
        missing -= segment;
    }
    // The segments go in right after the two-byte start marker, where a decoder skips them as
    // comments, so the picture itself doesn't change.
    return jpeg.left(2) + padding + jpeg.mid(2);
}

}

// Drives the real dialog through its widgets and actions. The scanner source and the bytes of the
// last original live here rather than in the dialog, so they outlast it; init clears the bytes,
// the dialog and the recorded prompts before each test.
class TestAddPictureFromDevice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sizesAndBrightnessRules_data();
    void sizesAndBrightnessRules();
    void listsDevicesAndScansWithoutSettings();
    void chosenSettingsReachTheScan();
    void withoutScannerFilesStillLoad();
    void kilobytesOfALoadedJpeg();
    void brightnessWorksOnUntouchedCopies();
    void movedSelectionBecomesTheOutput();

private:
    std::unique_ptr<TfrmVorelAddPictureFromDevice> openDialog();
    QString writeGreyPng(const QString &name);
    // A missing widget aborts the program, so callers use the result without a null check. FDialog
    // must be open.
    template <typename T> T *child(const char *name) const
    {
        T *found = FDialog->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    SaneScannerSource FScanner;
    // Handed to the dialog, which fills it with the loaded or scanned original. A dialog opened
    // later with the same bytes shows that picture again.
    QByteArray FLastOriginal;
    std::unique_ptr<TfrmVorelAddPictureFromDevice> FDialog;
    std::unique_ptr<RecordingPrompt> FPrompt;
    QString FFolder;
};

void TestAddPictureFromDevice::initTestCase()
{
    // The expected size texts group thousands with a comma, so the machine's own locale must not
    // decide.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // SANE reads its configuration folder once per process: a run without
    // devices is a child process of its own, with a folder of its own.
    const bool child = qEnvironmentVariableIsSet(NoDeviceRun);
    FFolder = TestPaths::freshFolder(child ? QStringLiteral("scanner-child") : QStringLiteral("scanner"));
    // The child keeps the SANE_CONFIG_DIR its parent gave it; going on would put the two test
    // devices back.
    if (child)
        return;
    const QString config = FFolder + QStringLiteral("/sane");
    QVERIFY(QDir().mkpath(config));
    // Names the test backend alone, so scanners attached to the machine don't appear in the list.
    WriteFile(config + QStringLiteral("/dll.conf"), "test\n");
    // Two devices, 50 dpi and an area of 80 x 100 mm: the tests below derive their device count
    // and picture sizes from these values.
    WriteFile(config + QStringLiteral("/test.conf"), "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\n"
                                                     "resolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\n"
                                                     "geometry_min 0.0\ngeometry_max 200.0\ngeometry_quant 1.0\n"
                                                     "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n"
                                                     "test-picture \"Grid\"\n");
    // Has to be set before the first dialog starts SANE, which reads it once.
    qputenv("SANE_CONFIG_DIR", config.toUtf8());
    // The test backend's reader thread leaves a buffer behind, and the
    // backend is unloaded at sane_exit: kept loaded, it is named in the leak
    // check's report, whose suppressions leave SANE's backends out.
    Dl_info sane{};
    // Asks the loader which file sane_init came from. The backends are looked for in the sane
    // folder beside that library, so no installation path is fixed here.
    QVERIFY(dladdr(reinterpret_cast<void *>(&sane_init), &sane) && sane.dli_fname);
    QLibrary backend(QFileInfo(QString::fromLocal8Bit(sane.dli_fname)).absolutePath()
                     + QStringLiteral("/sane/libsane-test.so.1"));
    // The hint must be given before load, or the library could be unloaded with the rest.
    backend.setLoadHints(QLibrary::PreventUnloadHint);
    QVERIFY2(backend.load(), qPrintable(backend.errorString()));
}

void TestAddPictureFromDevice::init()
{
    // The negative lookahead lets through warnings that begin with "This plugin does not support";
    // any other warning fails the test. Qt drops this setting after each test function, so it is
    // made here and not in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    // The dialog goes before the bytes it was given are cleared.
    FDialog.reset();
    FLastOriginal.clear();
    // The old prompt uninstalls itself: it goes before the new one comes.
    FPrompt.reset();
    FPrompt = std::make_unique<RecordingPrompt>();
}

std::unique_ptr<TfrmVorelAddPictureFromDevice> TestAddPictureFromDevice::openDialog()
{
    auto dialog = std::make_unique<TfrmVorelAddPictureFromDevice>(FScanner, FLastOriginal);
    dialog->show();
    // The warning is enough to fail the test, because init turns it into a failure.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        qWarning("dialog not shown");
    return dialog;
}

QString TestAddPictureFromDevice::writeGreyPng(const QString &name)
{
    // Left half grey 100, right half 230, so that +50 clamps one of them.
    QImage picture(40, 20, QImage::Format_RGB32);
    // PNG keeps the greys exactly, so tests can compare pixels without a tolerance.
    picture.fill(QColor(100, 100, 100));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgb(230, 230, 230));
    const QString path = FFolder + QLatin1Char('/') + name;
    picture.save(path, "PNG");
    return path;
}

void TestAddPictureFromDevice::sizesAndBrightnessRules_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("raised") << 128 << 50 << 178;
    QTest::newRow("clamped at 255") << 230 << 50 << 255;
    QTest::newRow("lowered, clamped at 0") << 30 << -50 << 0;
    QTest::newRow("extreme") << 0 << 100 << 100;
}

void TestAddPictureFromDevice::sizesAndBrightnessRules()
{
    QFETCH(int, grey);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QImage picture(2, 1, QImage::Format_Grayscale8);
    picture.fill(grey);
    // Reads the second pixel, so a change that reached just the first would show. Row two gives
    // 230 + 50 = 280, held at 255; row three gives 30 - 50 = -20, held at 0.
    const QRgb pixel = AdjustBrightness(picture, delta).pixel(1, 0);
    QCOMPARE(qRed(pixel), expected);
    QCOMPARE(qGreen(pixel), expected);
    QCOMPARE(qBlue(pixel), expected);
    // Whole kilobytes, grouped by the locale.
    QCOMPARE(KilobyteText(245760), QStringLiteral("240 Kb"));
    // Division rounds down: 1023 bytes are not yet a kilobyte, and the 1023 spare bytes in the
    // next line don't add one either.
    QCOMPARE(KilobyteText(1023), QStringLiteral("0 Kb"));
    QCOMPARE(KilobyteText(qint64(1234567) * 1024 + 1023), QStringLiteral("1,234,567 Kb"));
}

void TestAddPictureFromDevice::listsDevicesAndScansWithoutSettings()
{
    FDialog = openDialog();
    auto *devices = child<QComboBox>("dbeDevices");
    QCOMPARE(devices->count(), 2);
    QCOMPARE(devices->itemText(0), QStringLiteral("Noname frontend-tester"));
    QCOMPARE(devices->itemData(0).toString(), QStringLiteral("test:0"));
    QCOMPARE(devices->itemData(1).toString(), QStringLiteral("test:1"));
    QVERIFY(FPrompt->shown.isEmpty());

    // The box starts ticked, so this click clears it. With it ticked, the scan would first open a
    // modal settings dialog and wait for an answer.
    QTest::mouseClick(child<QCheckBox>("chkShowDeviceSettings"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>("chkShowDeviceSettings")->isChecked());
    QTest::mouseClick(child<QPushButton>("btnScan"), Qt::LeftButton);
    auto *original = child<PictureSelectionView>("ieOriginalPicture");
    auto *output = child<PictureSelectionView>("ieOutputPicture");
    // The picture arrives through the event loop, after the click has returned, so the check is
    // repeated until it does.
    QTRY_VERIFY(!output->IsEmpty());
    // 80 x 100 mm at 50 dpi.
    QCOMPARE(original->Image().size(), QSize(157, 196));
    QCOMPARE(output->Image(), original->Image());
    QVERIFY(!FLastOriginal.isEmpty());
    QVERIFY(child<QLabel>("labSizePanel0")->text().startsWith(QStringLiteral("Original Image Size: ")));
    QVERIFY(child<QPushButton>("btnScan")->isEnabled());

    // Save and Close hands the whole scan over; the next opening shows the
    // original again with an empty output.
    FDialog->acnSaveClose->trigger();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QImage handed;
    // JPEG loses detail, so the size is compared and not the pixels.
    QVERIFY(handed.loadFromData(FDialog->OutputJpeg(), "JPEG"));
    QCOMPARE(handed.size(), QSize(157, 196));
    // Without this reset the second dialog would be built while the first still existed, as the
    // assignment destroys the old one last.
    FDialog.reset();
    FDialog = openDialog();
    QCOMPARE(child<PictureSelectionView>("ieOriginalPicture")->Image().size(), QSize(157, 196));
    QVERIFY(child<PictureSelectionView>("ieOutputPicture")->IsEmpty());
    // With nothing in the output there is nothing to hand over, so the same action now ends in
    // Rejected.
    FDialog->acnSaveClose->trigger();
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
}

void TestAddPictureFromDevice::chosenSettingsReachTheScan()
{
    FDialog = openDialog();
    child<QComboBox>("dbeDevices")->setCurrentIndex(1);
    bool offered = false;
    // The click on btnScan below doesn't return while the settings dialog is open. The timer is
    // queued first and fires inside that dialog's own event loop, where it can reach the widgets.
    QTimer::singleShot(0, this, [&offered] {
        QWidget *settings = QApplication::activeModalWidget();
        auto *resolution = settings ? settings->findChild<QComboBox *>(QStringLiteral("cbSetting_resolution")) : nullptr;
        auto *mode = settings ? settings->findChild<QComboBox *>(QStringLiteral("cbSetting_mode")) : nullptr;
        // The resolution must start at the 50 from test.conf, the modes must include Color, and a
        // source box must exist. If no modal window is up, offered stays false and the test fails
        // after the click.
        offered = resolution && mode && resolution->currentText() == QLatin1String("50")
                  && mode->findText(QStringLiteral("Color")) >= 0
                  && settings->findChild<QComboBox *>(QStringLiteral("cbSetting_source"));
        if (resolution)
            resolution->setCurrentText(QStringLiteral("100"));
        // Pressing Ok ends the modal loop and lets the outer click return; left open, the dialog
        // would block the test.
        if (settings)
            QTest::mouseClick(settings->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>("btnScan"), Qt::LeftButton);
    QVERIFY(offered);
    QTRY_VERIFY(!child<PictureSelectionView>("ieOutputPicture")->IsEmpty());
    // At 100 dpi, 80 mm are 80 / 25.4 * 100 = 314.96 pixels and 100 mm are 393.7, both cut to
    // whole pixels. At the configured 50 dpi the width would be 157, so this shows that the chosen
    // value was used.
    QCOMPARE(child<PictureSelectionView>("ieOriginalPicture")->Image().size(), QSize(314, 393));
}

void TestAddPictureFromDevice::withoutScannerFilesStillLoad()
{
    // In the parent run this branch is the whole test: it starts the same program again for this
    // one function and judges it by its exit code. What follows the branch runs in the child.
    if (!qEnvironmentVariableIsSet(NoDeviceRun)) {
        const QString empty = TestPaths::freshFolder(QStringLiteral("sane-empty"));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(NoDeviceRun), QStringLiteral("1"));
        // An empty configuration folder names no backend, so SANE finds no device.
        environment.insert(QStringLiteral("SANE_CONFIG_DIR"), empty);
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutScannerFilesStillLoad")});
        QVERIFY(run.waitForFinished(60000));
        // The child's own test log becomes the failure text, since its checks are not reported
        // here otherwise.
        QVERIFY2(run.exitCode() == 0, run.readAllStandardOutput().constData());
        return;
    }
    FDialog = openDialog();
    QCOMPARE(FPrompt->shown, QStringList{QStringLiteral("information: No scanner found.")});
    QCOMPARE(child<QComboBox>("dbeDevices")->count(), 0);
    // Scanning by action and by button without a device must do nothing. The prompt count at the
    // end also shows that neither brings a second message.
    FDialog->acnAddPictureDevice->trigger();
    QTest::mouseClick(child<QPushButton>("btnScan"), Qt::LeftButton);
    QVERIFY(child<PictureSelectionView>("ieOutputPicture")->IsEmpty());

    const QString png = writeGreyPng(QStringLiteral("grey.png"));
    // Replaces the file dialog, which would wait for a user, with a function that returns the path
    // at once.
    FDialog->ChoosePictureFile = [png](QWidget *) { return png; };
    FDialog->acnAddPictureFile->trigger();
    QCOMPARE(child<PictureSelectionView>("ieOutputPicture")->Image().size(), QSize(40, 20));
    QVERIFY(!FLastOriginal.isEmpty());
    QCOMPARE(FPrompt->shown.size(), 1);
}

void TestAddPictureFromDevice::kilobytesOfALoadedJpeg()
{
    const QString path = FFolder + QStringLiteral("/big.jpg");
    // 245760 is 240 * 1024, so the label must read exactly 240 Kb.
    WriteFile(path, JpegOfSize(245760));
    QCOMPARE(QFileInfo(path).size(), qint64(245760));
    FDialog = openDialog();
    FDialog->ChoosePictureFile = [path](QWidget *) { return path; };
    QTest::mouseClick(child<QWidget>("btnAddPictureFile"), Qt::LeftButton);
    QCOMPARE(child<QLabel>("labSizePanel0")->text(), QStringLiteral("Original Image Size: 240 Kb"));
    // The output is encoded by the dialog, so its size depends on the encoder and just the start
    // of the text is compared.
    QVERIFY(child<QLabel>("labSizePanel1")->text().startsWith(QStringLiteral("Output Image Size: ")));
    // The file's bytes are kept as they were read; encoding the picture anew would lose the
    // padding and change this size.
    QCOMPARE(FLastOriginal.size(), qsizetype(245760));

    // A file that is no picture is refused and loses nothing.
    const QString junk = FFolder + QStringLiteral("/junk.png");
    WriteFile(junk, "no picture at all");
    FDialog->ChoosePictureFile = [junk](QWidget *) { return junk; };
    FDialog->acnAddPictureFile->trigger();
    QCOMPARE(FPrompt->shown.size(), 1);
    QVERIFY(FPrompt->shown.first().startsWith(QStringLiteral("error: ")));
    QCOMPARE(FLastOriginal.size(), qsizetype(245760));
    QCOMPARE(child<PictureSelectionView>("ieOutputPicture")->Image().size(), QSize(64, 48));

    // Remove Image empties both views and both panels.
    FDialog->acnRemovePicture->trigger();
    QVERIFY(child<PictureSelectionView>("ieOriginalPicture")->IsEmpty());
    QVERIFY(child<QLabel>("labSizePanel0")->text().isEmpty() && child<QLabel>("labSizePanel1")->text().isEmpty());
}

void TestAddPictureFromDevice::brightnessWorksOnUntouchedCopies()
{
    const QString png = writeGreyPng(QStringLiteral("bright.png"));
    FDialog = openDialog();
    FDialog->ChoosePictureFile = [png](QWidget *) { return png; };
    FDialog->acnAddPictureFile->trigger();
    auto *slider = child<QSlider>("tbBrightness");
    auto *output = child<PictureSelectionView>("ieOutputPicture");
    // Column 2 lies in the half with grey 100, column 30 in the half with 230.
    const auto grey = [output](int x) { return qRed(output->Image().pixel(x, 5)); };
    slider->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(slider, Qt::Key_PageUp); // 10 a step
    QCOMPARE(slider->value(), 50);
    // The new brightness is not expected at once, so the first check after each move of the slider
    // retries.
    QTRY_COMPARE(grey(2), 150);
    QCOMPARE(grey(30), 255);
    // Both views show the brightness, not the output alone.
    QCOMPARE(qRed(child<PictureSelectionView>("ieOriginalPicture")->Image().pixel(2, 5)), 150);
    QCOMPARE(slider->toolTip(), QStringLiteral("50"));
    // Returning to 0 must bring back 230. Had the change been applied to the picture already
    // clamped at 255, taking 50 off would leave 205.
    slider->setValue(0);
    QTRY_COMPARE(grey(2), 100);
    QCOMPARE(grey(30), 230);
    slider->setValue(100);
    QTRY_COMPARE(grey(2), 200);
    // What the caller gets has the brightness too.
    QImage handed;
    QVERIFY(handed.loadFromData(FDialog->OutputJpeg(), "JPEG"));
    // The tolerance of 3 allows for JPEG loss; the same holds for the kept original below.
    QVERIFY(qAbs(qRed(handed.pixel(2, 5)) - 200) <= 3);
    // The kept original stays as loaded.
    QImage kept;
    QVERIFY(kept.loadFromData(FLastOriginal, "JPEG"));
    QVERIFY(qAbs(qRed(kept.pixel(2, 5)) - 100) <= 3);
}

void TestAddPictureFromDevice::movedSelectionBecomesTheOutput()
{
    QImage picture(200, 100, QImage::Format_RGB32);
    // Red holds the column and green the row, so a crop taken from the wrong place cannot equal
    // the expected one.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, qRgb(x, y, 0));
    const QString png = FFolder + QStringLiteral("/ramp.png");
    QVERIFY(picture.save(png, "PNG"));
    // Placed here to be found again at the end: moving the selection must not go through the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("the user's own"));
    FDialog = openDialog();
    FDialog->ChoosePictureFile = [png](QWidget *) { return png; };
    FDialog->acnAddPictureFile->trigger();
    auto *original = child<PictureSelectionView>("ieOriginalPicture");
    // Repeats the view's layout: the picture is scaled to fit with its proportions kept, and
    // centred. In a view of 400 x 300 it would fill 400 x 200 with an offset of (0, 50) and a
    // scale of 2, so picture point (20, 20) lies at (40, 90).
    const QRectF shown = QRectF(QPointF(), QSizeF(200, 100).scaled(QSizeF(original->size()), Qt::KeepAspectRatio));
    const QPointF offset((original->width() - shown.width()) / 2, (original->height() - shown.height()) / 2);
    const double scale = shown.width() / 200;
    const auto at = [&](double x, double y) { return (offset + QPointF(x * scale, y * scale)).toPoint(); };

    // Dragging over empty ground marks about 40 x 30 picture pixels. The bounds checked below are
    // looser, because widget points are rounded.
    QTest::mousePress(original, Qt::LeftButton, {}, at(20, 20));
    QTest::mouseMove(original, at(60, 50));
    QTest::mouseRelease(original, Qt::LeftButton, {}, at(60, 50));
    const QRect marked = original->Selection();
    QVERIFY(marked.width() > 30 && marked.height() > 20);
    // This press lands inside the marked area, so the drag moves it by about (80, 20) instead of
    // starting a new one. The size must stay equal, and the target still fits into the 200 x 100
    // picture.
    QTest::mousePress(original, Qt::LeftButton, {}, at(40, 35));
    QTest::mouseMove(original, at(120, 55));
    QTest::mouseRelease(original, Qt::LeftButton, {}, at(120, 55));
    const QRect moved = original->Selection();
    QCOMPARE(moved.size(), marked.size());
    QVERIFY(moved.left() > marked.left() + 60);

    QTest::mouseClick(child<QPushButton>("btnMoveSelection"), Qt::LeftButton);
    const QImage output = child<PictureSelectionView>("ieOutputPicture")->Image();
    // The formats are made equal first, since QImage compares pictures of different formats as
    // unequal.
    QCOMPARE(output.convertToFormat(QImage::Format_RGB32), picture.copy(moved));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's own"));

    // The output's own clear button leaves the original alone.
    QTest::mouseClick(child<QWidget>("btnOutputFrontImageClear"), Qt::LeftButton);
    QVERIFY(child<PictureSelectionView>("ieOutputPicture")->IsEmpty());
    QVERIFY(!original->IsEmpty());
}

QTEST_MAIN(TestAddPictureFromDevice)
#include "tst_addpicturefromdevice.moc"
