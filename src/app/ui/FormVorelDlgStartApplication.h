#pragma once

#include <QWidget>

// The splash window shown while the main window gets ready: a borderless
// 586 x 376 picture in the middle of the screen.
class TfrmVorelDlgStartApplication : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVorelDlgStartApplication(QWidget *parent = nullptr);

    // Shows the window painted before the start-up steps run.
    void ShowAndPaint();
    // Paints the window now and lets pending events through, user input
    // excepted (the start-up steps run without an event loop of their own).
    void Repaint();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap FPicture;
};
