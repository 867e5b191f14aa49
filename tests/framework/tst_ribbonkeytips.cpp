// Key tips over the ribbon's buttons, driven by real key events.
#include "framework/ui/RibbonBar.h"
#include "framework/ui/RibbonKeyTips.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// Each test gets a fresh window from init with a two-tab ribbon and a plain widget that takes the
// keys. A test then looks at two things: the tip labels visible in the window, and the button
// names that clicks or typed tips have written to FTriggered.
class TestRibbonKeyTips : public QObject {
    Q_OBJECT

private slots:
    void init();
    void altAloneShowsTheActiveTabsTips();
    void typedTipsRunTheirButtons_data();
    void typedTipsRunTheirButtons();
    void escapeAndOtherKeysHideTheTips();

private:
    QStringList shownTips() const;
    void pressAlt() const;

    std::unique_ptr<QWidget> FWindow;
    TRibbonBar *FRibbon = nullptr;
    TRibbonTab *FSecond = nullptr;
    QStringList FTriggered;
    QWidget *FFocus = nullptr;
};

void TestRibbonKeyTips::init()
{
    // Any warning fails a test, except one that starts with "This plugin does not support", which
    // the lookahead lets pass.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    FTriggered.clear();
    // The assignment destroys the previous window with its child widgets and actions, so FRibbon
    // and FFocus dangle until they are set again below.
    FWindow = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(FWindow.get());
    FRibbon = new TRibbonBar(FWindow.get());
    layout->addWidget(FRibbon);
    // Keys go to a widget outside the ribbon, so the tips have to work while the focus is
    // elsewhere in the window.
    FFocus = new QWidget(FWindow.get());
    FFocus->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(FFocus);
    TRibbonTab *first = FRibbon->AddTab(QStringLiteral("first"), QStringLiteral("First"));
    FSecond = FRibbon->AddTab(QStringLiteral("second"), QStringLiteral("Second"));
    const auto add = [this](TRibbonTab *tab, const QString &name, const QString &tip) {
        auto *action = new QAction(name, FWindow.get());
        // The name is captured by value because the action outlives this call of add.
        connect(action, &QAction::triggered, this, [this, name] { FTriggered << name; });
        QToolButton *button = tab->AddGroup(QStringLiteral("g") + name, QString())->AddLargeButton(action);
        if (!tip.isEmpty())
            TRibbonKeyTips::SetKeyTip(button, tip);
    };
    add(first, QStringLiteral("bar"), QStringLiteral("V1"));
    add(first, QStringLiteral("pie"), QStringLiteral("V4"));
    add(first, QStringLiteral("filter"), QStringLiteral("1"));
    // Without a tip this button must not appear in any list of shown tips.
    add(first, QStringLiteral("print"), QString());
    add(FSecond, QStringLiteral("hidden"), QStringLiteral("2"));
    FWindow->show();
    // Focus only takes effect in an active window, so the wait has to come before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    FFocus->setFocus();
}

// Returns the texts sorted, because findChildren follows the object tree and not the text. Labels
// on a hidden tab are not visible and drop out.
QStringList TestRibbonKeyTips::shownTips() const
{
    QStringList tips;
    for (const QLabel *label : FWindow->findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("KeyTip")) && label->isVisible())
            tips << label->text();
    tips.sort();
    return tips;
}

// Presses and releases Alt with no key between. The same call shows the tips when they are hidden
// and hides them when they are shown, so a test must keep track of the state.
void TestRibbonKeyTips::pressAlt() const
{
    QTest::keyPress(FFocus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(FFocus, Qt::Key_Alt);
}

void TestRibbonKeyTips::altAloneShowsTheActiveTabsTips()
{
    pressAlt();
    QCOMPARE(shownTips(), (QStringList{"1", "V1", "V4"}));
    pressAlt();
    QVERIFY(shownTips().isEmpty());
    FRibbon->SetActiveTab(FSecond);
    pressAlt();
    QCOMPARE(shownTips(), QStringList{"2"});
    // Alt held for a shortcut shows nothing.
    pressAlt();
    // The tips were closed by the call just before, so the empty list below shows that F between
    // press and release kept them from opening.
    QTest::keyPress(FFocus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(FFocus, Qt::Key_F, Qt::AltModifier);
    QTest::keyRelease(FFocus, Qt::Key_Alt);
    QVERIFY(shownTips().isEmpty());
    QVERIFY(FTriggered.isEmpty());
}

void TestRibbonKeyTips::typedTipsRunTheirButtons_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("triggered");
    // The tips still on show after typing.
    QTest::addColumn<QStringList>("left");
    // Lower-case input matches upper-case tips: "v" leaves V1 and V4, then "4" completes V4, runs
    // "pie" and closes the tips.
    QTest::newRow("two letters") << "v4" << QStringList{"pie"} << QStringList();
    QTest::newRow("one digit") << "1" << QStringList{"filter"} << QStringList();
    QTest::newRow("a start narrows") << "v" << QStringList() << QStringList{"V1", "V4"};
    QTest::newRow("no tip starts so") << "x" << QStringList() << QStringList{"1", "V1", "V4"};
    // The second tab is not active, so its tip counts as unknown and the three tips of the first
    // tab stay.
    QTest::newRow("the hidden tab's tip") << "2" << QStringList() << QStringList{"1", "V1", "V4"};
}

void TestRibbonKeyTips::typedTipsRunTheirButtons()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, triggered);
    QFETCH(QStringList, left);
    pressAlt();
    QTest::keyClicks(FFocus, typed);
    QCOMPARE(FTriggered, triggered);
    QCOMPARE(shownTips(), left);
}

void TestRibbonKeyTips::escapeAndOtherKeysHideTheTips()
{
    pressAlt();
    QTest::keyClick(FFocus, Qt::Key_Escape);
    QVERIFY(shownTips().isEmpty());
    // With the tips closed, "1" is an ordinary key again and must not run "filter".
    QTest::keyClicks(FFocus, QStringLiteral("1"));
    QVERIFY(FTriggered.isEmpty());
    pressAlt();
    QTest::mouseClick(FFocus, Qt::LeftButton);
    QVERIFY(shownTips().isEmpty());
    QVERIFY(FTriggered.isEmpty());
}

QTEST_MAIN(TestRibbonKeyTips)
#include "tst_ribbonkeytips.moc"
