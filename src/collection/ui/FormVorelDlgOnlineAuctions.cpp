/*
 * Puts together a search text from the ticked values of a stamp record and opens it in the browser
 * on a marketplace site. The caller sets the record's values after construction and before showing
 * the dialog; showEvent then builds the first text. Each change of a tick builds it anew, while
 * the user may edit the text before pressing a site button. The boxes in FFields and the values in
 * BuildSearchText are matched by position alone.
 */
#include "FormVorelDlgOnlineAuctions.h"

#include "collection/MarketplaceSearch.h"
#include "framework/TarnSettings.h"
#include "framework/ui/ControlPasses.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVorelDlgOnlineAuctions::TfrmVorelDlgOnlineAuctions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVorelDlgOnlineAuctions"));
    setWindowTitle(tr("Online Auctions"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Use in search parameter:"), this));
    auto *grid = new QGridLayout;
    // A renamed catalog shows its own name with a colon, " Mine " becoming "Mine:"; a blank
    // setting falls back to the standard caption.
    const auto renamed = [](const QString &setting, const QString &fallback) {
        return setting.trimmed().isEmpty() ? fallback : setting.trimmed() + QLatin1Char(':');
    };
    // The order must stay that of the values in BuildSearchText; a field added or moved here has
    // to change there as well.
    const QList<QPair<const char *, QString>> fields{
        {"cbCountry", tr("Country")},
        {"cbYear", tr("Year of Issue")},
        {"cbMichelNo", tr("Michel No.")},
        {"cbStanleyNo", tr("Stanley G. No.")},
        {"cbScottNo", tr("Scott No.")},
        {"cbYvertTellierNo", tr("Yvert et Tellier No.")},
        {"cbAFANo", tr("AFA No.")},
        {"cbWADPNo", tr("WADP No.")},
        {"cbCatalogNo", renamed(Settings.RenameCatalog, tr("Catalog No."))},
        {"cbCatalog2No", renamed(Settings.RenameCatalog2, tr("Catalog 2 No."))},
    };
    for (const auto &[name, caption] : fields) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        // The size before the box is added is its index, which fills two columns row by row: the
        // fifth box, index 4, goes to row 2, column 0.
        grid->addWidget(box, int(FFields.size()) / 2, int(FFields.size()) % 2);
        FFields << box;
    }
    // Ticked before the toggled signals are connected, since BuildSearchText writes to the keyword
    // field, which does not exist yet.
    FFields[0]->setChecked(true);
    FFields[1]->setChecked(true);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("Search Keyword:"), this));
    dbeSearchKeyword = new QLineEdit(this);
    dbeSearchKeyword->setObjectName(QStringLiteral("dbeSearchKeyword"));
    layout->addWidget(dbeSearchKeyword);
    for (QCheckBox *box : FFields)
        connect(box, &QCheckBox::toggled, this, &TfrmVorelDlgOnlineAuctions::BuildSearchText);
    chkCloseAfterSearch = new QCheckBox(tr("Close After Search"), this);
    chkCloseAfterSearch->setObjectName(QStringLiteral("chkCloseAfterSearch"));
    chkCloseAfterSearch->setChecked(Settings.AuctionsCloseAfterSearch);
    layout->addWidget(chkCloseAfterSearch);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *result = new QPushButton(caption, this);
        result->setObjectName(QString::fromLatin1(name));
        // Otherwise Enter in the keyword field could press one of these buttons.
        result->setAutoDefault(false);
        buttons->addWidget(result);
        return result;
    };
    connect(button("btnEBay", tr("Go to eBay")), &QPushButton::clicked, this,
            [this] { GoTo(int(TMarketplace::EBay)); });
    connect(button("btnHipStamp", tr("Go to HipStamp")), &QPushButton::clicked, this,
            [this] { GoTo(int(TMarketplace::HipStamp)); });
    connect(button("btnDelcampe", tr("Go to Delcampe")), &QPushButton::clicked, this,
            [this] { GoTo(int(TMarketplace::Delcampe)); });
    buttons->addStretch(1);
    connect(button("btnClose", tr("Close")), &QPushButton::clicked, this, &TfrmVorelDlgOnlineAuctions::btnCloseClick);
    layout->addLayout(buttons);
}

void TfrmVorelDlgOnlineAuctions::showEvent(QShowEvent *event)
{
    // The constructor is too early for this, as the record's values are not set by then.
    BuildSearchText();
    SetControlHints(this);
    QDialog::showEvent(event);
}

// Replaces the whole keyword text, so anything typed by hand is lost when a tick changes.
void TfrmVorelDlgOnlineAuctions::BuildSearchText()
{
    const QStringList values{FCountry, FYear,  FMichelNo, FStanleyNo, FScottNo, FYvertTellierNo,
                             FAFANo,   FWADPNo, FCatalogNo, FCatalog2No};
    QList<QPair<bool, QString>> fields;
    for (int i = 0; i < FFields.size(); ++i)
        fields << qMakePair(FFields[i]->isChecked(), values.value(i));
    // The leading :: selects the free function; without it the name would mean this method.
    dbeSearchKeyword->setText(::BuildSearchText(fields));
}

void TfrmVorelDlgOnlineAuctions::GoTo(int site)
{
    // Uses the text as it stands in the field, including the user's edits. An empty address opens
    // nothing and leaves the dialog open.
    const QUrl url = MarketplaceSearchUrl(TMarketplace(site), dbeSearchKeyword->text());
    if (url.isEmpty())
        return;
    QDesktopServices::openUrl(url);
    // Closes through btnCloseClick so that the tick is stored on this way out too.
    if (chkCloseAfterSearch->isChecked())
        btnCloseClick();
}

void TfrmVorelDlgOnlineAuctions::btnCloseClick()
{
    Settings.AuctionsCloseAfterSearch = chkCloseAfterSearch->isChecked();
    accept();
}
