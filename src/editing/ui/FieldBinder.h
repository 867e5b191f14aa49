#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CachedDataSet;
class DataSetTableModel;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class OptionalValueEdit;
class NumberEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Binds editors to the columns of a dataset's current row: Refresh shows the
// row's values (changing nothing in it), and only the user's own edits are
// written into the row, which must then be in edit or insert state. Empty
// numbers and dates are written as NULL; text limits only limit typing.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(std::function<CachedDataSet *()> dataSet, QObject *parent = nullptr);

    void Text(QLineEdit *edit, const QString &field, int maxLength);
    // Whole numbers of at most digits digits; empty is NULL.
    void Number(QLineEdit *edit, const QString &field, int digits);
    // A money value, kept to 4 decimals; empty is NULL.
    void Money(NumberEdit *edit, const QString &field);
    void Memo(QPlainTextEdit *edit, const QString &field, int maxLength);
    // Ticked writes checked, unticked unchecked; NULL shows unticked.
    void Check(QCheckBox *box, const QString &field, int checked, int unchecked);
    // A date that can be empty (shown blank, written NULL); a text that is no
    // date is refused and the field keeps its value.
    void Date(OptionalValueEdit *edit, const QString &field);
    // An editable list over the values in column 0 of model; the typed or
    // chosen text is the value. open reads the list when the box is first
    // entered, clicked or typed in.
    void EditableList(QComboBox *box, const QString &field, int maxLength, QAbstractItemModel *model = nullptr,
                      std::function<void()> open = {});
    // A fixed list over a list of ID and NAME, read by open when it is shown
    // closed: the chosen ID is the value.
    void KeyList(QComboBox *box, const QString &field, DataSetTableModel *model, std::function<void()> open);

    // Runs open the first time the widget is entered, clicked or typed in.
    void OpenOnFirstUse(QWidget *widget, std::function<void()> open);

    // Shows the row's values; with a field only that column's editors.
    void Refresh(const QString &onlyField = QString());

    // After each write by the user.
    std::function<void(const QString &field)> Written;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One editor's way of showing its column.
    struct Show {
        QString field;
        QObject *widget;
        std::function<void()> show;
    };
    void write(const QString &field, const QVariant &value);
    void addShow(const QString &field, QObject *widget, std::function<void()> show);

    std::function<CachedDataSet *()> FDataSet;
    QList<Show> FShows;
    QHash<QObject *, std::function<void()>> FOpeners;
    bool FShowing = false;
};
