#pragma once

#include <QWidget>

class QLabel;

// Stands in a tab for a module whose form comes later: shows the module's
// name and says so, offers the module-form members, and does nothing on
// activation.
class TfrmModulePlaceholder : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget *FNavBarControl MEMBER FNavBarControl)
    Q_PROPERTY(QObject *FNavBar MEMBER FNavBar)
public:
    explicit TfrmModulePlaceholder(const QString &caption, QWidget *parent = nullptr);

    Q_INVOKABLE void FormActivate(bool AForceRefresh);
    Q_INVOKABLE void SetScrollbarMode() {}

    QWidget *FNavBarControl = nullptr;
    QObject *FNavBar = nullptr;
    int FActivations = 0;

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    QString FCaption;
    QLabel *FTitle;
    QLabel *FNote;
    QLabel *FPanelNote;
};
