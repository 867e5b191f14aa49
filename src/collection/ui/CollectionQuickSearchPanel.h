#pragma once

#include "collection/MarketplaceSearch.h"

#include <QWidget>

class CollectionLinkActions;
class QAction;
class QMenu;
class QToolButton;

// The right pane's "Quick online search": the catalogue page and the
// marketplace searches of the current record, each marketplace with a menu
// of the search's word combinations. Its picture button folds it to its
// heading and opens it again.
class CollectionQuickSearchPanel : public QWidget {
    Q_OBJECT
public:
    CollectionQuickSearchPanel(CollectionLinkActions &links, QWidget *parent);

    static constexpr int OpenHeight = 89;
    // The two rows more of buttons one under the other.
    static constexpr int OneColumnExtraHeight = 56;
    static constexpr int ClosedHeight = 20;
    // Tag 0 open, 1 closed.
    int Tag() const { return FTag; }

    QToolButton *imgbtnQuickOnlineSearch;
    QToolButton *btnQuickOnlineSearchColnect;
    QToolButton *btnQuickOnlineSearchbidStart;
    QToolButton *btnQuickOnlineSearchDelcampe;
    QToolButton *btnQuickOnlineSearcheBay;
    QMenu *bpmQuickOnlineSearch;
    QAction *acnQuickOnlineSearchPar[4];

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Retranslate();
    void SetTag(int tag);
    QList<QToolButton *> buttons() const;
    void arrangeButtons();
    QToolButton *siteButton(const char *name, QAction *search, TMarketplace site);

    CollectionLinkActions &FLinks;
    class QLabel *FCaption;
    QWidget *FButtons;
    class QGridLayout *FGrid;
    int FColumns = 0;
    TMarketplace FMenuSite = TMarketplace::None;
    int FTag = 0;
};
