#pragma once

#include <QColor>
#include <QFont>

// A named look of grid cells: background (invalid for none), text colour and
// font, as the views' delegates paint them.
struct TCellStyle {
    QColor Color;
    QColor TextColor;
    QFont Font;
};

// The styles one kind of grid view uses for its parts.
struct TGridStyleSheet {
    TCellStyle Content;
    TCellStyle ContentEven;
    TCellStyle ContentOdd;
    TCellStyle Header;
    TCellStyle Selection;
    TCellStyle Inactive;
    TCellStyle Group;
};
