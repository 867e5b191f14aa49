/*
 * Builds the view and customization groups of a ribbon tab out of the browser's own actions. The
 * view group is all or nothing: every view and size action must exist, or neither group is added.
 * The customization group takes whatever actions it finds. Both hand a lambda to GroupTexts, which
 * sets their captions at once and again on each language change.
 */
#include "app/ui/CollectionViewRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {


// Re-texts a group's own captions when the interface language changes;
// the entries take their texts from the browser's actions.
class GroupTexts : public QObject {
public:
    // Calls the function straight away, so the widgets it captures must already exist. It is owned
    // by the group, and the captured widgets must live as long as the group does.
    GroupTexts(TRibbonGroup *group, std::function<void()> retext)
        : QObject(group), FGroup(group), FRetext(std::move(retext))
    {
        group->installEventFilter(this);
        FRetext();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            FRetext();
        return false;
    }

private:
    TRibbonGroup *FGroup;
    std::function<void()> FRetext;
};

// "Customization": the "Customize Table" menu of the browser's table
// customisation actions that exist.
void AddCustomizationGroup(TRibbonTab *tab, QWidget *browser)
{
    QList<QAction *> customize;
    for (const char *name : {"acnGridViewColumnCustomization", "acnShowGridLines", "acnShowIndicator",
                             "acnGridShowFooter", "acnAutoWidth", "acnGridRestoreDefaults"})
        if (auto *action = browser->findChild<QAction *>(QLatin1String(name)))
            customize << action;
    // Returns before AddGroup, so no empty group is made. This also drops the details menu, even
    // if its own actions exist.
    if (customize.isEmpty())
        return;
    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbCollCustomization"), QString());
    QToolButton *button = group->AddMenuButton(QString(), customize);
    button->setObjectName(QStringLiteral("btnCustomizeTable"));
    QList<QAction *> details;
    for (const char *name : {"acnShowDetail", "acnShowDetailsBottom"})
        if (auto *action = browser->findChild<QAction *>(QLatin1String(name)))
            details << action;
    // Stays null when neither detail action exists; the lambda below tests for that on every
    // language change.
    QToolButton *detailsButton = details.isEmpty() ? nullptr : group->AddMenuButton(QString(), details);
    if (detailsButton)
        detailsButton->setObjectName(QStringLiteral("btnBarSubDetails"));
    new GroupTexts(group, [group, button, detailsButton] {
        group->SetCaption(QCoreApplication::translate("TfrmVorelMain", "Customization"));
        button->setText(QCoreApplication::translate("TfrmVorelMain", "Customize Table"));
        if (detailsButton)
            detailsButton->setText(QCoreApplication::translate("TfrmVorelMain", "Details View"));
    });
}

}

void AddCollectionViewGroup(TRibbonTab *tab, QWidget *browser)
{
    if (!tab || !browser || tab->findChild<TRibbonGroup *>(QStringLiteral("tbView")))
        return;
    // Gives the actions in the order of the names, or an empty list if even one is missing. With
    // three of the four views found, 3 differs from 4, the list is empty and no group is added.
    const auto actions = [browser](const QStringList &names) {
        QList<QAction *> found;
        for (const QString &name : names)
            if (auto *action = browser->findChild<QAction *>(name))
                found << action;
        return found.size() == names.size() ? found : QList<QAction *>();
    };
    const QList<QAction *> views = actions({QStringLiteral("acnGridViewDetail"), QStringLiteral("acnGridViewDetailPicture"),
                                            QStringLiteral("acnGridViewCardDetailPicture"),
                                            QStringLiteral("acnGridViewCardPicture")});
    const QList<QAction *> sizes = actions({QStringLiteral("acnGridPictureSmall"), QStringLiteral("acnGridPictureMedium"),
                                            QStringLiteral("acnGridPictureLarge")});
    if (views.isEmpty() || sizes.isEmpty())
        return;

    TRibbonGroup *group = tab->AddGroup(QStringLiteral("tbView"), QString());
    QToolButton *btnBarSubView = group->AddMenuButton(QString(), views);
    btnBarSubView->setObjectName(QStringLiteral("btnBarSubView"));
    // The menu button shows the picture of the view that is chosen.
    const auto followView = [btnBarSubView, views] {
        // If no view is checked, the button keeps the icon it had.
        for (QAction *view : views)
            if (view->isChecked())
                btnBarSubView->setIcon(view->icon());
    };
    // The button is the connection's context, so the connection ends with it and the lambda cannot
    // run on a deleted button. Switching views can call it for the old and the new view; each call
    // looks up the checked one afresh.
    for (QAction *view : views)
        QObject::connect(view, &QAction::toggled, btnBarSubView, followView);
    // toggled reports only later changes, so the starting icon has to be set here.
    followView();

    auto *sizeBox = new QWidget;
    sizeBox->setObjectName(QStringLiteral("btnSubCollectionPictureSize"));
    auto *sizeLayout = new QVBoxLayout(sizeBox);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(0);
    auto *sizeCaption = new QLabel(sizeBox);
    sizeLayout->addWidget(sizeCaption);
    // Paired with sizes by index, so both must keep the same order: i = 1 joins
    // btnGridPictureMedium with acnGridPictureMedium. The all-or-nothing lookup ensures exactly
    // three sizes, which keeps i inside this array.
    const char *const buttonNames[] = {"btnGridPictureSmall", "btnGridPictureMedium", "btnGridPictureLarge"};
    for (int i = 0; i < sizes.size(); ++i) {
        auto *button = new QToolButton(sizeBox);
        button->setObjectName(QLatin1String(buttonNames[i]));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        // The default action supplies text, icon and checked state and is triggered by a click, so
        // nothing has to be synchronised by hand.
        button->setDefaultAction(sizes.at(i));
        sizeLayout->addWidget(button);
    }
    group->AddWidget(sizeBox);
    new GroupTexts(group, [group, btnBarSubView, sizeCaption] {
        group->SetCaption(QCoreApplication::translate("TfrmVorelMain", "View"));
        btnBarSubView->setText(QCoreApplication::translate("TfrmVorelMain", "Table View"));
        sizeCaption->setText(QCoreApplication::translate("TfrmVorelMain", "Image Size"));
    });
    // Reached only when the view group was just built, so the "tbView" check at the top also
    // prevents a second customization group.
    AddCustomizationGroup(tab, browser);
}
