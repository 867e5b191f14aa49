// The report form on a real collection file, driven by clicks.
#include "ReportFixture.h"

#include "database/FDConnection.h"
#include "exchange/ReportList.h"
#include "exchange/ui/FormVorelDlgMsgWithStopButton.h"
#include "exchange/ui/FormVorelMainReport.h"
#include "exchange/ui/ReportPreviewWidget.h"
#include "exchange/ui/ReportTemplateEditor.h"
#include "framework/DataModuleTarnel.h"
#include "framework/TarnSettings.h"
#include "support/RecordingPrompt.h"
#include "support/ShownTexts.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

// Each test builds a form on the shared connection, clicks its buttons by object name and reads
// the result from its widgets and Pages(). Messages go into FMessages through the ShowMessage
// hook, so no message box holds up the run.
class TestFormVorelMainReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Runs after each test function, also after one that stopped at a failed check.
    void cleanup();
    void previewPagesZoomAndThumbnails();
    void firstPageShowsWhileTheRestIsPrepared();
    void printWithoutPrinterSaysSo();
    void mouseMoveFocusesThePreview();
    void editorGuardsSystemTemplates();
    void saveAsIntoUserFolderListsAndPreviews();
    void followsTheLanguage_data();
    void followsTheLanguage();

private:
    void openForm(const QString &orderBy);
    void click(const char *buttonName);
    std::unique_ptr<TFDConnection> FConnection;
    std::unique_ptr<TfrmVorelMainReport> FForm;
    // Shared by the forms and the template editor. Its user report folder is set once in
    // initTestCase, so a template saved there shows up in later forms until it is removed.
    TSettings FSettings;
    QStringList FMessages;
};

void TestFormVorelMainReport::initTestCase()
{
    // Sixty numbered stamps fill enough pages for the paging and thumbnail checks.
    const QString path = CreateCollectionFixture(QStringLiteral("report_form"),
                                                 QString::fromUtf8(ReportFixtureRows()) + NumberedStampRows(60));
    QVERIFY(!path.isEmpty());
    FConnection = std::make_unique<TFDConnection>(QStringLiteral("FDConnection1"));
    FConnection->SetDatabase(path);
    FConnection->Open();
    FSettings.UserReporsPath = TestPaths::freshFolder(QStringLiteral("userreports")) + QLatin1Char('/');
    // Without the system templates there would be nothing to preview, so the run stops here and
    // not in each test.
    QVERIFY(!LoadReportList(SystemReportsFolder(), QString()).isEmpty());
}

void TestFormVorelMainReport::init()
{
    // The offscreen platform cannot size or raise the busy windows; any other
    // warning fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    FMessages.clear();
}

void TestFormVorelMainReport::cleanup()
{
    // Members are destroyed in reverse order, which would take FMessages and FSettings before the
    // form that uses them. Releasing it here ends the form while both still exist.
    FForm.reset();
}

// Hook, filter and order are set before show(), so the first preview already works with them.
// Returns once the form shows a page count above zero; QTRY_VERIFY keeps the event loop running
// while it waits.
void TestFormVorelMainReport::openForm(const QString &orderBy)
{
    FForm = std::make_unique<TfrmVorelMainReport>(*FConnection, FSettings);
    FForm->ShowMessage = [this](const QString &message) { FMessages << message; };
    FForm->FsMainFormFilter = QStringLiteral(" WHERE (COL.ID > 100)");
    FForm->FsMainOrderBy = orderBy;
    FForm->resize(900, 700);
    FForm->show();
    QTRY_VERIFY(FForm->edtPageCount->text().toInt() > 0);
}

void TestFormVorelMainReport::click(const char *buttonName)
{
    // Looks for tool buttons only. btnPreview is a QPushButton and would not be found this way.
    auto *button = FForm->findChild<QToolButton *>(QLatin1String(buttonName));
    QVERIFY2(button, buttonName);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestFormVorelMainReport::previewPagesZoomAndThumbnails()
{
    openForm(QStringLiteral(" ORDER BY COL.NAME DESC"));
    auto *list = FForm->findChild<QComboBox *>(QStringLiteral("lcbReportList"));
    QCOMPARE(list->currentText(), QStringLiteral("Album locations"));
    QCOMPARE(FForm->pnlPreview->currentWidget(), FForm->frxPreview);
    // The browser's order: the highest name first.
    const TReportPage first = FForm->Pages().Page(0);
    QStringList texts;
    for (const TReportPageItem &item : first.Items)
        texts << item.Text;
    // The numbers are padded with zeros, so a descending sort by name puts 060 ahead of 059.
    QVERIFY(texts.indexOf(QStringLiteral("Stamp 060  (1960)")) < texts.indexOf(QStringLiteral("Stamp 059  (1959)")));
    QCOMPARE(FForm->edtCurrentPage->text(), QStringLiteral("1"));

    click("btnPageNext");
    QCOMPARE(FForm->edtCurrentPage->text(), QStringLiteral("2"));
    click("btnPageLast");
    // Compared with the page count on the form, so the test does not depend on how many pages the
    // template makes.
    QCOMPARE(FForm->edtCurrentPage->text(), FForm->edtPageCount->text());
    click("btnPageFirst");
    QCOMPARE(FForm->edtCurrentPage->text(), QStringLiteral("1"));

    click("btn100Percent");
    QCOMPARE(FForm->frxPreview->Zoom(), 1.0);
    auto *scroll = FForm->frxPreview->findChild<QScrollArea *>(QStringLiteral("previewScroll"));
    // An offset away from the top, to see what zooming does to it: the first step down keeps the
    // 200, the second ends at 0.
    scroll->verticalScrollBar()->setValue(200);
    click("btnZoomOut");
    QCOMPARE(FForm->frxPreview->Zoom(), 0.75);
    QCOMPARE(FForm->frxPreview->VerticalPosition(), 200);
    click("btnZoomOut");
    QCOMPARE(FForm->frxPreview->Zoom(), 0.5);
    QCOMPARE(FForm->frxPreview->VerticalPosition(), 0);
    click("btnZoomOut");
    click("btnZoomOut");
    // From 0.5 the first of the two clicks gives 0.25 and the second changes nothing: a quarter is
    // the smallest zoom.
    QCOMPARE(FForm->frxPreview->Zoom(), 0.25);

    auto *thumbnails = FForm->frxPreview->findChild<QListWidget *>(QStringLiteral("previewThumbnails"));
    QVERIFY(thumbnails->isHidden());
    click("btnThumbnails");
    QVERIFY(thumbnails->isVisible());
    // One thumbnail per page.
    QCOMPARE(thumbnails->count(), FForm->edtPageCount->text().toInt());
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list. Items count from 0, so item 1 stands for page 2.
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, thumbnails->visualItemRect(thumbnails->item(1)).center());
    QCOMPARE(FForm->edtCurrentPage->text(), QStringLiteral("2"));
    QVERIFY(FMessages.isEmpty());
    // The picture in the README (VORELIA_SCREENSHOT_DIR, under Xvfb).
    if (const QString shots = qEnvironmentVariable("VORELIA_SCREENSHOT_DIR"); !shots.isEmpty()) {
        click("btnPageWidth");
        QVERIFY(FForm->grab().save(shots + QStringLiteral("/report-preview.png")));
    }
}

void TestFormVorelMainReport::firstPageShowsWhileTheRestIsPrepared()
{
    FForm = std::make_unique<TfrmVorelMainReport>(*FConnection, FSettings);
    FForm->ShowMessage = [this](const QString &message) { FMessages << message; };
    FForm->FsMainOrderBy = QStringLiteral(" ORDER BY COL.NAME");
    // Each page count the preview shows, and whether the busy message stood then.
    QList<std::pair<int, bool>> shown;
    // Connected before show(), so the first page count is not missed. The busy message is looked
    // up as a child of the form, and finding none means it is gone.
    connect(FForm->frxPreview, &TReportPreviewWidget::PageChanged, FForm.get(), [&](int, int count) {
        shown << std::pair{count, FForm->findChild<TfrmVorelDlgMsgWithStopButton *>() != nullptr};
    });
    FForm->show();
    QTRY_VERIFY(FForm->edtPageCount->text().toInt() > 0);
    QVERIFY(!shown.isEmpty());
    // The first count arrived while the busy message stood, and the next line checks that it was
    // below the final number: the preview did not wait for the last page.
    QVERIFY(shown.first().second);
    QVERIFY(shown.first().first < FForm->Pages().Count());
    // The last signal carries the full count, with the busy message gone.
    QCOMPARE(shown.last(), (std::pair{FForm->Pages().Count(), false}));
    QCOMPARE(FForm->edtPageCount->text().toInt(), FForm->Pages().Count());
    QVERIFY(FMessages.isEmpty());
}

void TestFormVorelMainReport::printWithoutPrinterSaysSo()
{
    openForm(QString());
    click("btnPrint");
    // Holds only where the system offers no printer. The text reaches FMessages through the hook
    // set in openForm.
    QCOMPARE(FMessages, QStringList{QStringLiteral("There is no printer to print on.")});
}

void TestFormVorelMainReport::mouseMoveFocusesThePreview()
{
    openForm(QString());
    // Offscreen windows are not activated on show; focus needs an active window.
    FForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    auto *list = FForm->findChild<QComboBox *>(QStringLiteral("lcbReportList"));
    // The focus is put elsewhere first, otherwise the check at the end could pass without the
    // mouse doing anything.
    list->setFocus();
    QVERIFY(list->hasFocus());
    // Real pointer input reaches the window, whichever child is under it.
    QTest::mouseMove(FForm->windowHandle(), list->mapTo(FForm.get(), QPoint(5, 5)));
    QTRY_VERIFY(FForm->findChild<QWidget *>(QStringLiteral("previewScroll"))->hasFocus());
}

void TestFormVorelMainReport::editorGuardsSystemTemplates()
{
    const QString system = SystemReportsFolder() + QStringLiteral("Stamp list.vrt");
    TReportTemplateEditor editor(system, FSettings.UserReporsPath);
    QStringList messages;
    QStringList asked;
    // Captured by reference below, so giving it a new value later changes what the next save
    // dialog answers.
    QString target = TestPaths::freshFolder(QStringLiteral("third")) + QStringLiteral("/Mine");
    editor.Inform = [&messages](const QString &message) { messages << message; };
    editor.ChooseSavePath = [&](const QString &folder) {
        asked << folder;
        return target;
    };
    // Keeps the template's bytes from before the first save; both file comparisons further down
    // use them.
    const QByteArray before = [&system] {
        QFile file(system);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Saving a system template is refused with a message, then a path is asked for, starting in
    // the user folder, and the report is written there.
    QTest::mouseClick(editor.btnSave, Qt::LeftButton);
    QCOMPARE(messages, QStringList{QStringLiteral("You cannot edit system reports.")});
    QCOMPARE(asked, QStringList{FSettings.UserReporsPath});
    QVERIFY(editor.NewReport());
    // The chosen path had no extension, so .vrt was added, and the editor now works on the new
    // file.
    QCOMPARE(editor.FilePath(), target + QStringLiteral(".vrt"));
    QVERIFY(QFile::exists(target + QStringLiteral(".vrt")));

    // Another spelling of the system folder is still the system folder.
    target = SystemReportsFolder() + QStringLiteral("../Reports/Stamp list");
    messages.clear();
    QTest::mouseClick(editor.btnSaveAs, Qt::LeftButton);
    QCOMPARE(messages, QStringList{QStringLiteral("You cannot edit system reports.")});
    QFile file(system);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    // A text that does not parse is not saved and stays in the editor.
    messages.clear();
    // The text breaks off inside a tag on its second line, the line the message has to name.
    editor.memTemplate->setPlainText(QStringLiteral("<report>\n<band"));
    QTest::mouseClick(editor.btnSave, Qt::LeftButton);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QLatin1String("Mine.vrt, line 2")), qPrintable(messages.first()));
    QFile mine(editor.FilePath());
    QVERIFY(mine.open(QIODevice::ReadOnly));
    // The first save wrote the template unchanged, so equal bytes show that the refused save did
    // not touch the file.
    QCOMPARE(mine.readAll(), before);
    QCOMPARE(editor.memTemplate->toPlainText(), QStringLiteral("<report>\n<band"));
}

void TestFormVorelMainReport::saveAsIntoUserFolderListsAndPreviews()
{
    openForm(QString());
    // Compared with the count afterwards, so the test does not depend on how many templates are
    // installed.
    const int before = FForm->lcbReportList->count();
    const QString target = FSettings.UserReporsPath + QStringLiteral("AAA mine");
    // The click on btnEditPreview returns only after the editor is closed. The timer is therefore
    // started before it and fires inside the editor's own event loop, where the editor is the
    // active modal widget.
    QTimer::singleShot(0, this, [&target] {
        auto *editor = qobject_cast<TReportTemplateEditor *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        editor->ChooseSavePath = [&target](const QString &) { return target; };
        editor->memTemplate->setPlainText(QStringLiteral(
            "<report><band kind=\"title\" height=\"10\"><text w=\"100\">Mine only</text></band></report>"));
        QTest::mouseClick(editor->btnSaveAs, Qt::LeftButton);
        // Without this click the editor would stay open and click() below would not return.
        QTest::mouseClick(editor->btnClose, Qt::LeftButton);
    });
    click("btnEditPreview");
    QCOMPARE(FForm->lcbReportList->count(), before + 1);
    // The saved report is in the list and is also the one selected.
    QCOMPARE(FForm->lcbReportList->currentText(), QStringLiteral("AAA mine"));
    // The preview follows later than the list, so this waits for it before the page is read.
    QTRY_COMPARE(FForm->ReportFilePath(), target + QStringLiteral(".vrt"));
    // value(0) gives an empty item when the page has none, so a blank page fails the comparison
    // and does not stop the program.
    QCOMPARE(FForm->Pages().Page(0).Items.value(0).Text, QStringLiteral("Mine only"));
    // The user folder is shared by the tests, and the file would otherwise appear in the next
    // form's list.
    QFile::remove(target + QStringLiteral(".vrt"));
}

void TestFormVorelMainReport::followsTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("German") << 10;
    QTest::newRow("Russian") << 14;
}

// Each kind of text changes while the form is open, none keeps an English
// text its language has a row for, and back in English all is English.
void TestFormVorelMainReport::followsTheLanguage()
{
    QFETCH(int, language);
    // Collects prompts for the check at the end that none appeared during the language changes.
    RecordingPrompt prompt;
    TDMTarnel module(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
    SilTranslator &translator = module.siLangDispatcher;
    // Goes back to English even when a check leaves the function early. Declared after the module,
    // it runs before the translator is destroyed.
    auto english = qScopeGuard([&translator] {
        translator.setActiveLanguage(SilTranslator::EnglishLanguage);
        QCoreApplication::processEvents();
    });
    openForm(QString());
    TfrmVorelMainReport &form = *FForm;
    // Gives a plain QWidget or null, so each static_cast below relies on the object name belonging
    // to a widget of that class.
    const auto named = [&form](const char *name) { return form.findChild<QWidget *>(QLatin1String(name)); };
    // Pairs an English text with a function that reads it from the form. Reading again at each
    // step lets one list serve both the translated and the English check.
    const QList<std::pair<const char *, std::function<QString()>>> probes{
        {"Print Preview", [&form] { return form.windowTitle(); }},
        {"Choose the report", [&] { return static_cast<QGroupBox *>(named("grpChooseReport"))->title(); }},
        {"Output", [&] { return static_cast<QGroupBox *>(named("btnPrint")->parentWidget())->title(); }},
        {"Print Dialog", [&] { return static_cast<QToolButton *>(named("btnPrintDialog"))->text(); }},
        {"Export", [&] { return static_cast<QToolButton *>(named("btnExport"))->text(); }},
        {"PDF file...", [&form] { return form.ExportActions.first()->text(); }},
        {"Preview", [&] { return static_cast<QPushButton *>(named("btnPreview"))->text(); }},
        {"Choose the report and click Preview", [&] { return static_cast<QLabel *>(named("lblChooseReport"))->text(); }},
    };
    // Taken while the form is still in English, because both later checks compare against this
    // list.
    const QList<ShownText> shown = WindowTexts(&form);

    translator.setActiveLanguage(language);
    // Lets updates that are waiting in the event queue reach the widgets before they are read.
    QCoreApplication::processEvents();
    for (const auto &[source, read] : probes) {
        const QString row = translator.translate("TfrmVorelMainReport", source);
        // The row has to exist and differ from the English, otherwise a text that never changed
        // would pass the comparison below.
        QVERIFY2(!row.isEmpty() && row != QLatin1String(source), source);
        QCOMPARE(read(), row);
    }
    // Covers the texts collected from the window, not just the probes, and a failure lists each
    // one on its own line.
    const QStringList leftovers = StillEnglish(shown, translator);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char('\n'))));

    translator.setActiveLanguage(SilTranslator::EnglishLanguage);
    QCoreApplication::processEvents();
    for (const auto &[source, read] : probes)
        QCOMPARE(read(), QLatin1String(source));
    // The same list again, now looking for texts that did not return to English.
    const QStringList back = NotEnglishAgain(shown);
    QVERIFY2(back.isEmpty(), qPrintable(back.join(QLatin1Char('\n'))));
    QCOMPARE(prompt.shown, QStringList());
}

// Widgets need a QApplication, which QTEST_MAIN creates; the guiless variant has only a
// QCoreApplication.
QTEST_MAIN(TestFormVorelMainReport)
#include "tst_formvorelmainreport.moc"
