// An error that a handler lets through, run by the event loop of the
// program's application object.
#include "app/ui/VoreliaApplication.h"
#include "framework/TarnTypes.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestVoreliaApplication : public QObject {
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void errorOfAClickIsShownAndTheProgramGoesOn()
    {
        RecordingPrompt prompt;
        QPushButton button(QStringLiteral("Check"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] {
            if (++clicks == 1)
                throw EError(QStringLiteral("Cannot make field COL_ID NOT NULL"));
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Both clicks come from the event loop, the second after the first raised.
        QTimer::singleShot(0, &button, &QPushButton::click);
        QTimer::singleShot(10, &button, &QPushButton::click);
        QTRY_COMPARE(clicks, 2);
        QCOMPARE(prompt.shown, QStringList{"error: Cannot make field COL_ID NOT NULL"});
        QVERIFY(button.isVisible());
    }
};

int main(int argc, char *argv[])
{
    TVoreliaApplication app(argc, argv);
    TestVoreliaApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_voreliaapplication.moc"
