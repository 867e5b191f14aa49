/*
 * Builds a column of menu buttons beside a stack of two pages, one about the database and one with
 * help. Page buttons and pages are created in the same order, so a button's index is also its
 * page's index in the stack. Captions are laid out blank and get their texts from a single
 * function, which runs at the end of construction and again on a language change. The caller
 * supplies the actions behind the other buttons and pushes in the texts about the open database
 * and the program version.
 */
#include "MainBackstage.h"

#include "framework/TarnResourceString.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The default action supplies text, icon and enabled state and is triggered by a click. Its
// wording therefore belongs to the action's owner, and retranslate() has nothing to do for these
// buttons.
QToolButton *pageButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    return button;
}

QToolButton *menuButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

}

TMainBackstage::TMainBackstage(const TActions &actions, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BackstageView"));
    auto *layout = new QHBoxLayout(this);
    auto *menu = new QVBoxLayout;
    menu->addWidget(menuButton(actions.Close, this));
    FStack = new QStackedWidget(this);
    for (int page = 0; page < 2; ++page) {
        FPages[page] = new QPushButton(this);
        FPages[page]->setCheckable(true);
        // Auto-exclusive works among the checkable buttons of one parent, here this widget, so
        // pressing one page button releases the other without a button group.
        FPages[page]->setAutoExclusive(true);
        FPages[page]->setFlat(true);
        // The lambda holds its own copy of page: button 0 shows stack index 0, button 1 shows
        // index 1. This holds only while the pages are added below in that order.
        connect(FPages[page], &QPushButton::clicked, this, [this, page] { FStack->setCurrentIndex(page); });
        menu->addWidget(FPages[page]);
    }
    // setChecked() does not emit clicked(), so the stack is not switched by it. The two agree
    // because QStackedWidget makes the first widget added its current one.
    FPages[0]->setChecked(true);
    menu->addWidget(menuButton(actions.Settings, this));
    menu->addWidget(menuButton(actions.Exit, this));
    menu->addStretch(1);
    layout->addLayout(menu);
    layout->addWidget(FStack, 1);

    FStack->addWidget(createDatabasePage(actions));
    FStack->addWidget(createHelpPage(actions));
    // Must follow both page builders, as it writes through the label and button pointers they
    // fill.
    retranslate();
}

// Puts a bold, still empty label into the given slot and returns it for the layout. Indexes run
// from 0 to 7 and each is used once, 0 to 5 by the database page, 6 and 7 by the help page. A
// skipped slot would be a null pointer in retranslate(), and a reused one would leave the earlier
// label blank.
QLabel *TMainBackstage::caption(int index, QWidget *parent)
{
    FCaptions[index] = new QLabel(parent);
    QFont bold = FCaptions[index]->font();
    bold.setBold(true);
    FCaptions[index]->setFont(bold);
    return FCaptions[index];
}

QWidget *TMainBackstage::createDatabasePage(const TActions &actions)
{
    auto *page = new QWidget(FStack);
    auto *database = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pageButton(actions.OpenDatabase, page));
    buttons->addWidget(pageButton(actions.ManageDatabase, page));
    buttons->addWidget(pageButton(actions.DatabaseBackup, page));
    buttons->addWidget(pageButton(actions.DatabaseRestore, page));
    buttons->addStretch(1);
    database->addLayout(buttons);
    database->addWidget(caption(0, page));
    auto *change = new QHBoxLayout;
    change->addWidget(caption(1, page));
    cbEditDatabaseList = new QComboBox(page);
    cbEditDatabaseList->setObjectName(QStringLiteral("cbEditDatabaseList"));
    cbEditDatabaseList->setMinimumWidth(400);
    change->addWidget(cbEditDatabaseList, 1);
    btnEditOpen = new QPushButton(page);
    btnEditOpen->setObjectName(QStringLiteral("btnEditOpen"));
    // The click is passed on as a signal and nothing is opened here; a receiver can read the
    // chosen entry through DatabaseList().
    connect(btnEditOpen, &QPushButton::clicked, this, &TMainBackstage::OpenChosenDatabase);
    change->addWidget(btnEditOpen);
    database->addLayout(change);
    database->addWidget(caption(2, page));
    auto *about = new QFormLayout;
    labAboutDatabaseID = new QLabel(page);
    // Plain text keeps a name or path that contains something like <b> literal, where the label's
    // automatic detection could take it for rich text.
    labAboutDatabaseID->setTextFormat(Qt::PlainText);
    labAboutDatabaseName = new QLabel(page);
    labAboutDatabaseName->setTextFormat(Qt::PlainText);
    labAboutDatabasePath = new QLabel(page);
    labAboutDatabasePath->setTextFormat(Qt::PlainText);
    labAboutDatabaseID->setObjectName(QStringLiteral("labAboutDatabaseID"));
    labAboutDatabaseName->setObjectName(QStringLiteral("labAboutDatabaseName"));
    labAboutDatabasePath->setObjectName(QStringLiteral("labAboutDatabasePath"));
    for (QLabel *label : {labAboutDatabaseID, labAboutDatabaseName, labAboutDatabasePath})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    about->addRow(caption(3, page), labAboutDatabaseID);
    about->addRow(caption(4, page), labAboutDatabaseName);
    about->addRow(caption(5, page), labAboutDatabasePath);
    database->addLayout(about);
    database->addStretch(1);
    return page;
}

QWidget *TMainBackstage::createHelpPage(const TActions &actions)
{
    auto *page = new QWidget(FStack);
    auto *help = new QVBoxLayout(page);
    help->addWidget(caption(6, page));
    auto *support = new QHBoxLayout;
    support->addWidget(pageButton(actions.HelpFile, page));
    support->addWidget(pageButton(actions.OnlineSupport, page));
    support->addWidget(pageButton(actions.ContactUs, page));
    support->addWidget(pageButton(actions.Homepage, page));
    support->addStretch(1);
    help->addLayout(support);
    help->addWidget(caption(7, page));
    labAboutApp = new QLabel(page);
    labAboutApp->setObjectName(QStringLiteral("labAboutApp"));
    labVersion1 = new QLabel(page);
    labVersion1->setObjectName(QStringLiteral("labVersion1"));
    help->addWidget(labAboutApp);
    help->addWidget(labVersion1);
    help->addSpacing(12);
    // The second block: the product with its version, and what it is built on.
    labVersion2 = new QLabel(page);
    labVersion2->setObjectName(QStringLiteral("labVersion2"));
    help->addWidget(labVersion2);
    FEngineCredit = new QLabel(page);
    FCatalogueCredit = new QLabel(page);
    help->addWidget(FEngineCredit);
    help->addWidget(FCatalogueCredit);
    help->addStretch(1);
    return page;
}

void TMainBackstage::ShowOpenDatabase(const QString &id, const QString &name, const QString &path)
{
    labAboutDatabaseID->setText(id);
    labAboutDatabaseName->setText(name);
    labAboutDatabasePath->setText(path);
}

// The version is shown twice: alone below the title, and behind the product name, so that "1.2"
// gives the name, a space and 1.2. retranslate() leaves these labels alone, so a new language
// reaches them only through another call.
void TMainBackstage::ShowAbout(const QString &title, const QString &version)
{
    labAboutApp->setText(title);
    labVersion1->setText(version);
    labVersion2->setText(ResString(rsProductName) + QLatin1Char(' ') + version);
}

void TMainBackstage::retranslate()
{
    FPages[0]->setText(tr("Database"));
    FPages[1]->setText(tr("Help"));
    FCaptions[0]->setText(tr("Change Database"));
    FCaptions[1]->setText(tr("Available Databases:"));
    FCaptions[2]->setText(tr("Currently Opened Database:"));
    FCaptions[3]->setText(tr("Database ID:"));
    FCaptions[4]->setText(tr("Database Name:"));
    FCaptions[5]->setText(tr("Database Path:"));
    FCaptions[6]->setText(tr("Support"));
    FCaptions[7]->setText(tr("About"));
    btnEditOpen->setText(tr("Open"));
    FEngineCredit->setText(tr("Database powered by Firebird Database Engine v3.0 Embedded."));
    FCatalogueCredit->setText(tr("Automatic import powered by Colnect - free online database."));
}

// The texts are renewed first, and the event then goes on to QWidget whatever its type.
void TMainBackstage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
