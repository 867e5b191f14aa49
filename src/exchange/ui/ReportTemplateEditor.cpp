/*
 * Edits a report template as plain text and writes it back only when it parses. Save and SaveAs
 * choose the target and keep system templates out, and WriteTo checks the text and writes it for
 * both. Questions and messages go through the two replaceable functions ChooseSavePath and Inform.
 * After the dialog closes, the caller learns the outcome from FilePath, NewReport and
 * ReportChanged.
 */
#include "exchange/ui/ReportTemplateEditor.h"

#include "exchange/ReportList.h"
#include "exchange/ReportTemplate.h"
#include "framework/TarnResourceString.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

TReportTemplateEditor::TReportTemplateEditor(const QString &filePath, const QString &userFolder, QWidget *parent)
    : QDialog(parent), memTemplate(new QPlainTextEdit), btnSave(new QPushButton(tr("Save"))),
      btnSaveAs(new QPushButton(tr("Save As"))), btnClose(new QPushButton(tr("Close"))), FFilePath(filePath),
      FUserFolder(userFolder)
{
    setObjectName(QStringLiteral("frxDesigner"));
    setWindowTitle(tr("Edit Preview"));
    resize(900, 700);
    memTemplate->setObjectName(QStringLiteral("memTemplate"));
    memTemplate->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    QFile file(filePath);
    // An empty path, or a file that cannot be opened, leaves the editor blank without a message.
    if (!filePath.isEmpty() && file.open(QIODevice::ReadOnly))
        memTemplate->setPlainText(QString::fromUtf8(file.readAll()));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnSaveAs);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memTemplate, 1);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TReportTemplateEditor::Save);
    connect(btnSaveAs, &QPushButton::clicked, this, &TReportTemplateEditor::SaveAs);
    // Close accepts the dialog whether or not something was saved; the flags tell the difference.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    ChooseSavePath = [this](const QString &folder) {
        return QFileDialog::getSaveFileName(this, tr("Save As"), folder,
                                            tr("Report templates (*%1)").arg(QLatin1String(ReportTemplateExtension)));
    };
    Inform = [this](const QString &message) { QMessageBox::information(this, windowTitle(), message); };
}

// A template without a file goes straight to SaveAs, while a system template gets the message
// first. FReportChanged is set only for a file written in place.
void TReportTemplateEditor::Save()
{
    if (FFilePath.isEmpty() || IsSystemReport(FFilePath)) {
        if (!FFilePath.isEmpty())
            Inform(ResString(rsYouCannotEditSystemReports));
        SaveAs();
        return;
    }
    if (WriteTo(FFilePath))
        FReportChanged = true;
}

void TReportTemplateEditor::SaveAs()
{
    QString path = ChooseSavePath(FUserFolder);
    if (path.isEmpty())
        return;
    // The extension is completed before the system check, so the check sees the path that will
    // really be written.
    if (!path.endsWith(QLatin1String(ReportTemplateExtension), Qt::CaseInsensitive))
        path += QLatin1String(ReportTemplateExtension);
    if (IsSystemReport(path)) {
        Inform(ResString(rsYouCannotEditSystemReports));
        return;
    }
    if (WriteTo(path)) {
        // From here on Save writes to the new file in place, no longer to the one first opened.
        FFilePath = path;
        FNewReport = true;
    }
}

// Returns false after telling the user why, and the callers then leave their flags and path alone.
bool TReportTemplateEditor::WriteTo(const QString &path)
{
    const QByteArray text = memTemplate->toPlainText().toUtf8();
    TReportTemplate parsed;
    QString error;
    if (!ParseReportTemplate(text, path, parsed, error)) {
        Inform(error);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the old template intact. Sizes are compared in bytes of UTF-8, not in
    // characters.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        Inform(tr("The file \"%1\" cannot be written.").arg(path));
        return false;
    }
    return true;
}
