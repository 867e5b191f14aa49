#pragma once

#include <QToolBar>

// A tool bar whose buttons all stay in sight: its least width is the width of
// all of them, so a layout never squeezes some behind the "more" arrow.
class WholeToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit WholeToolBar(QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
};
