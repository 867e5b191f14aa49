/*
 * A fixed-size modal question built by hand, without a form file. The three buttons and Escape all
 * end in Choose, which stores the answer in FiType and closes the dialog. Texts are set in
 * Retranslate, at construction and again on a language change, while tooltips wait for showEvent
 * because the caller fills the labels after construction.
 */
#include "FormVorelDlgDatabaseNotExists.h"

#include "framework/PlainHint.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// All buttons share row and size; with 95 pixels of width and lefts of 18, 121 and 224 the gaps
// are 8 pixels. They take no focus and are not auto-default.
QPushButton *makeButton(QWidget *parent, const char *name, int left)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setGeometry(left, 146, 95, 28);
    return button;
}

}

TfrmVorelDlgDatabaseNotExists::TfrmVorelDlgDatabaseNotExists(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      labDatabase(new QLabel(this)),
      labPath(new QLabel(this)),
      btnSearch(makeButton(this, "btnSearch", 18)),
      btnRemove(makeButton(this, "btnRemove", 121)),
      btnCancel(makeButton(this, "btnCancel", 224)),
      FHeading(new QLabel(this)),
      FDatabaseCaption(new QLabel(this)),
      FPathCaption(new QLabel(this))
{
    setFixedSize(337, 188);
    QFont headingFont = FHeading->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    FHeading->setFont(headingFont);
    FHeading->setGeometry(18, 12, 300, 26);
    FDatabaseCaption->move(18, 52);
    FPathCaption->setGeometry(18, 76, 62, 20);
    labDatabase->setObjectName(QStringLiteral("labDatabase"));
    labPath->setObjectName(QStringLiteral("labPath"));
    labPath->setWordWrap(true);
    labPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Up to two lines, 282 pixels wide; a longer path is cut at the bottom.
    labPath->setGeometry(40, 96, 282, 2 * QFontMetrics(labPath->font()).lineSpacing());
    // Plain text keeps a file name or path with markup characters from being rendered as rich
    // text.
    labDatabase->setTextFormat(Qt::PlainText);
    labPath->setTextFormat(Qt::PlainText);

    connect(btnSearch, &QPushButton::clicked, this, [this] { Choose(0); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { Choose(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Choose(2); });
    Retranslate();
}

// FiType is set before accept(), so it is already valid when the dialog's finished signals run or
// exec() returns.
void TfrmVorelDlgDatabaseNotExists::Choose(int type)
{
    FiType = type;
    accept();
}

// QDialog calls this on Escape; going through Choose keeps the base reject() and its Rejected
// result out of play.
void TfrmVorelDlgDatabaseNotExists::reject()
{
    Choose(2);
}

void TfrmVorelDlgDatabaseNotExists::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The full path stays readable when two lines cut it.
    labPath->setToolTip(PlainHint(labPath->text()));
    for (QPushButton *button : {btnSearch, btnRemove, btnCancel})
        button->setToolTip(button->text().remove(QLatin1Char('&')));
}

void TfrmVorelDlgDatabaseNotExists::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TfrmVorelDlgDatabaseNotExists::Retranslate()
{
    setWindowTitle(tr("Database doesn't exists"));
    FHeading->setText(tr("Database doesn't exists"));
    FDatabaseCaption->setText(tr("Database:"));
    FPathCaption->setText(tr("Path:"));
    btnSearch->setText(tr("Search"));
    btnRemove->setText(tr("Remove"));
    btnCancel->setText(tr("Cancel"));
    // The file name follows its caption, however long the caption is in the language.
    FDatabaseCaption->adjustSize();
    FDatabaseCaption->resize(FDatabaseCaption->width(), 20);
    // The width leaves 18 pixels at the right edge: with a caption ending at 77 the label starts
    // at 83, is 236 wide and ends at 319 of 337.
    labDatabase->setGeometry(FDatabaseCaption->geometry().right() + 6, 52,
                             width() - FDatabaseCaption->geometry().right() - 24, 20);
    for (QPushButton *button : {btnSearch, btnRemove, btnCancel})
        if (!button->toolTip().isEmpty())
            button->setToolTip(button->text());
}
