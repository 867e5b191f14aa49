// The synchronisation dialog's "Manual", opened from the running program on
// a sample database, hands the printed manual beside the executable to the
// desktop.
#include "SampleDatabaseRun.h"
#include "app/ui/FormVorelMain.h"
#include "app/ui/MainWindowHooks.h"
#include "framework/SecretStore.h"
#include "support/FailOnWarning.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Registered by name as the handler for file links; it records the link instead of opening a
    // viewer.
    void open(const QUrl &url) { urls << url; }
};

// Needs the built manual beside the test executable. The setup links it under the name the program
// will look for, and the test follows the click from the ribbon through the modal dialog to the
// caught link.
class TestSynchroManual : public QObject {
    Q_OBJECT

    SampleDatabaseRun FRun;
    UrlCatcher FCatcher;
    QString FManual;

private slots:
    void initTestCase()
    {
        QStringList prompts;
        // An empty result means the sample database did not open; the collected prompts then say
        // why.
        QVERIFY2(!FRun.Open(prompts).isEmpty(), qPrintable(prompts.join(u'\n')));
        Settings.ShowStartingTips = false;
        // The test expects the dialog to start on its manual page, so the setting that would
        // suppress the manual is off.
        Settings.SynchroDontShowManual = false;
        InstallSecretStore(std::make_unique<MemorySecretStore>());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &FCatcher, "open");

        // The program looks for "<executable name>SynchroManual.pdf": for this
        // executable that is the build's manual under the test's name.
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/voreliaSynchroManual.pdf");
        QVERIFY2(QFile::exists(built), qPrintable(built));
        // For an executable named foo this gives fooSynchroManual.pdf in the same folder.
        FManual = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                  + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                  + QStringLiteral("SynchroManual.pdf");
        // A link left by an interrupted run would make QFile::link fail, as it does not overwrite.
        QFile::remove(FManual);
        QVERIFY(QFile::link(built, FManual));
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // FManual is still empty when the setup stopped early. Removing the link leaves the built
        // manual in place.
        if (!FManual.isEmpty())
            QFile::remove(FManual);
    }
    void init() { failOnAnyWarning(); }

    void manualButtonOpensThePdfBesideTheExecutable()
    {
        TfrmVorelMain window(ProgramMainWindowHooks(*FRun.Vorelon, *FRun.List));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.FfrmVorelCollection);
        auto *synchro = window.findChild<QToolButton *>(QStringLiteral("btnCollectionSynchro"));
        QVERIFY(synchro && synchro->isEnabled());

        QString page;
        // Queued before the click because the modal dialog holds up mouseClick until it closes.
        // The timer fires inside the dialog's own event loop, and page outlives it because the
        // click returns only afterwards.
        QTimer::singleShot(0, &window, [this, &page] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Without a dialog, page stays empty and the comparison after the click fails.
            if (!dialog)
                return;
            // Read before any button is pressed, so this is the page the dialog opened on.
            page = dialog->findChild<QStackedWidget *>()->currentWidget()->objectName();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnHelp")), Qt::LeftButton);
            // Closes the dialog, which lets the outer click return.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
        });
        QTest::mouseClick(synchro, Qt::LeftButton);
        QCOMPARE(page, QStringLiteral("tsManual"));
        QCOMPARE(FCatcher.urls, QList<QUrl>{QUrl::fromLocalFile(FManual)});
        // The caught path is that of the link; resolving both sides shows that it leads to the
        // built manual.
        QCOMPARE(QFileInfo(FCatcher.urls.first().toLocalFile()).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/voreliaSynchroManual.pdf"))
                     .canonicalFilePath());
        window.FormDestroy();
    }
};

QTEST_MAIN(TestSynchroManual)
#include "tst_synchromanual.moc"
