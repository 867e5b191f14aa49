/*
 * Exercises the message boxes, busy windows, missing-database dialog and tab forms on live
 * widgets. Blocking dialogs are answered from a timer callback queued beforehand, since the test
 * itself is held until the dialog closes. The language tests create a data module first, open
 * dialogs, switch its dispatcher and read the captions again. Other tests check hints made from
 * outside text, the close and activate calls of a tab form, and a busy indicator that has to put
 * back what it disabled.
 */
#include "framework/DataModuleTarnel.h"
#include "framework/PlainHint.h"
#include "framework/ui/CheckComboBox.h"
#include "framework/ui/FormVorelDlgDatabaseNotExists.h"
#include "framework/ui/FormVorelDlgLoading.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"
#include "framework/ui/FormVorelDlgProgress.h"
#include "framework/ui/TarnMessageBox.h"
#include "framework/ui/TarnTDI.h"
#include "framework/ui/WidgetBusyIndicator.h"
#include "support/RecordingPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `action` on the modal window as soon as it is up.
void whenModal(std::function<void(QWidget *)> action)
{
    // The zero timer fires only when an event loop runs, which is the one the blocking call
    // starts. So this has to be called before that call, and `action` must close the window or the
    // test hangs.
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

// A form whose hooks the test can watch and steer: it counts how often FormShow runs, and
// CloseQuery gives whatever answer the test put in mayClose.
class SampleTabForm : public TTarnTDIChildForm {
public:
    int shows = 0;
    bool mayClose = true;

protected:
    void FormShow() override { ++shows; }
    bool CloseQuery() override { return mayClose; }
};

}

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // The offscreen platform says which window calls it cannot do; any other
    // warning fails.
    void init()
    {
        // The negative lookahead makes the pattern match every message except one that is exactly
        // this sentence, such as "This plugin does not support raise()".
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support \\w+\\(\\)$)")));
    }

    void switchReTextsOpenDialogs()
    {
        RecordingPrompt prompt;
        // The translation file the build puts beside the programs.
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        QVERIFY(prompt.shown.isEmpty());
        QVERIFY(!module.siLangDispatcher.fileName().isEmpty());

        TfrmVorelDlgDatabaseNotExists dialog;
        dialog.labPath->setText(QStringLiteral("/home/x/Vorelia Database/Vorelia.fdb"));
        dialog.show();
        TTarnMessageBox box(TMsgDlgType::mtConfirmation, QStringLiteral("Delete?"), {mbYes, mbNo});
        box.show();
        // These two are not shown at any point, so the switch below also has to reach hidden
        // windows.
        TfrmVorelDlgLoading loading;
        TfrmVorelDlgProgress progress;
        progress.labStatus->setText(QStringLiteral("Opening Database..."));
        QCOMPARE(box.windowTitle(), QStringLiteral("Confirm"));

        // Language 10 gives the German texts and 1, further down, the English ones.
        module.siLangDispatcher.setActiveLanguage(10);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Datenbank existiert nicht"));
        QCOMPARE(dialog.btnRemove->text(), QStringLiteral("Entfernen"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Bestätigen"));
        QCOMPARE(box.Button(mbYes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box.Button(mbNo)->text(), QStringLiteral("&Nein"));
        QCOMPARE(loading.cxLabel1->text(), QStringLiteral("Wird geladen ..."));
        // A status the caller set is not put back to the default.
        QCOMPARE(progress.labStatus->text(), QStringLiteral("Opening Database..."));
        // The caller's values are no texts of the form.
        QCOMPARE(dialog.labPath->text(), QStringLiteral("/home/x/Vorelia Database/Vorelia.fdb"));

        // A box opened now starts in German.
        TTarnMessageBox later(TMsgDlgType::mtWarning, QStringLiteral("x"), {mbCancel, mbRetry});
        QCOMPARE(later.windowTitle(), QStringLiteral("Warnung"));
        QCOMPARE(later.Button(mbRetry)->text(), QStringLiteral("&Wiederholen"));

        // Switching back shows that the English texts can still be found after the German ones
        // replaced them in the widgets.
        module.siLangDispatcher.setActiveLanguage(1);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.btnRemove->text(), QStringLiteral("Remove"));
        QCOMPARE(box.Button(mbYes)->text(), QStringLiteral("&Yes"));
        QCOMPARE(loading.cxLabel1->text(), QStringLiteral("Loading ..."));
    }

    void germanWithoutFileStaysEnglish()
    {
        RecordingPrompt prompt;
        TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/no-such-file.sil"));
        TfrmVorelDlgDatabaseNotExists dialog;
        dialog.show();
        module.siLangDispatcher.setActiveLanguage(10);
        QCoreApplication::processEvents();
        // Without translations the switch to German leaves the English captions, and no question
        // is shown about the missing file.
        QCOMPARE(dialog.btnSearch->text(), QStringLiteral("Search"));
        QVERIFY(prompt.shown.isEmpty());
    }

    void messageBoxAnswers_data()
    {
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("press"); // a button, or -1 for Escape
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << QList<int>{mbYes, mbNo} << int(mbYes) << int(mbYes);
        // Escape takes No when there is no Cancel, Cancel when there is one, and OK when that is
        // the only button.
        QTest::newRow("escape on yes/no") << QList<int>{mbYes, mbNo} << -1 << int(mbNo);
        QTest::newRow("escape on yes/no/cancel") << QList<int>{mbYes, mbNo, mbCancel} << -1 << int(mbCancel);
        QTest::newRow("retry") << QList<int>{mbCancel, mbRetry} << int(mbRetry) << int(mbRetry);
        QTest::newRow("escape on OK") << QList<int>{mbOK} << -1 << int(mbOK);
        QTest::newRow("yes to all") << QList<int>{mbYes, mbYesToAll, mbNo, mbNoToAll} << int(mbYesToAll)
                                    << int(mbYesToAll);
    }
    void messageBoxAnswers()
    {
        QFETCH(QList<int>, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QList<TMsgDlgBtn> kinds;
        for (int b : buttons)
            kinds << TMsgDlgBtn(b);
        whenModal([press](QWidget *modal) {
            auto *box = qobject_cast<TTarnMessageBox *>(modal);
            QVERIFY(box);
            if (press < 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->Button(TMsgDlgBtn(press))->click();
        });
        QCOMPARE(int(MessageDlg(QStringLiteral("Question"), TMsgDlgType::mtConfirmation, kinds)), answer);
    }

    void promptShowsPlainTextAndAnswers()
    {
        TMessageBoxPrompt prompt;
        whenModal([](QWidget *modal) {
            auto *box = qobject_cast<TTarnMessageBox *>(modal);
            // The message keeps its tags as plain characters; as rich text the box would show
            // "Server" in bold instead.
            QCOMPARE(box->text(), QStringLiteral("<b>Server</b> unavailable."));
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->windowTitle(), QStringLiteral("Warning"));
            box->Button(mbRetry)->click();
        });
        QCOMPARE(prompt.askCancelRetry(QStringLiteral("<b>Server</b> unavailable.")), UserPrompt::Answer::Retry);
        whenModal([](QWidget *modal) {
            auto *box = qobject_cast<TTarnMessageBox *>(modal);
            // Button() gives null for a kind the box does not have, which is how the absent Cancel
            // is detected.
            QVERIFY(box->Button(mbRetry) && !box->Button(mbCancel));
            box->Button(mbOK)->click();
        });
        QCOMPARE(prompt.askOkRetry(QStringLiteral("Server unavailable.")), UserPrompt::Answer::Ok);
        whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QVERIFY(!prompt.askYesNo(QStringLiteral("Delete?")));
    }

    void outsideTextHintsShowAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Lighthouses, Ships & Boats";
        QTest::newRow("image") << "<img src=\"file:///etc/hostname\">Birds";
        QTest::newRow("bold") << "<b>Bold</b> & <i>x</i>";
        QTest::newRow("lines") << "<qt>one\ntwo";
    }

    void outsideTextHintsShowAsTyped()
    {
        QFETCH(QString, text);
        const QString hint = PlainHint(text);
        // Text that Qt would not take for HTML is passed through unchanged, so "Ships & Boats"
        // keeps a bare ampersand. The checks below are only for text that a tooltip would render.
        if (!Qt::mightBeRichText(text)) {
            QCOMPARE(hint, text);
            return;
        }
        // Rendering the hint and reading back its plain text has to give the original, including
        // the line break of the last row.
        QTextDocument shown;
        shown.setHtml(hint);
        QCOMPARE(shown.toPlainText(), text);
        // A literal image tag would make the tooltip try to load the file it names.
        QVERIFY(!hint.contains(QStringLiteral("<img")));

        CheckComboBox list;
        // One entry with tag 1, ticked by that tag; the box then uses its text as its own tooltip
        // and must convert it the same way.
        list.SetItems({{text, text, false, 1}});
        list.TickTags({1});
        QCOMPARE(list.toolTip(), hint);
    }

    void missingDatabaseChoices_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("type");
        QTest::newRow("search") << "btnSearch" << 0;
        QTest::newRow("remove") << "btnRemove" << 1;
        QTest::newRow("cancel") << "btnCancel" << 2;
        // The empty button name stands for Escape, which has to give the same type as Cancel.
        QTest::newRow("escape") << QString() << 2;
    }
    void missingDatabaseChoices()
    {
        QFETCH(QString, button);
        QFETCH(int, type);
        TfrmVorelDlgDatabaseNotExists dialog;
        dialog.labDatabase->setText(QStringLiteral("Vorelia.fdb"));
        for (QPushButton *b : {dialog.btnSearch, dialog.btnRemove, dialog.btnCancel})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        whenModal([button](QWidget *modal) {
            if (button.isEmpty())
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                modal->findChild<QPushButton *>(button)->click();
        });
        // The dialog ends as accepted even for Cancel and Escape; the choice has to be read from
        // FiType, with 0 for search, 1 for remove and 2 for cancel.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.FiType, type);
    }

    void tabFormShowsOnceAndStaysDocked()
    {
        QTabWidget tabs;
        auto *sheet = new QWidget;
        tabs.addTab(sheet, QStringLiteral("Collections"));
        auto *form = new SampleTabForm;
        // The sheet owns the form, and the tab widget owns the sheet, so both go when `tabs`
        // leaves scope.
        form->setParent(sheet);
        TarnTDIChildForm *child = qobject_cast<TarnTDIChildForm *>(form);
        QVERIFY(child);
        child->SetTabParent(sheet);
        QCOMPARE(child->GetTabParent(), sheet);
        tabs.show();
        form->show();
        form->hide();
        form->show();
        // FormShow runs on the first show only, although the form was hidden and shown again.
        QCOMPARE(form->shows, 1);

        form->hide();
        // Activating a docked form leaves its visibility alone, in contrast to the free form in
        // the next test.
        child->ActivateEx();
        QVERIFY(form->isHidden());
        QVERIFY(!child->GetMinimizedParent());
    }

    void undockedTabFormComesForward()
    {
        SampleTabForm form;
        // The form starts minimized and not yet shown; ActivateEx has to clear the state and show
        // it, which also runs FormShow once.
        form.setWindowState(Qt::WindowMinimized);
        form.ActivateEx();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowState(), Qt::WindowNoState);
        QCOMPARE(form.shows, 1);
    }

    void closeQueryDecides()
    {
        SampleTabForm form;
        form.show();
        form.mayClose = false;
        // AllowClose asks CloseQuery without closing; close() follows the same answer and leaves
        // the form open on a refusal.
        QVERIFY(!form.AllowClose());
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        form.mayClose = true;
        QVERIFY(form.AllowClose());
        QVERIFY(form.close());
    }

    void refreshViewChangesNothing()
    {
        TfrmVorelDlgLoading loading;
        loading.ShowBusy();
        const QImage before = loading.grab().toImage();
        for (int i = 0; i < 10000; ++i)
            loading.RefreshView();
        QCOMPARE(loading.grab().toImage(), before);
    }

    void busyWindowsLook()
    {
        TfrmVorelDlgLoadingMsgOnly message;
        TfrmVorelDlgProgress progress;
        for (QWidget *window : {static_cast<QWidget *>(&message), static_cast<QWidget *>(&progress)}) {
            QCOMPARE(window->size(), QSize(390, 149));
            QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        }
        QCOMPARE(message.labStatus->text(), QStringLiteral("Loading ..."));
        QCOMPARE(message.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(progress.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(progress.ProgressBar->geometry(), QRect(53, 64, 269, 25));
    }

    void busyIndicatorDisablesAndRestores()
    {
        QMainWindow main;
        auto *central = new QWidget;
        main.setCentralWidget(central);
        QWidget form;
        auto *enabled = new QPushButton(&form);
        auto *disabledBefore = new QPushButton(&form);
        // Disabled before the indicator starts, so the end must not switch it on.
        disabledBefore->setEnabled(false);
        main.show();
        form.show();

        {
            // Locals are destroyed in reverse order, so the scope ends before the indicator it
            // refers to, and both are gone when the checks after the block run.
            TWidgetBusyIndicator indicator(&form);
            BusyScope scope(indicator, QStringLiteral("Saving Records..."));
            // The indicator was given only `form`, yet the main window's central widget is
            // disabled as well.
            QVERIFY(!central->isEnabled());
            QVERIFY(!enabled->isEnabled());
            QVERIFY(indicator.Window()->isVisible());
            QCOMPARE(indicator.Window()->labStatus->text(), QStringLiteral("Saving Records..."));
            QVERIFY(indicator.Window()->ProgressBar->isHidden());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            indicator.setMaximum(105);
            indicator.setPosition(30);
            QCOMPARE(indicator.Window()->ProgressBar->value(), 30);
            indicator.processEvents();
            QVERIFY(!indicator.stopRequested());
            indicator.requestStop();
            QVERIFY(indicator.stopRequested());
            indicator.end(); // the scope ends it a second time
        }
        QVERIFY(central->isEnabled());
        QVERIFY(enabled->isEnabled());
        QVERIFY(!disabledBefore->isEnabled());
        // Qt stacks override cursors; null means that each one set was taken off again and the
        // repeated end did no harm.
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
