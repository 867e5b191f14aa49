#include "exchange/ui/ImportResultPage.h"

#include "framework/TarnResourceString.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ImportResultPage::ImportResultPage(QWidget *parent)
    : QWidget(parent), labPage51(new QLabel(this)), labPage52(new QLabel(this)), labPage53(new QLabel(this)),
      memNotes(new QPlainTextEdit(this))
{
    labPage51->setObjectName(QStringLiteral("labPage51"));
    labPage52->setObjectName(QStringLiteral("labPage52"));
    labPage53->setObjectName(QStringLiteral("labPage53"));
    memNotes->setObjectName(QStringLiteral("memNotes"));
    QFont bold = labPage51->font();
    bold.setBold(true);
    labPage51->setFont(bold);
    labPage53->setWordWrap(true);
    memNotes->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labPage51);
    layout->addWidget(labPage52);
    layout->addWidget(labPage53);
    layout->addWidget(memNotes, 1);
}

void ImportResultPage::ShowResult(const TImportResult &result, const QString &storedRange)
{
    labPage51->setText(result.Outcome == TImportOutcome::Failed      ? tr("Import failed")
                       : result.Outcome == TImportOutcome::Cancelled ? ResString(rsImportCancelled)
                                                                     : ResString(rsImportSuccessfullyFinished));
    labPage52->setText(QStringLiteral("%1 %2").arg(result.Stored).arg(ResString(rsRecordsInserted2)));
    labPage53->setText(result.Outcome == TImportOutcome::Failed ? storedRange : QString());
    labPage53->setVisible(!labPage53->text().isEmpty());
    memNotes->setPlainText(result.Notes.join(QLatin1Char('\n')));
    memNotes->setVisible(!result.Notes.isEmpty());
}
