#pragma once

#include <QPixmap>
#include <QVector>

// The twelve frames of the busy icon: a ring of dots whose bright dot moves
// on one step per frame.
const QVector<QPixmap> &BusyAnimationFrames();
