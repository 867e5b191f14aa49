#pragma once

#include "online/ui/VAPIResultsPreviewDelegate.h"

// A picture cell of the results table: the model's picture fitted into the
// cell above its part of the preview line, aspect kept.
class VAPIResultsPictureDelegate : public VAPIResultsPreviewDelegate {
    Q_OBJECT
public:
    using VAPIResultsPreviewDelegate::VAPIResultsPreviewDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
