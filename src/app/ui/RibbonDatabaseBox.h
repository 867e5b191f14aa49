#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The ribbon's database group box: the list to change to a known database
// and the open database's ID under it.
class TRibbonDatabaseBox : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonDatabaseBox(QWidget *parent = nullptr);

    QComboBox *DatabaseList() const { return cbDatabaseList; }
    // Empty when no database is open.
    void ShowDatabaseID(const QString &id);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *FChangeDatabaseCaption;
    QLabel *FCurrentCaption;
    QComboBox *cbDatabaseList;
    QLabel *labRibbonDatabaseID;
    QString FDatabaseID;
};
