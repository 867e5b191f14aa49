/*
 * Turns the outcome of an import into a headline, a count and a list of unread values. Lines with
 * nothing to say are hidden, so a clean run shows just the first two.
 */
#include "exchange/ui/ImportResultPage.h"

#include "framework/TarnResourceString.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ImportResultPage::ImportResultPage(QWidget *parent)
    : QWidget(parent), labPage51(new QLabel(this)), labPage52(new QLabel(this)), labPage53(new QLabel(this)),
      labPage54(new QLabel(this)), memNotes(new QPlainTextEdit(this))
{
    labPage51->setObjectName(QStringLiteral("labPage51"));
    labPage52->setObjectName(QStringLiteral("labPage52"));
    labPage53->setObjectName(QStringLiteral("labPage53"));
    labPage54->setObjectName(QStringLiteral("labPage54"));
    memNotes->setObjectName(QStringLiteral("memNotes"));
    QFont bold = labPage51->font();
    bold.setBold(true);
    labPage51->setFont(bold);
    labPage53->setWordWrap(true);
    labPage54->setWordWrap(true);
    memNotes->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labPage51);
    layout->addWidget(labPage52);
    layout->addWidget(labPage53);
    layout->addWidget(labPage54);
    layout->addWidget(memNotes, 1);
}

void ImportResultPage::ShowResult(const TImportResult &result, const QString &storedRange)
{
    // Failure and cancellation are named; any other outcome reads as success.
    labPage51->setText(result.Outcome == TImportOutcome::Failed      ? tr("Import failed")
                       : result.Outcome == TImportOutcome::Cancelled ? ResString(rsImportCancelled)
                                                                     : ResString(rsImportSuccessfullyFinished));
    labPage52->setText(QStringLiteral("%1 %2").arg(result.Stored).arg(ResString(rsRecordsInserted2)));
    // The stored range is shown after a failure only; the caller passes it in every case.
    labPage53->setText(result.Outcome == TImportOutcome::Failed ? storedRange : QString());
    labPage53->setVisible(!labPage53->text().isEmpty());
    // One value gets its own wording, several get the number. The colon leads over to the notes
    // below.
    labPage54->setText(result.Unread == 1 ? tr("1 value could not be read and was left empty:")
                       : result.Unread > 1 ? tr("%1 values could not be read and were left empty:").arg(result.Unread)
                                           : QString());
    labPage54->setVisible(result.Unread > 0);
    QStringList notes = result.Notes;
    // Notes may hold fewer entries than there were unread values. With 120 unread and 100 notes
    // the last line reads "... and 20 more"; with equal numbers no such line is added.
    if (result.Unread > notes.size())
        notes << tr("... and %1 more").arg(result.Unread - notes.size());
    memNotes->setPlainText(notes.join(QLatin1Char('\n')));
    memNotes->setVisible(!notes.isEmpty());
}
