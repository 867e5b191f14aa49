/*
 * Checks the web, file and mail addresses the program builds and opens. Some tests call the
 * functions that build an address and compare the result; the dialog and manual tests go through
 * to the desktop call. There UrlCatcher stands in for the desktop, registered with
 * QDesktopServices for four schemes, so no browser or mail program starts. Its list and the
 * auction settings are reset before each test.
 */
#include "app/ShellLinks.h"
#include "collection/MarketplaceSearch.h"
#include "collection/ui/FormVorelDlgOnlineAuctions.h"
#include "framework/ResourceFolder.h"
#include "framework/TarnSettings.h"
#include "framework/WebLinkSettings.h"
#include "support/FailOnWarning.h"
#include "support/RecordingPrompt.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Takes the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this method by its name, "open", so it has to remain a slot that
    // takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

// A click on a check box's own box, as a user aims.
void clickBox(QWidget *box)
{
    // By default mouseClick aims at the centre of the widget, which can lie beyond the label of a
    // wide check box, where a click does not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class TestWebLinks : public QObject {
    Q_OBJECT

    UrlCatcher FCatcher;

private slots:
    void initTestCase()
    {
        for (const char *scheme : {"https", "http", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &FCatcher, "open");
    }
    void cleanupTestCase()
    {
        // The registration holds a pointer to FCatcher, so it has to end before this object is
        // destroyed.
        for (const char *scheme : {"https", "http", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    void init()
    {
        failOnAnyWarning();
        FCatcher.urls.clear();
        Settings.OnlineAuctionEBay = QStringLiteral("chkebay_de");
        Settings.AuctionsCloseAfterSearch = false;
    }

    void marketplacesGetEncodedWordsOverHttps()
    {
        // The "&" has to become %26, or it would end the search parameter after "Bosnia"; blanks
        // become "+".
        const QString text = QStringLiteral("Bosnia & Herzegovina 1995");
        QCOMPARE(MarketplaceSearchUrl(TMarketplace::HipStamp, text).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.hipstamp.com/search?keywords=Bosnia+%26+Herzegovina+1995"));
        QCOMPARE(MarketplaceSearchUrl(TMarketplace::EBay, text).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.ebay.de/sch/Stamps-/260/i.html?_nkw=Bosnia+%26+Herzegovina+1995"));
        const QUrl delcampe = MarketplaceSearchUrl(TMarketplace::Delcampe, text);
        QCOMPARE(delcampe.scheme(), QStringLiteral("https"));
        QVERIFY(delcampe.toString(QUrl::FullyEncoded)
                    .contains(u"&term=Bosnia+%26+Herzegovina+1995&show_type=all&display_ongoing=ongoing"));
        // An empty address means there is nothing to open: this marketplace has no text search
        // here, and a text of blanks only gives none either.
        QVERIFY(MarketplaceSearchUrl(TMarketplace::Colnect, text).isEmpty());
        QVERIFY(MarketplaceSearchUrl(TMarketplace::HipStamp, QStringLiteral("  ")).isEmpty());
    }

    void quickSearchKinds()
    {
        const TQuickSearchRecord record{QStringLiteral("France"), QStringLiteral("Marianne"), QStringLiteral("1960"),
                                        QString()};
        // Kind 1 joins all three filled fields, 2 leaves out the second, 3 keeps only the first,
        // and 4 leaves out the first. Empty fields add no blank.
        QCOMPARE(QuickSearchText(1, record), QStringLiteral("France Marianne 1960"));
        QCOMPARE(QuickSearchText(2, record), QStringLiteral("France 1960"));
        QCOMPARE(QuickSearchText(3, record), QStringLiteral("France"));
        QCOMPARE(QuickSearchText(4, record), QStringLiteral("Marianne 1960"));
        QCOMPARE(QuickSearchText(3, {}), QString());
    }

    void catalogueLinksTakeTheProductPath()
    {
        // The second argument selects the path: 0 for stamps, 1 for philatelic products. A blank
        // number gives an empty address.
        QCOMPARE(ColnectItemUrl(QStringLiteral("12345"), 0).toString(),
                 QStringLiteral("https://colnect.com/en/stamps/stamp/12345"));
        QCOMPARE(ColnectItemUrl(QStringLiteral("77"), 1).toString(),
                 QStringLiteral("https://colnect.com/en/philatelic_products/philatelic_product/77"));
        QVERIFY(ColnectItemUrl(QStringLiteral(" "), 0).isEmpty());
    }

    void auctionDialogBuildsItsTextAndStoresCloseAfterSearch()
    {
        TfrmVorelDlgOnlineAuctions dialog;
        // The fields are filled before show(), as the keyword line is expected to hold country and
        // year right afterwards.
        dialog.FCountry = QStringLiteral("Bosnia & Herzegovina");
        dialog.FYear = QStringLiteral("1995");
        dialog.FScottNo = QStringLiteral(" ");
        dialog.FMichelNo = QStringLiteral("12A");
        dialog.show();
        auto *keyword = dialog.findChild<QLineEdit *>(QStringLiteral("dbeSearchKeyword"));
        QCOMPARE(keyword->text(), QStringLiteral("Bosnia & Herzegovina 1995"));
        // FScottNo is a single blank, so ticking its box must leave the text unchanged, without a
        // trailing space.
        clickBox(dialog.findChild<QCheckBox *>(QStringLiteral("cbScottNo")));
        QCOMPARE(keyword->text(), QStringLiteral("Bosnia & Herzegovina 1995"));
        clickBox(dialog.findChild<QCheckBox *>(QStringLiteral("cbMichelNo")));
        QCOMPARE(keyword->text(), QStringLiteral("Bosnia & Herzegovina 1995 12A"));

        // Ticked before the search, because that click opens the address, stores the setting and
        // closes the dialog in one go.
        clickBox(dialog.findChild<QCheckBox *>(QStringLiteral("chkCloseAfterSearch")));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnHipStamp")), Qt::LeftButton);
        QCOMPARE(FCatcher.urls.size(), 1);
        QCOMPARE(FCatcher.urls.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.hipstamp.com/search?keywords=Bosnia+%26+Herzegovina+1995+12A"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(Settings.AuctionsCloseAfterSearch);
    }

    void helpOpensTheManualOrSaysItIsMissing()
    {
        RecordingPrompt prompt;
        const QString page = ManualStartPage();
        // A manual the build ships is left alone; without one, one is made for the test.
        const bool shipped = QFile::exists(page);
        if (!shipped) {
            OpenManual();
            QVERIFY(FCatcher.urls.isEmpty());
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(prompt.shown.first().startsWith(u"warning: "));
            QVERIFY(QDir().mkpath(QFileInfo(page).absolutePath()));
            // An empty file is enough, since only its presence matters. It is closed at the end of
            // this block, before OpenManual runs again.
            QFile file(page);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        OpenManual();
        // Exactly one address is expected, so the earlier call without a manual must have added
        // none.
        QCOMPARE(FCatcher.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
        if (!shipped) {
            QFile::remove(page);
            // rmdir removes the folder only if it is empty, so other files in it would survive.
            QDir().rmdir(QFileInfo(page).absolutePath());
        }
    }

    void contactUsWritesToTheSupportMailbox()
    {
        QCOMPARE(ContactUsUrl().toString(), QStringLiteral("mailto:") + WebLinkSettings.SupportMailbox);
    }
};

QTEST_MAIN(TestWebLinks)
#include "tst_weblinks.moc"
