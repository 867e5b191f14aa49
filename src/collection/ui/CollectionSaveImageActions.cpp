/*
 * Adds the save entries to two context menus and writes the chosen picture to disk. Each save
 * method checks that there is a record, takes the bytes from its data set and builds a suggested
 * name; both then go through save, which asks for the file and writes it. The list's current row
 * serves directly as the row number in FImages, so the two must stay in the same order. The form
 * owns the actions and menus, and its language change event renews the captions.
 */
#include "collection/ui/CollectionSaveImageActions.h"

#include "collection/PictureSaveName.h"
#include "database/CachedDataSet.h"
#include "framework/TarnResourceString.h"
#include "framework/UserPrompt.h"

#include <QAction>
#include <QEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QSaveFile>

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks of the callers, or the lookup
// returns the source text untranslated.
QString translated(const char *text)
{
    return QCoreApplication::translate("TfrmVorelCollection", text);
}

}

CollectionSaveImageActions::CollectionSaveImageActions(QWidget *form, CachedDataSet &records, CachedDataSet &images,
                                                       QWidget *picture, QListWidget *imageList)
    : QObject(form), FForm(form), FRecords(records), FImages(images), FImageList(imageList),
      acnExportImageMain(new QAction(form)), acnExportImageAdditional(new QAction(form)),
      popExportImageMain(new QMenu(form)), popExportImageAdditional(new QMenu(form))
{
    acnExportImageMain->setObjectName(QStringLiteral("acnExportImageMain"));
    acnExportImageAdditional->setObjectName(QStringLiteral("acnExportImageAdditional"));
    popExportImageMain->setObjectName(QStringLiteral("popExportImageMain"));
    popExportImageAdditional->setObjectName(QStringLiteral("popExportImageAdditional"));
    form->addAction(acnExportImageMain);
    form->addAction(acnExportImageAdditional);
    connect(acnExportImageMain, &QAction::triggered, this, &CollectionSaveImageActions::SaveMainImage);
    connect(acnExportImageAdditional, &QAction::triggered, this, &CollectionSaveImageActions::SaveAdditionalImage);
    popExportImageMain->addAction(acnExportImageMain);
    popExportImageAdditional->addAction(acnExportImageAdditional);
    // The entries are enabled anew on every opening, so changes to the rows or the current picture
    // need no notification.
    connect(popExportImageAdditional, &QMenu::aboutToShow, this, &CollectionSaveImageActions::EnableAdditionalMenu);
    // The menu is the connection's context object, so the handler goes away with it. The requested
    // point is relative to the widget and has to be mapped, as popup expects screen coordinates.
    const auto popupOn = [](QWidget *owner, QMenu *menu) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, menu,
                [owner, menu](const QPoint &point) { menu->popup(owner->mapToGlobal(point)); });
    };
    popupOn(picture, popExportImageMain);
    popupOn(imageList, popExportImageAdditional);
    form->installEventFilter(this);
    Retranslate();
}

bool CollectionSaveImageActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FForm && event->type() == QEvent::LanguageChange)
        Retranslate();
    // The form is only observed; its events go on to it unchanged.
    return false;
}

// Searches all of the form's descendants by object name. The result is null when there is no such
// action, so EnableAdditionalMenu tests it before use.
QAction *CollectionSaveImageActions::formAction(const char *name) const
{
    return FForm->findChild<QAction *>(QLatin1String(name));
}

void CollectionSaveImageActions::Retranslate()
{
    for (QAction *action : {acnExportImageMain, acnExportImageAdditional}) {
        action->setText(translated(QT_TRANSLATE_NOOP("TfrmVorelCollection", "Save image as...")));
        action->setToolTip(action->text());
    }
}

void CollectionSaveImageActions::AddAdditionalImageActions(const QList<QAction *> &actions)
{
    popExportImageAdditional->addActions(actions);
}

void CollectionSaveImageActions::EnableAdditionalMenu()
{
    const bool rows = FImages.Active() && !FImages.IsEmpty();
    acnExportImageAdditional->setEnabled(rows);
    if (QAction *show = formAction("acnImageAddShow"))
        show->setEnabled(rows);
    // Needs more than the other two entries: a current row that exists in FImages and whose
    // COLNECT_ADD is 1. With three rows, current row 2 can qualify, while -1 (nothing current)
    // cannot.
    if (QAction *high = formAction("acnImageAddShowInHQ")) {
        const int row = FImageList->currentRow();
        const int field = FImages.FieldIndex(QStringLiteral("COLNECT_ADD"));
        high->setEnabled(rows && row >= 0 && row < FImages.RecordCount() && field >= 0
                         && FImages.ValueAt(row, field).toInt() == 1);
    }
}

void CollectionSaveImageActions::SaveMainImage()
{
    // Without a current record or with a NULL picture nothing is asked and no file is made.
    if (!FRecords.Active() || FRecords.IsEmpty() || FRecords.IsNull(QStringLiteral("IMAGE")))
        return;
    save(FRecords.Value(QStringLiteral("IMAGE")).toByteArray(),
         ResString(rsImage) + QLatin1Char('_') + FRecords.Value(QStringLiteral("INDEX_AUTO_SHOW")).toString()
             + QStringLiteral(".jpg"));
}

void CollectionSaveImageActions::SaveAdditionalImage()
{
    const int row = FImageList->currentRow();
    // Both data sets are needed: the bytes come from FImages, the number in the name from
    // FRecords. A current row of -1 means that no picture is selected.
    if (!FImages.Active() || row < 0 || row >= FImages.RecordCount() || !FRecords.Active() || FRecords.IsEmpty())
        return;
    // The name counts from 1 while rows count from 0, so the picture in row 2 gets the suffix
    // "_3".
    save(FImages.ValueAt(row, FImages.FieldIndex(QStringLiteral("IMAGE"))).toByteArray(),
         ResString(rsImage) + QLatin1Char('_') + FRecords.Value(QStringLiteral("INDEX_AUTO_SHOW")).toString()
             + QLatin1Char('_') + QString::number(row + 1) + QStringLiteral(".jpg"));
}

void CollectionSaveImageActions::save(const QByteArray &bytes, const QString &preset)
{
    const QString filter = translated(QT_TRANSLATE_NOOP("TfrmVorelCollection", "JPEG Files (*.jpg)"));
    // A set AskSaveFileName replaces the dialog entirely; either way an empty answer means
    // cancelled.
    const QString chosen = AskSaveFileName ? AskSaveFileName(filter, preset)
                                           : QFileDialog::getSaveFileName(FForm, QString(), preset, filter);
    if (chosen.isEmpty())
        return;
    // The path can differ from the typed name, so the error message below quotes the path and not
    // the choice.
    const QString path = PictureSaveFileName(chosen);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing picture as it was.
    QSaveFile file(path);
    // The steps stop at the first failure, a short write included, and all failures share one
    // message.
    if (!(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()))
        UserPrompt::current().showError(ResString(rsCouldNotCreateFile) + QStringLiteral(" \"") + path
                                        + QLatin1Char('"'));
}
