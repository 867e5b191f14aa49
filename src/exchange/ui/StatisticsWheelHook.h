#pragma once

#include <QObject>

#include <functional>

// Watches every mouse-wheel turn of the application and tells which way
// the chart should move: -1 (back) for a turn away from the user, +1
// otherwise, one line per turn whatever its size or the keys held. Nothing
// is told while the main window shows a modal editor. The turn still goes
// on to its target.
class StatisticsWheelHook : public QObject {
    Q_OBJECT
public:
    StatisticsWheelHook(std::function<bool()> showModalActive, QObject *parent);
    ~StatisticsWheelHook() override;

signals:
    void Turned(int lines);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> FShowModalActive;
};
