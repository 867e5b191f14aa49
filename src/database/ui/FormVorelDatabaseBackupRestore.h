#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TDMVorelon;
class TDatabaseMaintenance;

// "Database Backup / Restore": an engine backup of the open database into a
// folder (FFormType 1) or its restore from a .fbk file (FFormType 2), with
// the engine's lines shown as they come. Accepted after a success.
class TfrmVorelDatabaseBackupRestore : public QDialog {
    Q_OBJECT
public:
    TfrmVorelDatabaseBackupRestore(TDMVorelon &vorelon, TDatabaseMaintenance &maintenance, QWidget *parent = nullptr);

    int FFormType = 1;
    // The folder and file choosers (start in, chosen path out, empty when
    // cancelled); file dialogs unless replaced.
    std::function<QString(const QString &start)> ChooseFolder;
    std::function<QString(const QString &start)> ChooseFile;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void btnBrowseClick();
    void btnActionClick();
    void backup();
    void restore();
    void showLog();
    void log(const QString &line);

    TDMVorelon &FVorelon;
    TDatabaseMaintenance &FMaintenance;
    QGroupBox *FGroup;
    QLabel *labText;
    QLabel *labEdit;
    QLineEdit *edtPath;
    QToolButton *btnBrowse;
    QPlainTextEdit *memLog;
    QPushButton *btnAction;
    QPushButton *btnCancel;
};
