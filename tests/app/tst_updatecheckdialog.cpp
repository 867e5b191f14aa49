/*
 * Drives the update check dialog against a local fake web server and checks the texts and the
 * button it shows for a given reply. The server and the program's own version are set up once; its
 * address goes into the shared Settings again before each test. The dialogs read those Settings,
 * so they must be filled before a dialog is shown. The answer arrives through the event loop, so
 * each test waits for the heading first and reads the other widgets after it.
 */
#include "app/ui/FormVorelUpdateCheck.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FakeWebApi.h"
#include "support/TestPaths.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <memory>

class TestUpdateCheckDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebApi> fake;
    const QString OfferPath = QStringLiteral("/Common/CheckUpdate.php");

private slots:
    void initTestCase()
    {
        fake = std::make_unique<FakeWebApi>(TestPaths::freshFolder(QStringLiteral("fake")));
        QVERIFY(fake->start());
        Settings.AppVersion = QStringLiteral("7020");
        Settings.AppGroup = QStringLiteral("2023");
        Settings.AppVersionShow = QStringLiteral("2023 ver. 7.2");
    }
    void init()
    {
        failOnAnyWarning();
        // Needed before every test, since failedRequestSaysSoInTheHeading leaves a dead address in
        // Settings.
        Settings.WebServiceBaseUrl = fake->baseUrl();
    }

    void dialogShowsTheOffer_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("newer") << "Vorelia|8010|2024|vorelia_2024.deb" << "A newer version available"
                               << "2024 ver. 8.1" << true;
        // Without an offer the label falls back to the running version, the AppVersionShow set in
        // initTestCase.
        QTest::newRow("error") << "Error" << "No newer version available" << "2023 ver. 7.2" << false;
    }
    void dialogShowsTheOffer()
    {
        QFETCH(QString, reply);
        QFETCH(QString, caption);
        QFETCH(QString, latest);
        QFETCH(bool, upgrade);
        fake->setTextReply(OfferPath, reply);
        TfrmVorelUpdateCheck dialog;
        dialog.show();
        auto *heading = dialog.findChild<QLabel *>(QStringLiteral("labCaption"));
        QTRY_COMPARE(heading->text(), caption);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labLatestVersion"))->text(), latest);
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnUpdate"))->isVisible(), upgrade);
        QCOMPARE(fake->requestsTo(OfferPath).last().param(QStringLiteral("p2")), QStringLiteral("7020"));
    }

    void failedRequestSaysSoInTheHeading()
    {
        // Listening briefly and closing again yields a port number on which nobody answers, so the
        // connection is refused quickly.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        Settings.WebServiceBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        TfrmVorelUpdateCheck dialog;
        dialog.show();
        QTRY_COMPARE(dialog.findChild<QLabel *>(QStringLiteral("labCaption"))->text(),
                     QStringLiteral("Server unavailable. Please check your internet connection."));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnUpdate"))->isVisible());
    }
};

QTEST_MAIN(TestUpdateCheckDialog)
#include "tst_updatecheckdialog.moc"
