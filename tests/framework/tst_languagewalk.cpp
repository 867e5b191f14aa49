#include "framework/DataModuleTarnel.h"
#include "framework/DataModuleVorelSiLangStrings.h"
#include "framework/ui/FormVorelDlgDatabaseNotExists.h"
#include "framework/ui/FormVorelDlgLoading.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"
#include "framework/ui/FormVorelDlgProgress.h"
#include "framework/ui/TarnMessageBox.h"
#include "support/RecordingPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Room a style may take from a control's width without cutting its text.
constexpr int Tolerance = 2;

// One shown text of a window: the control, what kind of text, which tab.
struct ShownText {
    QWidget *Control;
    int Tab;
    QString Text;
};

QString withoutAccelerator(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// The letter after a single '&', lower case; none when the text has none.
QChar acceleratorOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool shown(QWidget *control, QWidget *window)
{
    return control->isVisibleTo(window) && control->width() > 0;
}

// Every text the window shows in its labels, buttons, group titles and tabs.
QList<ShownText> shownTexts(QWidget *window)
{
    QList<ShownText> texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (shown(label, window) && !label->text().isEmpty() && label->textFormat() != Qt::RichText)
            texts << ShownText{label, -1, label->text()};
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (shown(button, window) && !button->text().isEmpty())
            texts << ShownText{button, -1, button->text()};
    for (QGroupBox *group : window->findChildren<QGroupBox *>())
        if (shown(group, window) && !group->title().isEmpty())
            texts << ShownText{group, -1, group->title()};
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        if (shown(bar, window))
            for (int tab = 0; tab < bar->count(); ++tab)
                texts << ShownText{bar, tab, bar->tabText(tab)};
    return texts;
}

QString currentText(const ShownText &shown)
{
    if (auto *label = qobject_cast<QLabel *>(shown.Control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(shown.Control))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(shown.Control))
        return group->title();
    return static_cast<QTabBar *>(shown.Control)->tabText(shown.Tab);
}

// Why the text does not show whole; empty when it does.
QString cutText(const ShownText &shown)
{
    const QString text = withoutAccelerator(currentText(shown));
    QWidget *control = shown.Control;
    int needed = 0;
    int room = 0;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (label->wordWrap())
            return {};
        needed = widestLine(label->fontMetrics(), text);
        room = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        needed = button->sizeHint().width();
        room = button->width();
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        needed = group->fontMetrics().horizontalAdvance(text);
        room = group->contentsRect().width();
    } else {
        auto *bar = static_cast<QTabBar *>(control);
        needed = bar->fontMetrics().horizontalAdvance(text);
        room = bar->tabRect(shown.Tab).width();
    }
    if (needed <= room + Tolerance)
        return {};
    return QStringLiteral("\"%1\" of %2 needs %3 px, has %4").arg(text, control->objectName()).arg(needed).arg(room);
}

void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

using WindowMaker = std::function<QWidget *()>;

}

class TestLanguageWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<TDMTarnel> FModule;
    RecordingPrompt FPrompt;

private slots:
    void initTestCase()
    {
        FModule = std::make_unique<TDMTarnel>(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelia.sil"));
        QVERIFY(FPrompt.shown.isEmpty());
    }

    // The offscreen platform's notes on what it cannot do are no faults.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support \\w+\\(\\)$)")));
    }

    void cleanup() { FModule->siLangDispatcher.setActiveLanguage(SilTranslator::EnglishLanguage); }

    void everyTextFitsAndIsTranslated_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<int>("language");
        const QList<std::pair<const char *, WindowMaker>> windows{
            {"database not found", [] { return new TfrmVorelDlgDatabaseNotExists; }},
            {"loading", [] { return new TfrmVorelDlgLoading; }},
            {"loading message", [] { return new TfrmVorelDlgLoadingMsgOnly; }},
            {"progress", [] { return new TfrmVorelDlgProgress; }},
            {"message box", [] {
                 return new TTarnMessageBox(TMsgDlgType::mtConfirmation, QStringLiteral("?"),
                                            {mbYes, mbNo, mbCancel, mbRetry, mbIgnore, mbAbort, mbHelp});
             }},
        };
        for (const auto &[name, make] : windows)
            for (int language : TDMTarnel::OfferedLanguages())
                if (language != SilTranslator::EnglishLanguage)
                    QTest::addRow("%s, %s", name, qPrintable(TDMTarnel::LanguageName(language))) << make << language;
    }

    // The window is open in English when the language switches, and again
    // when it switches back.
    void everyTextFitsAndIsTranslated()
    {
        QFETCH(WindowMaker, make);
        QFETCH(int, language);
        SilTranslator &translator = FModule->siLangDispatcher;
        if (translator.textCount(language) == 0)
            QSKIP(qPrintable(TDMTarnel::LanguageName(language) + QStringLiteral(" has no translation file yet")));

        std::unique_ptr<QWidget> window(make());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
        const QList<ShownText> english = shownTexts(window.get());
        QVERIFY(!english.isEmpty());
        const QByteArray context = window->metaObject()->className();

        translator.setActiveLanguage(language);
        settle();
        QStringList faults;
        QHash<QChar, QList<ShownText>> byAccelerator;
        for (const ShownText &text : english) {
            const QString now = currentText(text);
            const QString cut = cutText(text);
            if (!cut.isEmpty())
                faults << cut;
            const QByteArray source = text.Text.toUtf8();
            for (const char *owner : {context.constData(), TDMVorelSiLangStrings::Context}) {
                const QString row = translator.translate(owner, source.constData());
                if (now == text.Text && !row.isEmpty() && row != text.Text)
                    faults << QStringLiteral("\"%1\" is still English, the row says \"%2\"").arg(text.Text, row);
            }
            const QChar letter = acceleratorOf(now);
            if (!letter.isNull())
                byAccelerator[letter] << ShownText{text.Control, text.Tab, text.Text};
        }
        for (auto it = byAccelerator.cbegin(); it != byAccelerator.cend(); ++it)
            for (qsizetype i = 1; i < it->size(); ++i)
                if (acceleratorOf(it->at(i).Text) != it.key() || acceleratorOf(it->first().Text) != it.key())
                    faults << QStringLiteral("\"%1\" and \"%2\" share the letter %3")
                                  .arg(currentText(it->first()), currentText(it->at(i)), QString(it.key()));

        translator.setActiveLanguage(SilTranslator::EnglishLanguage);
        settle();
        for (const ShownText &text : english)
            if (currentText(text) != text.Text)
                faults << QStringLiteral("back in English \"%1\" shows \"%2\"").arg(text.Text, currentText(text));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestLanguageWalk)
#include "tst_languagewalk.moc"
