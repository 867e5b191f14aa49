#pragma once

// The picture sizes of the three views of the search results (0 the table,
// 1 the detail cards, 2 the picture cards) and sizes 0 small, 1 medium,
// 2 large.
struct TVAPIViewPictureSize {
    // Table: row height and picture column width. Detail cards: picture
    // width and picture lines. Picture cards: card width and picture lines.
    int Extent = 0;
    int Lines = 0;
};

// chosen: "Small" pressed by the user, which differs from a small size as
// loaded for the card views.
TVAPIViewPictureSize VAPIViewPictureSize(int view, int size, bool chosen);

// What a view's measure (the table's row height, a card view's picture
// lines) gives: the size stored on closing (0 for anything unknown), and
// the size button it presses (-1 for none).
int VAPIStoredPictureSize(int view, int measure);
int VAPIPressedPictureSize(int view, int measure);

// The measure VAPIStoredPictureSize and VAPIPressedPictureSize read.
int VAPIPictureMeasure(int view, const TVAPIViewPictureSize &size);
