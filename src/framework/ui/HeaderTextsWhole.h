#pragma once

class QHeaderView;

// Widens every captioned section of the header that is narrower than its
// caption, now and whenever the captions or the columns of its model change,
// so that a caption in a longer language is not cut. Call it once the model
// is set.
void KeepHeaderTextsWhole(QHeaderView *header);
