/*
 * Drives the filter panel, the filter builder and the saved-filter dialogs with mouse and key
 * events, then checks the widgets, the filter read from them and the number of reloads. The
 * database and the list modules are created once and shared, while each test builds its own
 * widgets. Some tests use a panel alone; the others go through CollectionFilterActions, whose
 * hooks count reloads instead of loading records. Widgets are found by object name. A modal dialog
 * blocks the action that opens it, so its answer has to be queued before that action is triggered.
 */
#include "collection/CollectionWhere.h"
#include "collection/FilterBuilderApply.h"
#include "collection/SavedFilters.h"
#include "collection/ui/CollectionFilterActions.h"
#include "collection/ui/FilterBuilderStrip.h"
#include "collection/ui/FormVorelListFilterBuilder.h"
#include "collection/ui/QuickFilterPanel.h"
#include "database/DataModuleVorelList.h"
#include "database/DataModuleVorelTemp.h"
#include "database/DataModuleVorelon.h"
#include "database/VorelDataBaseManagment.h"
#include "framework/TarnSettings.h"
#include "framework/ui/CheckComboBox.h"
#include "support/RecordingPrompt.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The quick-filter panel and the filter builder's flow on a sample database.
class TestQuickFilterPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<TDMVorelon> FDm;
    // Built on the data module, so it is declared after it and destroyed before it.
    std::unique_ptr<TDMVorelList> FLists;
    std::unique_ptr<TDMVorelTemp> FTemp;

    // Searches all descendants by object name. A missing child ends the whole run through qFatal,
    // so callers use the result without a null check. Renaming a widget's object name therefore
    // stops these tests.
    template <typename T>
    static T *child(const QObject &parent, const char *name)
    {
        T *found = parent.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // Returns an expanded panel that is already on screen, because focus and visibility checks
    // need an exposed window. QVERIFY contains a plain return and does not compile in a function
    // that returns a value, which is why the checks sit in small lambdas called on the spot.
    std::unique_ptr<QuickFilterPanel> shownPanel()
    {
        auto panel = std::make_unique<QuickFilterPanel>(*FLists, *FTemp, nullptr);
        // The browser's panel starts folded.
        [&] { QVERIFY(!panel->Expanded()); }();
        panel->SetExpanded(true);
        panel->resize(1100, 145);
        panel->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(panel.get())); }();
        return panel;
    }

    // Selects by index, so the panel reacts through currentIndexChanged and not through activated.
    // Text that is not in the list ends the run, since index -1 would silently clear the box.
    static void choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        if (index < 0)
            qFatal("no item %s", qPrintable(text));
        combo->setCurrentIndex(index);
    }

    // Runs `answer` on the modal dialog as soon as it shows.
    static void whenModal(const std::function<void(QWidget *)> &answer)
    {
        // The timer fires once an event loop runs, which is normally the loop of the dialog opened
        // next. The answer is captured by value because whenModal has returned by then. Each
        // answer has to end the dialog, or the call that opened it does not return.
        QTimer::singleShot(0, [answer] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            answer(QApplication::activeModalWidget());
        });
    }

private slots:
    void initTestCase()
    {
        // Fixes the default locale, so the results do not depend on the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString folder = TestPaths::freshFolder(QStringLiteral("user"));
        Settings.UserStuffPath = folder + QLatin1Char('/');
        // Collects the messages of the two calls below, so that a failure prints their text and
        // not just a false result.
        RecordingPrompt prompt;
        FDm = std::make_unique<TDMVorelon>();
        const QString path = QDir(TestPaths::freshFolder(QStringLiteral("db"))).filePath(QStringLiteral("Sample.fdb"));
        QVERIFY2(CreateDatabaseFile(path, true, FDm->FDConnection2, &FDm->FDConnection1),
                 qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        QVERIFY2(FDm->SetConnection(path), qPrintable(prompt.shown.join(QLatin1Char('\n'))));
        FLists = std::make_unique<TDMVorelList>(*FDm);
        FTemp = std::make_unique<TDMVorelTemp>();
    }

    void cleanupTestCase()
    {
        // The reverse of the order of creation: the lists refer to the data module and have to go
        // before it.
        FTemp.reset();
        FLists.reset();
        FDm.reset();
    }

    // The negative lookahead lets through messages that start with "This plugin does not support
    // ", which some Qt platform plugins print for window calls they lack. Any other warning fails
    // the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )"))); }

    void checkComboShowsShortValuesAndClearsOnBackspace()
    {
        CheckComboBox combo;
        combo.setObjectName(QStringLiteral("combo"));
        // The 26 letters are cut to 10 plus three dots. "Thirteen char" has exactly 13 characters
        // and stays whole, so it marks the limit.
        const QString longValue = QStringLiteral("Abcdefghijklmnopqrstuvwxyz");
        combo.SetItems({{longValue, ShortCheckListDescription(longValue), true, {}},
                        {QStringLiteral("Thirteen char"), ShortCheckListDescription(QStringLiteral("Thirteen char")), true, {}},
                        {QStringLiteral("Other"), QStringLiteral("Other"), false, {}}});
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QCOMPARE(combo.Text(), QStringLiteral("Abcdefghij..., Thirteen char"));
        QCOMPARE(combo.toolTip(), combo.Text());
        // The shortening is for display only; the ticked values come back in full.
        QCOMPARE(combo.TickedDescriptions().first(), longValue);

        // Listens before Backspace is pressed. The count of 1 after both keys shows that Backspace
        // is used up by the box and only the A is passed on.
        QSignalSpy otherKeys(&combo, &CheckComboBox::OtherKey);
        combo.setFocus();
        QTest::keyClick(&combo, Qt::Key_Backspace);
        QVERIFY(combo.TickedDescriptions().isEmpty());
        QCOMPARE(combo.toolTip(), QString());
        // Backspace removes the ticks but keeps the three items.
        QCOMPARE(combo.Items().size(), 3);
        QTest::keyClick(&combo, Qt::Key_A);
        QCOMPARE(otherKeys.size(), 1);
    }

    void fieldDecidesTheEditorAndANewFieldClearsTheChecks()
    {
        auto panel = shownPanel();
        auto *field1 = child<QComboBox>(*panel, "cbParFilter1");
        auto *check1 = child<CheckComboBox>(*panel, "dbeFilterPar1Check");
        QCOMPARE(field1->currentText(), QStringLiteral("Country"));
        QCOMPARE(child<QComboBox>(*panel, "cbParFilter2")->currentText(), QStringLiteral("Emission"));
        QCOMPARE(child<QComboBox>(*panel, "cbParFilter3")->currentText(), QStringLiteral("Format"));
        // The boxes do not offer the same fields: Emission is selected in the second one but
        // cannot be chosen in the first.
        QVERIFY(field1->findText(QStringLiteral("Emission")) < 0);
        QVERIFY(field1->findText(QStringLiteral("Issued Date")) < 0);

        // Opening the list is what fills it, so it is opened and closed before anything can be
        // ticked.
        QTest::mouseClick(check1, Qt::LeftButton);
        check1->hidePopup();
        QVERIFY(!check1->Items().isEmpty());
        check1->TickDescriptions({check1->Items().first().description});
        CollectionFilterPanel read;
        panel->ReadPanel(read);
        QCOMPARE(read.parameters[0].field, QStringLiteral("Country"));
        QCOMPARE(read.parameters[0].ticked.size(), 1);

        // The ticked value is a country and means nothing for Series, so both ticks and items have
        // to go. The same read object is filled again below, which also shows that ReadPanel
        // replaces the earlier tick in it.
        choose(field1, QStringLiteral("Series"));
        QVERIFY(check1->Items().isEmpty());
        QVERIFY(check1->isVisible());
        panel->ReadPanel(read);
        QCOMPARE(read.parameters[0].field, QStringLiteral("Series"));
        QVERIFY(read.parameters[0].ticked.isEmpty());

        auto *field3 = child<QComboBox>(*panel, "cbParFilter3");
        // This field takes free text, so the line edit replaces the check list. What is typed
        // arrives in text and not in ticked, at index 2 for the third box.
        choose(field3, QStringLiteral("Album Page"));
        QVERIFY(child<QLineEdit>(*panel, "dbeFilterPar3Edit")->isVisible());
        QVERIFY(!child<CheckComboBox>(*panel, "dbeFilterPar3Check")->isVisible());
        QCOMPARE(field3->toolTip(), QStringLiteral("Album Page"));
        QTest::keyClicks(child<QLineEdit>(*panel, "dbeFilterPar3Edit"), QStringLiteral("12"));
        panel->ReadPanel(read);
        QCOMPARE(read.parameters[2].field, QStringLiteral("Album Page"));
        QCOMPARE(read.parameters[2].text, QStringLiteral("12"));
    }

    void checkListRefillsOnlyWhenItsListChanged()
    {
        auto panel = shownPanel();
        choose(child<QComboBox>(*panel, "cbParFilter1"), QStringLiteral("Series"));
        auto *check = child<CheckComboBox>(*panel, "dbeFilterPar1Check");
        QTest::mouseClick(check, Qt::LeftButton);
        check->hidePopup();
        const QList<CheckListItem> first = check->Items();
        // Two entries are needed because the second one gets ticked.
        QVERIFY(first.size() >= 2);
        check->TickDescriptions({first.at(1).description});

        // The same list, unchanged: the ticks and the items stay as they are.
        QTest::mouseClick(check, Qt::LeftButton);
        check->hidePopup();
        QCOMPARE(check->TickedDescriptions(), QStringList{first.at(1).description});

        // Another series appears and the list is opened again: refilled, ticks kept.
        FDm->FDConnection1.ExecSQL(QStringLiteral("UPDATE VRL_COLLECTION SET SERIES = 'A new series' WHERE ID = "
                                                  "(SELECT MIN(ID) FROM VRL_COLLECTION WHERE SERIES IS DISTINCT FROM ?)"),
                                   {first.at(1).description});
        // The SQL above goes round the list module, which hears of the change through this call.
        // The update avoids records that have the ticked series, so that value cannot vanish from
        // the list. IS DISTINCT FROM also accepts records whose series is null, which a plain <>
        // would skip.
        FLists->SetDataSetSeries(true);
        // The Down key opens the list just as the click did before, so both ways are covered.
        QTest::keyClick(check, Qt::Key_Down);
        check->hidePopup();
        QStringList descriptions;
        for (const CheckListItem &item : check->Items())
            descriptions << item.description;
        QVERIFY(descriptions.contains(QStringLiteral("A new series")));
        QCOMPARE(check->TickedDescriptions(), QStringList{first.at(1).description});
    }

    void searchBoxPlaceholderEnterAndClear()
    {
        auto panel = shownPanel();
        auto *box = child<QLineEdit>(*panel, "dbeFilterString");
        QSignalSpy searches(panel.get(), &QuickFilterPanel::SearchRequested);
        QSignalSpy cleared(panel.get(), &QuickFilterPanel::Cleared);
        // Takes the focus away from the search box. Its hint is real text in the box, as text()
        // returns it, and it has to disappear on focus or it would mix with what is typed.
        child<QLineEdit>(*panel, "dbeTemp")->setFocus();
        QCOMPARE(box->text(), QStringLiteral("Search Records"));

        box->setFocus();
        QCOMPARE(box->text(), QString());
        QTest::keyClicks(box, QStringLiteral("Eagle"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(searches.size(), 1);

        // Only the search text: Clear reloads.
        QTest::mouseClick(child<QPushButton>(*panel, "btnSearchClear"), Qt::LeftButton);
        QCOMPARE(cleared.size(), 1);
        // The signal's argument tells whether anything was set that the reset has removed. The
        // browser needs a reload only when it is true.
        QCOMPARE(cleared.last().at(0).toBool(), true);
        QCOMPARE(box->text(), QStringLiteral("Search Records"));

        // Nothing set: Clear only resets and leaves the box empty for typing.
        QTest::mouseClick(child<QPushButton>(*panel, "btnSearchClear"), Qt::LeftButton);
        QCOMPARE(cleared.last().at(0).toBool(), false);
        QCOMPARE(box->text(), QString());
        QVERIFY(box->hasFocus());

        QTest::keyClicks(child<QLineEdit>(*panel, "dbeFilterParIssuedYearFrom"), QStringLiteral("1990"));
        CollectionFilterPanel read;
        panel->ReadPanel(read);
        QCOMPARE(read.year.from, std::optional<int>(1990));
        // A start year alone is enough to make the filter active, so the next Clear reports true
        // again and empties the year as well.
        QVERIFY(SetMainFilterActive(read).active);
        QTest::mouseClick(child<QPushButton>(*panel, "btnSearchClear"), Qt::LeftButton);
        QCOMPARE(cleared.last().at(0).toBool(), true);
        QCOMPARE(child<QLineEdit>(*panel, "dbeFilterParIssuedYearFrom")->text(), QString());
    }

    // The ribbon action and the picture in the panel switch the same state. The test unfolds with
    // one and folds with the other to see that they stay in step.
    void toggleCollapsesAndPressesTheRibbonAction()
    {
        // Declared before actions, so this parent widget, the state and the counter are still
        // there when actions is destroyed.
        QWidget browser;
        CollectionFilterState state;
        int reloads = 0;
        CollectionFilterActions::Hooks hooks;
        hooks.Reload = [&] { ++reloads; return true; };
        hooks.FocusGrid = [] {};
        hooks.ResetPaging = [] {};
        CollectionFilterActions actions(state, FDm->FDConnection1, *FLists, *FTemp, &browser, hooks);
        QuickFilterPanel *panel = actions.Panel();
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        auto *advanced = child<QAction>(browser, "acnAdvancedSearch");
        // The browser's panel starts folded.
        const auto verifyFolded = [&] {
            QCOMPARE(panel->height(), 38);
            QVERIFY(!advanced->isChecked());
            QVERIFY(!child<QPushButton>(*panel, "btnSearch")->isVisible());
            QVERIFY(child<QToolButton>(*panel, "btnFilterStringSearch")->isVisible());
            QCOMPARE(child<QLineEdit>(*panel, "dbeFilterString")->width(), 212);
        };
        verifyFolded();
        // A failing check inside the lambda returns from the lambda only, so the test has to ask
        // for the failure and leave by itself.
        if (QTest::currentTestFailed())
            return;

        advanced->trigger();
        QCOMPARE(panel->height(), 145);
        QVERIFY(advanced->isChecked());
        QVERIFY(child<QPushButton>(*panel, "btnSearch")->isVisible());

        QTest::mouseClick(child<QToolButton>(*panel, "imgbtnFilter"), Qt::LeftButton);
        verifyFolded();
        // Folding and unfolding changes no filter and must not load the records again.
        QCOMPARE(reloads, 0);
    }

    // The counter runs through the whole test: 1 after the first OK, still 1 after an unchanged OK
    // and a cancelled dialog, then 2, 3 and 4 from the strip.
    void builderDialogReopensAndReloadsOnlyOnChange()
    {
        QWidget browser;
        CollectionFilterState state;
        int reloads = 0;
        CollectionFilterActions::Hooks hooks;
        hooks.Reload = [&] { ++reloads; return true; };
        hooks.FocusGrid = [] {};
        hooks.ResetPaging = [] {};
        CollectionFilterActions actions(state, FDm->FDConnection1, *FLists, *FTemp, &browser, hooks);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        FilterBuilderStrip *strip = actions.Strip();

        // A condition typed in the dialog.
        whenModal([](QWidget *dialog) {
            QCOMPARE(dialog->size(), QSize(526, 446));
            QTest::mouseClick(child<QPushButton>(*dialog, "btnAddCondition"), Qt::LeftButton);
            auto *value = child<QLineEdit>(*dialog, "edValue1");
            // The apostrophe is there to test quoting: the strip shows O'B as typed, while the SQL
            // text has it doubled.
            QTest::keyClicks(value, QStringLiteral("O'B"));
            QTest::mouseClick(child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
        });
        // Returns only after the queued answer has closed the dialog, so the checks below see the
        // finished state.
        child<QAction>(browser, "acnFilterBuilder")->trigger();
        QCOMPARE(reloads, 1);
        QVERIFY(strip->isVisible());
        QCOMPARE(child<QLabel>(*strip, "labFilterBuilderText")->text(), QStringLiteral("Auto Index equals \"O'B\""));
        // In SQL a single apostrophe would end the literal after the O, so O'B has to become
        // 'O''B'.
        QVERIFY(state.filterBuilderText.contains(QLatin1String("'O''B'")));

        // Reopened with the same condition; OK unchanged does not reload.
        whenModal([](QWidget *dialog) {
            // The dialog gets back the typed form with one apostrophe, not the doubled one from
            // the SQL text.
            QCOMPARE(child<QLineEdit>(*dialog, "edValue1")->text(), QStringLiteral("O'B"));
            QTest::mouseClick(child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
        });
        child<QAction>(browser, "acnFilterBuilder")->trigger();
        QCOMPARE(reloads, 1);

        // A year that is no number keeps the dialog open with a message.
        RecordingPrompt prompt;
        whenModal([](QWidget *dialog) {
            auto *field = child<QComboBox>(*dialog, "cbField");
            field->setCurrentIndex(field->findText(QStringLiteral("Year of Issue")));
            QTest::mouseClick(child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            // The refused OK left the dialog open, so Cancel has to end it, and a cancelled dialog
            // does not reload.
            QTest::mouseClick(child<QPushButton>(*dialog, "btnCancel"), Qt::LeftButton);
        });
        child<QAction>(browser, "acnFilterBuilder")->trigger();
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(reloads, 1);

        // The box switches the condition off and on; the close picture drops it.
        QTest::mouseClick(child<QCheckBox>(*strip, "chkFilterBuilderEnabled"), Qt::LeftButton);
        // Switching off only clears the flag. The condition itself is kept, so the second click
        // can bring it back.
        QVERIFY(!state.filterBuilderEnabled);
        QCOMPARE(reloads, 2);
        QTest::mouseClick(child<QCheckBox>(*strip, "chkFilterBuilderEnabled"), Qt::LeftButton);
        QCOMPARE(reloads, 3);
        QTest::mouseClick(child<QToolButton>(*strip, "imgbtnFilterBuilderClose"), Qt::LeftButton);
        QCOMPARE(reloads, 4);
        QVERIFY(!strip->isVisible());
        // The SQL text and the dialog's layout belong together and are dropped together.
        QVERIFY(state.filterBuilderText.isEmpty() && state.filterBuilderLayout.isEmpty());
    }

    void savedFiltersAskBeforeReplacingAndDeleteLoadsNothing()
    {
        // A fresh folder means that no names are saved at the start and that the user's own
        // filters are not touched.
        Settings.IniUserFilters =
            QDir(TestPaths::freshFolder(QStringLiteral("filters"))).filePath(QStringLiteral("SearchFilters.ini"));
        QWidget browser;
        CollectionFilterState state;
        int reloads = 0;
        CollectionFilterActions::Hooks hooks;
        hooks.Reload = [&] { ++reloads; return true; };
        hooks.FocusGrid = [] {};
        hooks.ResetPaging = [] {};
        CollectionFilterActions actions(state, FDm->FDConnection1, *FLists, *FTemp, &browser, hooks);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        auto *yearFrom = child<QLineEdit>(*actions.Panel(), "dbeFilterParIssuedYearFrom");
        QTest::keyClicks(yearFrom, QStringLiteral("1990"));
        // Only queues the answer; the save action has to be triggered right after it. The name is
        // captured by value, as the lambda runs after saveAs has returned.
        const auto saveAs = [](const QString &name) {
            whenModal([name](QWidget *dialog) {
                auto *names = child<QComboBox>(*dialog, "cbFilters");
                names->setEditText(QString());
                QTest::keyClicks(names->lineEdit(), name);
                QTest::keyClick(names->lineEdit(), Qt::Key_Return);
                // Return closes the dialog when the filter is saved. If replacing is refused the
                // dialog stays open, and Cancel keeps the action from blocking.
                if (dialog->isVisible())
                    QTest::mouseClick(child<QPushButton>(*dialog, "btnCancel"), Qt::LeftButton);
            });
        };
        saveAs(QStringLiteral("Mine"));
        child<QAction>(browser, "acnFiterSave")->trigger();
        QCOMPARE(SavedFilterNames(Settings.IniUserFilters), QStringList{QStringLiteral("Mine")});

        RecordingPrompt prompt;
        prompt.yesNoAnswer = false;
        yearFrom->setText(QStringLiteral("1800"));
        saveAs(QStringLiteral("Mine"));
        child<QAction>(browser, "acnFiterSave")->trigger();
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("yesno: Filter name already exists. Do you want to replace it?")});
        // The box held 1800 when the save was refused, so 1990 proves that the stored filter was
        // not overwritten.
        QCOMPARE(LoadSavedFilter(Settings.IniUserFilters, QStringLiteral("Mine"))->panel.year.from, std::optional<int>(1990));

        whenModal([](QWidget *dialog) {
            QTest::mouseClick(child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);
        });
        child<QAction>(browser, "acnFilterLoad")->trigger();
        QCOMPARE(reloads, 1);
        // Loading overwrites the 1800 typed before and causes the first reload of this test.
        QCOMPARE(yearFrom->text(), QStringLiteral("1990"));

        prompt.yesNoAnswer = true;
        yearFrom->setText(QStringLiteral("1800"));
        // Delete ends the dialog without another click. The year stays 1800 and the counter stays
        // 1, so the deleted filter was not applied on the way out.
        whenModal([](QWidget *dialog) {
            QTest::mouseClick(child<QPushButton>(*dialog, "btnDelete"), Qt::LeftButton);
        });
        child<QAction>(browser, "acnFilterLoad")->trigger();
        QCOMPARE(reloads, 1);
        QCOMPARE(yearFrom->text(), QStringLiteral("1800"));
        QVERIFY(SavedFilterNames(Settings.IniUserFilters).isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestQuickFilterPanel)
#include "tst_quickfilterpanel.moc"
