#pragma once

#include "collection/KeywordSelection.h"

#include <QDialog>

#include <optional>

class KeywordTickModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// "Keywords": ticks keywords for one record (list type 0) or for several
// (list type 1: add, remove or keep each). Collects the choice only.
class TfrmVorelMultiSelectKeywords : public QDialog {
    Q_OBJECT
public:
    // Raises EError when the keywords cannot be read.
    TfrmVorelMultiSelectKeywords(TFDConnection &connection, const QStringList *keyStringListID, int listType,
                                 QWidget *parent = nullptr);

    // Shows the dialog modally; the choice after OK, nothing after Cancel or
    // when the keywords cannot be read (the error is shown).
    static std::optional<TKeywordChoice> CreateListID(TFDConnection &connection, const QStringList *keyStringListID,
                                                      int listType, QWidget *parent = nullptr);

    TKeywordChoice Choice();

    TKeywordSelection FSelection;
    QGroupBox *grpKeywords;
    QTableView *dbgList;
    QLineEdit *dbeFilter;
    QLabel *labSelectedKeywords;
    QWidget *panMultiItems;
    QCheckBox *chkRemoveKeywords;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QTimer *tmrKeywordsCheck;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Retranslate();
    void RefreshSelectedLabel();
    void FilterChanged(const QString &text);
    void ListDoubleClicked(const QModelIndex &index);

    KeywordTickModel *FModel;
    QLabel *FFilterCaption;
};
