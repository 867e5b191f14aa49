#pragma once

#include <QWidget>

class QListWidget;
class QTableView;

// The column customization box of a table view: a small tool window listing
// the view's columns that may be shown, ticked while shown; a tick shows or
// hides its column.
class ColumnCustomizationBox : public QWidget {
    Q_OBJECT
public:
    explicit ColumnCustomizationBox(QWidget *parent);

    // Lists the view's offered columns (by model column) and shows the box
    // beside the view.
    void ShowFor(QTableView *view, const QList<int> &offered);
    QTableView *View() const { return FView; }

signals:
    void ColumnToggled();
    // The user closed the box.
    void Closed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void retranslate();

    QListWidget *lstColumns;
    QTableView *FView = nullptr;
};
