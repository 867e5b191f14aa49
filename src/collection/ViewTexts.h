#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts a browser view shows, as its exports and printouts write them:
// the captions of its visible columns (card rows) in view order and, for
// every record of the view, the shown values in the same order.
struct TViewTexts {
    QStringList Captions;
    QList<QStringList> Rows;
    QStringList Footer;   // the footer's texts under the columns; empty without a footer
    bool Cards = false;   // a card view: one card per record, a line per caption
};

// A record's status names as a view export writes them ("Have,Wish" gives
// "Have/ Wish").
QString ViewStatusText(const QString &statusNames);
