/*
 * Builds a stack of eight tip pages and moves through it with two buttons. The constructor fills
 * the stack through TipPage, adds three manual buttons to the last page and starts on the first
 * page with Back disabled. From then on btnNextClick and btnBackClick change the current index and
 * enable or disable both buttons to match it. Close accepts the dialog from whichever page is
 * showing, and the check box is left for the caller to read.
 */
#include "FormVorelDlgFirstStart.h"

#include "app/ProgramIdentity.h"
#include "app/ShellLinks.h"
#include "framework/ResourceFolder.h"
#include "framework/TarnResourceString.h"
#include "framework/ui/ControlPasses.h"
#include "framework/ui/LeastWindowSize.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Serves both the dialog's caption and the title of each tip page, so a size changed here changes
// all of them.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them, for example closing the tips or opening the manual.
    result->setAutoDefault(false);
    return result;
}

}

TfrmVorelDlgFirstStart::TfrmVorelDlgFirstStart(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelDlgFirstStart"));
    setWindowTitle(ResString(rsWelcomeTo) + QLatin1Char(' ') + ResString(rsProductName) + QLatin1Char(' ')
                   + QString::fromLatin1(ProgramGroup));
    auto *layout = new QVBoxLayout(this);
    auto *labCaption = heading(ResString(rsVoreliaStartingTips), this);
    labCaption->setObjectName(QStringLiteral("labCaption"));
    layout->addWidget(labCaption);

    PC1 = new QStackedWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    // Pages are numbered from 1 while the stack counts from 0, so page 1 has index 0 and page 8
    // has index 7. The order of these calls is the reading order; the numbers only choose object
    // names and pictures.
    PC1->addWidget(TipPage(1, tr("Navigate through program"),
                           ResString(rsVoreliaThreeMainWindowsHome) + QLatin1Char('\n')
                               + ResString(rsNavigateThroughThemUseButtonsAs)));
    PC1->addWidget(TipPage(2, tr("Catalog your stamps automatically"),
                           tr("Instead of typing every record, let Vorelia import its information from Colnect's "
                              "free online database.")
                               + QLatin1String("\n\n")
                               + tr("Search by country, keywords or issued year and get a list of properties for "
                                    "each stamp (image, name, country, series, year of issue, etc.).")));
    PC1->addWidget(TipPage(3, tr("Add status to a stamp"),
                           tr("Tag your stamps with Have, Wish, Trade and Sell status by simple click on status "
                              "button or customize your own status list.")));
    PC1->addWidget(TipPage(4, tr("High Quality Images"),
                           tr("Most of stamp have High Quality image. For showing the High Quality image click on "
                              "\"HQ\" Button next to the image on the right.")));
    PC1->addWidget(TipPage(5, tr("Quick Online Search"),
                           tr("Search through online auctions (eBay, Delcampe and HipStamp) and find the best "
                              "offers.")));
    PC1->addWidget(TipPage(6, tr("Synchronize data between multiple devices"),
                           tr("Vorelia allows you to synchronize data between multiple devices by using online cloud "
                              "so no cable connection is needed.")));
    PC1->addWidget(TipPage(7, tr("Import data from Colnect Account"),
                           tr("If you already have account on Colnect you can simply import all the information.")));
    QWidget *last = TipPage(8, tr("And many many more..."),
                            tr("Everything else is told in the manual, here on this computer and online.")
                                + QLatin1String("\n\n")
                                + tr("You can always read the manual by clicking on help icon in upper right corner "
                                     "of Vorelia window."));
    // TipPage returns a plain QWidget, so its layout is cast back to the QVBoxLayout it was made
    // as. If TipPage used another kind of layout, this would be null and the inserts below would
    // crash.
    auto *manual = qobject_cast<QVBoxLayout *>(last->layout());
    QPushButton *local = button("btnHelpLocal", tr("Open local manual document"), last);
    QPushButton *online = button("btnHelpOnline", tr("Read manual online"), last);
    QPushButton *pdf = button("btnHelpPDF", tr("Download  manual in PDF"), last);
    // Inserts before the page's closing stretch, so the buttons sit right under the picture. The
    // layout starts with four items (title, text, picture, stretch), so the buttons go in at 3, 4
    // and 5 and keep the order of this list.
    for (QPushButton *help : {local, online, pdf})
        manual->insertWidget(manual->count() - 1, help);
    connect(local, &QPushButton::clicked, this, [] { OpenManual(); });
    connect(online, &QPushButton::clicked, this, [] { OpenWebServicePage(QStringLiteral("/Support/")); });
    connect(pdf, &QPushButton::clicked, this, [] { OpenWebServicePage(QStringLiteral("/Get/document/Vorelia")); });
    PC1->addWidget(last);
    // The stretch factor gives the stack the spare height, so the slogan and the buttons stay at
    // the bottom on short and long pages alike.
    layout->addWidget(PC1, 1);

    auto *labTipA = new QLabel(ResString(rsStartingTipsSlogan), this);
    labTipA->setObjectName(QStringLiteral("labTipA"));
    layout->addWidget(labTipA);
    auto *bottom = new QHBoxLayout;
    chkDontShowMeAgain = new QCheckBox(tr("Don't show me again"), this);
    chkDontShowMeAgain->setObjectName(QStringLiteral("chkDontShowMeAgain"));
    bottom->addWidget(chkDontShowMeAgain, 1);
    btnBack = button("btnBack", tr("< Back"), this);
    btnNext = button("btnNext", tr("Next >"), this);
    QPushButton *btnClose = button("btnClose", tr("Close"), this);
    bottom->addWidget(btnBack);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // The first page is showing and has nothing before it; Next stays enabled because seven pages
    // follow.
    btnBack->setEnabled(false);
    connect(btnBack, &QPushButton::clicked, this, &TfrmVorelDlgFirstStart::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmVorelDlgFirstStart::btnNextClick);
    // The dialog's result is the same whether or not the box is ticked, so the caller has to look
    // at the check box itself.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    KeepLeastWindowSize(this, QSize(464, 633), TLeastSizeKind::Fixed);
}

// Lays out title, wrapped text and picture from top to bottom, with a stretch at the end that the
// constructor relies on when it adds the manual buttons.
QWidget *TfrmVorelDlgFirstStart::TipPage(int page, const QString &title, const QString &text)
{
    // Made without a parent: the stack takes ownership when the constructor adds the page, so each
    // page returned from here has to be added.
    auto *widget = new QWidget;
    // The page number gives all the names: page 3 becomes tsTip3 with labTip3 and imgTip3, and its
    // picture is read from Tips/tip3.png.
    widget->setObjectName(QStringLiteral("tsTip%1").arg(page));
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(heading(title, widget));
    auto *tip = new QLabel(text, widget);
    tip->setObjectName(QStringLiteral("labTip%1").arg(page));
    tip->setWordWrap(true);
    tip->setTextFormat(Qt::PlainText);
    layout->addWidget(tip);
    // The program's own window, marked where the tip points.
    auto *picture = new QLabel(widget);
    picture->setObjectName(QStringLiteral("imgTip%1").arg(page));
    picture->setAlignment(Qt::AlignCenter);
    // A file that is missing or can't be read gives a null pixmap, and the page then shows its
    // texts without a picture.
    picture->setPixmap(QPixmap(ResourceFilePath(QStringLiteral("Tips/tip%1.png").arg(page))));
    layout->addWidget(picture);
    layout->addStretch(1);
    return widget;
}

void TfrmVorelDlgFirstStart::showEvent(QShowEvent *event)
{
    SetControlHints(this);
    QDialog::showEvent(event);
}

// The index is tested before the move, so a click can't run past the end, and again after it to
// set the buttons. From index 6 of 8 pages the move leads to 7, the last one, so Next is disabled
// and Back is enabled.
void TfrmVorelDlgFirstStart::btnNextClick()
{
    if (PC1->currentIndex() < PC1->count() - 1)
        PC1->setCurrentIndex(PC1->currentIndex() + 1);
    if (PC1->currentIndex() == PC1->count() - 1)
        btnNext->setEnabled(false);
    // Also true after the first step from page 1, which is when Back has to come alive.
    if (PC1->currentIndex() > 0)
        btnBack->setEnabled(true);
}

// The mirror of btnNextClick: from index 1 the move leads to 0, so Back is disabled, and since 0
// is below 7, Next is enabled again.
void TfrmVorelDlgFirstStart::btnBackClick()
{
    if (PC1->currentIndex() > 0)
        PC1->setCurrentIndex(PC1->currentIndex() - 1);
    if (PC1->currentIndex() == 0)
        btnBack->setEnabled(false);
    if (PC1->currentIndex() < PC1->count() - 1)
        btnNext->setEnabled(true);
}
