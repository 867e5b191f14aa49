#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The group dialog: a status group's name; OK only with a name that is not
// blank. The caller sets caption and label and reads the name as typed.
class TfrmVorelListStatusAddGroup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelListStatusAddGroup(QWidget *parent = nullptr);

    QString Name() const;
    void SetName(const QString &name);

    QLabel *labName;
    QLineEdit *dbeName;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;
};
