#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// Keyboard access to the ribbon: pressing and releasing Alt alone shows a
// small label over every button of the active tab that has a key tip;
// typing a tip clicks its button, Esc or a click elsewhere hides them.
class TRibbonKeyTips : public QObject {
    Q_OBJECT
public:
    // `pages` holds the ribbon's tabs; only the visible one is searched.
    explicit TRibbonKeyTips(QWidget *pages);

    static void SetKeyTip(QAbstractButton *button, const QString &tip);
    static QString KeyTip(const QAbstractButton *button);
    bool Shown() const { return !FTips.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAbstractButton *> tippedButtons() const;
    void show();
    void hide();
    // True while the typed text is still the start of some tip.
    bool type(const QString &text);

    QPointer<QWidget> FPages;
    struct Tip {
        QPointer<QLabel> label;
        QPointer<QAbstractButton> button;
    };
    QList<Tip> FTips;
    QString FTyped;
    bool FAltAlone = false;
};
