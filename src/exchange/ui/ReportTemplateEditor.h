#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

// The template editor: the template's XML as text with Save, Save As and
// Close. Only a text that parses is saved; a template of the system folder
// is never overwritten (Save becomes Save As).
class TReportTemplateEditor : public QDialog {
    Q_OBJECT
public:
    TReportTemplateEditor(const QString &filePath, const QString &userFolder, QWidget *parent = nullptr);

    const QString &FilePath() const { return FFilePath; }
    bool NewReport() const { return FNewReport; }
    bool ReportChanged() const { return FReportChanged; }

    // Where Save As writes (empty: cancelled) and how messages reach the
    // user; a file dialog and message boxes unless replaced.
    std::function<QString(const QString &folder)> ChooseSavePath;
    std::function<void(const QString &message)> Inform;

    QPlainTextEdit *memTemplate;
    QPushButton *btnSave;
    QPushButton *btnSaveAs;
    QPushButton *btnClose;

private:
    void Save();
    void SaveAs();
    bool WriteTo(const QString &path);

    QString FFilePath;
    QString FUserFolder;
    bool FNewReport = false;
    bool FReportChanged = false;
};
