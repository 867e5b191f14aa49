#pragma once

#include <QDialog>

class CachedDataSet;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;

// The status dialog: a status's name, its group and its colour mark. The
// caller sets the caption and label for its use, hands over its group list
// (the chosen group becomes the list's current row) and reads the name as
// typed and the colour (-1 for none) after OK.
class TfrmVorelListStatusAddStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelListStatusAddStatus(QWidget *parent = nullptr);

    // dsStatusGroup: the groups offered, the current row preselected.
    void SetGroupList(CachedDataSet *groups);
    QString Name() const;
    void SetName(const QString &name);
    int ColorIndex() const;
    void SetColorIndex(int colorIndex);
    // The mark of a colour index (0 to 16).
    static QIcon ColorIcon(int colorIndex);

    QLabel *labGroup;
    QComboBox *lcbGroup;
    QLineEdit *dbeName;
    QComboBox *dbeColorIndex;
    QPushButton *btnClearColor;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillGroups();
    void okClicked();

    CachedDataSet *FGroups = nullptr;
};
