// The ribbon's "View" group over a Collections tab: its buttons run the tab's
// view and picture-size actions and show the tab's choice pressed.
#include "app/ui/CollectionViewRibbonGroup.h"
#include "framework/ui/RibbonBar.h"
#include "collection/ui/FormVorelCollection.h"
#include "database/FDConnection.h"
#include "framework/DataModuleTarnel.h"
#include "support/RecordingPrompt.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Clicks the real buttons of the ribbon group and compares them with the actions of a
// TfrmVorelCollection. Each test builds its own form and TRibbonTab, lets AddCollectionViewGroup
// join the two, then fetches buttons from the tab and actions from the form by object name. Clicks
// travel from a button to a form action, and the resulting state is read back from both sides. The
// form is declared before the tab, so the tab and its buttons are destroyed first.
class TestCollectionViewRibbon : public QObject {
    Q_OBJECT

    template <typename T>
    static T *child(const QObject &owner, const char *name)
    {
        T *found = owner.findChild<T *>(QLatin1String(name));
        // qFatal ends the run, so callers can use the pointer unchecked; QVERIFY would not compile
        // here because it returns without a value.
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Opens the button's menu with a click and clicks the entry of `action`.
    static void chooseFromMenu(QToolButton *button, QAction *action)
    {
        // The menu runs its own event loop inside the click below and holds it until the menu
        // closes, so the entry's click has to be queued first.
        QTimer::singleShot(0, button, [button, action] {
            QMenu *menu = button->menu();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    // Qt Test forgets the warning rule after each test function, so it is set again before every
    // one.
    void init()
    {
        // The offscreen platform reports the window calls it does not have.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }

    void buttonsRunAndShowTheTabsChoice()
    {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        TfrmVorelCollection form(connection);
        TRibbonTab tab;
        AddCollectionViewGroup(&tab, &form);
        // A repeated call for the same tab and form must leave a single group, hence the count of
        // 1.
        AddCollectionViewGroup(&tab, &form);
        QCOMPARE(tab.findChildren<TRibbonGroup *>(QStringLiteral("tbView")).size(), 1);
        tab.show();

        auto *views = child<QToolButton>(tab, "btnBarSubView");
        auto *small = child<QToolButton>(tab, "btnGridPictureSmall");
        auto *large = child<QToolButton>(tab, "btnGridPictureLarge");
        auto *cards = child<QAction>(form, "acnGridViewCardPicture");
        auto *table = child<QAction>(form, "acnGridViewDetail");

        chooseFromMenu(views, cards);
        QVERIFY(cards->isChecked());
        QCOMPARE(views->icon().cacheKey(), cards->icon().cacheKey());
        QTest::mouseClick(large, Qt::LeftButton);
        QVERIFY(large->isChecked() && !small->isChecked());

        // The plain table view has its own pressed size; the cards keep theirs.
        chooseFromMenu(views, table);
        QVERIFY(table->isChecked());
        // Large was just chosen for the cards, yet the table shows small: the size is kept per
        // view.
        QVERIFY(small->isChecked());
        QTest::mouseClick(large, Qt::LeftButton);
        QVERIFY(large->isChecked());
        // Leaves the table at small, so the large seen after returning to the cards can only be
        // their own kept size.
        QTest::mouseClick(small, Qt::LeftButton);
        chooseFromMenu(views, cards);
        QVERIFY(large->isChecked());
    }

    // "Customize Table" of the "Customization" group runs the footer action:
    // the table view's footer follows, the card views have none.
    void customizationMenuShowsTheFooter()
    {
        TFDConnection connection(QStringLiteral("FDConnection1"));
        TfrmVorelCollection form(connection);
        TRibbonTab tab;
        AddCollectionViewGroup(&tab, &form);
        tab.show();
        // isVisible() is true only when every ancestor is shown, so the footer checks need the
        // form on screen.
        form.show();
        auto *customize = child<QToolButton>(tab, "btnCustomizeTable");
        auto *footer = child<QAction>(form, "acnGridShowFooter");
        auto *table = child<QAction>(form, "acnGridViewDetail");
        QCOMPARE(child<TRibbonGroup>(tab, "tbCollCustomization")->Caption(), QStringLiteral("Customization"));
        QWidget *footerRow = form.findChild<QWidget *>(QStringLiteral("gfListDetails"));
        QVERIFY(footerRow);

        child<QAction>(form, "acnGridViewCardPicture")->trigger();
        QVERIFY(!footer->isEnabled());
        QVERIFY(!footer->isChecked());
        table->trigger();
        QVERIFY(!footerRow->isVisible());
        chooseFromMenu(customize, footer);
        QVERIFY(footer->isChecked());
        QVERIFY(footerRow->isVisible());
    }

    void groupTakesTheLanguage()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        TFDConnection connection(QStringLiteral("FDConnection1"));
        TfrmVorelCollection form(connection);
        TRibbonTab tab;
        AddCollectionViewGroup(&tab, &form);
        // The group already exists, so this tests the live switch: 10 brings the German texts, 1
        // the English ones.
        module.siLangDispatcher.setActiveLanguage(10);
        QCoreApplication::processEvents();
        auto *group = child<TRibbonGroup>(tab, "tbView");
        QCOMPARE(group->Caption(), QStringLiteral("Ansicht"));
        QCOMPARE(child<QToolButton>(tab, "btnBarSubView")->text(), QStringLiteral("Tabellenansicht"));
        QCOMPARE(child<QToolButton>(tab, "btnGridPictureLarge")->text(), QStringLiteral("Groß"));
        module.siLangDispatcher.setActiveLanguage(1);
        QCoreApplication::processEvents();
        QCOMPARE(group->Caption(), QStringLiteral("View"));
    }
};

QTEST_MAIN(TestCollectionViewRibbon)
#include "tst_collectionviewribbon.moc"
