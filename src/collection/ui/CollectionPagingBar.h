#pragma once

#include "collection/CollectionPaging.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The bar above the records: the page window's edits between the prior
// and next buttons, and the count caption.
class CollectionPagingBar : public QWidget {
    Q_OBJECT
public:
    explicit CollectionPagingBar(QWidget *parent);

    // The window as typed; text that is no number reads as 0.
    PagingWindow Window() const;
    void ShowWindow(const PagingWindow &window);
    void ShowCountCaption(const QString &text, bool visible);
    // The quick filter's caption (hidden while empty) with its hint.
    void ShowFilterCaption(const QString &text, const QString &hint);
    // Red while the panel filters too, else navy.
    void SetFilterCaptionRed(bool red);
    bool FilterCaptionShown() const;
    void ShowFilterActive(bool active);
    void Retranslate();

signals:
    void NextClicked();
    void PriorClicked();

private:
    QLineEdit *dbeParItemsFrom;
    QLineEdit *dbeParItemsTo;
    QPushButton *btnItemsPrior;
    QPushButton *btnItemsNext;
    QLabel *labItemsCount;
    QLabel *labFilterCaption;
    QLabel *labFilterActive;
};
