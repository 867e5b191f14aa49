#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks what to do about a known database file that is missing. Every way
// out closes with the OK result and FiType: 0 Search, 1 Remove, 2 Cancel
// (Escape counts as Cancel). What follows is the caller's.
class TfrmVorelDlgDatabaseNotExists : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgDatabaseNotExists(QWidget *parent = nullptr);

    int FiType = 2;

    QLabel *labDatabase;
    QLabel *labPath;
    QPushButton *btnSearch;
    QPushButton *btnRemove;
    QPushButton *btnCancel;

    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Retranslate();
    void Choose(int type);

    QLabel *FHeading;
    QLabel *FDatabaseCaption;
    QLabel *FPathCaption;
};
