/*
 * Checks the passes that walk a form and set its hints, focus and enabled state. The first test
 * builds nested frames, runs the label pass and then the control pass over the same tree, and
 * compares the hints after each. The second test switches two roots off and on and looks at which
 * widgets carry the change themselves. A warning logged during a test fails it.
 */
#include "framework/ui/ControlPasses.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Widgets made here start with the hint "old", so a test can tell a hint left alone (still "old")
// from one cleared (empty) or replaced by the caption.
template <typename Widget>
Widget *add(QWidget *parent, const QString &text, const QString &name)
{
    auto *widget = new Widget(text, parent);
    widget->setObjectName(name);
    widget->setToolTip(QStringLiteral("old"));
    return widget;
}
}

class TestControlPasses : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void hintsReachNestedControls()
    {
        QWidget form;
        auto *frame = new QFrame(&form);
        auto *inner = new QFrame(frame);
        // 49 characters still become a hint; the 50 of the next label clear it instead.
        auto *shortLabel = add<QLabel>(inner, QString(49, QLatin1Char('a')), "short");
        auto *longLabel = add<QLabel>(&form, QString(50, QLatin1Char('a')), "long");
        auto *derivedLabel = add<CaptionLabel>(inner, QStringLiteral("Derived"), "derived");
        auto *save = add<QPushButton>(inner, QStringLiteral("&Save"), "save");
        auto *blank = add<QCheckBox>(frame, QStringLiteral("  "), "blank");
        auto *option = add<QRadioButton>(frame, QStringLiteral("Option"), "option");
        auto *link = add<QCommandLinkButton>(frame, QStringLiteral("Link"), "link");
        auto *split = new QToolButton(frame);
        split->setText(QStringLiteral("More"));
        split->setMenu(new QMenu(split));
        split->setPopupMode(QToolButton::MenuButtonPopup);
        auto *tool = new QToolButton(frame);
        tool->setText(QStringLiteral("Tool"));

        SetLabelHints(&form);
        QCOMPARE(shortLabel->toolTip(), shortLabel->text());
        QCOMPARE(longLabel->toolTip(), QString());
        // A QLabel subclass is passed over, as is the push button, which waits for the control
        // pass.
        QCOMPARE(derivedLabel->toolTip(), QStringLiteral("old"));
        QCOMPARE(save->toolTip(), QStringLiteral("old"));

        SetControlHints(&form);
        QCOMPARE(save->toolTip(), QStringLiteral("Save"));
        QCOMPARE(save->focusPolicy(), Qt::NoFocus);
        QCOMPARE(blank->toolTip(), QString());
        QCOMPARE(option->toolTip(), QStringLiteral("Option"));
        QVERIFY(option->focusPolicy() != Qt::NoFocus);
        QCOMPARE(link->toolTip(), QStringLiteral("old"));
        QCOMPARE(split->toolTip(), QStringLiteral("More"));
        // A split button can still take keyboard focus, while the plain tool button below loses
        // it.
        QVERIFY(split->focusPolicy() != Qt::NoFocus);
        QCOMPARE(tool->focusPolicy(), Qt::NoFocus);

        SetLabelHints(nullptr);
        SetControlHints(nullptr);
    }

    void onlyDirectChildrenChangeState()
    {
        QWidget main, work;
        auto *panel = new QFrame(&main);
        auto *inside = new QPushButton(QStringLiteral("In"), panel);
        auto *keptOff = new QPushButton(QStringLiteral("Off"), panel);
        keptOff->setEnabled(false);
        auto *button = new QPushButton(QStringLiteral("Go"), &work);

        DisableFormControls(&main, &work);
        QVERIFY(!panel->isEnabled());
        QVERIFY(!button->isEnabled());
        // isEnabled() would be false here because the parent is off; isEnabledTo(panel) shows that
        // the button's own state was not touched.
        QVERIFY(inside->isEnabledTo(panel));
        QVERIFY(main.isEnabled());

        EnableFormControls(&main, &work);
        QVERIFY(panel->isEnabled());
        QVERIFY(inside->isEnabled());
        // Had the passes gone below direct children, this button would have been switched on with
        // the rest.
        QVERIFY(!keptOff->isEnabled());
        QVERIFY(button->isEnabled());

        // Either root may be null; the other one is still handled.
        DisableFormControls(nullptr, &work);
        QVERIFY(!button->isEnabled());
        EnableFormControls(&work, nullptr);
        QVERIFY(button->isEnabled());
    }
};

QTEST_MAIN(TestControlPasses)
#include "tst_controlpasses.moc"
