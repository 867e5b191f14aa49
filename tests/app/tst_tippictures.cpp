// The pictures of the starting tips, made from the program's own main
// window over the sample records, each with a red frame around what its tip
// points at. Runs only when VORELIA_TIP_PICTURES_DIR names the folder to
// write them to (resources/Resource/Tips).
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "framework/ui/RibbonBar.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

class TestTipPictures : public QObject {
    Q_OBJECT

    QString FFolder;
    SampleDatabaseRun FRun;

    // The part of the window around the marked widgets, framed in red, at
    // the tips' picture size.
    static QImage marked(QWidget &window, const QList<QWidget *> &targets)
    {
        QImage shot = window.grab().toImage();
        QRect around;
        for (QWidget *target : targets)
            around |= QRect(target->mapTo(&window, QPoint(0, 0)), target->size());
        QPainter painter(&shot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(220, 30, 30), 3));
        painter.drawRoundedRect(around.adjusted(-4, -4, 4, 4), 6, 6);
        painter.end();
        const QSize picture(430, 250);
        QRect crop(QPoint(0, 0), picture);
        crop.moveCenter(around.center());
        // A target taller than the picture shows from its top.
        if (around.height() + 16 > picture.height())
            crop.moveTop(around.top() - 8);
        crop.moveLeft(qBound(0, crop.left(), shot.width() - picture.width()));
        crop.moveTop(qBound(0, crop.top(), shot.height() - picture.height()));
        return shot.copy(crop);
    }

    template <typename T> static T *child(QWidget &window, const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }

private slots:
    void initTestCase()
    {
        FFolder = qEnvironmentVariable("VORELIA_TIP_PICTURES_DIR");
        if (FFolder.isEmpty())
            QSKIP("VORELIA_TIP_PICTURES_DIR is not set");
        QStringList prompts;
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        Settings.ShowStartingTips = false;
    }

    void tipPictures()
    {
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowNoState);
        window.resize(1600, 1000);
        QTest::mouseClick(child<QToolButton>(window, "nbgCollections"), Qt::LeftButton);
        QTRY_VERIFY(window.FfrmVorelCollection && window.FfrmVorelCollection->isVisible());
        QTest::qWait(1500); // the grid's pictures come after the first paint
        auto *ribbon = child<TRibbonBar>(window, "Ribbon");
        const auto save = [this](const QImage &picture, int tip) {
            QVERIFY(picture.save(QDir(FFolder).filePath(QStringLiteral("tip%1.png").arg(tip))));
        };
        save(marked(window, {child<QWidget>(window, "nbgHome"), child<QWidget>(window, "nbgCollections"),
                             child<QWidget>(window, "nbgStatistics")}),
             1);
        save(marked(window, {child<QWidget>(window, "btnAddWebSearch")}), 2);
        save(marked(window, {child<QWidget>(window, "dbgViewByStatus")}), 3);
        auto *hq = child<QWidget>(window, "btnImageHQ");
        save(marked(window, {hq->isVisible() ? hq : child<QWidget>(window, "dbeImage")}), 4);
        save(marked(window, {child<QWidget>(window, "tbCollOnlineSearch")}), 5);
        save(marked(window, {child<QWidget>(window, "tbCollSynchronization")}), 6);
        save(marked(window, {ribbon->HelpButton}), 8);
        auto *tabs = child<QTabBar>(window, "RibbonTabs");
        tabs->setCurrentIndex(ribbon->Tabs().indexOf(child<TRibbonTab>(window, "rtData")));
        QCoreApplication::processEvents();
        save(marked(window, {child<QWidget>(window, "btnSubImportData")}), 7);
        window.FormDestroy();
    }
};

QTEST_MAIN(TestTipPictures)
#include "tst_tippictures.moc"
