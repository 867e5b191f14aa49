#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class IniFile;

// The browser's own choices in the section "Collection" of General.ini:
// read when the tab is created, written when it is destroyed.
struct CollectionSettings {
    bool details = true;
    bool detailsBottom = true;
    bool card1AutoWidth = false;
    bool card2AutoWidth = false;
    bool gridLines[4] = {true, true, true, true};
    bool indicator[2] = {false, false};
    QStringList sortFields{QStringLiteral("NAME")};
    QStringList sortAscFields{QStringLiteral("NAME")};
    QStringList sortDescFields;
    int view = 1;                     // 0..3
    int pictureSize[3] = {0, 0, 0};   // views 1..3: 0 small, 1 medium, 2 large
    bool quantitiesHideEmptyRecords = false;
    bool quantitiesChangeStatuses = false;
    // The side pane's width and the bottom pane's height as the user
    // dragged them; 0 for the designed sizes.
    int detailsWidth = 0;
    int detailsBottomHeight = 0;
};

// Missing keys take the defaults; a view or size code outside its range
// keeps the default.
CollectionSettings LoadCollectionSettings(const IniFile &ini);
void SaveCollectionSettings(IniFile &ini, const CollectionSettings &settings);

// The picture geometry of a view (1..3) for a size code: view 1 row height
// and picture column width, view 2 picture width and line count, view 3
// card width and line count. Codes outside 0..2 count as 0.
QSize PictureGeometry(int view, int code);
// The size code a view's geometry stands for, read back from its second
// value for the cards and its row height for view 1.
int PictureSizeCode(int view, const QSize &geometry);

// The comma text of a string list and back (items holding a comma, blank
// or quote are quoted, quotes doubled).
QString ListToCommaText(const QStringList &items);
QStringList CommaTextToList(const QString &text);
