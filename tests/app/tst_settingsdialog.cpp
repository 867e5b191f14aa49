/*
 * Drives the settings dialog through its named widgets and checks what reaches the global
 * Settings, the database and the program around it. host() supplies the callbacks the dialog is
 * given; they record skin previews, store actions and language changes in the fixture, and the
 * store callback also carries the action out. A test builds the dialog, edits, clicks a button and
 * compares both the records and Settings. Settings and the active language outlive a single test,
 * so init() puts them back each time.
 */
#include "app/OmitWordList.h"
#include "app/UserSettings.h"
#include "app/ui/FormVorelSettingsMain.h"
#include "database/FDConnection.h"
#include "database/FDScript.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/FailOnWarning.h"
#include "support/FirebirdTestDb.h"
#include "support/RecordingPrompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace FirebirdTestDb;

// A browser stand-in: its caption refresh rebuilds the "View by" list, as a
// real one may, which loses the choice unless the dialog keeps it.
class FakeBrowser : public QWidget {
    Q_OBJECT
public:
    FakeBrowser()
    {
        cbViewBy = new QComboBox(this);
        cbViewBy->setObjectName(QStringLiteral("cbViewBy"));
        fill();
    }
    // Q_INVOKABLE lets it be called by name through the meta-object, without knowing this class.
    // The two counters show which of the refreshes the dialog asked for.
    Q_INVOKABLE void SetCustomFieldName()
    {
        ++renames;
        fill();
    }
    Q_INVOKABLE void SetCurrencyFormat() { ++currencies; }
    QComboBox *cbViewBy;
    int renames = 0;
    int currencies = 0;

private:
    void fill()
    {
        // Clearing drops the current index and the first item added becomes current, so a choice
        // of 18 turns into 0 here.
        cbViewBy->clear();
        // Entry 18 takes its caption from Settings at this moment, so the new name must be stored
        // before the refresh is called.
        for (int i = 0; i < 29; ++i)
            cbViewBy->addItem(i == 18 ? (Settings.RenameCustom3.isEmpty() ? QStringLiteral("Custom 3")
                                                                          : Settings.RenameCustom3)
                                      : QString::number(i));
    }
};

class TestSettingsDialog : public QObject {
    Q_OBJECT

    TDMTarnel *FTarnel = nullptr;
    // Kept in order and with repeats, so a test can tell a preview from the return to an earlier
    // skin.
    QStringList FSkins;
    QList<TUserSettingsAction> FStores;
    int FMainLanguageChanges = 0;

    TSettingsDialogHost host()
    {
        TSettingsDialogHost h;
        h.MngUserSettings = [this](TUserSettingsAction action) {
            FStores << action;
            // General.ini goes to the test's own home.
            ::MngUserSettings(action, UserSettingsContext{});
        };
        h.PreviewSkin = [this](const QString &skin) { FSkins << skin; };
        h.MainLanguageChanged = [this] { ++FMainLanguageChanges; };
        h.HasTranslationFile = [] { return true; };
        return h;
    }

    // Finds a widget by type and object name. A missing one aborts the whole run, so callers use
    // the result without a null check.
    template <typename T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    static void click(QWidget &dialog, const char *button)
    {
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // Must exist before the first init(), which sets the language through it.
        FTarnel = new TDMTarnel(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
    }
    void cleanupTestCase() { delete FTarnel; }
    void init()
    {
        failOnAnyWarning();
        // The defaults are loaded by a direct call, not through host(), so they leave no entry in
        // FStores.
        Settings = TSettings();
        ::MngUserSettings(gaDefault, UserSettingsContext{});
        FSkins.clear();
        FStores.clear();
        FMainLanguageChanges = 0;
        // languageShowsAtOnceAndCancelRevertsIt() switches to 10 and may stop halfway; the other
        // tests count on language 1.
        FTarnel->siLangDispatcher.setActiveLanguage(1);
    }

    void currencyRebuildsFormatsAtTheSamePosition()
    {
        Settings.Currency = QStringLiteral("USD");
        Settings.DisplayFormatIndex = 4;
        const QLocale locale;
        // The expected texts use a comma for thousands and a point for decimals, so the locale is
        // fixed. The guard restores the old one even when a failed comparison leaves the function
        // early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([locale] { QLocale::setDefault(locale); });
        TfrmVorelSettings dialog(host());
        auto *currency = child<QLineEdit>(dialog, "dbeCurrency");
        // Selecting the old text makes the typed EUR replace USD instead of being added to it.
        currency->selectAll();
        QTest::keyClicks(currency, QStringLiteral("EUR"));
        auto *formats = child<QComboBox>(dialog, "dbeDisplayFormat");
        // The position survives the rebuild, not the text. Format 4 writes at most two decimals
        // and drops trailing zeros: 1234.5 gives 1,234.5 and 0.125 is rounded to 0.13.
        QCOMPARE(formats->currentIndex(), 4);
        // The list shows money as each format writes it, never the pattern.
        QCOMPARE(formats->currentText(), QStringLiteral("EUR 1,234.5  /  EUR 0.13"));
        QCOMPARE(formats->itemText(0), QStringLiteral("1,234.50 EUR  /  0.125 EUR"));
        click(dialog, "btnOK");
        QCOMPARE(Settings.Currency, QStringLiteral("EUR"));
        // The stored pattern holds the positive and the negative form, parted by a semicolon; the
        // blank at the end belongs to it.
        QCOMPARE(Settings.DisplayFormatShow, QStringLiteral("EUR ,0.##;EUR -,0.## "));
        QCOMPARE(FStores, QList<TUserSettingsAction>{gaSave});
    }

    void addingAKnownWordIsRefused()
    {
        RecordingPrompt prompt;
        TfrmVorelSettings dialog(host());
        auto *words = child<QListWidget>(dialog, "lsSortOmitWords");
        const int before = words->count();
        // The blanks around the word must not make it pass as a new one.
        QTest::keyClicks(child<QLineEdit>(dialog, "dbeSortOmitWords"), QStringLiteral(" The "));
        click(dialog, "btnSortOmitWordsAdd");
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("information: This word already exists.")});
        QCOMPARE(words->count(), before);
    }

    void applyThenCancelKeepsTheAppliedValuesAndSkin()
    {
        Settings.SkinName = QStringLiteral("Office2010Blue");
        TfrmVorelSettings dialog(host());
        auto *skins = child<QComboBox>(dialog, "cbSkinName");
        skins->setCurrentText(QStringLiteral("Office2010Black"));
        child<QLineEdit>(dialog, "dbeRenameCatalog")->setText(QStringLiteral("  Yvert  "));
        click(dialog, "btnApply");
        skins->setCurrentText(QStringLiteral("Office2007Blue"));
        click(dialog, "btnCancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Cancel goes back to the last applied state, not to the one the dialog opened with, which
        // was Office2010Blue.
        QCOMPARE(Settings.SkinName, QStringLiteral("Office2010Black"));
        QCOMPARE(Settings.SkinStyle, 1);
        QCOMPARE(Settings.RenameCatalog, QStringLiteral("Yvert"));
        // One preview for each choice and one from Cancel, which takes back Office2007Blue; Apply
        // itself adds none.
        QCOMPARE(FSkins, (QStringList{QStringLiteral("Office2010Black"), QStringLiteral("Office2007Blue"),
                                      QStringLiteral("Office2010Black")}));
    }

    void defaultsThenCancelLeaveSortNamesMatchingTheDefaultList()
    {
        const QString path = createTempDatabase(
            QStringLiteral("defaults"),
            QStringLiteral("CREATE TABLE VRL_COLLECTION (ID INTEGER NOT NULL PRIMARY KEY,"
                           " NAME VARCHAR(200) COLLATE UNICODE_CI, NAME_SORT VARCHAR(200) COLLATE UNICODE_CI,"
                           " SERIES VARCHAR(200) COLLATE UNICODE_CI, SERIES_SORT VARCHAR(200) COLLATE UNICODE_CI);\n"
                           "INSERT INTO VRL_COLLECTION VALUES (1, 'le Havre', 'le Havre', NULL, NULL);\n"
                           "INSERT INTO VRL_COLLECTION VALUES (2, 'xyz Town', 'Town', NULL, NULL);\n"));
        QVERIFY(!path.isEmpty());
        // Matches the rows above: with xyz as the one omitted word, "xyz Town" sorts as "Town"
        // while "le Havre" keeps its article.
        Settings.SortOmitWord = QStringList{QStringLiteral("xyz")};
        {
            TFDConnection connection(QStringLiteral("defaults"));
            connection.SetDatabase(path);
            connection.Open();
            TFDScript script;
            script.SetConnection(&connection);
            TSettingsDialogHost h = host();
            // The script is bound to the open connection and gives the dialog its way to the sort
            // names in the database.
            h.Script = &script;
            TfrmVorelSettings dialog(h);
            click(dialog, "btnDefault");
            QCOMPARE(child<QListWidget>(dialog, "lsSortOmitWords")->count(), DefaultOmitWords().size());
            // Defaults take effect at the click, so Cancel must neither bring back the old words
            // nor store anything more.
            click(dialog, "btnCancel");
            connection.Close();
        }
        // An unset list reads as empty here, so it fails the comparison instead of throwing.
        QCOMPARE(Settings.SortOmitWord.value_or(QStringList()), DefaultOmitWords());
        QCOMPARE(FStores, QList<TUserSettingsAction>{gaDefault});
        // Both rows were sorted anew: "le" is now left out, and "xyz" counts as part of the name
        // again.
        QCOMPARE(isqlRows(path, QStringLiteral("SELECT NAME_SORT FROM VRL_COLLECTION ORDER BY ID;")),
                 (QStringList{QStringLiteral("Havre"), QStringLiteral("xyz Town")}));
    }

    void renamedCustomThreeStaysChosen()
    {
        FakeBrowser browser;
        browser.cbViewBy->setCurrentIndex(18);
        TSettingsDialogHost h = host();
        h.Browser = &browser;
        TfrmVorelSettings dialog(h);
        QCOMPARE(child<QComboBox>(dialog, "cbViewBy")->itemText(18),
                 QStringLiteral("Custom 3"));
        child<QLineEdit>(dialog, "dbeRenameCustom3")->setText(QStringLiteral("Album"));
        click(dialog, "btnOK");
        QCOMPARE(browser.renames, 1);
        // The currency was not touched, so its refresh must not run.
        QCOMPARE(browser.currencies, 0);
        QCOMPARE(browser.cbViewBy->currentIndex(), 18);
        QCOMPARE(browser.cbViewBy->currentText(), QStringLiteral("Album"));
    }

    void languageShowsAtOnceAndCancelRevertsIt()
    {
        TfrmVorelSettings dialog(host());
        auto *languages = child<QComboBox>(dialog, "cbAplicationLanguage");
        // Looks the entry up by language number, as its place in the list may differ.
        languages->setCurrentIndex(languages->findData(10));
        QCOMPARE(FTarnel->siLangDispatcher.activeLanguage(), 10);
        QCOMPARE(QCoreApplication::translate("TMainShellActions", "Settings"), QStringLiteral("Einstellungen"));
        click(dialog, "btnCancel");
        QCOMPARE(FTarnel->siLangDispatcher.activeLanguage(), 1);
        // The switch was a preview that Cancel took back, so the host must not hear of a new main
        // language.
        QCOMPARE(FMainLanguageChanges, 0);
        QCOMPARE(languages->currentData().toInt(), 1);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
