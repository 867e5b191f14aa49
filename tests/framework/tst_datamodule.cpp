/*
 * Checks the skin controller and the data module that holds shared row styles and image lists.
 * Setting a skin name changes the application-wide palette, so the first test puts a light skin
 * back at its end. The module tests build the module with a translation path that does not exist
 * and read its styles and images directly. A logged warning fails the test.
 */
#include "framework/DataModuleTarnel.h"
#include "framework/SharedImages.h"
#include "framework/SkinHelpers.h"
#include "support/RecordingPrompt.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void skinSetsTheApplicationPalette()
    {
        TSkinController controller;
        QCOMPARE(controller.SkinName(), QStringLiteral("Office2010Blue"));
        controller.SetSkinName(QStringLiteral("Office2013DarkGray"));
        QCOMPARE(controller.SkinName(), QStringLiteral("Office2013DarkGray"));
        const QPalette dark = QGuiApplication::palette();
        QVERIFY(dark.color(QPalette::Window).lightness() < 128);
        QVERIFY(dark.color(QPalette::WindowText).lightness() > 128);

        // A name from another installation's list keeps the current skin.
        controller.SetSkinName(QStringLiteral("NoSuchSkin"));
        QCOMPARE(controller.SkinName(), QStringLiteral("Office2013DarkGray"));
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), dark.color(QPalette::Window));

        controller.SetSkinName(QStringLiteral("Office2010Blue"));
        QVERIFY(QGuiApplication::palette().color(QPalette::Window).lightness() > 128);
    }

    void everySkinReadsWell()
    {
        for (const QString &skin : TSkinController::SkinNames()) {
            const QPalette palette = TSkinController::SkinPalette(skin);
            const int window = palette.color(QPalette::Window).lightness();
            const int text = palette.color(QPalette::WindowText).lightness();
            QVERIFY2(qAbs(window - text) > 120, qPrintable(skin));
            // IsDarkSkin must agree with the palette: a window lightness of 127 counts as dark,
            // 128 as light.
            QVERIFY2((window < 128) == IsDarkSkin(skin), qPrintable(skin));
        }
    }

    void namedStylesInScreenColours()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QStringLiteral("/nonexistent/vorelia.sil"));
        // Constructing the module also sets the global pointer to it.
        QCOMPARE(DMTarnel, &module);
        // Colours given as Windows colour numbers are blue-green-red.
        QCOMPARE(module.csRowSortField.Color, QColor(0xF2, 0xF2, 0xF2));
        QCOMPARE(module.csGreen.Color, QColor(187, 242, 181));
        QCOMPARE(module.csRed.Color, QColor(255, 151, 151));
        QCOMPARE(module.scGridImageAdditionalBlue.Color, QColor(0x4F, 0xAE, 0xDF));
        QVERIFY(!module.csRowNone.Color.isValid());
        // A style may leave its colour unset and still carry the same font as a coloured one.
        QCOMPARE(module.csRowNone.Font, module.csRowSortField.Font);
    }

    void imageListsInTheirIndexLayout()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QStringLiteral("/nonexistent/vorelia.sil"));
        QCOMPARE(module.ImageListStatusCustomColors.Count(), 17);
        QCOMPARE(module.ImageListStatus32.Count(), 13 * 8);
        QCOMPARE(module.ImageListFlags16.Count(), 15);
        QCOMPARE(module.ImageList16.Count(), 2);
        // Valid indexes run from 0 to 14; one past the end gives a null pixmap and, with the
        // warning filter on, must do so silently.
        QVERIFY(module.ImageListFlags16.Pixmap(15).isNull());

        // Custom status c: 2c a white bar framed in the colour, 2c + 1 filled,
        // both in the upper 16 rows.
        QCOMPARE(module.ImageListStatusCustom32.Count(), 34);
        // First, middle and last status: 16 uses images 32 and 33, the end of the list of 34.
        for (int c : {0, 7, 16}) {
            const QImage framed = module.ImageListStatusCustom32.Pixmap(2 * c).toImage();
            const QImage filled = module.ImageListStatusCustom32.Pixmap(2 * c + 1).toImage();
            QCOMPARE(framed.pixelColor(15, 8), QColor(Qt::white));
            QCOMPARE(filled.pixelColor(15, 8), SharedImages::StatusColor(c));
            QCOMPARE(framed.pixelColor(1, 8), SharedImages::StatusColor(c));
            // Row 24 lies in the lower half of the picture, which stays transparent.
            QCOMPARE(filled.pixelColor(15, 24).alpha(), 0);
        }
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
