#pragma once

#include <QDialog>

class QPushButton;
class QStackedWidget;

// The frame both import wizards share: pages without tabs, moved by
// "< Back", "Next >" and "Cancel". While a run is in progress Cancel and the
// window's close only ask the run to stop.
class ImportWizardFrame : public QDialog {
    Q_OBJECT
public:
    explicit ImportWizardFrame(QWidget *parent = nullptr);

    bool FbImporting = false;
    bool FForcedStop = false;

    QStackedWidget *pgcMain;
    QPushButton *btnBack;
    QPushButton *btnNext;
    QPushButton *btnCancel;

protected:
    void reject() override;
    // Shows the last page with only the Close button left.
    void showResultPage(int page);
    void setButtonsEnabled(bool enabled);
    // Shows an information box and puts the focus back on the control.
    static void refuse(QWidget *focus, const QString &message);

private:
    virtual void btnNextClick() = 0;
    void btnBackClick();
};
