#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The texts a browser view shows, as its exports and printouts write them:
// the captions of its visible columns (card rows) in view order and, for
// every record of the view, the shown values in the same order.
struct TViewTexts {
    QStringList Captions;
    QList<QStringList> Rows;
    QStringList Footer;   // the footer's texts under the columns; empty without a footer
    bool Cards = false;   // a card view: one card per record, a line per caption
    // For spreadsheets: the number or date behind each shown value (nothing
    // for a text), a list per record beside Rows, and each column's number
    // format as a spreadsheet writes it.
    QList<QVariantList> Values;
    QStringList NumberFormats;
};

// A record's status names as a view export writes them ("Have,Wish" gives
// "Have/ Wish").
QString ViewStatusText(const QString &statusNames);

// A status cell of the plain table's printout: the shown names ("Have/ Sell")
// with each of `systemNames` (Have, Wish, Trade and Sell in the interface
// language) cut to its first letter ("H/ S").
QString PrintedStatusText(const QString &shown, const QStringList &systemNames);

// The printout of the plain table: its status column (captioned
// `statusCaption`) with the built-in statuses by their first letters.
void UseStatusInitials(TViewTexts &texts, const QString &statusCaption, const QStringList &systemNames);
