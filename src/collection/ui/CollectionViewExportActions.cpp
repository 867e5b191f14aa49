/*
 * Adds the export and print actions to the form and runs them through callbacks held in one steps
 * struct. An export asks for a file name, shows a busy window, reloads the records when a flag
 * asks for it, and hands the active view's texts to a page writer or a table writer; the error
 * text that comes back decides which message ends it. Printing passes texts straight to the
 * preview step. The struct is kept by reference and read at each command, so it must outlive this
 * object, and its callbacks may be filled in after construction.
 */
#include "collection/ui/CollectionViewExportActions.h"

#include "collection/ViewPageFileNames.h"
#include "framework/FileFunctions.h"
#include "framework/TarnResourceString.h"
#include "framework/TarnSettings.h"
#include "framework/UserPrompt.h"
#include "framework/ui/FormVorelDlgLoadingMsgOnly.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QFileDialog>
#include <QScopeGuard>

namespace {

// What the save dialog needs for one format. Filter is untranslated and has to go through
// translated() before it is shown, Preset is the file name offered after the exports folder (empty
// offers the folder alone), and Extension has no dot.
struct FormatFile {
    const char *Filter;
    const char *Preset;
    const char *Extension;
};

// Html leaves the switch and takes the last return, which also serves any value outside the listed
// cases. With no default branch, a compiler that checks enum switches can point out a new format
// that has no case.
FormatFile formatFile(TViewFileFormat format)
{
    switch (format) {
    case TViewFileFormat::Xml:
        return {QT_TRANSLATE_NOOP("TfrmVorelCollection", "XML Document (*.xml)"), "", "xml"};
    case TViewFileFormat::Xlsx:
        return {QT_TRANSLATE_NOOP("TfrmVorelCollection", "Excel Workbook (*.xlsx)"), "", "xlsx"};
    case TViewFileFormat::Jpeg:
        return {QT_TRANSLATE_NOOP("TfrmVorelCollection", "JPEG Files (*.jpg)"), "", "jpg"};
    case TViewFileFormat::Bmp:
        return {QT_TRANSLATE_NOOP("TfrmVorelCollection", "BMP Files (*.bmp)"), "", "bmp"};
    case TViewFileFormat::Html:
        break;
    }
    return {QT_TRANSLATE_NOOP("TfrmVorelCollection", "HTML file (*.html)"), "index.html", "html"};
}

// The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// the English text comes back.
QString translated(const char *text)
{
    return QCoreApplication::translate("TfrmVorelCollection", text);
}

// Decides the writer: pictures go to WritePages, which works with a pattern of file names, and the
// rest to WriteTable, which gets a single path.
bool isPicture(TViewFileFormat format)
{
    return format == TViewFileFormat::Jpeg || format == TViewFileFormat::Bmp;
}

}

CollectionViewExportActions::CollectionViewExportActions(QWidget *form, TViewExportSteps &steps)
    : QObject(form), FForm(form), FSteps(steps)
{
    // The untranslated caption is stored beside its action so that Retranslate can look it up
    // again in each new language. Only the pointer is kept, which is enough because the captions
    // are string literals.
    const auto add = [this](const char *name, const char *caption, auto run) {
        auto *action = new QAction(FForm);
        action->setObjectName(QLatin1String(name));
        FForm->addAction(action);
        connect(action, &QAction::triggered, this, run);
        FTexts << qMakePair(action, caption);
    };
    add("acnExportViewHTML", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Export to HTML"),
        [this] { Export(TViewFileFormat::Html); });
    add("acnExportViewXML", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Export to XML"),
        [this] { Export(TViewFileFormat::Xml); });
    add("acnExportViewXLSX", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Export to Excel (*.xlsx)"),
        [this] { Export(TViewFileFormat::Xlsx); });
    add("acnExportViewJPG", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Export to JPG Image"),
        [this] { Export(TViewFileFormat::Jpeg); });
    add("acnExportViewBMP", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Export to BMP Image"),
        [this] { Export(TViewFileFormat::Bmp); });
    add("acnPrintCurrentView", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Print Current View"),
        [this] { PrintCurrentView(); });
    add("acnPrintCurrentViewCumulative", QT_TRANSLATE_NOOP("TfrmVorelCollection", "Print Cumulative View"),
        [this] { PrintCumulativeView(); });
    // Language changes reach widgets as events, and this object is not a widget, so it has to
    // watch the form to notice them.
    form->installEventFilter(this);
    Retranslate();
}

bool CollectionViewExportActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FForm && event->type() == QEvent::LanguageChange)
        Retranslate();
    // False lets the form go on and handle the event itself.
    return false;
}

void CollectionViewExportActions::Retranslate()
{
    for (const auto &[action, caption] : std::as_const(FTexts)) {
        action->setText(translated(caption));
        action->setToolTip(action->text());
    }
}

// An empty result means the user cancelled, and Export stops on it. With the folder "C:/Exports/"
// the HTML preset is "C:/Exports/index.html", while the other formats start from "C:/Exports/".
QString CollectionViewExportActions::askFileName(TViewFileFormat format) const
{
    const FormatFile file = formatFile(format);
    const QString filter = translated(file.Filter);
    // The user's exports folder, which ends in "/".
    const QString preset = Settings.UserExportsPath + QLatin1String(file.Preset);
    // The pages' files are asked about one by one when they are written.
    const QString chosen = FSteps.AskSaveFileName
                               ? FSteps.AskSaveFileName(filter, preset)
                               : QFileDialog::getSaveFileName(FForm, QString(), preset, filter, nullptr,
                                                              QFileDialog::DontConfirmOverwrite);
    // The picture pages' names get their extension with the page number.
    return chosen.isEmpty() || isPicture(format) ? chosen : WithFileExtension(chosen, QLatin1String(file.Extension));
}

void CollectionViewExportActions::Export(TViewFileFormat format)
{
    const bool picture = isPicture(format);
    // Without a view to read or the writer that this format needs, the command ends before the
    // grid is held back or a dialog opens.
    if (!FSteps.ActiveView || !(picture ? bool(FSteps.Outputs.WritePages) : bool(FSteps.Outputs.WriteTable)))
        return;
    if (FSteps.SuspendGrid)
        FSteps.SuspendGrid(true);
    // The guard resumes the grid on every way out, a cancelled dialog and a thrown exception
    // included.
    const auto grid = qScopeGuard([this] {
        if (FSteps.SuspendGrid)
            FSteps.SuspendGrid(false);
    });
    const QString path = askFileName(format);
    if (path.isEmpty())
        return;
    TfrmVorelDlgLoadingMsgOnly busy(FForm);
    busy.StatusLabel()->setText(translated(QT_TRANSLATE_NOOP("TfrmVorelCollection", "Exporting Records...")));
    busy.ShowBusy();
    // Picture exports keep the normal cursor, as their writer can stop to ask a question. Override
    // cursors form a stack, so the guard repeats the same test to restore exactly what was set.
    if (!picture)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([picture] {
        if (!picture)
            QApplication::restoreOverrideCursor();
    });
    // Gives the busy window a chance to paint before the blocking work begins.
    QApplication::processEvents();
    // The reload has to come before ActiveView() is called below, or the export would hold the old
    // records. Clearing the flag first makes one bulk change cause one reload.
    if (FSteps.RefreshMainDataSet && *FSteps.RefreshMainDataSet) {
        *FSteps.RefreshMainDataSet = false;
        if (FSteps.ReloadMain)
            FSteps.ReloadMain();
    }
    QString error;
    {
        // The flag covers only the reading and writing. The inner block ends before the messages
        // below, so the flag is already down while they are open.
        if (FSteps.Exporting)
            *FSteps.Exporting = true;
        const auto exporting = qScopeGuard([this] {
            if (FSteps.Exporting)
                *FSteps.Exporting = false;
        });
        const TViewTexts texts = FSteps.ActiveView();
        const QString extension = QLatin1String(formatFile(format).Extension);
        // Both writers return an error text that is empty on success. The page writer also gets a
        // callback whose answer tells it whether an existing page file may be replaced.
        error = picture ? FSteps.Outputs.WritePages(texts, format, ViewPageFilePattern(path, extension),
                                                    [](const QString &page) {
                                                        return UserPrompt::current().askYesNo(
                                                            ResString(rsFile) + QStringLiteral(" \"") + page
                                                            + QStringLiteral("\" ") + ResString(rsAlreadyExistsOverwrite));
                                                    })
                        : FSteps.Outputs.WriteTable(texts, format, path);
    }
    busy.hide();
    if (!error.isEmpty()) {
        UserPrompt::current().showError(error);
        return;
    }
    UserPrompt::current().showInformation(
        translated(QT_TRANSLATE_NOOP("TfrmVorelCollection", "Export successfully completed.")));
}

void CollectionViewExportActions::PrintCurrentView()
{
    // ActiveView is required even when PrintedView is set and will be used in its place.
    if (!FSteps.ActiveView || !FSteps.Outputs.Preview)
        return;
    const TViewTexts texts = FSteps.PrintedView ? FSteps.PrintedView() : FSteps.ActiveView();
    // Tables print across the page, cards down it.
    FSteps.Outputs.Preview(texts, !texts.Cards);
}

void CollectionViewExportActions::PrintCumulativeView()
{
    if (!FSteps.CumulativeView || !FSteps.Outputs.Preview)
        return;
    // The cumulative view is a grid, so it takes the tables' direction without a look at Cards.
    FSteps.Outputs.Preview(FSteps.CumulativeView(), true);
}
