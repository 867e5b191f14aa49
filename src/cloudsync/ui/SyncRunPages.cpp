/*
 * Builds the pages of a synchronization run inside a stacked widget and turns the run's progress
 * calls into label and bar changes. Show picks the page and remembers it in FCurrent; label and
 * bar calls act on that page and do nothing before the first Show. The bar to move is chosen in
 * bar(), so the run need not know which pages have one bar and which two. ShowResult switches to
 * the result page without touching FCurrent.
 */
#include "cloudsync/ui/SyncRunPages.h"

#include "cloudsync/ui/SyncConnectingPage.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

SyncRunPages::SyncRunPages(QStackedWidget &stack)
    : QObject(&stack)
    , FStack(stack)
{
    FPages[int(SyncRunPage::Downloading)] = addPage("tsImportDownload", tr("Downloading Information"), false);
    FPages[int(SyncRunPage::Importing)] = addPage("tsImportEditing", tr("Importing Information"), true);
    FPages[int(SyncRunPage::Exporting)] = addPage("tsExportExporting", tr("Exporting Records"), false);
    FPages[int(SyncRunPage::Uploading)] = addPage("tsExportUploading", tr("Uploading Records"), false);
    // A starting text for this page; the labels of the other three stay empty until SetLabel is
    // called.
    FPages[int(SyncRunPage::Exporting)].Label->setText(tr("Exporting Lookup Data..."));

    tsResult = new QWidget(&stack);
    tsResult->setObjectName(QStringLiteral("tsResult"));
    auto *layout = new QVBoxLayout(tsResult);
    layout->addWidget(SyncPageHeading(tsResult, tr("Synchronization Result")));
    labResult = new QLabel(tsResult);
    labResult->setObjectName(QStringLiteral("labResult"));
    layout->addWidget(labResult);
    // The order must match the arrays in ShowResult, which fill these labels by index.
    const char *names[] = {"labResultImportNew", "labResultImportEdit", "labResultImportDeleted", "labResultExport",
                           "labResultExportDeleted"};
    for (int i = 0; i < 5; ++i) {
        FCounters[i] = new QLabel(tsResult);
        FCounters[i]->setObjectName(QLatin1String(names[i]));
        layout->addWidget(FCounters[i]);
    }
    FProblems = new QLabel(tsResult);
    FProblems->setObjectName(QStringLiteral("labResultProblems"));
    // Plain text keeps characters such as < in a problem line from being read as markup.
    FProblems->setTextFormat(Qt::PlainText);
    FProblems->setWordWrap(true);
    FProblems->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(FProblems);
    layout->addStretch();
    stack.addWidget(tsResult);
    ShowResult({});
}

SyncRunPages::Page SyncRunPages::addPage(const char *name, const QString &title, bool twoBars)
{
    Page page;
    page.Widget = new QWidget(&FStack);
    page.Widget->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page.Widget);
    layout->addWidget(SyncPageHeading(page.Widget, title));
    page.Label = new QLabel(page.Widget);
    layout->addWidget(page.Label);
    page.Files = new QProgressBar(page.Widget);
    layout->addWidget(page.Files);
    page.Lines = new QProgressBar(page.Widget);
    // Hiding the second bar is also what tells bar() to send line progress to the first one.
    page.Lines->setVisible(twoBars);
    layout->addWidget(page.Lines);
    layout->addStretch();
    FStack.addWidget(page.Widget);
    return page;
}

void SyncRunPages::Show(SyncRunPage page)
{
    // Points into the member array, so it stays valid as long as this object does.
    FCurrent = &FPages[int(page)];
    FStack.setCurrentWidget(FCurrent->Widget);
    // The run continues right after this call, so pending events are handled now to let the new
    // page be drawn.
    ProcessEvents();
}

void SyncRunPages::ShowResult(const SyncRunResult &result)
{
    const bool cancelled = result.Result == SyncRunResult::Outcome::Cancelled;
    QStringList problems = result.Problems;
    // Added before the headline is chosen, because a non-empty list is what selects the "not
    // everything" text. A cancelled run has its own headline and gets no such line.
    if (result.MarksKept && !cancelled)
        problems << tr("Not every change reached the cloud: they will be sent at the next synchronization.");
    labResult->setText(cancelled            ? tr("Synchronization cancelled")
                       : problems.isEmpty() ? tr("Synchronization successfully finished")
                                            : tr("Synchronization finished, but not everything was synchronized: "
                                                 "see the lines below"));
    const int numbers[] = {result.Imported.Inserted, result.Imported.Updated,
                           result.Imported.Deletions + result.Imported.LookupRows, result.RecordsExported,
                           result.AdditionalExported};
    const QString texts[] = {tr("Records inserted"), tr("Records updated"), tr("Additional information imported"),
                             tr("Records exported"), tr("Additional information exported")};
    for (int i = 0; i < 5; ++i)
        FCounters[i]->setText(QStringLiteral("%1 %2").arg(numbers[i]).arg(texts[i]));
    FProblems->setText(problems.join(QLatin1Char('\n')));
    FStack.setCurrentWidget(tsResult);
}

QProgressBar *SyncRunPages::bar(Bar which) const
{
    if (!FCurrent)
        return nullptr;
    // The two bars differ only on the import page. Elsewhere Lines is hidden, so both kinds of
    // progress end at Files. isVisible is true only while the page itself is on screen, which is
    // why Show must come before the steps.
    return which == FileBar && FCurrent != &FPages[int(SyncRunPage::Exporting)] ? FCurrent->Files
           : FCurrent->Lines->isVisible()                                         ? FCurrent->Lines
                                                                                  : FCurrent->Files;
}

void SyncRunPages::SetLabel(const QString &text)
{
    if (FCurrent)
        FCurrent->Label->setText(text);
}

// The bars count in hundredths, so that the part steps of a record whose
// catalogue picture is fetched move them too.
void SyncRunPages::SetMaximum(Bar which, double maximum)
{
    // A maximum of 12 records becomes 1200, and a step of 0.25 then moves the bar by 25.
    if (QProgressBar *target = bar(which))
        target->setMaximum(qRound(maximum * barSteps));
}

void SyncRunPages::SetPosition(Bar which, double position)
{
    if (QProgressBar *target = bar(which))
        target->setValue(qRound(position * barSteps));
}

void SyncRunPages::Advance(Bar which, double step)
{
    // Capped because QProgressBar ignores a value above its maximum, which would leave the bar
    // short of its end.
    if (QProgressBar *target = bar(which))
        target->setValue(std::min(target->maximum(), target->value() + qRound(step * barSteps)));
}

void SyncRunPages::ProcessEvents()
{
    // This also delivers clicks and timers, so other slots can run in the middle of a progress
    // call.
    QApplication::processEvents();
}
