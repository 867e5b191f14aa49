#pragma once

#include <QString>
#include <QVariant>

// What a record's status cells show: which marks are lit, which pictures of
// the status image lists they take, and the texts of an export or a
// print-out, where the cells give the status names instead of pictures.

// The first picture of the interface language's set in the badge list.
int StatusImageSetStart(int language);
// The badge of a built-in status given as its SYS_INDEX character "1" to
// "4", lit or not, in the language's set; any other text gives picture 0.
int GetStatusImageIndex(const QString &sysIndex, bool lit, int language);
// The custom mark of a colour: 2c unlit, 2c + 1 lit.
int CustomStatusImageIndex(int colorIndex, bool lit);

// Built-in status k (1 to 4) is lit when STATUS_ID holds the digit k.
bool SystemStatusLit(const QVariant &statusIds, int sysIndex);
// A custom status is lit when STATUS_CUSTOM holds its colour index.
bool CustomStatusLit(const QVariant &statusCustom, int colorIndex);

// The cell text while the grid is exported: the names with "," shown as
// "/ "; a details card puts `statusWord` + ":" and 15 blanks before them.
QString StatusExportText(const QVariant &names, bool cardDetails, const QString &statusWord);

// The "Status" cell of a print-out of view 0 to 3; the translated names
// Have, Wish, Trade, Sell (in that order) become their initials in the
// table view. Empty when there is nothing to print.
QString StatusPrintText(int view, const QVariant &statusNames, const QString &statusWord, const QStringList &systemNames);
