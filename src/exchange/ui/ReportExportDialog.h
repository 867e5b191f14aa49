#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The options of one export: the file, the pages ("1,3-5"; empty for all)
// and whether the file opens afterwards.
class TReportExportDialog : public QDialog {
    Q_OBJECT
public:
    TReportExportDialog(const QString &caption, const QString &fileFilter, const QString &suggestedPath,
                        bool openAfterExport, QWidget *parent = nullptr);

    QString FilePath() const;
    QString PageRange() const;
    bool OpenAfterExport() const;

    QLineEdit *edtFile;
    QLineEdit *edtPages;
    QCheckBox *chkOpenAfter;
};
