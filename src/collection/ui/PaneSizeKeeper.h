#pragma once

#include <QObject>

class QSplitter;

// Keeps one pane of a two-pane splitter at the size the user gave it by
// dragging: when the splitter grows or shrinks, the other pane takes the
// change. The size from the settings is given with Restore; Size() is the
// kept size, or the pane's present one while nothing was kept.
class PaneSizeKeeper : public QObject {
    Q_OBJECT
public:
    PaneSizeKeeper(QSplitter *splitter, int pane, QObject *parent);

    // 0 keeps the designed share.
    void Restore(int size);
    int Size() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QSplitter *FSplitter;
    int FPane;
    int FKept = 0;
};
