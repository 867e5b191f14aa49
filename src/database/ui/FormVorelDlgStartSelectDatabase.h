#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The first-run dialog: the interface language, then a new database (with
// or without sample records) or an existing one. OK leaves only with a
// database open; Close ends the program.
class TfrmVorelDlgStartSelectDatabase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorelDlgStartSelectDatabase(QWidget *parent = nullptr);

    // The interface language chosen in the drop-down.
    int SelectedLanguage() const;

    bool FbOK = false;

    QComboBox *cbAplicationLanguage;
    QRadioButton *rbNewDatabase;
    QRadioButton *rbOpenDatabase;
    QLineEdit *dbeNewDatabase;
    QLineEdit *dbeOpenDatabase;
    QToolButton *btnBrowseNewDatabase;
    QToolButton *btnBrowseOpenDatabase;
    QPushButton *btnOK;
    QPushButton *btnClose;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void Retranslate();
    void cbAplicationLanguageChange();
    void rbDatabaseClick();
    void btnBrowseNewDatabaseClick();
    void btnBrowseOpenDatabaseClick();
    void btnOKClick();
    void Finish();
    bool CreateAndOpen();
    void SelectCreateNew();

    QLabel *FHeading;
    QGroupBox *FLanguageBox;
    QLabel *FLanguageCaption;
    QGroupBox *FDatabaseBox;
};
