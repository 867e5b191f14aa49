#include "app/ui/CollectionViewRibbonGroup.h"

#include "framework/ui/RibbonBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const Context = "TfrmVorelMain";

// Re-texts the group's own captions when the interface language changes;
// the entries take their texts from the browser's actions.
class ViewGroupTexts : public QObject {
public:
    ViewGroupTexts(TRibbonGroup *group, QToolButton *views, QLabel *sizes)
        : QObject(group), FGroup(group), FViews(views), FSizes(sizes)
    {
        group->installEventFilter(this);
        Retext();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGroup && event->type() == QEvent::LanguageChange)
            Retext();
        return false;
    }

private:
    void Retext()
    {
        FGroup->SetCaption(QCoreApplication::translate(Context, "View"));
        FViews->setText(QCoreApplication::translate(Context, "Table View"));
        FSizes->setText(QCoreApplication::translate(Context, "Image Size"));
    }

    TRibbonGroup *FGroup;
    QToolButton *FViews;
    QLabel *FSizes;
};

}

void AddCollectionViewGroup(TRibbonTab *tab, QWidget *browser)
{
    if (!tab || !browser || tab->findChild<TRibbonGroup *>(QStringLiteral("tbView")))
        return;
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
        for (QAction *view : views)
            if (view->isChecked())
                btnBarSubView->setIcon(view->icon());
    };
    for (QAction *view : views)
        QObject::connect(view, &QAction::toggled, btnBarSubView, followView);
    followView();

    auto *sizeBox = new QWidget;
    sizeBox->setObjectName(QStringLiteral("btnSubCollectionPictureSize"));
    auto *sizeLayout = new QVBoxLayout(sizeBox);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(0);
    auto *sizeCaption = new QLabel(sizeBox);
    sizeLayout->addWidget(sizeCaption);
    const char *const buttonNames[] = {"btnGridPictureSmall", "btnGridPictureMedium", "btnGridPictureLarge"};
    for (int i = 0; i < sizes.size(); ++i) {
        auto *button = new QToolButton(sizeBox);
        button->setObjectName(QLatin1String(buttonNames[i]));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setDefaultAction(sizes.at(i));
        sizeLayout->addWidget(button);
    }
    group->AddWidget(sizeBox);
    new ViewGroupTexts(group, btnBarSubView, sizeCaption);
}
