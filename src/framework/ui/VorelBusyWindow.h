#pragma once

#include <QLabel>
#include <QWidget>

// The shared look of the busy windows: a borderless 390 x 149 window with a
// picture filling it and one white italic status line, centred on its owner
// (on the main window when it has none). It takes no input. A language
// switch re-texts the status line unless the caller has set its own.
class TVorelBusyWindow : public QWidget {
    Q_OBJECT
public:
    explicit TVorelBusyWindow(QWidget *owner, const QString &labelName);

    QLabel *StatusLabel() const { return FStatusLabel; }

    // Shows the window without taking the focus and lets it paint before the
    // work starts.
    void ShowBusy();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The status line the window starts with, in the current language.
    virtual QString DefaultStatus() const = 0;
    // Shows the default status; subclasses call it once they are built.
    void InitStatus();

    QColor FPanelColor = Qt::white;

private:
    QLabel *FStatusLabel;
    QString FDefaultStatus;
};
