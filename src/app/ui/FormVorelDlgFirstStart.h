#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QStackedWidget;

// The starting tips: eight pages walked with Back and Next, and the way to
// the manual. The caller reads chkDontShowMeAgain afterwards.
class TfrmVorelDlgFirstStart : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgFirstStart(QWidget *parent = nullptr);

    QCheckBox *chkDontShowMeAgain;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *TipPage(int page, const QString &heading, const QString &text);
    void btnNextClick();
    void btnBackClick();

    QStackedWidget *PC1;
    QPushButton *btnBack;
    QPushButton *btnNext;
};
