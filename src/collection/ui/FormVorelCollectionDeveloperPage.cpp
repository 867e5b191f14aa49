// The developer page "D" of the right pane, shown only under a debugger:
// its "Export" writes the loaded records as sample data.
#include "collection/ui/FormVorelCollection.h"

#include "collection/SampleDataExport.h"
#include "collection/ui/CollectionRightPane.h"
#include "framework/TarnSettings.h"
#include "framework/TarnTypes.h"
#include "framework/UserPrompt.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Adds a tab with a memo and an export button to the right pane when Settings.IsDebugged is set,
// and otherwise does nothing. The button leads to btnDebugExportClick, which asks for a folder,
// collects the IDs of the loaded rows and passes them to ExportSampleData. The right pane has to
// exist already, so createDetailPanes must run first.
void TfrmVorelCollection::createDeveloperPage()
{
    if (!Settings.IsDebugged)
        return;
    auto *page = new QWidget(panRightDetail->PC1);
    page->setObjectName(QStringLiteral("tabDebugger"));
    auto *layout = new QVBoxLayout(page);
    auto *memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("dbeDebuggerMemo"));
    auto *buttons = new QHBoxLayout;
    auto *exportButton = new QPushButton(tr("Export"), page);
    exportButton->setObjectName(QStringLiteral("btnDebugExport"));
    buttons->addWidget(exportButton);
    buttons->addStretch();
    layout->addWidget(memo, 1);
    // The button row was created without a parent; adding it here gives it to the page's layout,
    // which then owns it.
    layout->addLayout(buttons);
    // Appended at the end, so the indexes of the existing pages, which PC1Change compares, do not
    // shift.
    panRightDetail->PC1->addTab(page, QStringLiteral("D"));
    connect(exportButton, &QPushButton::clicked, this, &TfrmVorelCollection::btnDebugExportClick);
}

void TfrmVorelCollection::btnDebugExportClick()
{
    tabCollectionList.DisableControls();
    // Re-enables the controls on every way out, including a cancelled folder dialog.
    const auto enable = qScopeGuard([this] { tabCollectionList.EnableControls(); });
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), QCoreApplication::applicationDirPath());
    if (folder.isEmpty())
        return;
    QList<qint64> ids;
    const int id = tabCollectionList.FieldIndex(QStringLiteral("ID"));
    // Rows are read by index, so the current record stays where it is.
    for (int row = 0; row < tabCollectionList.RecordCount(); ++row)
        ids << tabCollectionList.ValueAt(row, id).toLongLong();
    try {
        const SampleDataExported exported = ExportSampleData(FConnection, ids, folder);
        if (!exported.created)
            UserPrompt::current().showWarning(tr("Could not create file") + QStringLiteral(": SampleData.dat"));
        else if (!exported.leftOut.isEmpty())
            UserPrompt::current().showInformation(tr("Left out, their texts hold \";\" or a line break:") + QLatin1Char('\n')
                                                  + exported.leftOut.join(QLatin1Char('\n')));
    } catch (const EError &error) {
        UserPrompt::current().showError(error.message());
    }
}
