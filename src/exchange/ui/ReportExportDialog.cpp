/*
 * Asks for the options of one export and hands them back through three getters that read the
 * controls directly. The caller runs the dialog and reads the getters after it was accepted;
 * nothing is written or opened here.
 */
#include "exchange/ui/ReportExportDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TReportExportDialog::TReportExportDialog(const QString &caption, const QString &fileFilter, const QString &suggestedPath,
                                         bool openAfterExport, QWidget *parent)
    : QDialog(parent), edtFile(new QLineEdit(suggestedPath)), edtPages(new QLineEdit),
      chkOpenAfter(new QCheckBox(tr("Open after export")))
{
    setObjectName(QStringLiteral("ReportExportDialog"));
    setWindowTitle(caption);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtPages->setObjectName(QStringLiteral("edtPages"));
    edtPages->setPlaceholderText(tr("All pages, or e.g. 1,3-5"));
    chkOpenAfter->setObjectName(QStringLiteral("chkOpenAfter"));
    chkOpenAfter->setChecked(openAfterExport);
    auto *browse = new QPushButton(tr("..."));
    browse->setObjectName(QStringLiteral("btnBrowse"));
    connect(browse, &QPushButton::clicked, this, [this, fileFilter] {
        // A cancelled file dialog returns an empty path, and the path already typed then stays.
        const QString path = QFileDialog::getSaveFileName(this, windowTitle(), edtFile->text(), fileFilter);
        if (!path.isEmpty())
            edtFile->setText(path);
    });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFile, 1);
    fileRow->addWidget(browse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // With a blank file name OK does nothing and the dialog stays open, so an accepted dialog has
    // a non-empty FilePath.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!edtFile->text().trimmed().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The controls were created without a parent; installing the layout on the dialog gives them
    // one, and with it their owner.
    auto *form = new QFormLayout(this);
    form->addRow(tr("File"), fileRow);
    form->addRow(tr("Pages"), edtPages);
    form->addRow(chkOpenAfter);
    form->addRow(buttons);
}

QString TReportExportDialog::FilePath() const
{
    return edtFile->text().trimmed();
}

// The text comes back as typed, neither trimmed nor checked, so the caller has to parse it and
// deal with a malformed range.
QString TReportExportDialog::PageRange() const
{
    return edtPages->text();
}

bool TReportExportDialog::OpenAfterExport() const
{
    return chkOpenAfter->isChecked();
}
